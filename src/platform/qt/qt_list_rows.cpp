#include "platform/qt/qt_list_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/qt/qt_row_accessibility.h"

namespace zembrel::platform::qt {

namespace {

// A line holding one sample of every writing system some installed font covers, emoji, and the
// marks that emoticons stack above and below their letters: laid out, it meets every font the
// view's font falls back to for them. Writing systems without a font are left out: shaping them
// would only warn. So are those the font draws whole by itself: a line in them is as tall as the
// font's own, which the Latin letters at the end already bring, and shaping each would cost a
// fresh shaping plan for nothing (a few tenths of a millisecond each, on a list's first load).
QString fallbackSample(const QFont& font)
{
    const auto own = QRawFont::fromFont(font);
    const auto drawnByItself = [&own](const QString& text) {
        const auto characters = text.toUcs4();
        return own.isValid() && std::all_of(characters.begin(), characters.end(), [&own](char32_t c) {
                   return own.supportsCharacter(c);
               });
    };
    QString sample;
    for (int system = QFontDatabase::Latin; system < QFontDatabase::WritingSystemsCount; ++system) {
        const auto writingSystem = static_cast<QFontDatabase::WritingSystem>(system);
        if (QFontDatabase::families(writingSystem).isEmpty())
            continue;
        const auto text = QFontDatabase::writingSystemSample(writingSystem);
        if (!drawnByItself(text))
            sample += text;
    }
    return sample + QStringLiteral("ÅÉgjÿ🐢👍🎉( ͡° ͜ʖ ͡°)(｡･ω･｡)");
}

class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(QObject* parent, RowHeight height) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto size = QStyledItemDelegate::sizeHint(option, index);
        if (height_ == RowHeight::TallestFallbackFont)
            size.setHeight(tallestRow(option, index));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style's own mark is a faint dotted line, lost on a selected row: draw a clear one.
        auto plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!option.state.testFlag(QStyle::State_HasFocus))
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const auto& colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
        painter->save();
        painter->setPen(QPen(colour, 1.0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }

private:
    int tallestRow(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        if (tallest_ > 0 && option.font == measuredFont_)
            return tallest_;
        auto probe = option;
        initStyleOption(&probe, index);
        probe.text = fallbackSample(probe.font);
        probe.features &= ~QStyleOptionViewItem::WrapText;
        const auto* style = probe.widget != nullptr ? probe.widget->style() : QApplication::style();
        tallest_ = style->sizeFromContents(QStyle::CT_ItemViewItem, &probe, QSize(), probe.widget).height();
        measuredFont_ = option.font;
        return tallest_;
    }

    RowHeight height_;
    mutable QFont measuredFont_;
    mutable int tallest_ = 0;
};

class FirstArrowSelectsFirstRow final : public QObject {
public:
    explicit FirstArrowSelectsFirstRow(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
            const auto* model = view_->model();
            if (arrow && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && model != nullptr
                && model->rowCount(view_->rootIndex()) > 0 && !view_->selectionModel()->hasSelection()) {
                const auto first = model->index(0, 0, view_->rootIndex());
                const bool wasCurrent = view_->currentIndex() == first;
                view_->setCurrentIndex(first);
                // Qt announces a row as it becomes current; one that was current already (as Tab
                // into the list makes it) is announced again, now selected.
                if (wasCurrent)
                    announceCurrentRow(view_, first);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void shapeRows(QAbstractItemView* view, RowHeight height)
{
    view->setItemDelegate(new RowDelegate(view, height));
    view->installEventFilter(new FirstArrowSelectsFirstRow(view));
}

} // namespace zembrel::platform::qt
