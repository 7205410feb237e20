// Start-up probe: builds one window, says "painted" on stdout once it has been painted for the
// first time, and exits 0. The bench times it from spawn to that line.
//
//   zembrel_startup_probe --zembrel   the real main window, built exactly as main builds it
//   zembrel_startup_probe --bare      a plain QWidget with the same seven standard widgets at
//                                     the same places, showing nothing: the reference

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "platform/qt/qt_platform.h"
#include "ui/form1.h"

namespace zembrel::bench {

namespace {

// Installed on the application before any window exists, so that no paint can come first.
class FirstPaintWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // Queued: the top-level widget is painted first, its children and the flush to the
            // screen follow in the same pass; the line goes out once that pass is over.
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool seen_ = false;
};

// The layout is in twips, 15 to a device-independent pixel, as the real window converts it.
QRect pixels(const platform::TwipsRect& rect)
{
    return {rect.left / 15, rect.top / 15, rect.width / 15, rect.height / 15};
}

int runBare()
{
    const auto& layout = ui::form1Layout();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(layout.clientWidth / 15, layout.clientHeight / 15);
    // In the real window's order; the buttons carry its captions, so that both windows look up
    // the same fonts for them.
    const std::vector<QWidget*> widgets{new QComboBox(&window),      new QTreeWidget(&window),
                                        new QListWidget(&window),    new QListView(&window),
                                        new QPlainTextEdit(&window), new QPushButton(&window),
                                        new QPushButton(&window)};
    for (std::size_t i = 0; i < widgets.size() && i < layout.controls.size(); ++i) {
        const auto& control = layout.controls[i];
        widgets[i]->setGeometry(pixels(control.rect));
        if (auto* button = qobject_cast<QPushButton*>(widgets[i]))
            button->setText(QString::fromUtf16(control.caption.data(), static_cast<qsizetype>(control.caption.size())));
    }
    window.show();
    return QApplication::exec();
}

int runZembrel()
{
    // What main does, line for line.
    QApplication::setApplicationName(QStringLiteral("Zembrel"));
    QApplication::setApplicationVersion(QStringLiteral(ZEMBREL_VERSION));
    platform::qt::QtPlatform platform;
    return app::run(platform);
}

} // namespace

} // namespace zembrel::bench

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    zembrel::bench::FirstPaintWatcher watcher;
    application.installEventFilter(&watcher);
    // A probe that never paints must not hold the bench for ever.
    QTimer::singleShot(30'000, [] { QCoreApplication::exit(3); });
    const auto arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--zembrel"))
        return zembrel::bench::runZembrel();
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--bare"))
        return zembrel::bench::runBare();
    std::fputs("usage: zembrel_startup_probe --zembrel | --bare\n", stderr);
    return 2;
}
