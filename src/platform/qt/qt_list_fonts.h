#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

#include "platform/qt/font_runs.h"

class QAbstractItemView;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

// The fonts the lists' rows fall back to: emoji in colour, no search for what no font has, and
// every fallback font found and loaded before the first list is shown.
namespace zembrel::platform::qt {

// The installed colour emoji family the desktop's "emoji" family names, or empty where that is
// not a colour font.
const QString& colourEmojiFamily();

// Whether any installed font has c (asked of fontconfig once for all fonts, then a lookup).
bool installedFontsHave(char32_t c);

// The runs of text that a row draws with a font of its own (none for most rows).
std::vector<FontRun> rowFontRuns(const QString& text);

// A line that meets every font the lists' font falls back to for the text list files hold, once
// those fonts are loaded; until then, one that meets the font the window's captions load anyway.
QString fallbackSample(const QFont& font);

// Whether the fallback fonts have been loaded (fallbackSample then gives the whole line).
bool listFontsLoaded();

// Lays views out again once the fallback fonts have been loaded: their rows' height may grow.
void relayoutWhenFontsLoaded(QAbstractItemView* view);

// Once window has first been painted, in steps that each leave the event loop free: runs more
// (work the first list would do otherwise), then loads the fonts font falls back to for the
// lists' text and makes the common emoji's pictures. Never before or during that first paint.
void loadListFontsAfterFirstPaint(QWidget* window, const QFont& font, std::function<void()> more);

} // namespace zembrel::platform::qt
