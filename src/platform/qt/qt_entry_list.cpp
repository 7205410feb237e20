#include "platform/qt/qt_entry_list.h"

#include <QAbstractListModel>
#include <QListView>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/qt/qt_entry_view.h"
#include "platform/qt/qt_list_rows.h"
#include "platform/qt/qt_whole_frame.h"
#include "platform/qt/qt_text.h"
#include "text/entry_search.h"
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
        return parent.isValid() ? 0 : static_cast<int>(store_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount({}))
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        // The whole entry, for copying the row with Ctrl+C.
        if (role == Qt::EditRole)
            return toQString(store_.at(row));
        if (role != Qt::DisplayRole)
            return {};
        // A row shows a few hundred characters at most; laying out a whole 100 MB line to
        // elide it would freeze the view.
        return toQString(store_.head(row, kShownUnits));
    }

    // What typing in the view asks: the next row that starts with the text typed, without case.
    // Qt's own answer would decode and compare every entry.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        if (role != Qt::DisplayRole || hits != 1 || flags != (Qt::MatchStartsWith | Qt::MatchWrap) ||
            start.parent().isValid())
            return QAbstractListModel::match(start, role, value, hits, flags);
        const auto prefix = toU16(value.toString());
        const auto found = text::findEntryStartingWith(store_, static_cast<std::size_t>(std::max(start.row(), 0)),
                                                       prefix, foldUnit);
        if (found < 0)
            return {};
        return {index(static_cast<int>(found), 0)};
    }

    void setEntries(text::EntryStore entries)
    {
        // A view row is an int: entries past that could not be shown or selected.
        if (entries.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::length_error("too many entries");
        beginResetModel();
        store_ = std::move(entries);
        endResetModel();
    }

    const text::EntryStore& store() const { return store_; }

private:
    static char16_t foldUnit(char16_t unit) { return static_cast<char16_t>(QChar::toCaseFolded(char32_t{unit})); }

    text::EntryStore store_;
};

QtEntryList::QtEntryList(std::size_t control, QWidget* parent)
    : EventSource(control), model_(new EntryModel(parent)), view_(new WholeFrame<UniformListView>(parent))
{
    view_->setModel(model_);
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
    model_->setEntries({});
    source_.clear();
}

void QtEntryList::setEntries(text::EntryStore entries, std::u16string_view source)
{
    std::u16string from(source);
    model_->setEntries(std::move(entries));
    source_ = std::move(from);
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
    return store.at(static_cast<std::size_t>(index));
}

} // namespace zembrel::platform::qt
