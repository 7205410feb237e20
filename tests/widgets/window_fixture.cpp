/*
 * Runs the whole program inside a temporary folder and lets tests work it with simulated mouse
 * input. SetUp makes that folder the process's current one, the test lays out its files, and
 * start() then builds the platform and the application on top of it. The widget getters, and the
 * readers and click helpers that use them, need start() to have run, since they go through the
 * application it creates. Texts are read from the widgets, while the open folder's path comes from
 * the program's form.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/qt/qt_window.h"
#include "ui/form1.h"

namespace zembrel::testing {

namespace control = ui::control;

// The callback holds a pointer to this object, and the destructor uses system_ again, so the
// system must outlive the catcher.
ReportCatcher::ReportCatcher(platform::qt::QtSystem& system) : system_(system)
{
    system_.setReportAnswer([this](const QString& text) {
        lastText_ = text;
        ++count_;
    });
}

ReportCatcher::~ReportCatcher()
{
    // An empty function takes the callback out; a later report would otherwise write to a
    // destroyed object.
    system_.setReportAnswer({});
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    previousFolder_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
}

void WindowTest::TearDown()
{
    // The application was built on the platform, so it goes first. Both resets do nothing if the
    // test never called start().
    application_.reset();
    platform_.reset();
    // Leaves the temporary folder before dir_ is destroyed and removes it.
    QDir::setCurrent(previousFolder_);
}

void WindowTest::start()
{
    platform_ = std::make_unique<platform::qt::QtPlatform>();
    application_ = std::make_unique<app::Application>(*platform_);
    auto* window = static_cast<platform::qt::QtWindow&>(application_->window()).widget();
    // Waits until the window is really on screen, so that geometry and clicks work on a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

// The bytes go out unchanged, with line ends and encoding as given. A name may include a
// subfolder, which must exist already.
void WindowTest::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void WindowTest::makeFolder(const QString& name) const
{
    ASSERT_TRUE(QDir(dir_.path()).mkpath(name));
}

namespace {

// A control of another type than T makes the cast null: the test is marked failed but goes on, and
// the caller receives the null pointer.
template <typename T>
T* widgetAt(app::Application& application, std::size_t control)
{
    auto& window = static_cast<platform::qt::QtWindow&>(application.window());
    auto* widget = qobject_cast<T*>(window.controlWidget(control));
    EXPECT_NE(widget, nullptr);
    return widget;
}

} // namespace

QComboBox* WindowTest::drives() const { return widgetAt<QComboBox>(*application_, control::Drive1); }
QTreeWidget* WindowTest::folders() const { return widgetAt<QTreeWidget>(*application_, control::Dir1); }
QListWidget* WindowTest::files() const { return widgetAt<QListWidget>(*application_, control::File1); }
QListView* WindowTest::entries() const { return widgetAt<QListView>(*application_, control::List1); }
QPlainTextEdit* WindowTest::entryBox() const { return widgetAt<QPlainTextEdit>(*application_, control::Text1); }
QPushButton* WindowTest::copyButton() const { return widgetAt<QPushButton>(*application_, control::Command1); }
QPushButton* WindowTest::exitButton() const { return widgetAt<QPushButton>(*application_, control::Command2); }

QStringList WindowTest::fileNames() const
{
    QStringList names;
    for (int i = 0; i < files()->count(); ++i)
        names.append(files()->item(i)->text());
    return names;
}

QStringList WindowTest::entryTexts() const
{
    QCoreApplication::processEvents(); // rows reach the view once the handler has returned
    QStringList texts;
    const auto* model = entries()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

QString WindowTest::folderPath() const
{
    return QString::fromStdU16String(application_->form().Dir1.path());
}

// Exactly one row must bear the name. The click goes to the viewport because item views take their
// mouse input there, and visualItemRect() is in its coordinates.
void WindowTest::clickFile(const QString& name)
{
    const auto found = files()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const auto rect = files()->visualItemRect(found.first());
    QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
}

void WindowTest::clickEntry(int row)
{
    QCoreApplication::processEvents();
    const auto index = entries()->model()->index(row, 0);
    ASSERT_TRUE(index.isValid());
    // Scrolling comes before measuring: the rectangle of a row out of view lies outside the
    // viewport, and a click there would miss it.
    entries()->scrollTo(index);
    const auto rect = entries()->visualRect(index);
    QTest::mouseClick(entries()->viewport(), Qt::LeftButton, {}, rect.center());
}

void WindowTest::doubleClickFolder(const QString& name)
{
    const auto found = folders()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    // The search covers the whole tree, so a folder higher up may share the name; the last match
    // is used.
    auto* item = found.last();
    folders()->scrollToItem(item);
    const auto center = folders()->visualItemRect(item).center();
    // A real double click is a press, release, and a second press that Qt turns into the double.
    QTest::mouseClick(folders()->viewport(), Qt::LeftButton, {}, center);
    QTest::mouseDClick(folders()->viewport(), Qt::LeftButton, {}, center);
    QCoreApplication::processEvents(); // the folder opens once the click is over
}

void WindowTest::click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace zembrel::testing
