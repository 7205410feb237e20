#include "platform/qt/qt_entry_view.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/qt/qt_row_accessibility.h"

namespace zembrel::platform::qt {

UniformListView::UniformListView(QWidget* parent) : QListView(parent)
{
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void UniformListView::keyPressEvent(QKeyEvent* event)
{
    // QAbstractItemView copies the display text, which may be cut short.
    if (event->matches(QKeySequence::Copy) && model() != nullptr) {
        const auto text = model()->data(currentIndex(), Qt::EditRole);
        if (text.canConvert<QString>())
            QGuiApplication::clipboard()->setText(text.toString());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

int UniformListView::rowCount() const
{
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::rowHeight() const
{
    // Measured again when the delegate or the font changes, and after every change of the model.
    if (rowHeight_ > 0 && measuredDelegate_ == itemDelegate() && measuredFont_ == font())
        return rowHeight_;
    measuredDelegate_ = itemDelegate();
    measuredFont_ = font();
    // Asked of the first row, as QListView asks with uniform item sizes; an empty list has no row
    // to ask, and its rows' height matters to nobody.
    rowHeight_ = 0;
    if (rowCount() > 0 && itemDelegate() != nullptr) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        rowHeight_ = itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex())).height();
    }
    if (rowHeight_ <= 0)
        rowHeight_ = fontMetrics().height() + 2;
    return rowHeight_;
}

int UniformListView::firstShownRow() const
{
    return std::clamp(verticalScrollBar()->value(), 0, std::max(0, rowCount() - 1));
}

int UniformListView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

int UniformListView::verticalOffset() const
{
    const auto offset = std::int64_t{firstShownRow()} * rowHeight();
    return static_cast<int>(std::min<std::int64_t>(offset, std::numeric_limits<int>::max()));
}

QRect UniformListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= rowCount())
        return {};
    // Far rows stay far: well outside any viewport, without overflowing.
    constexpr std::int64_t kFar = std::int64_t{1} << 24;
    const auto top = std::clamp((std::int64_t{index.row()} - firstShownRow()) * rowHeight(), -kFar, kFar);
    return {0, static_cast<int>(top), viewport()->width(), rowHeight()};
}

QModelIndex UniformListView::indexAt(const QPoint& point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const auto row = std::int64_t{firstShownRow()} + point.y() / rowHeight();
    if (row >= rowCount())
        return {};
    return model()->index(static_cast<int>(row), 0, rootIndex());
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= rowCount())
        return;
    const int row = index.row();
    const int first = firstShownRow();
    const int page = rowsPerPage();
    int top = first;
    switch (hint) {
    case EnsureVisible:
        if (row < first)
            top = row;
        else if (row >= first + page)
            top = row - page + 1;
        break;
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - page + 1; break;
    case PositionAtCenter: top = row - page / 2; break;
    }
    verticalScrollBar()->setValue(std::max(0, top));
}

void UniformListView::doItemsLayout()
{
    // The first row's size may have changed with the model; nothing else is laid out.
    rowHeight_ = 0;
    QAbstractItemView::doItemsLayout();
}

void UniformListView::reset()
{
    rowHeight_ = 0;
    QListView::reset();
    // A list loaded afresh starts at its top: the scroll bar would keep the old list's place
    // wherever that is still in range. Its range is set again when the view lays itself out.
    verticalScrollBar()->setValue(0);
}

void UniformListView::updateGeometries()
{
    const int page = rowsPerPage();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - page));
    QAbstractItemView::updateGeometries();
}

void UniformListView::resizeEvent(QResizeEvent* event)
{
    // Past QListView's own: on a resize in the direction the rows flow it schedules a layout of
    // every row (QListView::doItemsLayout), the work this view is there to spare; the rows per
    // page, which a resize does change, come from updateGeometries, called from here.
    QAbstractItemView::resizeEvent(event);
}

void UniformListView::scrollContentsBy(int, int)
{
    viewport()->update();
}

QModelIndex UniformListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const auto current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const std::int64_t row = current.row();
    const int page = rowsPerPage();
    std::int64_t next = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: next = row - 1; break;
    case MoveDown:
    case MoveNext: next = row + 1; break;
    case MovePageUp: next = row - page; break;
    case MovePageDown: next = row + page; break;
    case MoveHome: next = 0; break;
    case MoveEnd: next = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    return model()->index(static_cast<int>(std::clamp<std::int64_t>(next, 0, rows - 1)), 0, rootIndex());
}

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const int rows = rowCount();
    if (rows == 0 || selectionModel() == nullptr)
        return;
    const auto rowAt = [this, rows](int y) {
        const auto row = std::int64_t{firstShownRow()} + std::max(0, y) / rowHeight();
        return static_cast<int>(std::min<std::int64_t>(row, rows - 1));
    };
    const auto normal = rect.normalized();
    const QItemSelection selection(model()->index(rowAt(normal.top()), 0, rootIndex()),
                                   model()->index(rowAt(normal.bottom()), 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int first = firstShownRow();
    const int last = first + rowsPerPage();
    for (const auto& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom) {
            const auto topRect = visualRect(model()->index(top, 0, rootIndex()));
            const auto bottomRect = visualRect(model()->index(bottom, 0, rootIndex()));
            region += topRect.united(bottomRect);
        }
    }
    return region;
}

// QListView's own announcements name the row by its layout of the rows, which this view does not
// keep; everything else of theirs is QAbstractItemView's.
void UniformListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    announceCurrentRow(this, current);
    QAbstractItemView::currentChanged(current, previous);
}

void UniformListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    announceSelectionChange(this, selected, deselected);
    QAbstractItemView::selectionChanged(selected, deselected);
}

void UniformListView::paintEvent(QPaintEvent* event)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Each row's own flags say whether it is enabled, as in QListView.
    const auto base = option.state & ~QStyle::State_Enabled;
    const auto current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const auto hovered = viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
    const int h = rowHeight();
    const int first = firstShownRow() + std::max(0, event->rect().top()) / h;
    const int last = static_cast<int>(
        std::min<std::int64_t>(rows - 1, std::int64_t{firstShownRow()} + std::max(0, event->rect().bottom()) / h));
    for (int row = first; row <= last; ++row) {
        const auto index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = base;
        if (isEnabled() && model()->flags(index).testFlag(Qt::ItemIsEnabled))
            option.state |= QStyle::State_Enabled;
        if (selectionModel() != nullptr && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        if (index == hovered)
            option.state |= QStyle::State_MouseOver;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

} // namespace zembrel::platform::qt
