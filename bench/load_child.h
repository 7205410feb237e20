#pragma once

#include <QString>

namespace zembrel::bench {

// Measurements that need a process of their own, so that a first load is a first load: the bench
// starts itself again with one of these, and reads the "name value" lines they print.

// Shows the real window on the current folder, loads file (rows entries) once and prints its
// time ("first", with "handler", "layout" and "paint" parts), the resident memory before it
// ("idle") and at its peak ("peak", KiB), and the page faults it took ("faults"). Then loads
// other (otherRows entries) and file again, repeats times, and prints the median ("repeat") and
// the time of the first load of other, the process's second load ("second").
// When the program refuses file with a report, prints "refused 1" and nothing else. With settleMs,
// the first load comes that long after the window shows, as a person's first click comes.
int runLoadChild(const QString& file, int rows, const QString& other, int otherRows, int repeats, int settleMs = 0);

// Loads file (rows entries), selects its first entry and then times, runs times each and
// interleaved, a Down key ("down"), a letter that no entry starts with ("miss") and one that
// some do ("hit"), each until the list and the entry box are painted again; prints the medians.
int runKeysChild(const QString& file, int rows, int runs);

// Shows the real window on the current folder and prints how long that took ("start"), until it
// was on the screen and painted; then opens its subfolder name and the current folder again,
// runs times (none at all for 0), and prints the median of opening name ("open"), until the
// lists were painted.
int runFolderChild(const QString& name, int runs);

} // namespace zembrel::bench
