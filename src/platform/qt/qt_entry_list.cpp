#include "platform/qt/qt_entry_list.h"

#include <QAbstractListModel>
#include <QListView>

#include <limits>
#include <stdexcept>

#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_text.h"
#include "text/entry_store.h"

namespace zembrel::platform::qt {

namespace {
constexpr std::size_t kShownUnits = 2048;
} // namespace

class EntryModel final : public QAbstractListModel {
public:
    explicit EntryModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : shown_;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_)
            return {};
        // A row shows a few hundred characters at most; laying out a whole 100 MB line to
        // elide it would freeze the view.
        return toQString(store_.at(static_cast<std::size_t>(index.row())).substr(0, kShownUnits));
    }

    void clear()
    {
        beginResetModel();
        store_.clear();
        shown_ = 0;
        endResetModel();
    }

    // Returns whether the view still has to hear of this entry.
    bool add(std::u16string_view text)
    {
        // A view row is an int: entries past that could not be shown or selected.
        if (store_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::length_error("too many entries");
        store_.append(text);
        return store_.size() == static_cast<std::size_t>(shown_) + 1;
    }

    void showAll()
    {
        const auto total = static_cast<int>(store_.size());
        if (total == shown_)
            return;
        beginInsertRows({}, shown_, total - 1);
        shown_ = total;
        endInsertRows();
    }

    const text::EntryStore& store() const { return store_; }

private:
    text::EntryStore store_;
    int shown_ = 0;
};

QtEntryList::QtEntryList(std::size_t control, QWidget* parent)
    : EventSource(control), model_(new EntryModel(parent)), view_(new WholeFrame<QListView>(parent))
{
    view_->setModel(model_);
    view_->setUniformItemSizes(true);
    shapeRows(view_, RowHeight::TallestFallbackFont);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideRight);
    // The selection, not the current row: Tab into the list makes a row current unselected.
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_, [this] {
        if (view_->selectionModel()->hasSelection())
            raise(ControlEvent::EntrySelected);
    });
}

void QtEntryList::clear()
{
    model_->clear();
}

void QtEntryList::add(std::u16string_view text)
{
    if (model_->add(text))
        QMetaObject::invokeMethod(model_, [this] { flush(); }, Qt::QueuedConnection);
}

void QtEntryList::flush()
{
    model_->showAll();
}

std::ptrdiff_t QtEntryList::selectedIndex() const
{
    const auto rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? npos : rows.first().row();
}

std::u16string QtEntryList::item(std::ptrdiff_t index) const
{
    const auto& store = model_->store();
    if (index < 0 || static_cast<std::size_t>(index) >= store.size())
        return {};
    return std::u16string(store.at(static_cast<std::size_t>(index)));
}

} // namespace zembrel::platform::qt
