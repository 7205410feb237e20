#include "platform/qt/qt_folder_list.h"

#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QDir>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include <initializer_list>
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
    FolderRow(int type, QString shown, QString opens, const QIcon& icon)
        : QTreeWidgetItem(type), shown_(std::move(shown)), opens_(std::move(opens)), icon_(&icon)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return shown_;
        if (column == 0 && role == Qt::DecorationRole)
            return *icon_;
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
    const QIcon* icon_; // the list's own, which it may change for every row at once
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

// Qt's own built-in picture of an opened or a closed folder at one of the sizes it has it, read
// as the PNG it is: an image reader left to guess the format asks every image plugin first,
// loading each of them.
QPixmap builtInFolderPicture(bool open, int size)
{
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/dir%1-%2.png")
                            .arg(open ? QStringLiteral("open") : QStringLiteral("closed"))
                            .arg(size),
                        "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void addBuiltInFolderPictures(QIcon& icon, bool open, std::initializer_list<int> sizes)
{
    for (const int size : sizes) {
        const auto picture = builtInFolderPicture(open, size);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
}

} // namespace

// An opened folder and a closed one. Until the list is first painted they are Qt's own built-in
// pictures at the sizes a list's rows use up to twice their size: the style's icons search every
// installed icon theme, which is a good part of start-up. Then the theme's icons take their
// place, where the theme draws the two apart; where not, Qt's own pictures get their large size
// too, for screens scaled further.
class FolderIcons final : public QObject {
public:
    explicit FolderIcons(QAbstractItemView* view) : QObject(view), view_(view)
    {
        addBuiltInFolderPictures(open_, true, {16, 32});
        addBuiltInFolderPictures(closed_, false, {16, 32});
        view_->viewport()->installEventFilter(this);
    }

    const QIcon& open() const { return open_; }
    const QIcon& closed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == view_->viewport()) {
            view_->viewport()->removeEventFilter(this);
            // After this paint, not in it.
            QMetaObject::invokeMethod(this, &FolderIcons::takeThemed, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void takeThemed()
    {
        const auto* style = view_->style();
        auto open = style->standardIcon(QStyle::SP_DirOpenIcon, nullptr, view_);
        auto closed = style->standardIcon(QStyle::SP_DirClosedIcon, nullptr, view_);
        // A theme without an opened folder gives its closed one for both (Qt falls back from
        // "folder-open" to "folder"): the built-in pair then keeps the open folder apart.
        const auto size = view_->iconSize().isValid() ? view_->iconSize() : QSize(16, 16);
        if (open.isNull() || closed.isNull() || open.pixmap(size).toImage() == closed.pixmap(size).toImage()) {
            addBuiltInFolderPictures(open_, true, {128});
            addBuiltInFolderPictures(closed_, false, {128});
        } else {
            open_ = std::move(open);
            closed_ = std::move(closed);
        }
        view_->viewport()->update();
    }

    QAbstractItemView* view_;
    QIcon open_;
    QIcon closed_;
};

QtFolderList::QtFolderList(std::size_t control, QWidget* parent)
    : EventSource(control), tree_(new WholeFrame<QTreeWidget>(parent)), icons_(new FolderIcons(tree_))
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

    tree_->clear();
    QList<QTreeWidgetItem*> chain;
    QTreeWidgetItem* parent = nullptr;
    for (const auto& folder : foldersDownTo(path)) {
        const auto shown = displayName(folder == QLatin1String("/") ? folder : folder.section(QLatin1Char('/'), -1));
        auto* item = new FolderRow(FolderRow::kOnTheWay, shown, folder, icons_->open());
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
        rows.append(new FolderRow(FolderRow::kSubfolder, displayName(name), name, icons_->closed()));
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
