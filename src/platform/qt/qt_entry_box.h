#pragma once

#include "platform/controls.h"

class QPlainTextEdit;
class QWidget;

namespace zembrel::platform::qt {

// Editable, several lines; long text wraps, also inside a word, and a vertical scroll bar reaches
// what does not fit. Enter breaks the line, Tab moves on to the next control.
class QtEntryBox final : public EntryBox {
public:
    explicit QtEntryBox(QWidget* parent);

    std::u16string text() const override;
    // Refuses text longer than kEntryBoxMaxUnits.
    void setText(std::u16string_view text) override;

    QPlainTextEdit* widget() const { return edit_; }

private:
    QPlainTextEdit* edit_;
};

} // namespace zembrel::platform::qt
