// Zembrel's benchmark: loading a million-line CP932 list, scrolling and picking in it, memory
// above idle, and start-up, each printed next to a reference measured in the same run.
//
//   zembrel_bench [--lines N] [--runs N] [--startup-runs N]
//
// Run it on Qt's offscreen platform (scripts/bench does). Goals are printed with the figures;
// missing one is news for the reader, never a failure of the process.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_window.h"
#include "list_generator.h"
#include "proc_memory.h"
#include "process.h"
#include "stats.h"

namespace zembrel::bench {

namespace {

constexpr std::uint64_t kSeed = 0x5A454D4252454Cu; // any fixed value: the same file every run
constexpr std::chrono::milliseconds kLoadLimit{120'000};
const char* const kMemoryChild = "--memory-child";

struct Options {
    std::size_t lines = 1'000'000;
    int runs = 5;
    int startupRuns = 10;
};

Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const auto& name = arguments[i];
        if (i + 1 >= arguments.size())
            throw std::invalid_argument("missing value after " + name.toStdString());
        bool ok = false;
        const auto value = arguments[++i].toUInt(&ok);
        if (!ok || value == 0)
            throw std::invalid_argument("not a positive number after " + name.toStdString());
        if (name == QStringLiteral("--lines"))
            options.lines = value;
        else if (name == QStringLiteral("--runs"))
            options.runs = static_cast<int>(value);
        else if (name == QStringLiteral("--startup-runs"))
            options.startupRuns = static_cast<int>(value);
        else
            throw std::invalid_argument("unknown option " + name.toStdString());
    }
    return options;
}

std::string format(const char* pattern, double value)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), pattern, value);
    return text.data();
}

double mebibytes(double kib) { return kib / 1024.0; }

// ---------------------------------------------------------------------------------------------
// The table at the end.

struct Row {
    std::string figure;
    std::string value;
    std::string reference;
    std::optional<double> ratio;
    std::string goal;
    std::optional<bool> met;
};

// Pads by characters, not bytes: "≤" takes three bytes and one column.
std::string pad(const std::string& text, std::size_t width)
{
    std::size_t columns = 0;
    for (const char byte : text)
        columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return text + std::string(columns < width ? width - columns : 0, ' ');
}

void printTable(const std::vector<Row>& rows)
{
    std::printf("\n%s%s%s%s%s%s\n", pad("figure", 34).c_str(), pad("value", 12).c_str(),
                pad("reference", 12).c_str(), pad("ratio", 8).c_str(), pad("goal", 9).c_str(), "met");
    for (const auto& row : rows) {
        const std::string ratio = row.ratio ? format("%.2f", *row.ratio) : "-";
        const std::string met = row.met ? (*row.met ? "yes" : "NO") : "-";
        std::printf("%s%s%s%s%s%s\n", pad(row.figure, 34).c_str(), pad(row.value, 12).c_str(),
                    pad(row.reference.empty() ? "-" : row.reference, 12).c_str(), pad(ratio, 8).c_str(),
                    pad(row.goal.empty() ? "-" : row.goal, 9).c_str(), met.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Loading in this process.

// Where a load's time goes: the click returns once the selection handler has read the whole
// file; the view then hears of the rows from the queue and lays them out; then the paint.
struct LoadTime {
    double total = 0;
    double handler = 0;
    double layout = 0;
    double paint = 0;
};

LoadTime loadOnce(const BenchWindow& window, const QString& name, int rows)
{
    LoadTime time;
    const auto start = Clock::now();
    window.clickFile(name);
    time.handler = millisecondsSince(start);
    window.waitForRows(rows, kLoadLimit);
    QCoreApplication::processEvents();
    time.layout = millisecondsSince(start) - time.handler;
    window.entries()->viewport()->repaint();
    time.total = millisecondsSince(start);
    time.paint = time.total - time.handler - time.layout;
    return time;
}

struct LoadFigures {
    double first = 0;
    std::vector<double> load;
    std::vector<double> scroll;
    std::vector<double> select;
    bool boxShowsLastLine = true;
};

LoadFigures measureLoads(const Options& options, const QString& bigName, int bigRows, const QString& smallName,
                         int smallRows, const QString& lastLine)
{
    const BenchWindow window;
    LoadFigures figures;
    // The first load in a process also pays for what Qt sets up once (glyph caches); it is
    // shown, and left out of the median.
    figures.first = loadOnce(window, bigName, bigRows).total;
    for (int run = 0; run < options.runs; ++run) {
        // Another file first, so that each timed selection loads afresh.
        loadOnce(window, smallName, smallRows);
        const auto load = loadOnce(window, bigName, bigRows);
        figures.load.push_back(load.total);

        auto* view = window.entries();
        auto start = Clock::now();
        view->scrollToBottom();
        view->viewport()->repaint();
        figures.scroll.push_back(millisecondsSince(start));

        start = Clock::now();
        window.clickEntry(bigRows - 1);
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        window.entryBox()->viewport()->repaint();
        figures.select.push_back(millisecondsSince(start));
        if (window.entryBox()->toPlainText() != lastLine)
            figures.boxShowsLastLine = false;
        std::printf("  run %d: load %.1f ms (handler %.1f, rows to the view and layout %.1f, paint %.1f),"
                    " scroll to end %.2f ms, select last %.2f ms\n",
                    run + 1, load.total, load.handler, load.layout, load.paint, figures.scroll.back(),
                    figures.select.back());
        std::fflush(stdout);
    }
    return figures;
}

// ---------------------------------------------------------------------------------------------
// Memory, in a process of its own.

// The peak is measured in a fresh process on its first load. In a process that has loaded
// before, the allocator keeps the freed blocks of the earlier load resident and hands them out
// again, so a second load's peak above "idle" would leave out most of what a load costs.
int memoryChild(const QString& name, int rows)
{
    const BenchWindow window;
    const bool reset = resetPeakResident();
    const auto idle = residentKiB();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto load = loadOnce(window, name, rows);
    const auto peak = peakResidentKiB();
    const auto after = residentKiB();
    // Each page the load touches first costs a fault and a zeroed page; a later load in the
    // same process reuses the allocator's pages and pays for none, so this tells them apart.
    rusage done{};
    getrusage(RUSAGE_SELF, &done);
    if (!idle || !peak || !after) {
        std::fputs("cannot read /proc/self/status\n", stderr);
        return 1;
    }
    std::printf("reset %d\nidle %llu\npeak %llu\nafter %llu\nload %.3f\nhandler %.3f\nlayout %.3f\n"
                "paint %.3f\nfaults %ld\n",
                reset ? 1 : 0, static_cast<unsigned long long>(*idle), static_cast<unsigned long long>(*peak),
                static_cast<unsigned long long>(*after), load.total, load.handler, load.layout, load.paint,
                done.ru_minflt - before.ru_minflt);
    return 0;
}

std::map<std::string, double> parseFields(const std::string& output)
{
    std::map<std::string, double> fields;
    std::istringstream lines(output);
    std::string key;
    double value = 0;
    while (lines >> key >> value)
        fields[key] = value;
    return fields;
}

// ---------------------------------------------------------------------------------------------

int runBenchmark(const Options& options)
{
    if (options.lines > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("too many lines for a list view");
    const int bigRows = static_cast<int>(options.lines);
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/zembrel_startup_probe");
    if (!QFileInfo(probe).isExecutable())
        throw std::runtime_error("no zembrel_startup_probe next to zembrel_bench; build both");

    std::vector<Row> table;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zembrel-bench-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const QString bigName = QStringLiteral("entries.txt");
    const QString smallName = QStringLiteral("small.txt");
    const std::string bigPath = dir.filePath(bigName).toStdString();

    std::printf("Generating %zu lines of CP932 text...\n", options.lines);
    std::fflush(stdout);
    const auto big = writeCp932List(bigPath, options.lines, kSeed);
    const auto small = writeCp932List(dir.filePath(smallName).toStdString(), 3, kSeed + 1);
    const double fileMiB = static_cast<double>(big.bytes) / (1024.0 * 1024.0);
    std::printf("  %s: %zu lines, %llu bytes (%.1f MiB)\n", bigName.toStdString().c_str(), big.lines,
                static_cast<unsigned long long>(big.bytes), fileMiB);

    // The window and every child open on the process's current folder: the generated one.
    const QString previousFolder = QDir::currentPath();
    if (!QDir::setCurrent(dir.path()))
        throw std::runtime_error("cannot enter the temporary folder");

    // Reference for loading: the iconv command decoding the same file, output thrown away.
    std::printf("\nReference: iconv -f CP932 -t UTF-8 FILE > /dev/null\n");
    std::fflush(stdout);
    const std::vector<std::string> iconvCommand{"iconv", "-f", "CP932", "-t", "UTF-8", bigPath};
    timeCommand(iconvCommand); // warm-up
    std::vector<double> iconvRuns;
    for (int run = 0; run < options.runs; ++run)
        iconvRuns.push_back(timeCommand(iconvCommand));
    const double iconvMs = median(iconvRuns);
    std::printf("  median of %d: %.1f ms\n", options.runs, iconvMs);

    // Start-up, interleaved so that a change in the machine's load hits both alike.
    std::printf("\nStart-up to first paint (%d runs each, interleaved)\n", options.startupRuns);
    std::fflush(stdout);
    const std::string probePath = probe.toStdString();
    const std::vector<std::string> zembrelProbe{probePath, "--zembrel"};
    const std::vector<std::string> bareProbe{probePath, "--bare"};
    timeUntilLine(zembrelProbe, "painted");
    timeUntilLine(bareProbe, "painted");
    std::vector<double> zembrelStarts;
    std::vector<double> bareStarts;
    for (int run = 0; run < options.startupRuns; ++run) {
        zembrelStarts.push_back(timeUntilLine(zembrelProbe, "painted"));
        bareStarts.push_back(timeUntilLine(bareProbe, "painted"));
    }
    const double zembrelStart = median(zembrelStarts);
    const double bareStart = median(bareStarts);
    std::printf("  zembrel %.1f ms, bare %.1f ms\n", zembrelStart, bareStart);

    // Memory, in a fresh process.
    std::printf("\nPeak memory of one load, in a fresh process\n");
    std::fflush(stdout);
    const auto fields = parseFields(captureOutput({QCoreApplication::applicationFilePath().toStdString(),
                                                   kMemoryChild, bigName.toStdString(), std::to_string(bigRows)}));
    for (const char* key : {"reset", "idle", "peak", "after", "load", "handler", "layout", "paint", "faults"}) {
        if (fields.count(key) == 0)
            throw std::runtime_error(std::string("the memory run gave no ") + key);
    }
    const double aboveIdleMiB = mebibytes(fields.at("peak") - fields.at("idle"));
    std::printf("  idle %.1f MiB, peak %.1f MiB, after the load %.1f MiB%s\n", mebibytes(fields.at("idle")),
                mebibytes(fields.at("peak")), mebibytes(fields.at("after")),
                fields.at("reset") != 0 ? "" : " (peak NOT reset: includes start-up)");
    const double freshLoadMs = fields.at("load");
    std::printf("  that first load took %.1f ms (handler %.1f, rows to the view and layout %.1f, paint %.1f),"
                " with %.0f page faults\n",
                freshLoadMs, fields.at("handler"), fields.at("layout"), fields.at("paint"), fields.at("faults"));

    // Loading, scrolling and picking in this process.
    std::printf("\nLoading %s in the real window (first load, then %d timed)\n", bigName.toStdString().c_str(),
                options.runs);
    std::fflush(stdout);
    const auto loads = measureLoads(options, bigName, bigRows, smallName, static_cast<int>(small.lines),
                                    QString::fromUtf8(big.lastLineUtf8.data(),
                                                      static_cast<qsizetype>(big.lastLineUtf8.size())));
    std::printf("  first load %.1f ms\n", loads.first);
    if (!loads.boxShowsLastLine)
        std::printf("  WARNING: the entry box did not show the last line of the file\n");

    QDir::setCurrent(previousFolder);

    const double loadMs = median(loads.load);
    const double loadRatio = loadMs / iconvMs;
    const double memoryRatio = aboveIdleMiB / fileMiB;
    const double startRatio = zembrelStart / bareStart;
    table.push_back({"load " + std::to_string(bigRows) + " rows (ms)", format("%.1f", loadMs),
                     format("%.1f", iconvMs), loadRatio, "≤ 1.00", loadRatio <= 1.0});
    // Not the goal's figure (that is the median of repeated loads) but what a user waits for
    // the first time: shown so that the difference is not lost.
    table.push_back({"first load, fresh process (ms)", format("%.1f", freshLoadMs), format("%.1f", iconvMs),
                     freshLoadMs / iconvMs, "", {}});
    table.push_back({"scroll to end (ms)", format("%.2f", median(loads.scroll)), "", {}, "", {}});
    table.push_back({"select last entry (ms)", format("%.2f", median(loads.select)), "", {}, "", {}});
    table.push_back({"peak memory above idle (MiB)", format("%.1f", aboveIdleMiB), format("%.1f", fileMiB),
                     memoryRatio, "≤ 2.00", memoryRatio <= 2.0});
    table.push_back({"start-up to first paint (ms)", format("%.1f", zembrelStart), format("%.1f", bareStart),
                     startRatio, "≤ 1.20", startRatio <= 1.2});
    printTable(table);
    std::printf("\nreferences: load = iconv command on the same file; memory = the file's size;\n"
                "start-up = a bare window with the same seven standard widgets. Medians.\n");
    return 0;
}

} // namespace

} // namespace zembrel::bench

int main(int argc, char* argv[])
{
    // Headless unless told otherwise; a benchmark must not pop windows up on a desktop.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const auto arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() == 4 && arguments[1] == QString::fromLatin1(zembrel::bench::kMemoryChild))
            return zembrel::bench::memoryChild(arguments[2], arguments[3].toInt());
        return zembrel::bench::runBenchmark(zembrel::bench::parseOptions(arguments));
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "zembrel_bench: %s\n", error.what());
        return 1;
    }
}
