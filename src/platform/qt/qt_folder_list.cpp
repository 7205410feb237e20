#include "platform/qt/qt_folder_list.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QTreeWidget>

#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/nearest_folder.h"
#include "platform/path_join.h"
#include "platform/qt/file_name_codec.h"
#include "platform/qt/folder_reader.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

constexpr int kPathRole = Qt::UserRole;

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
    shapeRows(tree_, RowHeight::OwnText);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(tree_, &QTreeWidget::itemActivated, tree_, [this](QTreeWidgetItem* item) {
        // Later, because opening a folder rebuilds the very items whose signal is being sent.
        const auto target = toU16(item->data(0, kPathRole).toString());
        QMetaObject::invokeMethod(
            tree_, [this, target] { guard([this, &target] { setPath(target); }); },
            Qt::QueuedConnection);
    });
}

std::u16string QtFolderList::path() const
{
    return toU16(path_);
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
    if (!platform::openNearest(folder, open, parentOf))
        path_ = toQString(folder); // nothing readable at all: an empty list on the root
}

void QtFolderList::show(const QString& path)
{
    const auto contents = readFolder(path, {}, message::kCannotOpenFolder);

    const auto* style = QApplication::style();
    const auto openIcon = style->standardIcon(QStyle::SP_DirOpenIcon);
    const auto closedIcon = style->standardIcon(QStyle::SP_DirClosedIcon);

    tree_->clear();
    QTreeWidgetItem* parent = nullptr;
    for (const auto& folder : foldersDownTo(path)) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, displayName(folder == QLatin1String("/") ? folder : folder.section(QLatin1Char('/'), -1)));
        item->setData(0, kPathRole, folder);
        item->setIcon(0, openIcon);
        parent = item;
    }
    // The subfolders made whole first and added in one insertion: an item made with a parent in
    // the tree is inserted alone, and every change to it after that reaches the view.
    const auto folder = toU16(path);
    QList<QTreeWidgetItem*> subfolders;
    subfolders.reserve(contents.folders.size());
    for (const auto& name : contents.folders) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, displayName(name));
        item->setData(0, kPathRole, toQString(joinPath(folder, toU16(name), u'/')));
        item->setIcon(0, closedIcon);
        subfolders.append(item);
    }
    if (parent != nullptr)
        parent->addChildren(subfolders);
    else
        qDeleteAll(subfolders);
    tree_->expandAll();
    tree_->setCurrentItem(parent);
    tree_->scrollToItem(parent);
    path_ = path;
}

} // namespace zembrel::platform::qt
