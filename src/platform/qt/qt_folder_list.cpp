#include "platform/qt/qt_folder_list.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QTreeWidget>

#include <utility>

#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/nearest_folder.h"
#include "platform/path_join.h"
#include "platform/qt/file_name_codec.h"
#include "platform/qt/folder_reader.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_system.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

// A row that holds only what it shows, the path it opens and its icon, which it hands out
// itself. A plain item keeps each as a value of its own, set one by one: for a folder of 50,000
// subfolders that made most of the time of building its rows, and of freeing them.
class FolderRow final : public QTreeWidgetItem {
public:
    FolderRow(int type, QString shown, QString opens, QIcon icon)
        : QTreeWidgetItem(type), shown_(std::move(shown)), opens_(std::move(opens)), icon_(std::move(icon))
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return shown_;
        if (column == 0 && role == Qt::DecorationRole)
            return icon_;
        return QTreeWidgetItem::data(column, role);
    }

    // A subfolder's row knows its name only, its folder being the one open (paths are made
    // when asked, for one row, not for 50,000).
    QString opens(const QString& openFolder) const
    {
        if (type() == kSubfolder)
            return toQString(joinPath(toU16(openFolder), toU16(opens_), QtSystem::kSeparator));
        return opens_;
    }

    static constexpr int kOnTheWay = UserType; // the root, and each folder down to the open one
    static constexpr int kSubfolder = UserType + 1;

private:
    QString shown_;
    QString opens_;
    QIcon icon_;
};

QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// "/", "/home", "/home/user" for "/home/user".
QStringList foldersDownTo(const QString& path)
{
    QStringList chain{QStringLiteral("/")};
    const auto parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (const auto& part : parts) {
        walked += QLatin1Char('/') + part;
        chain.append(walked);
    }
    return chain;
}

} // namespace

QtFolderList::QtFolderList(std::size_t control, QWidget* parent)
    : EventSource(control), tree_(new WholeFrame<QTreeWidget>(parent))
{
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setIndentation(12);
    tree_->setUniformRowHeights(true);
    shapeRows(tree_, RowHeight::TallestFallbackFont);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(tree_, &QTreeWidget::itemActivated, tree_, [this](QTreeWidgetItem* item) {
        // Later, because opening a folder rebuilds the very items whose signal is being sent.
        const auto target = toU16(static_cast<const FolderRow*>(item)->opens(listing_.path));
        QMetaObject::invokeMethod(
            tree_, [this, target] { guard([this, &target] { setPath(target); }); },
            Qt::QueuedConnection);
    });
}

std::u16string QtFolderList::path() const
{
    return listing_.folder();
}

void QtFolderList::setPath(std::u16string_view path)
{
    show(absoluteFolder(toQString(path)));
    raise(ControlEvent::PathChanged);
}

void QtFolderList::openNearest(std::u16string_view path)
{
    auto folder = toU16(absoluteFolder(toQString(path)));
    const auto open = [this](const std::u16string& f) { show(toQString(f)); };
    const auto parentOf = [](const std::u16string& f) -> std::optional<std::u16string> {
        if (f == u"/")
            return std::nullopt;
        return toU16(absoluteFolder(toQString(f) + QStringLiteral("/..")));
    };
    if (!platform::openNearest(folder, open, parentOf)) {
        // Nothing readable at all: an empty list on the root.
        listing_ = QtFolderListing();
        listing_.path = toQString(folder);
    }
}

const FolderListing& QtFolderList::listing() const
{
    return listing_;
}

void QtFolderList::show(const QString& path)
{
    auto listing = readFolder(path, message::kCannotOpenFolder);

    const auto* style = QApplication::style();
    const auto openIcon = style->standardIcon(QStyle::SP_DirOpenIcon);
    const auto closedIcon = style->standardIcon(QStyle::SP_DirClosedIcon);

    tree_->clear();
    QList<QTreeWidgetItem*> chain;
    QTreeWidgetItem* parent = nullptr;
    for (const auto& folder : foldersDownTo(path)) {
        const auto shown = displayName(folder == QLatin1String("/") ? folder : folder.section(QLatin1Char('/'), -1));
        auto* item = new FolderRow(FolderRow::kOnTheWay, shown, folder, openIcon);
        if (parent != nullptr)
            parent->addChild(item);
        else
            tree_->addTopLevelItem(item);
        chain.append(item);
        parent = item;
    }
    // The subfolders made whole first and added in one insertion: an item made with a parent in
    // the tree is inserted alone.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(listing.subfolders.size());
    for (const auto& name : listing.subfolders)
        rows.append(new FolderRow(FolderRow::kSubfolder, displayName(name), name, closedIcon));
    parent->addChildren(rows);
    // Only the folders on the way down have rows under them; expanding all would visit the
    // subfolders too.
    for (auto* item : chain)
        item->setExpanded(true);
    tree_->setCurrentItem(parent);
    tree_->scrollToItem(parent);
    listing_ = std::move(listing);
}

} // namespace zembrel::platform::qt
