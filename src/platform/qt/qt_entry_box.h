#pragma once

#include "platform/controls.h"
#include "platform/event_source.h"

class QPlainTextEdit;
class QWidget;

namespace zembrel::platform::qt {

// Editable, several lines; long text wraps, also inside a word, and a vertical scroll bar reaches
// what does not fit. Enter breaks the line, Tab moves on to the next control. Holds at most
// kEntryBoxMaxUnits: text that would make it longer, typed, pasted or dropped, is refused and
// reported, and the box keeps what it had.
class QtEntryBox final : public EntryBox, public EventSource {
public:
    QtEntryBox(std::size_t control, QWidget* parent);

    std::u16string text() const override;
    // Refuses text longer than kEntryBoxMaxUnits.
    void setText(std::u16string_view text) override;

    QPlainTextEdit* widget() const { return edit_; }

private:
    // Whether the box may grow to length units; reports it where not.
    bool admits(std::size_t length) const;

    QPlainTextEdit* edit_;
};

} // namespace zembrel::platform::qt
