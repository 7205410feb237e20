#pragma once

#include <QString>

#include "platform/controls.h"
#include "platform/event_source.h"
#include "platform/qt/folder_reader.h"

class QTreeWidget;
class QWidget;

namespace zembrel::platform::qt {

class FolderIcons;

// The folders from the root down to the open one, then the open one's subfolders. A folder
// opens on double click or Enter; a mere highlight changes nothing. The folders down to the open
// one, and the open one, show an opened folder; the subfolders a closed one.
class QtFolderList final : public FolderList, public EventSource {
public:
    QtFolderList(std::size_t control, QWidget* parent);

    std::u16string path() const override;
    const FolderListing& listing() const override;
    void setPath(std::u16string_view path) override;
    void openNearest(std::u16string_view path) override;

    QTreeWidget* widget() const { return tree_; }

private:
    // Reads the folder first, so a failure leaves the list as it was.
    void show(const QString& path);

    QTreeWidget* tree_;
    FolderIcons* icons_; // the tree's
    // The open folder's reading, and with it the open folder.
    QtFolderListing listing_;
};

} // namespace zembrel::platform::qt
