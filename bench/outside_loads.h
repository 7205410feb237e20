#pragma once

#include <map>
#include <string>
#include <vector>

namespace zembrel::bench {

// First loads as a person meets them: the program started afresh on a private Xvfb in a folder
// that holds the list file, a click on its row once the window shows, and the time until the
// X server has drawn the entry list, for the real program and for Qt's floor (the bare window
// with --lists), interleaved. Where the file has another such file beside it, the same process
// then loads the two by turns from the keyboard, up to the tenth load, of the other file.
struct OutsideLoad {
    double zembrel = 0; // median, ms
    double plainQt = 0;
    double zembrelTenth = 0; // 0: not measured
    double plainQtTenth = 0;
};

struct OutsideFile {
    std::string name;
    std::string other; // empty: the first load only
};

// For each of files (names in the current folder, which must also hold a folder of their own to
// run in, made here under work), runs runs of each program; medians.
std::map<std::string, OutsideLoad> measureOutsideLoads(const std::vector<OutsideFile>& files,
                                                       const std::string& program, const std::string& bareWindow,
                                                       const std::string& work, int runs);

} // namespace zembrel::bench
