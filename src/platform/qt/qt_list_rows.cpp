/*
 * Gives item views a delegate that measures and paints their rows, and an event filter that
 * answers the first arrow key. Measuring and painting both start from rowFontRuns: a row without
 * runs is left to the style, one with runs is laid out by prepareRowText and its text drawn
 * separately. The height of the tallest fallback line is kept in a table shared by the views and
 * again in each delegate, and both are measured anew once the list fonts are loaded. Measuring or
 * painting ahead goes through the view's own delegate, so it fills these stores only after
 * shapeRows has set that delegate.
 */
#include "platform/qt/qt_list_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QStringListModel>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/qt/qt_list_fonts.h"
#include "platform/qt/qt_row_text.h"
#include "platform/qt/qt_row_accessibility.h"

namespace zembrel::platform::qt {

namespace {

// What a row's size is measured by: its text as it is laid out, without the characters that
// stand in for those no font has (Qt would search every family for a font that has them).
QString measurableText(const RowText& text)
{
    auto kept = text.laidOut;
    kept.remove(QChar(0xE000));
    kept.remove(QChar(0x200B));
    return kept;
}

qreal pixelRatioOf(const QStyleOptionViewItem& option)
{
    return option.widget != nullptr ? option.widget->devicePixelRatioF() : qApp->devicePixelRatio();
}

// The height of a row like probe holding a line of the tallest font the lists' text falls back
// to. Measured once for all views whose rows look alike: the measure shapes a line of every
// writing system.
int tallestLine(QStyleOptionViewItem probe)
{
    probe.text = fallbackSample(probe.font);
    // Without wrapping the long sample stays on one line; wrapped, it would be measured as
    // several.
    probe.features &= ~QStyleOptionViewItem::WrapText;
    // An option filled from an invalid index, as measureRowsAhead passes, lacks this feature, and
    // the style would leave the text out of the height.
    probe.features |= QStyleOptionViewItem::HasDisplay;
    const auto* style = probe.widget != nullptr ? probe.widget->style() : QApplication::style();
    // The key joins what the height is taken to depend on. Because listFontsLoaded is part of it,
    // a height measured from the short sample before loading is not found afterwards, and the full
    // sample is measured instead.
    const auto key = QStringList{probe.font.key(),
                                 QString::number(probe.features.toInt()),
                                 QString::number(probe.decorationSize.width()),
                                 QString::number(probe.decorationSize.height()),
                                 QString::number(probe.decorationPosition),
                                 QString::number(probe.displayAlignment.toInt()),
                                 QString::number(reinterpret_cast<quintptr>(style)),
                                 QString::number(listFontsLoaded())}
                         .join(QLatin1Char('\x1f'));
    static QHash<QString, int> measured;
    auto found = measured.find(key);
    if (found == measured.end())
        found = measured.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &probe, QSize(), probe.widget).height());
    return *found;
}

// The options a view gives its rows (Qt keeps them to the view and its subclasses).
struct ViewItemOptions : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};

class RowDelegate final : public QStyledItemDelegate {
public:
    RowDelegate(QObject* parent, RowHeight height) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto measured = option;
        initStyleOption(&measured, index);
        if (const auto runs = rowFontRuns(measured.text); !runs.empty())
            measured.text = measurableText(prepareRowText(measured.text, runs, measured.font, pixelRatioOf(measured)));
        const auto* style = measured.widget != nullptr ? measured.widget->style() : QApplication::style();
        auto size = style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), measured.widget);
        // Only the height is replaced; the width stays that of the row's own text.
        if (height_ == RowHeight::TallestFallbackFont)
            size.setHeight(tallestRow(option, index));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style's own mark is a faint dotted line, lost on a selected row: draw a clear one.
        auto plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        paintRow(painter, plain, index);
        if (!option.state.testFlag(QStyle::State_HasFocus))
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const auto& colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
        painter->save();
        painter->setPen(QPen(colour, 1.0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        // At half a pixel the one-pixel pen fills whole pixels: a row 100 by 20 at the origin gets
        // a frame from 1.5 to 98.5 across and 1.5 to 18.5 down, one pixel inside its edge.
        painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }

private:
    // As the style paints a row, but for text that needs fonts of its own (emoji, characters no
    // font has), which is drawn here over the row painted without it.
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        auto row = option;
        initStyleOption(&row, index);
        const auto runs = rowFontRuns(row.text);
        if (runs.empty()) {
            // The untouched option is passed on, since the base class fills its own copy from
            // index.
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const auto* style = row.widget != nullptr ? row.widget->style() : QApplication::style();
        // Qt's common style insets a row's text by this same margin, so text drawn here begins
        // where it does in plain rows.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
        const auto text = prepareRowText(row.text, runs, row.font, pixelRatioOf(row));
        auto measured = row;
        measured.text = measurableText(text);
        const auto textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &measured, row.widget).adjusted(margin, 0, -margin, 0);
        // With its text cleared, the style still paints the background, selection and icon, and
        // the text is not drawn twice.
        auto bare = row;
        bare.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, row.widget);
        // Disabled wins over inactive: an enabled row in a window without focus takes the Inactive
        // colours, a disabled row the Disabled ones either way.
        auto group = row.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !row.state.testFlag(QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setPen(row.palette.color(
            group, row.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        drawRowText(painter, row, textRect, text);
        painter->restore();
    }

    int tallestRow(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        // Zero means not measured yet. A height kept from before the fonts were loaded fails the
        // last test, so the next sizeHint measures again.
        if (tallest_ > 0 && option.font == measuredFont_ && measuredLoaded_ == listFontsLoaded())
            return tallest_;
        auto probe = option;
        initStyleOption(&probe, index);
        tallest_ = tallestLine(probe);
        measuredFont_ = option.font;
        measuredLoaded_ = listFontsLoaded();
        return tallest_;
    }

    RowHeight height_;
    mutable QFont measuredFont_;
    mutable int tallest_ = 0;
    mutable bool measuredLoaded_ = false;
};

// Sees a key before the view does, and takes it only while nothing is selected; after that the
// arrows are the view's own.
class FirstArrowSelectsFirstRow final : public QObject {
public:
    explicit FirstArrowSelectsFirstRow(QAbstractItemView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
            const auto* model = view_->model();
            // The keypad flag is masked out because arrow keys may carry it; with Shift, Ctrl or
            // Alt held the key is left to Qt.
            if (arrow && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && model != nullptr
                && model->rowCount(view_->rootIndex()) > 0 && !view_->selectionModel()->hasSelection()) {
                const auto first = model->index(0, 0, view_->rootIndex());
                const bool wasCurrent = view_->currentIndex() == first;
                view_->setCurrentIndex(first);
                // Qt announces a row as it becomes current; one that was current already (as Tab
                // into the list makes it) is announced again, now selected.
                if (wasCurrent)
                    announceCurrentRow(view_, first);
                // Taking the event keeps the view from handling the same key, which would move on
                // from the first row to the second.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void measureRowsAhead(QAbstractItemView* view)
{
    if (view->itemDelegate() == nullptr)
        return;
    // initViewItemOption is protected in QAbstractItemView. Naming it through ViewItemOptions
    // gives a pointer to the base class's member, so it can be called on any view without a cast,
    // and no ViewItemOptions is ever made.
    QStyleOptionViewItem option;
    (view->*(&ViewItemOptions::initViewItemOption))(&option);
    // The size is dropped: the call is made for the height that tallestRow keeps. An invalid index
    // gives an empty text, which is enough because that height comes from the sample.
    view->itemDelegate()->sizeHint(option, QModelIndex());
}

void paintRowsAhead(QAbstractItemView* view, const QStringList& texts)
{
    auto* delegate = view->itemDelegate();
    if (delegate == nullptr || texts.isEmpty())
        return;
    QStringListModel rows(texts);
    QStyleOptionViewItem option;
    (view->*(&ViewItemOptions::initViewItemOption))(&option);
    // At least one pixel each way, as a view without a size would give a null image, on which
    // nothing can be painted.
    const int width = std::max(view->viewport()->width(), 1);
    const int height = std::max(delegate->sizeHint(option, rows.index(0)).height(), 1);
    const auto ratio = view->devicePixelRatioF();
    // Sized in device pixels, so glyphs are made at the size the screen needs: 200 by 20 at a
    // ratio of 1.5 gives 300 by 30.
    QImage image((QSizeF(width, height) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    option.rect = QRect(0, 0, width, height);
    // Rows are painted over one another at the same place, since the image itself is thrown away.
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (const bool selected : {false, true}) {
            auto state = option;
            state.state.setFlag(QStyle::State_Selected, selected);
            delegate->paint(&painter, state, rows.index(row));
        }
    }
}

void shapeRows(QAbstractItemView* view, RowHeight height)
{
    // A view does not own its delegate, so the view is made its parent and deletes it.
    view->setItemDelegate(new RowDelegate(view, height));
    // Before loading, the height comes from the short sample; the view is noted so that it is laid
    // out again with the full one.
    if (height == RowHeight::TallestFallbackFont)
        relayoutWhenFontsLoaded(view);
    view->installEventFilter(new FirstArrowSelectsFirstRow(view));
}

} // namespace zembrel::platform::qt
