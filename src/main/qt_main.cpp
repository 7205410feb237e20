#include <QApplication>

#include "app/startup.h"
#include "platform/qt/ending_signals.h"
#include "platform/qt/qt_platform.h"
#include "main/qt_start.h"

namespace {

int runProgram(int argc, char* argv[])
{
    // Read before Qt starts: --help, --version and a mistake in the arguments need no display.
    const auto commandLine = zembrel::program::readCommandLine(argc, argv);
    if (commandLine.action != zembrel::app::CommandLine::Action::Open)
        return zembrel::program::answerCommandLine(commandLine, u"" ZEMBREL_VERSION);
    const auto application = zembrel::program::makeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zembrel"));
    QApplication::setApplicationVersion(QStringLiteral(ZEMBREL_VERSION));
    // Wayland desktops match the window to its desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEMBREL_APP_ID));
    zembrel::platform::qt::QtPlatform platform;
    return zembrel::app::run(platform, commandLine);
}

} // namespace

int main(int argc, char* argv[])
{
    // Once the QApplication is gone, and with it what Qt hands to a clipboard manager.
    return zembrel::platform::qt::endAsSignalled(runProgram(argc, argv));
}
