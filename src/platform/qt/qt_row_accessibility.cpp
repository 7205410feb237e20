/*
 * Turns a list view's current-row and selection changes into Qt accessibility events that name the
 * row's cell by its child index; both announcers go through announce, which looks the index up
 * anew and sends nothing when there is none.
 */
#include "platform/qt/qt_row_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelection>

namespace zembrel::platform::qt {

// Asked of Qt's own interface of the view (headers, where a view has them, come first).
int accessibleChildOf(QAbstractItemView* view, const QModelIndex& index)
{
    auto* list = QAccessible::queryAccessibleInterface(view);
    if (!index.isValid() || list == nullptr || list->tableInterface() == nullptr)
        return -1;
    auto* cell = list->tableInterface()->cellAt(index.row(), index.column());
    return cell != nullptr ? list->indexOfChild(cell) : -1;
}

namespace {

void announce(QAbstractItemView* view, const QModelIndex& index, QAccessible::Event type)
{
    const int child = accessibleChildOf(view, index);
    if (child < 0)
        return;
    QAccessibleEvent event(view, type);
    // Without a child set, the event would name the view itself rather than the row.
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void announceCurrentRow(QAbstractItemView* view, const QModelIndex& current)
{
    if (QAccessible::isActive() && current.isValid() && view->hasFocus())
        announce(view, current, QAccessible::Focus);
}

void announceSelectionChange(QAbstractItemView* view, const QItemSelection& selected,
                             const QItemSelection& deselected)
{
    // Checked first because indexes() below expands the ranges into a list of every index.
    if (!QAccessible::isActive())
        return;
    // value(0) of an empty list is an invalid index, so a change that only deselects sends no
    // SelectionAdd; one range of rows 3 to 5 announces row 3.
    const auto added = selected.indexes().value(0);
    if (added.isValid())
        announce(view, added, QAccessible::SelectionAdd);
    const auto removed = deselected.indexes().value(0);
    if (removed.isValid())
        announce(view, removed, QAccessible::SelectionRemove);
}

} // namespace zembrel::platform::qt
