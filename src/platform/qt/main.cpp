/*
 * Builds the QApplication first, so that it outlives the platform, and returns what run gives as
 * exit status.
 */
#include <QApplication>

#include "app/startup.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zembrel"));
    QApplication::setApplicationVersion(QStringLiteral(ZEMBREL_VERSION));
    zembrel::platform::qt::QtPlatform platform;
    return zembrel::app::run(platform);
}
