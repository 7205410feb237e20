#pragma once

#include <QApplication>

#include <memory>
#include <string_view>

#include "app/command_line.h"

// What happens before the window: the command line read before Qt starts (so that --help and
// --version need no display), and Qt started with no display told in one line.
namespace zembrel::program {

// The program's arguments, read in the locale's character set (sets the process's locale from
// the environment first, as QApplication does), with Qt's own options stepped over.
app::CommandLine readCommandLine(int argc, char* argv[]);

// Answers a command line whose action is not Open: help and version on standard output, a
// usage error in one line on standard error; the exit status.
int answerCommandLine(const app::CommandLine& commandLine, std::u16string_view version);

// The QApplication; where Qt finds no display (or no platform plugin that starts), says so in
// one line on standard error and ends the process with status 1 instead of Qt's abort. Qt's own
// warnings from that attempt are passed on once the application stands.
std::unique_ptr<QApplication> makeApplication(int& argc, char* argv[]);

} // namespace zembrel::program
