#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/waiting.h"
#include "window_fixture.h"

// The window while a call waits on the file system, with a call that waits for the test
// standing in for a read that the file system holds back (the real one is tested end to end, on
// a FUSE file system of the tests' own).
namespace zembrel::testing {
namespace {

using Waiting = WindowTest;

TEST_F(Waiting, TheWindowGoesOnButTakesNoClickAndShowsBusyUntilTheCallIsDone)
{
    writeFile(QStringLiteral("one.txt"), "(・_・)\n");
    start();
    std::atomic<bool> released = false;
    bool served = false;
    bool waiting = false;
    bool busy = false;
    QTimer::singleShot(20, [&] {
        served = true;
        waiting = platform::isWaiting();
        clickFile(QStringLiteral("one.txt")); // would load it
    });
    QTimer::singleShot(400, [&] {
        const auto* cursor = QGuiApplication::overrideCursor();
        busy = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
        released = true;
    });
    platform::runWhileServing([&released] {
        while (!released.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(served) << "timers run while the call waits";
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(busy) << "the pointer shows busy once the call has waited a while";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and as it was once it is done";
    EXPECT_TRUE(entryTexts().isEmpty()) << "the click on the file loaded nothing";
    EXPECT_FALSE(platform::isWaiting());

    // Afterwards the window takes clicks again.
    clickFile(QStringLiteral("one.txt"));
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("(・_・)")});
}

} // namespace
} // namespace zembrel::testing
