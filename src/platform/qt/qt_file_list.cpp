#include "platform/qt/qt_file_list.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <utility>

#include "platform/qt/file_name_codec.h"
#include "platform/qt/folder_reader.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

QtFileList::QtFileList(std::size_t control, QString pattern, QWidget* parent)
    : EventSource(control), list_(new WholeFrame<QListWidget>(parent)), pattern_(std::move(pattern))
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    shapeRows(list_, RowHeight::TallestFallbackFont);
    // The selection, not the current row: Tab into the list makes a row current without
    // selecting it, and that must not load a file.
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
        if (!list_->selectedItems().isEmpty())
            raise(ControlEvent::FileSelected);
    });
}

std::u16string QtFileList::path() const
{
    return toU16(path_);
}

void QtFileList::show(const FolderListing& listing)
{
    // Only the folder list of this backend makes listings.
    const auto& read = dynamic_cast<const QtFolderListing&>(listing);
    auto files = matchingFiles(read.files, pattern_);
    const QSignalBlocker quiet(list_);
    names_.clear();
    list_->clear();
    // The rows in one insertion: an item made with the list as its parent is inserted alone,
    // and 50,000 insertions take half a second.
    QStringList shown;
    shown.reserve(files.size());
    for (const auto& name : files)
        shown.append(displayName(name));
    list_->addItems(shown);
    names_ = std::move(files);
    list_->setCurrentRow(-1);
    list_->scrollToTop();
    path_ = read.path;
}

std::u16string QtFileList::selectedName() const
{
    const auto selected = list_->selectedItems();
    if (selected.isEmpty())
        return {};
    const auto row = list_->row(selected.first());
    return row >= 0 && row < names_.size() ? toU16(names_[row]) : std::u16string();
}

} // namespace zembrel::platform::qt
