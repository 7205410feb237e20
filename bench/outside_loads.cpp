/*
 * Times first list loads in the real program and in a bare Qt window, and returns the medians by
 * file name. For each file it builds a scratch folder of hard links, makes that the current folder
 * so that the programs start in it, then alternates the two programs for the given number of runs
 * over one shared X server. The order matters: links before the change of folder, the change
 * before the runs, and the old folder back before the scratch one is removed.
 */
#include "outside_loads.h"

#include <QDir>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "layout_pixels.h"
#include "stats.h"
#include "ui/form1.h"
#include "x11_startup.h"

namespace zembrel::bench {

namespace {

Box boxOf(std::size_t control)
{
    const auto place = test_data::pixelsAt(ui::form1Layout().controls[control].rect, 96);
    return {place.left, place.top, place.width, place.height};
}

} // namespace

std::map<std::string, OutsideLoad> measureOutsideLoads(const std::vector<OutsideFile>& files,
                                                       const std::string& program, const std::string& bareWindow,
                                                       const std::string& work, int runs)
{
    // Half a second: about when a person's first click comes, and after whatever the program
    // leaves for the time after its first paint.
    const PrivateXvfb::ListClick click{test_data::pixelsAt(ui::form1Layout().clientWidth, 96),
                                       boxOf(ui::control::File1), boxOf(ui::control::List1), 500};
    constexpr int kTenth = 10;
    const std::vector<std::string> zembrel{program};
    const std::vector<std::string> plain{bareWindow, "--lists"};
    const QString previous = QDir::currentPath();
    std::map<std::string, OutsideLoad> results;
    PrivateXvfb xvfb;
    for (const auto& file : files) {
        // A folder with this list as the file list's first row, and the other one, if any, as
        // its second (a name that sorts after it).
        const std::filesystem::path here(previous.toStdString());
        const std::filesystem::path folder = std::filesystem::path(work) / (file.name + ".d");
        std::filesystem::create_directories(folder);
        // create_hard_link throws when the name exists, so a link left from an earlier run goes
        // first. Hard links also need work to be on the same file system as the lists.
        std::filesystem::remove(folder / file.name);
        std::filesystem::create_hard_link(here / file.name, folder / file.name);
        if (!file.other.empty()) {
            // For a.txt and b.txt the link is a.txt-b.txt: the first name is a prefix of it, which
            // puts it second.
            const auto second = folder / (file.name + "-" + file.other);
            std::filesystem::remove(second);
            std::filesystem::create_hard_link(here / file.other, second);
        }
        QDir::setCurrent(QString::fromStdString(folder.string()));
        const int loads = file.other.empty() ? 1 : kTenth;
        xvfb.timeClickToEntries(zembrel, click); // warm-up: libraries and fonts into the page cache
        std::vector<double> zembrelRuns, plainRuns, zembrelTenths, plainTenths;
        for (int run = 0; run < runs; ++run) {
            // Alternating within one pass lets a slow drift of the machine fall on both programs
            // alike.
            const auto ours = xvfb.timeLoadsToEntries(zembrel, click, loads);
            const auto qts = xvfb.timeLoadsToEntries(plain, click, loads);
            zembrelRuns.push_back(ours.front());
            plainRuns.push_back(qts.front());
            zembrelTenths.push_back(ours.back());
            plainTenths.push_back(qts.back());
        }
        auto& result = results[file.name];
        // The tenth-load fields stay 0, the mark for not measured, unless loads is above 1 below.
        result = {median(zembrelRuns), median(plainRuns), 0, 0};
        std::printf("  %s: zembrel %.1f ms, plain Qt program %.1f ms", file.name.c_str(), result.zembrel,
                    result.plainQt);
        if (loads > 1) {
            result.zembrelTenth = median(zembrelTenths);
            result.plainQtTenth = median(plainTenths);
            std::printf("; the tenth load in the process (%s): zembrel %.1f ms, plain Qt program %.1f ms",
                        file.other.c_str(), result.zembrelTenth, result.plainQtTenth);
        }
        std::printf("\n");
        std::fflush(stdout);
        // A relative work path resolves again only from here, so this comes before the removal.
        QDir::setCurrent(previous);
        std::filesystem::remove_all(folder);
    }
    return results;
}

} // namespace zembrel::bench
