#pragma once

#include <QStringList>

class QAbstractItemView;

// What the window's lists share in how their rows look and answer the keyboard.
namespace zembrel::platform::qt {

enum class RowHeight {
    // Each row as tall as its own text (Qt's way; all rows of one list are alike anyway).
    OwnText,
    // Every row as tall as the tallest line any font the list's text can fall back to: with
    // uniform item sizes the first row would otherwise set the height of all of them.
    TallestFallbackFont,
};

// Gives view its rows: the focused row marked so that the mark shows on a selected row too,
// the height as asked, and the first Up or Down in a list without a selected row selecting the
// first row, as a click on it would (Qt would move on from the row that Tab made current).
void shapeRows(QAbstractItemView* view, RowHeight height);

// Measures the height of view's rows as its first rows would, ahead of them (a row as tall as
// the tallest fallback font is measured once for all views alike).
void measureRowsAhead(QAbstractItemView* view);

// Paints rows of texts as view would, selected and not, out of sight: what Qt keeps from a first
// paint (fonts, shaping plans, glyphs, the style's pictures) is then there for view's first rows.
void paintRowsAhead(QAbstractItemView* view, const QStringList& texts);

} // namespace zembrel::platform::qt
