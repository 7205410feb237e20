/*
 * Holds the table that ties each subcommand's name to its usage text, its argument limits and the
 * function that runs it. The table is built on the first call of commands() and lives until the
 * program ends, so references into it stay valid. A new step needs its function declared and a row
 * here.
 */
#include "commands.h"

#include <limits>

#include "steps.h"

namespace zembrel::win32_driver {

namespace {

// Stands for no upper limit: no argument count can exceed it.
constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();

} // namespace

const std::vector<Command>& commands()
{
    // The two numbers are the least and most arguments, not counting the subcommand's name. Steps
    // such as drive read args[0] unchecked, so the minimum must cover what a step indexes without
    // looking; openFolder tests the size before it reads its optional args[1].
    static const std::vector<Command> all = {
        {L"window", L"", 0, 0, window},
        {L"layout", L"", 0, 0, layout},
        {L"drive", L"LETTER", 1, 1, drive},
        {L"select-drive", L"LETTER", 1, 1, selectDrive},
        {L"folders", L"PATH_ITEM... [-- SUBFOLDER...]", 1, kMany, folders},
        {L"open-folder", L"NAME [enter]", 1, 2, openFolder},
        {L"folder-looks", L"", 0, 0, folderLooks},
        {L"files", L"[NAME...]", 0, kMany, files},
        {L"select-file", L"NAME", 1, 1, selectFile},
        {L"entries", L"[TEXT...]", 0, kMany, entries},
        {L"select-entry", L"INDEX", 1, 1, selectEntry},
        {L"entry-list-top", L"[scrolled]", 0, 1, entryListTop},
        {L"time-load", L"NAME COUNT", 2, 2, timeLoad},
        {L"time-open-folder", L"NAME COUNT", 2, 2, timeOpenFolder},
        {L"text", L"TEXT", 1, 1, text},
        {L"set-text", L"TEXT", 1, 1, setText},
        {L"paste", L"COUNT", 1, 1, paste},
        {L"press", L"copy|exit", 1, 1, pressButton},
        {L"clipboard", L"TEXT", 1, 1, clipboard},
        {L"report", L"[PART...]", 0, kMany, report},
        {L"copy-while-clipboard-held", L"[PART...]", 0, kMany, copyWhileClipboardHeld},
        {L"select-entry-report", L"INDEX [PART...]", 1, kMany, selectEntryForReport},
        {L"close", L"", 0, 0, close},
        {L"shot", L"FILE.bmp", 1, 1, shot},
        {L"accessible-names", L"[wine]", 0, 1, accessibleNames},
        {L"accessible-rows", L"entries|files|folders [wine]", 1, 2, accessibleRows},
        {L"key", L"tab|down|up|home|end|ctrl+z", 1, 1, key},
        {L"type", L"TEXT", 1, 1, typeText},
        {L"focus-ring", L"INDEX", 1, 1, focusRing},
        {L"subst", L"LETTER FOLDER", 2, 2, subst},
        {L"unsubst", L"LETTER", 1, 1, unsubst},
        {L"shortcut", L"FILE.lnk TARGET [FOLDER]", 2, 3, shortcut},
    };
    return all;
}

} // namespace zembrel::win32_driver
