#pragma once

#include <QString>
#include <QStringList>

#include "platform/controls.h"
#include "platform/event_source.h"

class QListWidget;
class QWidget;

namespace zembrel::platform::qt {

// The names of one folder's list files. Selecting one, by mouse or keyboard, raises file
// selected; selecting the same one again does not, so a stray click never reloads a large file.
class QtFileList final : public FileList, public EventSource {
public:
    QtFileList(std::size_t control, QString pattern, QWidget* parent);

    std::u16string path() const override;
    void show(const FolderListing& listing) override;
    std::u16string selectedName() const override;

    QListWidget* widget() const { return list_; }

private:
    QListWidget* list_;
    // Row by row, the names exactly as the system has them; the rows show them as a person
    // reads them. Kept beside the rows, not in them: setting a value on each of 50,000 rows
    // costs as much as making them.
    QStringList names_;
    QString pattern_;
    QString path_;
};

} // namespace zembrel::platform::qt
