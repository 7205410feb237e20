#include "platform/qt/qt_file_list.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <utility>

#include "platform/messages.h"
#include "platform/qt/file_name_codec.h"
#include "platform/qt/folder_reader.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

// The name exactly as the system has it; the row shows it as a person reads it.
constexpr int kNameRole = Qt::UserRole;

} // namespace

QtFileList::QtFileList(std::size_t control, QString pattern, QWidget* parent)
    : EventSource(control), list_(new WholeFrame<QListWidget>(parent)), pattern_(std::move(pattern))
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    shapeRows(list_, RowHeight::OwnText);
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

void QtFileList::setPath(std::u16string_view path)
{
    const auto folder = toQString(path);
    const auto files = readFiles(folder, pattern_, message::kCannotListFolder);
    const QSignalBlocker quiet(list_);
    list_->clear();
    // The rows in one insertion (an item made with the list as its parent is inserted alone,
    // and 50,000 insertions take half a second), then each row's exact name, which no view
    // shows, so the view need not hear of it.
    QStringList shown;
    shown.reserve(files.size());
    for (const auto& name : files)
        shown.append(displayName(name));
    list_->addItems(shown);
    {
        const QSignalBlocker quietModel(list_->model());
        for (qsizetype i = 0; i < files.size(); ++i)
            list_->item(static_cast<int>(i))->setData(kNameRole, files[i]);
    }
    list_->setCurrentRow(-1);
    path_ = folder;
}

std::u16string QtFileList::selectedName() const
{
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? std::u16string() : toU16(selected.first()->data(kNameRole).toString());
}

} // namespace zembrel::platform::qt
