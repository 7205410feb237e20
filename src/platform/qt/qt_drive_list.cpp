/*
 * Fills a combo box with volumes and remembers, by volume root, the folder last shown on each.
 * volumes_ and the box's items keep one order, so an index into one serves for the other, and fill
 * rebuilds both. The program's own changes are made with the box's signals blocked, so they raise
 * no DriveChanged.
 */
#include "platform/qt/qt_drive_list.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

#include <functional>
#include <utility>

#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

// Asks for the volumes afresh each time the list opens, so a stick plugged in since shows up.
class VolumeComboBox final : public QComboBox {
public:
    VolumeComboBox(QWidget* parent, std::function<void()> refresh)
        : QComboBox(parent), refresh_(std::move(refresh))
    {
    }

    void showPopup() override
    {
        // Before the base class opens the list, so that it opens with the new items.
        refresh_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> refresh_;
};

QString caption(const Volume& volume)
{
    return volume.label.isEmpty() ? volume.root
                                  : QStringLiteral("%1 (%2)").arg(volume.label, volume.root);
}

} // namespace

QtDriveList::QtDriveList(std::size_t control, QWidget* parent)
    : EventSource(control),
      combo_(new VolumeComboBox(parent, [this] { fill(selectedRoot()); }))
{
    combo_->setEditable(false);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int index) {
        // The index is -1 when nothing is selected, which is no choice of a drive.
        if (index >= 0)
            raise(ControlEvent::DriveChanged);
    });
}

QString QtDriveList::selectedRoot() const
{
    const auto index = combo_->currentIndex();
    return index < 0 ? QStringLiteral("/") : volumes_.at(index).root;
}

std::u16string QtDriveList::drive() const
{
    const auto root = selectedRoot();
    const auto folder = lastOpen_.value(root);
    // The remembered folder may have been deleted or unmounted since, and then the root is opened
    // instead.
    return toU16(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : root);
}

void QtDriveList::showDriveOf(std::u16string_view path)
{
    const auto folder = toQString(path);
    if (volumeRootOf(volumes_, folder).isEmpty())
        fill(folder);
    // Looked up again, since fill may just have replaced volumes_.
    const auto root = volumeRootOf(volumes_, folder);
    const QSignalBlocker quiet(combo_);
    for (qsizetype i = 0; i < volumes_.size(); ++i) {
        if (volumes_.at(i).root == root)
            combo_->setCurrentIndex(static_cast<int>(i));
    }
    if (!root.isEmpty())
        lastOpen_.insert(root, folder);
}

void QtDriveList::fill(const QString& mustHold)
{
    volumes_ = browsableVolumes(mustHold);
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (qsizetype i = 0; i < volumes_.size(); ++i) {
        combo_->addItem(caption(volumes_.at(i)));
        // From showDriveOf mustHold is a folder, which may equal no root; that caller then selects
        // the volume itself.
        if (volumes_.at(i).root == mustHold) // a refresh keeps the drive that was selected
            combo_->setCurrentIndex(static_cast<int>(i));
    }
}

} // namespace zembrel::platform::qt
