#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/window.h"

namespace zembrel::platform {

// What every backend's window does alike: the typed access to its controls by layout position,
// which holds the interface of each control the backend lists, in layout order.
class WindowBase : public Window {
public:
    DriveList& driveList(std::size_t control) final { return get<DriveList>(control); }
    FolderList& folderList(std::size_t control) final { return get<FolderList>(control); }
    FileList& fileList(std::size_t control) final { return get<FileList>(control); }
    EntryList& entryList(std::size_t control) final { return get<EntryList>(control); }
    EntryBox& entryBox(std::size_t control) final { return get<EntryBox>(control); }

protected:
    // The next control of the layout; one that the shared code never asks for (a button) is
    // listed as nothing.
    template <typename T>
    void list(T& control)
    {
        if constexpr (std::is_constructible_v<Listed, T*>)
            listed_.emplace_back(&control);
        else
            listed_.emplace_back(std::monostate{});
    }

private:
    using Listed = std::variant<std::monostate, DriveList*, FolderList*, FileList*, EntryList*, EntryBox*>;

    template <typename T>
    T& get(std::size_t control) const
    {
        auto* const* listed = std::get_if<T*>(&listed_.at(control));
        if (listed == nullptr)
            throw std::logic_error("control kind differs from the layout");
        return **listed;
    }

    std::vector<Listed> listed_;
};

} // namespace zembrel::platform
