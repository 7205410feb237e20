#pragma once

#include "platform/controls.h"
#include "platform/event_source.h"

class QListView;
class QWidget;

namespace zembrel::platform::qt {

class EntryModel;

// The entries of the loaded list file, in file order. Holds a million entries: the view asks
// only for the rows it shows, and rows added in a burst reach it as one insertion.
class QtEntryList final : public EntryList, public EventSource {
public:
    QtEntryList(std::size_t control, QWidget* parent);

    void clear() override;
    void add(std::u16string_view text) override;
    std::ptrdiff_t selectedIndex() const override;
    std::u16string item(std::ptrdiff_t index) const override;

    QListView* widget() const { return view_; }

private:
    // Tells the view of rows added since it last heard; runs by itself once the handler returns.
    void flush();

    EntryModel* model_;
    QListView* view_;
};

} // namespace zembrel::platform::qt
