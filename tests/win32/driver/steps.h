#pragma once

#include "commands.h"

// The steps behind the subcommands (see commands() for their arguments).
namespace zembrel::win32_driver {

// The lists: drive, folder, file and entry list.
void drive(const Args& args);
void selectDrive(const Args& args);
void folders(const Args& args);
void openFolder(const Args& args);
void folderLooks(const Args& args);
void files(const Args& args);
void selectFile(const Args& args);
void entries(const Args& args);
void selectEntry(const Args& args);
void entryListTop(const Args& args);
void timeLoad(const Args& args);
void timeOpenFolder(const Args& args);

// The window, the entry box, the buttons, the clipboard and the error report.
void window(const Args& args);
void layout(const Args& args);
void text(const Args& args);
void setText(const Args& args);
void paste(const Args& args);
void pressButton(const Args& args);
void clipboard(const Args& args);
void report(const Args& args);
void copyWhileClipboardHeld(const Args& args);
void selectEntryForReport(const Args& args);
void close(const Args& args);
void shot(const Args& args);
void accessibleNames(const Args& args);
void accessibleRows(const Args& args);
void key(const Args& args);
void typeText(const Args& args);
void focusRing(const Args& args);

// The session's drives.
void subst(const Args& args);
void unsubst(const Args& args);

// A Start menu shortcut: where it points and where it starts.
void shortcut(const Args& args);

} // namespace zembrel::win32_driver
