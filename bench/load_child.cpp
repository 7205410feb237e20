#include "load_child.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench_window.h"
#include "proc_memory.h"
#include "stats.h"

namespace zembrel::bench {

namespace {

constexpr std::chrono::milliseconds kLoadLimit{300'000};

// Counts the paints of a widget that come once its model holds a given number of rows.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget* widget, const QAbstractItemModel* model, int rows)
        : widget_(widget), model_(model), rows_(rows)
    {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && model_->rowCount() == rows_)
            painted_ = true;
        return false;
    }

private:
    QWidget* widget_;
    const QAbstractItemModel* model_;
    int rows_;
    bool painted_ = false;
};

// Where a load's time goes: the click returns once the selection handler has read the whole
// file; the view then hears of the rows from the queue and lays them out; then Qt paints it from
// the queue too, often in the same pass. Timed until that paint has ended, the one a person sees:
// painting again on top would count a paint the program never makes.
struct LoadTime {
    double total = 0;
    double handler = 0;
    double layout = 0;
    double paint = 0;
};

LoadTime loadOnce(const BenchWindow& window, const QString& name, int rows)
{
    LoadTime time;
    const PaintWatch watch(window.entries()->viewport(), window.entries()->model(), rows);
    const auto start = Clock::now();
    window.clickFile(name);
    time.handler = millisecondsSince(start);
    window.waitForRows(rows, kLoadLimit);
    time.layout = millisecondsSince(start) - time.handler;
    while (!watch.painted()) {
        QCoreApplication::processEvents();
        if (Clock::now() - start > kLoadLimit)
            throw std::runtime_error("the entry list was never painted with its rows");
    }
    time.total = millisecondsSince(start);
    time.paint = time.total - time.handler - time.layout;
    return time;
}

void print(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

// A key pressed and released on the entry list, as the platform delivers it.
double timeKey(const BenchWindow& window, Qt::Key key, const QString& text)
{
    auto* view = window.entries();
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &release);
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    window.entryBox()->viewport()->repaint();
    return millisecondsSince(start);
}

} // namespace

int runLoadChild(const QString& file, int rows, const QString& other, int otherRows, int repeats, int settleMs)
{
    const BenchWindow window;
    const auto shown = Clock::now();
    while (millisecondsSince(shown) < settleMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const bool reset = resetPeakResident();
    const auto idle = residentKiB();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    LoadTime first;
    try {
        first = loadOnce(window, file, rows);
    } catch (const ReportShown& report) {
        // The program refused the file (too large for it, say): news for the table, not a
        // failure of the bench.
        std::fprintf(stderr, "zembrel_bench: %s\n", report.what());
        print("refused", 1);
        return 0;
    }
    const auto peak = peakResidentKiB();
    // Each page the load touches first costs a fault and a zeroed page; a later load in the
    // same process reuses the allocator's pages and pays for none, so this tells them apart.
    rusage done{};
    getrusage(RUSAGE_SELF, &done);
    if (!reset || !idle || !peak)
        throw std::runtime_error("cannot read or reset the peak in /proc/self/status");

    std::vector<double> again;
    double second = 0;
    for (int run = 0; run < repeats; ++run) {
        // Another file first, so that each timed selection loads afresh.
        const double otherTime = loadOnce(window, other, otherRows).total;
        if (run == 0)
            second = otherTime;
        again.push_back(loadOnce(window, file, rows).total);
    }
    print("idle", static_cast<double>(*idle));
    print("peak", static_cast<double>(*peak));
    print("first", first.total);
    print("handler", first.handler);
    print("layout", first.layout);
    print("paint", first.paint);
    print("faults", static_cast<double>(done.ru_minflt - before.ru_minflt));
    print("repeat", again.empty() ? 0.0 : median(again));
    print("second", second);
    return 0;
}

int runFolderChild(const QString& name, int runs)
{
    const auto start = Clock::now();
    const BenchWindow window;
    print("start", millisecondsSince(start));
    const auto here = QDir::current().dirName();
    const auto paint = [&window] {
        QCoreApplication::processEvents();
        window.folders()->viewport()->repaint();
        window.files()->viewport()->repaint();
    };
    std::vector<double> open;
    for (int run = 0; run < runs; ++run) {
        const auto at = Clock::now();
        window.openFolder(name);
        paint();
        open.push_back(millisecondsSince(at));
        window.openFolder(here);
        paint();
    }
    if (!open.empty())
        print("open", median(open));
    return 0;
}

int runKeysChild(const QString& file, int rows, int runs)
{
    const BenchWindow window;
    loadOnce(window, file, rows);
    window.clickEntry(0);
    QCoreApplication::processEvents();
    window.entries()->setFocus();
    // Each letter a search of its own, not the continuation of the one before.
    QApplication::setKeyboardInputInterval(0);
    std::vector<double> down;
    std::vector<double> miss;
    std::vector<double> hit;
    for (int run = 0; run < runs; ++run) {
        down.push_back(timeKey(window, Qt::Key_Down, {}));
        miss.push_back(timeKey(window, Qt::Key_Q, QStringLiteral("q")));
        hit.push_back(timeKey(window, Qt::Key_A, QStringLiteral("a")));
    }
    print("down", median(down));
    print("miss", median(miss));
    print("hit", median(hit));
    return 0;
}

} // namespace zembrel::bench
