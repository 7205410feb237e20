#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/entry_store.h"

// The operations the handlers need of the window's standard controls. Paths are full folder
// paths in the platform's own form and separator. Every operation that can fail throws
// platform::Failure and leaves the control as it was.
namespace zembrel::platform {

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

protected:
    ~Control() = default;
};

class DriveList : public Control {
public:
    // Where the selected drive opens, as a path that FolderList::setPath accepts: the folder
    // last shown on it (see showDriveOf) while it is still there, otherwise the drive itself.
    virtual std::u16string drive() const = 0;
    // Selects the drive that holds path and keeps path as the folder last open on it; raises no
    // event.
    virtual void showDriveOf(std::u16string_view path) = 0;

protected:
    ~DriveList() = default;
};

// One reading of a folder, made by the folder list when it opens the folder: its subfolders for
// the folder list, its files for the file list, so that the two show the same moment and the
// folder is read once. What it holds besides the folder is the backend's own.
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // The folder that was read, as FolderList::path gives it.
    virtual std::u16string folder() const = 0;

protected:
    FolderListing() = default;
    FolderListing(const FolderListing&) = default;
    FolderListing& operator=(const FolderListing&) = default;
};

class FolderList : public Control {
public:
    // The open folder; never empty.
    virtual std::u16string path() const = 0;
    // What the open folder held when it was opened (nothing, where nothing could be read); valid
    // until the list opens another folder.
    virtual const FolderListing& listing() const = 0;
    // Opens path (a drive opens at its current folder). Raises path changed before it returns,
    // also when the path stays the same.
    virtual void setPath(std::u16string_view path) = 0;
    // Opens path or, where it cannot be read, the nearest folder above it that can; where none
    // can, the root with nothing listed. Raises nothing and never fails.
    virtual void openNearest(std::u16string_view path) = 0;

protected:
    ~FolderList() = default;
};

class FileList : public Control {
public:
    // The folder whose list files are shown; may or may not end with the separator.
    virtual std::u16string path() const = 0;
    // Shows the list files of the folder that listing was read from, and selects none; raises
    // no event.
    virtual void show(const FolderListing& listing) = 0;
    // The selected file's name without its folder; empty when none is selected.
    virtual std::u16string selectedName() const = 0;

protected:
    ~FileList() = default;
};

class EntryList : public Control {
public:
    static constexpr std::ptrdiff_t npos = -1;

    // Removes every entry and the selection, and forgets their source.
    virtual void clear() = 0;
    // Shows entries, read from the list file source (a full path), in their order, in place of
    // whatever the list held; takes them over.
    virtual void setEntries(text::EntryStore entries, std::u16string_view source) = 0;
    // The full path of the list file the shown entries were read from, whatever the folder and
    // file lists show by now; empty when the list was cleared.
    virtual std::u16string source() const = 0;
    // The selected entry's index, or npos.
    virtual std::ptrdiff_t selectedIndex() const = 0;
    // The entry at index; empty for an index out of range (npos included).
    virtual std::u16string item(std::ptrdiff_t index) const = 0;

protected:
    ~EntryList() = default;
};

class EntryBox : public Control {
public:
    // The whole text, with the line breaks the user typed as "\n".
    virtual std::u16string text() const = 0;
    // Replaces the whole text; raises no event.
    virtual void setText(std::u16string_view text) = 0;

protected:
    ~EntryBox() = default;
};

} // namespace zembrel::platform
