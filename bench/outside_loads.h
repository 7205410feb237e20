#pragma once

#include <map>
#include <string>
#include <vector>

namespace zembrel::bench {

// First loads as a person meets them: the program started afresh on a private Xvfb in a folder
// that holds the one list file, a click on its row once the window shows, and the time until the
// X server has drawn the entry list, for the real program and for Qt's floor (the bare window
// with --lists), interleaved.
struct OutsideLoad {
    double zembrel = 0; // median, ms
    double plainQt = 0;
};

// For each of files (names in the current folder, which must also hold a folder of their own to
// run in, made here under work), runs runs of each program; medians.
std::map<std::string, OutsideLoad> measureOutsideLoads(const std::vector<std::string>& files,
                                                       const std::string& program, const std::string& bareWindow,
                                                       const std::string& work, int runs);

} // namespace zembrel::bench
