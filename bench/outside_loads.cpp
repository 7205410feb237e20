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

std::map<std::string, OutsideLoad> measureOutsideLoads(const std::vector<std::string>& files,
                                                       const std::string& program, const std::string& bareWindow,
                                                       const std::string& work, int runs)
{
    // Half a second: about when a person's first click comes, and after whatever the program
    // leaves for the time after its first paint.
    const PrivateXvfb::ListClick click{test_data::pixelsAt(ui::form1Layout().clientWidth, 96),
                                       boxOf(ui::control::File1), boxOf(ui::control::List1), 500};
    const std::vector<std::string> zembrel{program};
    const std::vector<std::string> plain{bareWindow, "--lists"};
    const QString previous = QDir::currentPath();
    std::map<std::string, OutsideLoad> results;
    PrivateXvfb xvfb;
    for (const auto& file : files) {
        // A folder with this one list, so that it is the file list's first row.
        const std::filesystem::path folder = std::filesystem::path(work) / (file + ".d");
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder / file);
        std::filesystem::create_hard_link(std::filesystem::path(previous.toStdString()) / file, folder / file);
        QDir::setCurrent(QString::fromStdString(folder.string()));
        xvfb.timeClickToEntries(zembrel, click); // warm-up: libraries and fonts into the page cache
        std::vector<double> zembrelRuns, plainRuns;
        for (int run = 0; run < runs; ++run) {
            zembrelRuns.push_back(xvfb.timeClickToEntries(zembrel, click));
            plainRuns.push_back(xvfb.timeClickToEntries(plain, click));
        }
        results[file] = {median(zembrelRuns), median(plainRuns)};
        std::printf("  %s: zembrel %.1f ms, plain Qt program %.1f ms\n", file.c_str(), results[file].zembrel,
                    results[file].plainQt);
        std::fflush(stdout);
        QDir::setCurrent(previous);
        std::filesystem::remove_all(folder);
    }
    return results;
}

} // namespace zembrel::bench
