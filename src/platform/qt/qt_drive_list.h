#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "platform/controls.h"
#include "platform/event_source.h"
#include "platform/qt/volumes.h"

class QComboBox;
class QWidget;

namespace zembrel::platform::qt {

// The volumes a person browses, by label where they have one. Picking one raises drive changed;
// it opens where it was left (the folder last shown on it), its root the first time.
class QtDriveList final : public DriveList, public EventSource {
public:
    QtDriveList(std::size_t control, QWidget* parent);

    std::u16string drive() const override;
    void showDriveOf(std::u16string_view path) override;

    QComboBox* widget() const { return combo_; }

private:
    void fill(const QString& mustHold);
    // The selected volume's root; "/" where none is.
    QString selectedRoot() const;

    QComboBox* combo_;
    QList<Volume> volumes_;
    // Each volume's root and the folder last open on it, for this run of the program.
    QHash<QString, QString> lastOpen_;
};

} // namespace zembrel::platform::qt
