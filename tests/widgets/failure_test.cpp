// What goes wrong between listing and reading is reported, and the program carries on.
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/entry_box_limit.h"
#include "platform/messages.h"
#include "platform/qt/qt_window.h"

namespace zembrel::testing {
namespace {

class Failures : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        writeFile(QStringLiteral("good.txt"), "good\r\n");
        writeFile(QStringLiteral("victim.txt"), "victim\r\n");
        makeFolder(QStringLiteral("sub"));
        start();
        clickFile(QStringLiteral("good.txt"));
        clickEntry(0);
        entryBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(entryBox(), QStringLiteral(" edited"));
    }

    // The report names the error and what it concerned; the window goes on as before, with the
    // user's text in the entry box, and the next file loads.
    void expectReportedAndRecovered(const ReportCatcher& reports, int number, const QString& subject)
    {
        EXPECT_EQ(reports.count(), 1);
        EXPECT_TRUE(reports.lastText().startsWith(QStringLiteral("エラー %1\n").arg(number)))
            << reports.lastText().toStdString();
        EXPECT_TRUE(reports.lastText().contains(subject)) << reports.lastText().toStdString();
        EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("good edited"));
        clickFile(QStringLiteral("good.txt"));
        EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("good")});
    }
};

// Gone, or replaced by what no list file can be, since the file list showed it.
TEST_F(Failures, ListFileGoneSinceListing)
{
    struct Case {
        const char* name;
        int number;
        void (*replace)(const QString& path);
    };
    const Case cases[] = {
        {"deleted", ENOENT, [](const QString& path) { QFile::remove(path); }},
        {"renamed", ENOENT, [](const QString& path) { QFile::rename(path, path + QStringLiteral(".old")); }},
        {"folder", EISDIR,
         [](const QString& path) {
             QFile::remove(path);
             QDir().mkdir(path);
         }},
        {"fifo", EINVAL,
         [](const QString& path) {
             QFile::remove(path);
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
         }},
        // The system gives it no size, and it never ends: refused once it has given 16 MB.
        {"endless", EFBIG,
         [](const QString& path) {
             QFile::remove(path);
             QFile::link(QStringLiteral("/proc/self/pagemap"), path);
         }},
        // Sparse, four gigabytes that cost no disk: refused before anything is read.
        {"huge", EFBIG, [](const QString& path) { QFile(path).resize(std::int64_t{4} << 30); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto victim = pathOf(QStringLiteral("victim.txt"));
        c.replace(victim);
        ReportCatcher reports(system());
        clickFile(QStringLiteral("victim.txt"));
        EXPECT_TRUE(entryTexts().isEmpty());
        expectReportedAndRecovered(reports, c.number, victim);
        // Put the file back for the next case, and open the folder again to list it.
        QDir().rmdir(victim);
        QFile::remove(victim);
        QFile::remove(victim + QStringLiteral(".old"));
        writeFile(QStringLiteral("victim.txt"), "victim\r\n");
        doubleClickFolder(QDir(folder()).dirName());
    }
}

TEST_F(Failures, ListFileWithoutASizeLoads)
{
    // The files under /proc say their size is 0 although they hold text.
    QFile::remove(pathOf(QStringLiteral("victim.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/status"), pathOf(QStringLiteral("victim.txt"))));
    clickFile(QStringLiteral("victim.txt"));
    ASSERT_FALSE(entryTexts().isEmpty());
    EXPECT_TRUE(entryTexts().first().startsWith(QStringLiteral("Name:")));
}

TEST_F(Failures, EntryBoxRefusesTooLongTextHoweverItArrives)
{
    const auto tooLong = QString(static_cast<qsizetype>(platform::kEntryBoxMaxUnits) + 1, u'x');
    const struct {
        const char* name;
        QString before;
        std::function<void(QPlainTextEdit*)> bring;
    } cases[] = {
        {"pasted", QStringLiteral("good edited"),
         [&](QPlainTextEdit* box) {
             QGuiApplication::clipboard()->setText(tooLong);
             box->setFocus();
             QTest::keySequence(box, QKeySequence::Paste);
         }},
        {"dropped", QStringLiteral("good edited"),
         [&](QPlainTextEdit* box) {
             QMimeData mime;
             mime.setText(tooLong);
             const QPointF at = box->viewport()->rect().center();
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(box->viewport(), &enter);
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(box->viewport(), &move);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(box->viewport(), &drop);
         }},
        // A box already full to the limit takes no further character.
        {"typed", QString(static_cast<qsizetype>(platform::kEntryBoxMaxUnits), u'y'),
         [](QPlainTextEdit* box) {
             box->setFocus();
             box->moveCursor(QTextCursor::End);
             QTest::keyClick(box, Qt::Key_Z);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entryBox()->setPlainText(c.before);
        ReportCatcher reports(system());
        c.bring(entryBox());
        EXPECT_EQ(reports.count(), 1);
        EXPECT_TRUE(reports.lastText().contains(QStringLiteral("長すぎて"))) << reports.lastText().toStdString();
        EXPECT_EQ(entryBox()->toPlainText(), c.before);
    }
    // What fits still arrives.
    entryBox()->setPlainText(QStringLiteral("good "));
    QGuiApplication::clipboard()->setText(QStringLiteral("edited"));
    entryBox()->moveCursor(QTextCursor::End);
    QTest::keySequence(entryBox(), QKeySequence::Paste);
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("good edited"));
}

TEST_F(Failures, FolderGoneBeforeItIsOpened)
{
    const auto before = folderPath();
    ASSERT_TRUE(QDir(pathOf(QStringLiteral("sub"))).removeRecursively());
    ReportCatcher reports(system());
    doubleClickFolder(QStringLiteral("sub"));
    EXPECT_EQ(folderPath(), before);
    EXPECT_EQ(QString::fromStdU16String(application().form().File1.path()), before);
    expectReportedAndRecovered(reports, ENOENT, pathOf(QStringLiteral("sub")));
}

// The report first, naming what is gone; then the lists show what the folder holds now.
TEST_F(Failures, AfterTheReportTheListsShowWhatIsThereNow)
{
    struct Case {
        const char* name;
        void (*vanish)(const QString& folder);
        void (*pick)(WindowTest& test);
        QString subject;
    };
    const auto victim = pathOf(QStringLiteral("victim.txt"));
    const auto sub = pathOf(QStringLiteral("sub"));
    QStringList filesAtReport;
    QStringList foldersAtReport;
    const auto folderRows = [this] {
        QStringList rows;
        for (auto* item : folders()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            rows.append(item->text(0));
        return rows;
    };
    int reports = 0;
    QString reported;
    system().setReportAnswer([&](const QString& text) {
        ++reports;
        reported = text;
        filesAtReport = fileNames();
        foldersAtReport = folderRows();
    });
    // A list file deleted since it was listed.
    QFile::remove(victim);
    clickFile(QStringLiteral("victim.txt"));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(reported.startsWith(QStringLiteral("エラー %1\n").arg(ENOENT))) << reported.toStdString();
    EXPECT_TRUE(reported.contains(victim)) << reported.toStdString();
    EXPECT_TRUE(filesAtReport.contains(QStringLiteral("victim.txt")));
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("good.txt")});
    // A folder deleted since it was listed, and a list file that came meanwhile.
    writeFile(QStringLiteral("new.txt"), "new\r\n");
    ASSERT_TRUE(QDir(sub).removeRecursively());
    const auto before = folderPath();
    doubleClickFolder(QStringLiteral("sub"));
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(reported.contains(sub)) << reported.toStdString();
    EXPECT_TRUE(foldersAtReport.contains(QStringLiteral("sub")));
    EXPECT_FALSE(folderRows().contains(QStringLiteral("sub")));
    EXPECT_EQ(folderPath(), before);
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("good.txt"), QStringLiteral("new.txt")}));
    system().setReportAnswer({});
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("good edited"));
}

TEST_F(Failures, MemoryRunningOutIsReported)
{
    // Room for what the program has now and a little more, not for a 120 MB list (under the
    // 128 MB a list file may have, so it is read, not refused).
    writeFile(QStringLiteral("big.txt"), QByteArray(120 * 1024 * 1024, 'x').replace(1000, 2, "\r\n"));
    doubleClickFolder(QDir(folder()).dirName()); // opening the folder again lists the new file
    // One malloc arena: otherwise each thread Qt starts to paint reserves 64 MB of its own, and
    // the address space limit below would stop Qt's painting threads instead of the load.
    ::mallopt(M_ARENA_MAX, 1);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    QFile status(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const auto pages = status.readAll().split(' ').first().toULongLong();
    rlimit tight = saved;
    tight.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 50 * 1024 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);

    ReportCatcher reports(system());
    clickFile(QStringLiteral("big.txt"));
    ::setrlimit(RLIMIT_AS, &saved);
    EXPECT_TRUE(entryTexts().isEmpty()); // the partial list gave its memory back
    expectReportedAndRecovered(reports, ENOMEM, QStringLiteral("対象: ") + pathOf(QStringLiteral("big.txt")));
}

TEST_F(Failures, TheUserSeesTheReportAsAModalBoxOverTheWindow)
{
    // A name that rich text would take for markup.
    const auto name = QStringLiteral("<b>&amp;.txt");
    writeFile(name, "x\r\n");
    doubleClickFolder(QDir(folder()).dirName()); // opening the folder again lists the new file
    QFile::remove(pathOf(name));

    // No catcher: the real box comes up, and the user closes it.
    auto* window = static_cast<platform::qt::QtWindow&>(application().window()).widget();
    int boxes = 0;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown != nullptr && shown->isVisible())
                box = shown;
        }
        if (box == nullptr)
            return;
        ++boxes;
        // Modal to the user: the window behind it takes no click (good.txt would load).
        clickFile(QStringLiteral("good.txt"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Zembrel"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->parentWidget(), window);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        const auto text = box->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("エラー %1\n").arg(ENOENT))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("対象: ") + pathOf(name))) << text.toStdString();
        box->accept();
    });
    user.start();
    clickFile(name);
    user.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(entryTexts().isEmpty());
    EXPECT_EQ(entryBox()->toPlainText(), QStringLiteral("good edited"));
}

// The entry's own list file, whatever the folder and file lists show by the time it is picked.
TEST_F(Failures, TooLongEntryNamesTheFileItCameFrom)
{
    writeFile(QStringLiteral("long.txt"), "short\n" + QByteArray(platform::kEntryBoxMaxUnits + 1, 'x') + "\n");
    doubleClickFolder(QDir(folder()).dirName()); // opening the folder again lists the new file
    clickFile(QStringLiteral("long.txt"));
    doubleClickFolder(QStringLiteral("sub"));
    ReportCatcher reports(system());
    clickEntry(1);
    EXPECT_EQ(reports.count(), 1);
    const auto subject = platform::message::lineOf(pathOf(QStringLiteral("long.txt")).toStdU16String(), 2);
    EXPECT_TRUE(reports.lastText().endsWith(
        QStringLiteral("対象: ") + QString::fromStdU16String(platform::message::shownPath(subject, platform::message::kReportPathColumns))))
        << reports.lastText().toStdString();
}

// A name with a line break shows it escaped, and a long name keeps its end, in lines that fit.
TEST_F(Failures, ReportShowsEveryNameWholeOnItsOwnLines)
{
    const QString names[] = {QStringLiteral("new\nline\t.txt"), QString(247, u'a') + QStringLiteral(".txt")};
    for (const auto& name : names)
        writeFile(name, "x\r\n");
    doubleClickFolder(QDir(folder()).dirName());
    for (const auto& name : names) {
        QFile::remove(pathOf(name));
        ReportCatcher reports(system());
        clickFile(name);
        ASSERT_EQ(reports.count(), 1);
        const auto text = reports.lastText();
        const auto subject = text.mid(text.indexOf(QStringLiteral("対象: ")) + 4);
        auto shown = pathOf(name);
        shown.replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
        EXPECT_EQ(QString(subject).remove(u'\n'), shown) << text.toStdString();
        EXPECT_TRUE(subject.endsWith(QStringLiteral(".txt"))) << text.toStdString();
        for (const auto& line : subject.split(u'\n'))
            EXPECT_LE(line.size(), qsizetype{platform::message::kReportPathColumns}) << text.toStdString();
    }
}

// Run by an unprivileged user (root reads every file whatever its mode).
TEST_F(Failures, UnprivilegedUnreadableFileAndFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads everything; the unprivileged run covers this";
    const auto victim = pathOf(QStringLiteral("victim.txt"));
    ASSERT_TRUE(QFile::setPermissions(victim, QFileDevice::WriteOwner));
    {
        ReportCatcher reports(system());
        clickFile(QStringLiteral("victim.txt"));
        expectReportedAndRecovered(reports, EACCES, victim);
    }
    const auto sub = pathOf(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::setPermissions(sub, QFileDevice::WriteOwner));
    {
        ReportCatcher reports(system());
        doubleClickFolder(QStringLiteral("sub"));
        expectReportedAndRecovered(reports, EACCES, sub);
    }
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
} // namespace zembrel::testing
