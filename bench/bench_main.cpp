// Zembrel's benchmark: loading generated list files in CP932, UTF-8 and UTF-16 of 1,000 to 5,000,000
// lines in the real window (first loads in fresh processes, repeat loads, peak memory), typing
// to find in a million entries, and start-up on Xvfb, each next to a reference measured in the
// same run, interleaved with it.
//
//   zembrel_bench [--runs N] [--startup-runs N] [--sizes N,N,...] [--wine-results FILE]
//                 [--only PARTS]   PARTS: some of loads,outside,keys,folders,startup (all by default)
//                 [--startup-against PROGRAM]   another build of zembrel, started by turns with
//                                               this one and the bare window (an A/B of start-up)
//   zembrel_bench --write-lists FOLDER [--sizes N,N,...]   only writes the inputs, for a look by hand
//
// Run it on Qt's offscreen platform (scripts/bench does). Goals are printed with the figures;
// missing one is news for the reader, never a failure of the process.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "list_generator.h"
#include "load_child.h"
#include "outside_loads.h"
#include "process.h"
#include "rich_lists.h"
#include "start_count.h"
#include "stats.h"
#include "table.h"
#include "x11_startup.h"

namespace zembrel::bench {

namespace {

// The list kinds use neighbouring seeds in writeAllLists: this one for the plain lists, + 1 for
// the small other.txt pair, + 2 for the rich lists and + 3 for the rich companions.
constexpr std::uint64_t kSeed = 0x5A454D4252454Cu; // any fixed value: the same files every run
// The three switches with which this program starts itself as a child. main looks for them,
// together with an exact argument count, before it parses options. With any other count the words
// reach parseOptions, which refuses them, so a change to a child's argument list has to be made in
// main as well.
const char* const kLoadChild = "--load-child";
const char* const kKeysChild = "--keys-child";
const char* const kFolderChild = "--folder-child";
// The row names in the table and in wineRows spell this number out as 50,000, so they change
// together with it.
constexpr int kBigFolder = 50'000;
// Besides the goals, this size decides which large rich list is written, above which size
// measureFile cuts its runs to 3, and the largest list the keys are tried in.
constexpr std::size_t kGoalLines = 1'000'000; // the size the goals speak of
constexpr std::size_t kSmallLines = 1'000;

// What the command line asks for; parseOptions overwrites the defaults. sizes has to stay
// non-empty and ascending, because runBenchmark takes back() as the largest size and neighbouring
// entries as neighbouring sizes.
struct Options {
    QString writeLists; // when set, the folder to write the inputs to, and nothing else
    QString wineResults; // "wine MS iconv MS" lines of bench/wine_load.sh; empty: not measured
    int runs = 5;
    int startupRuns = 40; // a fresh start varies far more than a load: many, for a median that holds
    std::vector<std::size_t> sizes{1'000, 100'000, 1'000'000, 5'000'000};
    QStringList only; // the parts to measure; empty: all
    QString startupAgainst; // another build of the program to start by turns with this one; empty: none

    // The parts are named loads, outside, keys, folders and startup. The Wine rows are no part of
    // their own: they join the table when no --only was given.
    bool measures(const char* part) const { return only.isEmpty() || only.contains(QString::fromLatin1(part)); }
};

// Reads a count and throws on anything that is not a whole number from 1 to 100,000,000. The upper
// limit also keeps the casts to int in parseOptions within range, and with them the runs * 3 of
// the keys part: at most 300,000,000. The lower one ensures that there is at least one run to take
// a median of.
std::size_t positive(const QString& text, const QString& name)
{
    bool ok = false;
    const auto value = text.toULongLong(&ok);
    if (!ok || value == 0 || value > 100'000'000)
        throw std::invalid_argument("not a positive number after " + name.toStdString());
    return static_cast<std::size_t>(value);
}

// Walks the arguments in pairs of name and value, since all options take a value. A name at the
// very end is therefore reported as lacking its value before it is checked for being known. An
// option given twice keeps its last value.
Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const auto& name = arguments[i];
        if (i + 1 >= arguments.size())
            throw std::invalid_argument("missing value after " + name.toStdString());
        // Moves the loop's own index past the value, so that the next turn starts at the next
        // name.
        const auto& value = arguments[++i];
        if (name == QStringLiteral("--runs")) {
            options.runs = static_cast<int>(positive(value, name));
        } else if (name == QStringLiteral("--startup-runs")) {
            options.startupRuns = static_cast<int>(positive(value, name));
        } else if (name == QStringLiteral("--startup-against")) {
            options.startupAgainst = value;
        } else if (name == QStringLiteral("--wine-results")) {
            options.wineResults = value;
        } else if (name == QStringLiteral("--write-lists")) {
            options.writeLists = value;
        } else if (name == QStringLiteral("--only")) {
            options.only = value.split(QLatin1Char(','));
            const QStringList parts{QStringLiteral("loads"), QStringLiteral("outside"), QStringLiteral("keys"),
                                    QStringLiteral("folders"), QStringLiteral("startup")};
            // A misspelt part would otherwise match nothing in measures() and quietly leave its
            // measurement out. An empty value fails here too, as split gives one empty part for
            // it.
            for (const auto& part : options.only) {
                if (!parts.contains(part))
                    throw std::invalid_argument("no part " + part.toStdString() + " to measure");
            }
        } else if (name == QStringLiteral("--sizes")) {
            // The given sizes replace the defaults instead of joining them. split returns at least
            // one piece and positive() throws on an empty one, so the list cannot end up empty.
            options.sizes.clear();
            for (const auto& size : value.split(QLatin1Char(',')))
                options.sizes.push_back(positive(size, name));
            // runBenchmark relies on ascending order, for the size of the keys list and for the
            // row that compares the largest load with the one below it.
            std::sort(options.sizes.begin(), options.sizes.end());
        } else {
            throw std::invalid_argument("unknown option " + name.toStdString());
        }
    }
    return options;
}

// Turns a child's output into named numbers. It reads pairs of a word and a number, whatever white
// space stands between them: "first 12.5 repeat 8" gives first = 12.5 and repeat = 8. Reading ends
// at the first pair that does not fit, and a name that comes twice keeps its last number.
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

// Looks a figure up and throws when it is not there, so that a child that broke off ends the
// benchmark with a message instead of entering the medians as a zero.
double field(const std::map<std::string, double>& fields, const char* name)
{
    const auto found = fields.find(name);
    if (found == fields.end())
        throw std::runtime_error(std::string("a child run gave no ") + name);
    return found->second;
}

double mebibytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// One kind of list with all that differs between the kinds: its file names, its iconv reference,
// its goals and the file loaded in between. The loops in runBenchmark go over these entries, so a
// new kind needs an entry here and its files written in writeAllLists.
struct Encoding {
    const char* name;
    const char* prefix; // of its files' names
    std::vector<std::string> iconvCommand; // the file's path follows
    const char* iconvText;
    // Both goals are upper limits for the load's time divided by iconv's on the same file, and
    // they hold at kGoalLines. With 0.30, a load of 300 ms just meets the goal when iconv took
    // 1,000 ms. Without a value the row is printed with no goal.
    std::optional<double> firstGoal;
    std::optional<double> repeatGoal;
    bool rich; // the lists people share, written by writeRichLists, at 1,000 and 1,000,000 lines only
    const char* other; // the file loaded between repeats, and its lines
    int otherLines;
};

// The order matters: writeAllLists takes entries 0, 1 and 2 as CP932, UTF-8 and UTF-16, and the
// keys part loads entry 0. The rich entries are found by name, and runBenchmark compares with
// "rich UTF-8" too, so a renamed entry has to be renamed there as well. The list is built at the
// first call and lives until the program ends, which lets callers keep references into it.
const std::vector<Encoding>& encodings()
{
    static const std::vector<Encoding> all{
        {"CP932", "cp932", {"iconv", "-f", "CP932", "-t", "UTF-8"}, "iconv CP932→UTF-8", 0.30, 0.20, false,
         "other.txt", 3},
        {"UTF-8", "utf8", {"iconv", "-f", "UTF-8", "-t", "UTF-16LE"}, "iconv UTF-8→UTF-16LE", 0.40, 0.30, false,
         "other.txt", 3},
        // Notepad's "Unicode": the UTF-8 list's lines in UTF-16LE after its mark.
        {"UTF-16", "utf16", {"iconv", "-f", "UTF-16", "-t", "UTF-8"}, "iconv UTF-16→UTF-8", 0.40, 0.30, false,
         "other.txt", 3},
        {"rich CP932", "rich-cp932", {"iconv", "-f", "CP932", "-t", "UTF-8"}, "iconv CP932→UTF-8", 0.15,
         std::nullopt, true, "rich-other-cp932.txt", static_cast<int>(kSmallLines)},
        {"rich UTF-8", "rich-utf8", {"iconv", "-f", "UTF-8", "-t", "UTF-16LE"}, "iconv UTF-8→UTF-16LE", 0.30,
         std::nullopt, true, "rich-other-utf8.txt", static_cast<int>(kSmallLines)},
    };
    return all;
}

// Finds an entry by its exact name. The names come from this program's own code and not from the
// user, so a miss is a logic_error.
const Encoding& encodingNamed(const std::string& name)
{
    for (const auto& encoding : encodings()) {
        if (name == encoding.name)
            return encoding;
    }
    throw std::logic_error("no encoding " + name);
}

// The one place where a list's name is made, such as cp932-1000.txt. The writer, the children and
// the lookup in the outside results all depend on getting the same name. It holds no folder, so it
// counts from the current one.
std::string fileName(const Encoding& encoding, std::size_t lines)
{
    return std::string(encoding.prefix) + "-" + std::to_string(lines) + ".txt";
}

// The sizes an encoding's lists are loaded at.
bool loadedAt(const Encoding& encoding, std::size_t lines)
{
    // writeAllLists asks the same question before it writes the rich lists, so a size accepted
    // here has its file.
    return !encoding.rich || lines == kSmallLines || lines == kGoalLines;
}

std::string linesText(std::size_t lines)
{
    const std::string digits = std::to_string(lines);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes in wherever a multiple of three digits is left. For 1000000 that is at
        // index 1, with six digits left, and at index 4, with three: 1,000,000. The test for index
        // 0 keeps 100000 from starting with a comma.
        if (at != 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

// The medians of one file's runs.
struct LoadResult {
    double first = 0;
    double repeat = 0;
    double second = 0; // the process's second load, of another file
    double settled = 0; // the first load half a second after the window shows (rich 1,000 lines); 0: not measured
    double iconv = 0;
    double wc = 0;
    // The highest resident size of the load less that of the idle window, in bytes.
    double aboveIdleBytes = 0;
    double bytes = 0;
    bool refused = false; // the program refused the file (over its size limit)
};

// Measures one list. In each round iconv, wc and a fresh child of this program take turns, so that
// a slow spell of the machine falls on the load and its references alike, and the medians are
// taken over the rounds. The list has to lie in the current folder already; bytes is its size and
// is passed on into the result.
LoadResult measureFile(const Options& options, const Encoding& encoding, std::size_t lines, double bytes)
{
    const std::string path = QDir::current().filePath(QString::fromStdString(fileName(encoding, lines))).toStdString();
    auto iconv = encoding.iconvCommand;
    iconv.push_back(path);
    const std::vector<std::string> wc{"wc", "-l", path};
    // Seven words with the program's own path, the count main expects of a load child: switch,
    // file, its lines, the other file, its lines and the number of repeats.
    const std::vector<std::string> child{QCoreApplication::applicationFilePath().toStdString(),
                                         kLoadChild,
                                         fileName(encoding, lines),
                                         std::to_string(lines),
                                         encoding.other,
                                         std::to_string(encoding.otherLines),
                                         "3"};
    // The first load as a person's first click meets it, about half a second after the window shows.
    auto settledChild = child;
    // An eighth word, the wait in milliseconds before the load. main passes 0 when it is absent.
    settledChild.push_back("500");
    const bool settles = encoding.rich && lines == kSmallLines;
    // Fewer runs of the largest files: each takes seconds, and their spread is small.
    const int runs = lines > kGoalLines ? std::min(options.runs, 3) : options.runs;
    // The time it returns is dropped.
    timeCommand(iconv); // the file into the page cache, as it is for every run after
    std::vector<double> iconvRuns, wcRuns, firstRuns, repeatRuns, secondRuns, memoryRuns, settledRuns;
    std::map<std::string, double> last;
    for (int run = 0; run < runs; ++run) {
        iconvRuns.push_back(timeCommand(iconv));
        wcRuns.push_back(timeCommand(wc));
        // Kept beyond the loop: the split into handler, layout, paint and page faults printed
        // below comes from the last run alone, while the other figures are medians.
        last = parseFields(captureOutput(child));
        // Asked before any figure is looked up, because field() throws on a missing one. One
        // refusal settles the matter for this file, so the remaining rounds are dropped. The
        // result then carries just the size and the flag and its times stay 0; a caller has to
        // look at refused before it divides by any of them.
        if (last.count("refused") != 0) {
            std::printf("  %s, %s lines, %.1f MiB: refused by the program (its report is above)\n", encoding.name,
                        linesText(lines).c_str(), mebibytes(bytes));
            std::fflush(stdout);
            LoadResult refused;
            refused.bytes = bytes;
            refused.refused = true;
            return refused;
        }
        firstRuns.push_back(field(last, "first"));
        repeatRuns.push_back(field(last, "repeat"));
        secondRuns.push_back(field(last, "second"));
        // The child's sizes are taken as KiB and turned into bytes: a peak of 150,000 over an idle
        // 50,000 gives 102,400,000 bytes, printed as 97.7 MiB.
        memoryRuns.push_back((field(last, "peak") - field(last, "idle")) * 1024.0);
        // Another fresh process, because a first load can be had once per process.
        if (settles)
            settledRuns.push_back(field(parseFields(captureOutput(settledChild)), "first"));
    }
    // Filled by position, in the order of LoadResult's fields. They are nearly all doubles, so a
    // field moved or added in the middle would shift the figures without an error from the
    // compiler. refused is left at its default, false.
    LoadResult result{median(firstRuns), median(repeatRuns), median(secondRuns), settles ? median(settledRuns) : 0,
                      median(iconvRuns), median(wcRuns),     median(memoryRuns), bytes};
    std::printf("  %s, %s lines, %.1f MiB: first load %.1f ms (last run: handler %.1f, rows to the view and"
                " layout %.1f, paint %.1f, %.0f page faults), repeat %.1f ms, %s %.1f ms, wc -l %.1f ms,"
                " memory above idle %.1f MiB\n",
                encoding.name, linesText(lines).c_str(), mebibytes(bytes), result.first, field(last, "handler"),
                field(last, "layout"), field(last, "paint"), field(last, "faults"), result.repeat, encoding.iconvText,
                result.iconv, result.wc, mebibytes(result.aboveIdleBytes));
    if (settles)
        std::printf("    first load half a second after the window shows %.1f ms\n", result.settled);
    std::fflush(stdout);
    return result;
}

// The UTF-8 list at utf8Path again at utf16Path in UTF-16LE with its mark; its size.
std::uint64_t writeUtf16Copy(const std::string& utf8Path, const std::string& utf16Path)
{
    QFile in(QString::fromStdString(utf8Path));
    QFile out(QString::fromStdString(utf16Path));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + utf16Path);
    // The whole list is held in memory twice for a moment, as bytes and as text, which counts at
    // the largest sizes.
    const QString text = QString::fromUtf8(in.readAll());
    const char16_t mark = u'\uFEFF';
    out.write(reinterpret_cast<const char*>(&mark), sizeof mark); // little-endian, as x86 is
    // size() counts UTF-16 units of two bytes, not characters, so a character outside the basic
    // plane counts as two units. Ten units make 20 bytes here, 22 in the file with the mark.
    out.write(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype{2});
    // write may do no more than fill QFile's buffer, so a full disk can first show up when the
    // buffer is flushed.
    if (!out.flush())
        throw std::runtime_error("cannot write " + utf16Path);
    return static_cast<std::uint64_t>(out.size());
}

struct Generated {
    std::map<std::size_t, GeneratedList> plain;
    std::map<std::size_t, GeneratedList> rich;
};

// Writes all inputs into the current folder, so the caller enters the wanted folder first. The
// same options give the same files, since all seeds derive from kSeed.
Generated writeAllLists(const Options& options)
{
    std::printf("Generating the lists (seed %llx)...\n", static_cast<unsigned long long>(kSeed));
    // Output to a pipe or a file is held back in a buffer. Flushing before long work shows the
    // reader how far the run is and keeps these lines ahead of what is written to stderr
    // meanwhile.
    std::fflush(stdout);
    Generated generated;
    for (const auto lines : options.sizes) {
        auto& plain = generated.plain[lines];
        plain = writeLists(fileName(encodings()[0], lines), fileName(encodings()[1], lines), lines, kSeed);
        // Reads the UTF-8 list that the line above has just written, so the two cannot change
        // places.
        const auto utf16Bytes = writeUtf16Copy(fileName(encodings()[1], lines), fileName(encodings()[2], lines));
        std::printf("  %s lines: CP932 %.1f MiB, UTF-8 %.1f MiB, UTF-16 %.1f MiB", linesText(lines).c_str(),
                    mebibytes(static_cast<double>(plain.cp932Bytes)), mebibytes(static_cast<double>(plain.utf8Bytes)),
                    mebibytes(static_cast<double>(utf16Bytes)));
        // Asking for one rich encoding is enough: the answer depends on the rich flag and the
        // size, which are the same for both, and one call writes both files.
        if (loadedAt(encodingNamed("rich UTF-8"), lines)) {
            auto& rich = generated.rich[lines];
            rich = writeRichLists(fileName(encodingNamed("rich CP932"), lines),
                                  fileName(encodingNamed("rich UTF-8"), lines), lines, kSeed + 2);
            std::printf("; rich: CP932 %.1f MiB, UTF-8 %.1f MiB", mebibytes(static_cast<double>(rich.cp932Bytes)),
                        mebibytes(static_cast<double>(rich.utf8Bytes)));
        }
        std::printf("\n");
    }
    // The files loaded between repeats. Their names and line counts have to agree with other and
    // otherLines in encodings(). They are written whatever sizes were chosen, since all load
    // children need one of them.
    writeLists("other.txt", "other-utf8.txt", 3, kSeed + 1);
    writeRichLists("rich-other-cp932.txt", "rich-other-utf8.txt", kSmallLines, kSeed + 3);
    return generated;
}

// The Windows figure, measured by scripts/bench before this program runs (it needs the Windows
// build and the Windows tests' Wine session): zembrel.exe's first load of the million-line CP932
// list, each run after a run of iconv on the same file.
// And the folder figure, measured the same way: opening a folder of 50,000 list files from the
// folder above in a fresh zembrel.exe, each run after a run of ls -l on the folder.
std::vector<Row> wineRows(const Options& options)
{
    // For each first word of a result line, its values and the values of its reference. Both lists
    // grow together, so equal positions come from the same line.
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> runs;
    // The script's other lines say how the session went.
    std::ifstream results(options.wineResults.toStdString());
    // A line counts when it starts with word, number, word, number: "wine 800 iconv 2100" adds 800
    // to the values of "wine" and 2100 to its references. Other lines are passed over. A file that
    // cannot be opened yields no lines, which leaves all figures as not measured.
    std::string line;
    while (std::getline(results, line)) {
        std::istringstream words(line);
        std::string word1, word2;
        double value = 0, reference = 0;
        if (words >> word1 >> value >> word2 >> reference) {
            runs[word1].first.push_back(value);
            runs[word1].second.push_back(reference);
        }
    }
    std::vector<Row> rows;
    // key is the first word of the script's lines. A line with another first word is collected
    // above but appears in no row.
    const struct {
        const char* key;
        std::string figure;
        const char* reference;
        double goal;
    } figures[] = {
        {"wine", "Wine, CP932, 1,000,000 lines, first load (ms)", "iconv CP932→UTF-8", 0.40},
        {"wine-folder", "Wine, a folder of 50,000 list files, opened (ms)", "ls -l", 1.0},
    };
    for (const auto& figure : figures) {
        const auto found = runs.find(figure.key);
        // The row is kept without figures, so that the table still shows the goal and that it was
        // not checked in this run.
        if (found == runs.end()) {
            rows.push_back(Row{figure.figure, "not measured", figure.reference, std::nullopt,
                               format("≤ %.2f", figure.goal), std::nullopt});
            continue;
        }
        const auto& [values, references] = found->second;
        std::printf("\nUnder Wine (%zu fresh starts): %s %.1f ms, %s %.1f ms\n", values.size(),
                    figure.figure.c_str(), median(values), figure.reference, median(references));
        rows.push_back(ratioRow(figure.figure, median(values), figure.reference, median(references), figure.goal));
    }
    return rows;
}

// The first load against the tenth in the same process, of another such file, from outside: a
// first click as fast as the tenth is the goal for the rich UTF-8 list (within 10 %, about the
// spread of its runs).
Row tenthRow(const std::string& what, const OutsideLoad& load, bool withGoal)
{
    // The label carries plain Qt's own ratio of first to tenth load, to tell how much of the
    // difference comes with Qt. This divides by the tenth loads, so callers ask for the row only
    // when zembrelTenth is above 0.
    return ratioRow(what + "first load from outside (ms)", load.zembrel,
                    "the tenth load, another such file (plain Qt " + format("%.2f", load.plainQt / load.plainQtTenth) +
                        ")",
                    load.zembrelTenth, withGoal ? std::optional(1.10) : std::nullopt);
}

// Runs the whole benchmark: it writes the lists to a temporary folder, measures the chosen parts
// one after the other, and builds the table at the end from whatever was measured. A part left out
// leaves its container or optional empty, and the table code tests for that. The parts share the
// process's current folder, which the children start in, so each part has to leave it as the next
// one needs it. Failures are thrown and reach main; a missed goal does not change the 0 returned.
int runBenchmark(const Options& options)
{
    // Ends before the checks for the other programs and before the temporary folder, so the lists
    // can be written without a built zembrel, and they stay where they were written.
    if (!options.writeLists.isEmpty()) {
        if (!QDir().mkpath(options.writeLists) || !QDir::setCurrent(options.writeLists))
            throw std::runtime_error("cannot enter " + options.writeLists.toStdString());
        writeAllLists(options);
        return 0;
    }

    // The bare window is expected beside this program, while zembrel's path is fixed when this
    // file is compiled. Both are checked first, whatever parts were chosen, so that a missing one
    // shows before minutes go into generating lists.
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/zembrel_bare_window");
    if (!QFileInfo(bare).isExecutable() || !QFileInfo(QStringLiteral(ZEMBREL_PROGRAM)).isExecutable())
        throw std::runtime_error("build zembrel and zembrel_bare_window with zembrel_bench");

    // Qt replaces the XXXXXX with characters that make the name unique, and deletes the folder
    // with all the lists when dir goes out of scope, after an exception too.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zembrel-bench-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The window and every child open on the process's current folder: the generated one.
    const QString previousFolder = QDir::currentPath();
    if (!QDir::setCurrent(dir.path()))
        throw std::runtime_error("cannot enter the temporary folder");

    writeAllLists(options);

    // Keyed by encoding name and line count. A missing key means that the load was not measured,
    // which the table code tests before it calls at().
    std::map<std::pair<std::string, std::size_t>, LoadResult> loads;
    if (options.measures("loads")) {
        std::printf("\nLoading in the real window: first load in a fresh process, then 3 repeats in it;\n"
                    "references interleaved with the runs; medians of %d runs (3 above a million lines)\n",
                    options.runs);
        std::fflush(stdout);
    }
    // With loads left out, the loop goes over an empty list and the map stays empty.
    for (const auto lines : options.measures("loads") ? options.sizes : std::vector<std::size_t>{}) {
        for (const auto& encoding : encodings()) {
            if (!loadedAt(encoding, lines))
                continue;
            const auto bytes = static_cast<double>(QFileInfo(QString::fromStdString(fileName(encoding, lines))).size());
            loads[{encoding.name, lines}] = measureFile(options, encoding, lines, bytes);
        }
    }

    std::vector<OutsideFile> outsideFiles;
    for (const char* name : {"rich UTF-8", "rich CP932"}) {
        if (!options.measures("outside"))
            break;
        for (const auto lines : options.sizes) {
            const auto& encoding = encodingNamed(name);
            // A companion file is named for the 1,000-line lists alone; the other sizes pass an
            // empty name. The table later adds a row for the tenth load where zembrelTenth came
            // back above 0.
            if (loadedAt(encoding, lines))
                outsideFiles.push_back({fileName(encoding, lines), lines == kSmallLines ? encoding.other : ""});
        }
    }
    std::map<std::string, OutsideLoad> outside;
    if (!outsideFiles.empty()) {
        std::printf("\nFirst loads from outside on Xvfb: a fresh process, a click (XTest) on the file's row half a\n"
                    "second after the window shows, until the X server drew the entry list (XDamage); against a\n"
                    "plain Qt program that reads, decodes and shows the file in a uniform list view; interleaved,\n"
                    "medians of %d\n",
                    options.runs);
        std::fflush(stdout);
        outside = measureOutsideLoads(outsideFiles, ZEMBREL_PROGRAM, bare.toStdString(),
                                      dir.filePath(QStringLiteral("outside")).toStdString(), options.runs);
    }

    std::optional<std::map<std::string, double>> keys;
    // A million lines, or the largest size when all are smaller: sizes of 1,000 and 100,000 give
    // 100,000. With 1,000 and 5,000,000 the result is 1,000,000, a list that was not written, so
    // the search below finds nothing and the part is skipped.
    const std::size_t keyLines = std::min(kGoalLines, options.sizes.back());
    if (options.measures("keys") &&
        std::find(options.sizes.begin(), options.sizes.end(), keyLines) != options.sizes.end()) {
        std::printf("\nKeys in the entry list of %s entries (CP932), medians of %d\n", linesText(keyLines).c_str(),
                    options.runs * 3);
        std::fflush(stdout);
        // One child measures all the keys in one window. Five words with the program's path, as
        // main expects; key presses are short, hence three times the runs of a load, 15 by
        // default.
        keys = parseFields(captureOutput({QCoreApplication::applicationFilePath().toStdString(), kKeysChild,
                                          fileName(encodings()[0], keyLines), std::to_string(keyLines),
                                          std::to_string(options.runs * 3)}));
        std::printf("  Down %.2f ms, a letter that matches nothing %.2f ms, one that matches %.2f ms\n",
                    field(*keys, "down"), field(*keys, "miss"), field(*keys, "hit"));
    }

    struct FolderResult {
        double start, open, ls;
    };
    // A map goes over its names in order, so the table lists many-files before many-folders.
    std::map<std::string, FolderResult> folders;
    if (options.measures("folders")) {
        std::printf("\nBig folders: %d list files, %d subfolders; the window at start in them, and opening them\n"
                    "from the folder above; against ls -l on the folder, interleaved, medians of %d\n",
                    kBigFolder, kBigFolder, options.runs);
        std::fflush(stdout);
        QDir top(dir.path());
        top.mkdir(QStringLiteral("folders"));
        QDir base(top.filePath(QStringLiteral("folders")));
        base.mkdir(QStringLiteral("many-files"));
        base.mkdir(QStringLiteral("many-folders"));
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement, so no more than one of the 50,000 is open at a time.
        for (int i = 0; i < kBigFolder; ++i) {
            const auto number = QString::number(i);
            QFile(base.filePath(QStringLiteral("many-files/list-") + number + QStringLiteral(".txt"))).open(QIODevice::WriteOnly);
            base.mkdir(QStringLiteral("many-folders/folder-") + number);
        }
        for (const char* name : {"many-files", "many-folders"}) {
            const auto folder = base.filePath(QString::fromLatin1(name));
            const std::vector<std::string> ls{"ls", "-l", folder.toStdString()};
            std::vector<double> lsRuns, startRuns, openRuns;
            for (int run = 0; run < options.runs; ++run) {
                lsRuns.push_back(timeCommand(ls));
                // The child starts inside the big folder, which gives the time of a window that
                // has to list it at once.
                QDir::setCurrent(folder);
                const auto atStart = parseFields(captureOutput(
                    {QCoreApplication::applicationFilePath().toStdString(), kFolderChild, ".", "0"}));
                startRuns.push_back(field(atStart, "start"));
                // Back to the folder above, which holds just the two big folders, so that the
                // second child has a short list at its start and the cost falls on opening the big
                // one. It also makes the bare name passed to the child valid.
                QDir::setCurrent(base.path());
                const auto opened = parseFields(captureOutput(
                    {QCoreApplication::applicationFilePath().toStdString(), kFolderChild, name, "1"}));
                openRuns.push_back(field(opened, "open"));
            }
            // By position: start, open, ls.
            folders[name] = {median(startRuns), median(openRuns), median(lsRuns)};
            std::printf("  %s: window at start %.1f ms, opening it %.1f ms, ls -l %.1f ms\n", name,
                        folders[name].start, folders[name].open, folders[name].ls);
        }
        // The process steps out of the tree before removing it. Removing it here takes its 100,000
        // entries off the disk before the start-up runs.
        QDir::setCurrent(dir.path());
        QDir(base.path()).removeRecursively();
    }

    // An empty folder: start-up, not the listing of the generated files.
    QDir(dir.path()).mkdir(QStringLiteral("start"));
    QDir::setCurrent(dir.filePath(QStringLiteral("start")));
    const std::vector<std::string> zembrel{ZEMBREL_PROGRAM};
    const std::vector<std::string> bareWindow{bare.toStdString()};
    std::vector<double> zembrelStarts, bareStarts, againstStarts;
    // Filled when the start-up part ran and the counting worked. The table row needs both.
    std::optional<double> zembrelInstructions, bareInstructions;
    if (options.measures("startup")) {
        std::printf("\nStart-up on Xvfb to painted pixels, watched from outside (%d runs each, interleaved)\n",
                    options.startupRuns);
        std::fflush(stdout);
        const std::vector<std::string> against{options.startupAgainst.toStdString()};
        // Without --startup-against, the command above holds an empty name, so every use of it
        // below has to stand behind this flag.
        const bool ab = !options.startupAgainst.isEmpty();
        // One X server for all the starts, the timed and the counted ones, so that they meet the
        // same display. It belongs to this block and goes with it.
        PrivateXvfb xvfb;
        // Warm-up: libraries and fonts into the page cache.
        xvfb.timeToPaintedPixels(zembrel);
        xvfb.timeToPaintedPixels(bareWindow);
        if (ab)
            xvfb.timeToPaintedPixels(against);
        // Even rounds run zembrel, the other build, the bare window; odd ones the other build,
        // zembrel, the bare window. Each program adds one time per round, so equal positions in
        // the three lists belong to the same round, which the ratios by round depend on.
        for (int run = 0; run < options.startupRuns; ++run) {
            // The two builds take turns at going first, so that neither always follows the other.
            if (ab && run % 2 == 1)
                againstStarts.push_back(xvfb.timeToPaintedPixels(against));
            zembrelStarts.push_back(xvfb.timeToPaintedPixels(zembrel));
            if (ab && run % 2 == 0)
                againstStarts.push_back(xvfb.timeToPaintedPixels(against));
            bareStarts.push_back(xvfb.timeToPaintedPixels(bareWindow));
        }
        std::printf("  zembrel %.1f ms, bare window %.1f ms\n", median(zembrelStarts), median(bareStarts));
        const auto spread = [](const char* what, const std::vector<double>& ratios) {
            std::printf("  %s, round by round: median %.3f, quartiles %.3f-%.3f\n", what, median(ratios),
                        quantile(ratios, 0.25), quantile(ratios, 0.75));
        };
        // Dividing within a round cancels what slowed both programs alike: rounds of 200 against
        // 100 ms and 400 against 200 ms both give 2.0, although the times themselves doubled.
        spread("zembrel / bare window", ratiosByRound(zembrelStarts, bareStarts));
        if (ab) {
            std::printf("  %s %.1f ms\n", against.front().c_str(), median(againstStarts));
            spread("that program / bare window", ratiosByRound(againstStarts, bareStarts));
            spread("zembrel / that program", ratiosByRound(zembrelStarts, againstStarts));
        }
        // The same starts counted, which the machine's load does not move.
        zembrelInstructions = instructionsToFirstPaint(ZEMBREL_PROGRAM, xvfb.display());
        bareInstructions = instructionsToFirstPaint(bare.toStdString(), xvfb.display());
        if (zembrelInstructions && bareInstructions)
            std::printf("  instructions to the first paint (callgrind): zembrel %.1f M, bare window %.1f M\n",
                        *zembrelInstructions / 1e6, *bareInstructions / 1e6);
        else
            std::printf("  instructions to the first paint: not counted (valgrind did not run)\n");
        // Printed for the reader alone; the table has no row for the other build.
        if (ab) {
            if (const auto counted = instructionsToFirstPaint(against.front(), xvfb.display()))
                std::printf("  %s: %.1f M instructions to the first paint\n", against.front().c_str(), *counted / 1e6);
        }
    }
    // Has to come before wineRows, so that a relative path after --wine-results counts from the
    // folder the user started in. It also takes the process out of the temporary folder before
    // that is deleted.
    QDir::setCurrent(previousFolder);

    std::vector<Row> table;
    // Measured size by size, but listed encoding by encoding, so that the rows of one encoding
    // stand together.
    for (const auto& encoding : encodings()) {
        for (const auto lines : options.sizes) {
            if (!loadedAt(encoding, lines))
                continue;
            const std::string what = std::string(encoding.name) + ", " + linesText(lines) + " lines, ";
            const auto outsideFound = outside.find(fileName(encoding, lines));
            // The one list whose outside rows carry goals: half the plain Qt program's time, and a
            // tenth load nearly matched by the first.
            const bool utf8Small = lines == kSmallLines && std::string(encoding.name) == "rich UTF-8";
            // The loads part was left out. Outside figures may still exist, and they are compared
            // with the plain Qt program alone, because iconv's time is taken in the loads part.
            if (loads.count({encoding.name, lines}) == 0) {
                if (outsideFound != outside.end()) {
                    table.push_back(ratioRow(what + "first load from outside (ms)", outsideFound->second.zembrel,
                                             "plain Qt program", outsideFound->second.plainQt,
                                             utf8Small ? std::optional(0.5) : std::nullopt));
                    if (outsideFound->second.zembrelTenth > 0)
                        table.push_back(tenthRow(what, outsideFound->second, utf8Small));
                }
                continue;
            }
            const auto& load = loads.at({encoding.name, lines});
            const bool goalSize = lines == kGoalLines;
            // A refused file has no times, so it gets one plain row with its size in place of
            // ratios.
            if (load.refused) {
                table.push_back(Row{what + "first load (ms)", "refused", format("file %.0f MiB", mebibytes(load.bytes)),
                                    std::nullopt, "", std::nullopt});
                continue;
            }
            // The goal against iconv: the encoding's own at a million lines, twice iconv's time
            // for the plain lists at 1,000 lines, where iconv itself is done very soon, and none
            // elsewhere. At 100,000 lines the ratio is shown without a goal.
            std::optional<double> firstGoal;
            if (goalSize)
                firstGoal = encoding.firstGoal;
            else if (lines == kSmallLines && !encoding.rich)
                firstGoal = 2.0;
            table.push_back(ratioRow(what + "first load (ms)", load.first, encoding.iconvText, load.iconv, firstGoal));
            table.push_back(ratioRow(what + "repeat load (ms)", load.repeat, encoding.iconvText, load.iconv,
                                     goalSize ? encoding.repeatGoal : std::nullopt));
            // The second load runs in the same process, where the first has already paid for what
            // is loaded once. Their ratio shows that share: 12 ms after 8 ms would be 1.5, just
            // within the goal of the UTF-8 list.
            if (encoding.rich && lines == kSmallLines) {
                table.push_back(ratioRow(what + "first load (ms)", load.first,
                                         "second load, another such file", load.second,
                                         std::string(encoding.name) == "rich UTF-8" ? std::optional(1.5)
                                                                                   : std::nullopt));
                // settled is filled under the same condition as this block, rich at 1,000 lines,
                // so it is not a stray 0 here.
                table.push_back(ratioRow(what + "first load half a second after the window shows (ms)",
                                         load.settled, "second load, another such file", load.second,
                                         std::nullopt));
            }
            if (goalSize) {
                table.push_back(ratioRow(what + "first load (ms)", load.first, "wc -l", load.wc, std::nullopt));
                // Memory is judged against the file's own size: 130 MiB above idle for a rich file
                // of 100 MiB just meets 1.30. The plain lists may take 1.4 times their size.
                table.push_back(ratioRow(what + "memory above idle (MiB)", mebibytes(load.aboveIdleBytes),
                                         "the file's size " + format("%.1f", mebibytes(load.bytes)),
                                         mebibytes(load.bytes), encoding.rich ? 1.30 : 1.4));
                // The 1,000-line load exists when that size was chosen. Without this test, at()
                // would throw for a run with --sizes 1000000.
                if (encoding.rich && loadedAt(encoding, kSmallLines) &&
                    std::find(options.sizes.begin(), options.sizes.end(), kSmallLines) != options.sizes.end()) {
                    // What a load adds whatever its size: the fonts its first paint loaded, and
                    // the allocator's and Qt's fixed costs, as the 1,000-line load shows them.
                    const auto& small = loads.at({encoding.name, kSmallLines});
                    table.push_back(ratioRow(what + "of which fixed: the first paint's fonts (MiB)",
                                             mebibytes(small.aboveIdleBytes),
                                             "above idle after 1,000 lines", mebibytes(load.aboveIdleBytes),
                                             std::nullopt));
                }
            }
            // With the loads measured as well, the outside time is also set against iconv, under
            // the same goal as the load timed inside the window.
            if (encoding.rich) {
                const auto found = outsideFound;
                if (found != outside.end()) {
                    table.push_back(ratioRow(what + "first load from outside (ms)", found->second.zembrel,
                                             "plain Qt program", found->second.plainQt,
                                             utf8Small ? std::optional(0.5) : std::nullopt));
                    table.push_back(ratioRow(what + "first load from outside (ms)", found->second.zembrel,
                                             encoding.iconvText, load.iconv, firstGoal));
                    if (found->second.zembrelTenth > 0)
                        table.push_back(tenthRow(what, found->second, utf8Small));
                }
            }
        }
        // Linear: a first load costs as much per byte at the largest size loaded as at the one
        // below it (a million lines when more were loaded).
        std::vector<std::size_t> loaded;
        // Refused files have no time to divide, and lists under 100,000 lines are left out because
        // fixed costs would outweigh the cost per byte. sizes is ascending, so the last entry is
        // the largest. The rich lists are loaded at one size above the limit, so they get no such
        // row.
        for (const auto lines : options.sizes) {
            if (loads.count({encoding.name, lines}) != 0 && !loads.at({encoding.name, lines}).refused &&
                lines >= 100'000)
                loaded.push_back(lines);
        }
        // Time per MiB at both sizes, with 25 % allowed between them: 4,000 ms for 400 MiB is 10,
        // 720 ms for 80 MiB is 9, and the ratio of 1.11 meets the goal. If the largest file was
        // refused, the next two sizes below it are compared.
        if (loaded.size() >= 2) {
            const auto& largest = loads.at({encoding.name, loaded.back()});
            const auto& below = loads.at({encoding.name, loaded[loaded.size() - 2]});
            table.push_back(ratioRow(std::string(encoding.name) + ", first load per MiB at " + linesText(loaded.back()) +
                                         " (ms)",
                                     largest.first / mebibytes(largest.bytes),
                                     "the same at " + linesText(loaded[loaded.size() - 2]),
                                     below.first / mebibytes(below.bytes), 1.25));
        }
    }
    if (keys) {
        // The Down key is the measure for both letters: a typed letter may cost up to twice as
        // much as moving the selection by one entry.
        const double down = field(*keys, "down");
        table.push_back(ratioRow("typing a letter that matches nothing (ms)", field(*keys, "miss"), "Down key",
                                 down, 2.0));
        table.push_back(ratioRow("typing a letter that matches (ms)", field(*keys, "hit"), "Down key", down, 2.0));
    }
    for (const auto& [name, folder] : folders) {
        const std::string what = name == "many-files" ? "50,000 list files" : "50,000 subfolders";
        table.push_back(ratioRow("a folder of " + what + ", window at start (ms)", folder.start, "ls -l",
                                 folder.ls, 1.0));
        table.push_back(ratioRow("a folder of " + what + ", opened (ms)", folder.open, "ls -l", folder.ls, 1.0));
    }
    // With --only the Wine rows are left out altogether, and not listed as not measured. The loop
    // keeps the returned vector alive until it ends, so its rows can be moved out.
    for (auto& row : options.only.isEmpty() ? wineRows(options) : std::vector<Row>{})
        table.push_back(std::move(row));
    // The list is empty when the start-up part was left out, and there is no median of nothing.
    if (!zembrelStarts.empty())
        table.push_back(ratioRow("start-up to painted pixels on Xvfb (ms)", median(zembrelStarts), "bare window",
                                 median(bareStarts), 1.05));
    if (zembrelInstructions && bareInstructions)
        table.push_back(ratioRow("start-up to the first paint, instructions (callgrind, M)", *zembrelInstructions / 1e6,
                                 "bare window", *bareInstructions / 1e6, 1.05));
    printTable(table);
    std::printf("\nMedians. Loads run from the file's selection to the entries painted, on the offscreen platform;\n"
                "a first load is the first in a fresh process. Memory is the peak resident size of that load\n"
                "above the idle window. Keys: the time from the key to the list and the entry box painted.\n");
    return 0;
}

} // namespace

} // namespace zembrel::bench

// Serves both as the benchmark and as the child processes it starts. The child forms are tried
// first, since parseOptions would refuse their switches; whatever is left is taken as a benchmark
// run.
int main(int argc, char* argv[])
{
    // Headless unless told otherwise; a benchmark must not pop windows up on a desktop.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Comes after the setenv, because Qt chooses its platform while this object is built; the 0
    // there keeps a value that the caller has set. arguments() and the application's paths need
    // the object in turn.
    QApplication application(argc, argv);
    const auto arguments = QCoreApplication::arguments();
    try {
        // The count is tested before arguments[1] is read, as there may be no arguments at all.
        // Seven words make a load child without a wait, eight one with it.
        if ((arguments.size() == 7 || arguments.size() == 8) &&
            arguments[1] == QString::fromLatin1(zembrel::bench::kLoadChild))
            return zembrel::bench::runLoadChild(arguments[2], arguments[3].toInt(), arguments[4],
                                                arguments[5].toInt(), arguments[6].toInt(),
                                                arguments.size() == 8 ? arguments[7].toInt() : 0);
        if (arguments.size() == 4 && arguments[1] == QString::fromLatin1(zembrel::bench::kFolderChild))
            return zembrel::bench::runFolderChild(arguments[2], arguments[3].toInt());
        if (arguments.size() == 5 && arguments[1] == QString::fromLatin1(zembrel::bench::kKeysChild))
            return zembrel::bench::runKeysChild(arguments[2], arguments[3].toInt(), arguments[4].toInt());
        return zembrel::bench::runBenchmark(zembrel::bench::parseOptions(arguments));
    } catch (const std::exception& error) {
        // Puts the progress printed so far ahead of the error message where both streams go to the
        // same place.
        std::fflush(stdout);
        std::fprintf(stderr, "zembrel_bench: %s\n", error.what());
        return 1;
    }
}
