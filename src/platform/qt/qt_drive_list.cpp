#include "platform/qt/qt_drive_list.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/qt/qt_text.h"

namespace zembrel::platform::qt {

namespace {

QString caption(const Volume& volume)
{
    return volume.label.isEmpty() ? volume.root
                                  : QStringLiteral("%1 (%2)").arg(volume.label, volume.root);
}

} // namespace

QtDriveList::QtDriveList(std::size_t control, QWidget* parent)
    : EventSource(control), combo_(new QComboBox(parent))
{
    combo_->setEditable(false);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int index) {
        if (index >= 0)
            raise(ControlEvent::DriveChanged);
    });
}

std::u16string QtDriveList::drive() const
{
    const auto index = combo_->currentIndex();
    return index < 0 ? u"/" : toU16(volumes_.at(index).root);
}

void QtDriveList::showDriveOf(std::u16string_view path)
{
    const auto folder = toQString(path);
    if (volumeRootOf(volumes_, folder).isEmpty())
        fill(folder);
    const auto root = volumeRootOf(volumes_, folder);
    const QSignalBlocker quiet(combo_);
    for (qsizetype i = 0; i < volumes_.size(); ++i) {
        if (volumes_.at(i).root == root)
            combo_->setCurrentIndex(static_cast<int>(i));
    }
}

void QtDriveList::fill(const QString& mustHold)
{
    volumes_ = browsableVolumes(mustHold);
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const auto& volume : volumes_)
        combo_->addItem(caption(volume));
}

} // namespace zembrel::platform::qt
