#pragma once

#include "platform/controls.h"
#include "platform/event_source.h"

class QListView;
class QWidget;

namespace zembrel::platform::qt {

class EntryModel;

// The entries of the loaded list file, in file order. Holds a million entries: the view asks
// only for the rows it shows, and only those are decoded.
class QtEntryList final : public EntryList, public EventSource {
public:
    QtEntryList(std::size_t control, QWidget* parent);

    void clear() override;
    void setEntries(text::EntryStore entries, std::u16string_view source) override;
    std::u16string source() const override { return source_; }
    std::ptrdiff_t selectedIndex() const override;
    std::u16string item(std::ptrdiff_t index) const override;

    QListView* widget() const { return view_; }

private:
    EntryModel* model_;
    QListView* view_;
    std::u16string source_;
};

} // namespace zembrel::platform::qt
