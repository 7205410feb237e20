#include "platform/qt/qt_entry_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cerrno>
#include <functional>
#include <utility>

#include "platform/entry_box_limit.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_whole_frame.h"

namespace zembrel::platform::qt {

namespace {

// A plain text edit that asks before text arrives: pasting and dropping both come through
// insertFromMimeData, typing through the key and input method events. Laying out a megabyte of
// pasted text would freeze the window for minutes, so the length is checked first.
class LimitedTextEdit final : public WholeFrame<QPlainTextEdit> {
public:
    using Admits = std::function<bool(std::size_t length)>;

    LimitedTextEdit(QWidget* parent, Admits admits) : WholeFrame(parent), admits_(std::move(admits)) {}

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source != nullptr && source->hasText() && !admitsAdding(source->text().size()))
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool typesText = !event->text().isEmpty() && event->text().front().isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool breaksLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if ((typesText || breaksLine) && !admitsAdding(breaksLine ? 1 : event->text().size())) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!event->commitString().isEmpty() && !admitsAdding(event->commitString().size())) {
            event->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

private:
    bool admitsAdding(qsizetype added) const
    {
        const QTextCursor cursor = textCursor();
        const auto length = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
        return admits_(static_cast<std::size_t>(length + added));
    }

    Admits admits_;
};

} // namespace

QtEntryBox::QtEntryBox(std::size_t control, QWidget* parent)
    : EventSource(control),
      edit_(new LimitedTextEdit(parent, [this](std::size_t length) { return admits(length); }))
{
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::u16string QtEntryBox::text() const
{
    return toU16(edit_->toPlainText());
}

void QtEntryBox::setText(std::u16string_view text)
{
    requireFitsEntryBox(text, E2BIG);
    // As an edit of the user's, which Ctrl+Z takes back (setPlainText would forget every edit
    // before); then shown from its start, as a text that was set is.
    QTextCursor cursor(edit_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(toQString(text));
    cursor.endEditBlock();
    edit_->moveCursor(QTextCursor::Start);
}

bool QtEntryBox::admits(std::size_t length) const
{
    if (length <= kEntryBoxMaxUnits)
        return true;
    guard([length] { requireFitsEntryBox(length, E2BIG); });
    return false;
}

} // namespace zembrel::platform::qt
