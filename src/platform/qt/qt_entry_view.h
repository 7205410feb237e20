#pragma once

#include <QListView>

namespace zembrel::platform::qt {

// A list view whose rows are all as tall as the delegate makes the first: where a row lies is
// its number times that height, so nothing is laid out per row. QListView lays out every row
// when the model changes (about 60 ns a row, a twentieth of a second for a million entries)
// even with uniform item sizes; this view answers the same questions in constant time. It is a
// QListView still, for the style, the accessibility of a list, and keyboard search; scrolling
// goes by rows, and a screen reader hears the current row as in QListView. Ctrl+C copies the
// current row's whole text, which the model gives as its edit role where the row shows only the
// start of a long text.
class UniformListView : public QListView {
public:
    explicit UniformListView(QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    int rowCount() const;
    int rowHeight() const;
    int firstShownRow() const;
    // Rows that fit the viewport whole (at least one).
    int rowsPerPage() const;

    mutable int rowHeight_ = 0;
    mutable const QAbstractItemDelegate* measuredDelegate_ = nullptr;
    mutable QFont measuredFont_;
};

} // namespace zembrel::platform::qt
