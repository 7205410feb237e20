#pragma once

#include <QList>

#include "platform/controls.h"
#include "platform/event_source.h"
#include "platform/qt/volumes.h"

class QComboBox;
class QWidget;

namespace zembrel::platform::qt {

// The volumes a person browses, by label where they have one. Picking one raises drive changed;
// its "drive" is its root folder, which is also where it opens.
class QtDriveList final : public DriveList, public EventSource {
public:
    QtDriveList(std::size_t control, QWidget* parent);

    std::u16string drive() const override;
    void showDriveOf(std::u16string_view path) override;

    QComboBox* widget() const { return combo_; }

private:
    void fill(const QString& mustHold);

    QComboBox* combo_;
    QList<Volume> volumes_;
};

} // namespace zembrel::platform::qt
