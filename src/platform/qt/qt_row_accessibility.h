#pragma once

class QAbstractItemView;
class QItemSelection;
class QModelIndex;

// What a screen reader hears as the current row of a list moves, for a view that does not keep
// QListView's own layout of its rows (QListView names its rows by that layout, and without it
// announces the list itself instead of the row). The rows are the cells of Qt's own accessible
// interface of the view: named by their text, with their index, the list's row count and their
// selected and focused states.
namespace zembrel::platform::qt {

// The index of a row of a flat list among the accessible children of view (-1 for none): the
// child that a focus or selection event of that row names. Of a tree, only its first row: a tree
// counts its rows through its open branches.
int accessibleChildOf(QAbstractItemView* view, const QModelIndex& index);

// Announces current as the focused item of view, when a screen reader listens and the view has
// the focus.
void announceCurrentRow(QAbstractItemView* view, const QModelIndex& current);

// Announces the first row selected and the first deselected, as Qt's lists do.
void announceSelectionChange(QAbstractItemView* view, const QItemSelection& selected,
                             const QItemSelection& deselected);

} // namespace zembrel::platform::qt
