#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/startup.h"
#include "platform/qt/qt_platform.h"

class QComboBox;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace zembrel::testing {

// While it lives, answers every error report at once, keeping what it said; the message box
// itself never comes up.
class ReportCatcher {
public:
    explicit ReportCatcher(platform::qt::QtSystem& system);
    ~ReportCatcher();
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;

    int count() const { return count_; }
    const QString& lastText() const { return lastText_; }

private:
    platform::qt::QtSystem& system_;
    int count_ = 0;
    QString lastText_;
};

// The real program's window on Qt's offscreen platform, started in a fresh temporary folder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in folder() (after the test has laid out its files).
    void start();

    QString folder() const { return dir_.path(); }
    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    void makeFolder(const QString& name) const;

    QComboBox* drives() const;
    QTreeWidget* folders() const;
    QListWidget* files() const;
    QListView* entries() const;
    QPlainTextEdit* entryBox() const;
    QPushButton* copyButton() const;
    QPushButton* exitButton() const;

    QStringList fileNames() const;
    QStringList entryTexts() const;
    QString folderPath() const;

    // What a user does, by mouse.
    void clickFile(const QString& name);
    void clickEntry(int row);
    void doubleClickFolder(const QString& name);
    void click(QPushButton* button);

    app::Application& application() { return *application_; }
    platform::qt::QtSystem& system() { return platform_->system(); }

private:
    QTemporaryDir dir_;
    QString previousFolder_;
    std::unique_ptr<platform::qt::QtPlatform> platform_;
    std::unique_ptr<app::Application> application_;
};

} // namespace zembrel::testing
