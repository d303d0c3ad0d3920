#include "CachedUpdateLog.h"

#include <algorithm>

namespace korva::db {

void CachedUpdateLog::recordPost(DataSetRow& row, bool inserted,
                                 const std::vector<bool>& largeObjectModified) {
    if (!row.change)
        row.change = std::make_unique<RowChange>();
    RowChange& change = *row.change;
    if (inserted) {
        change.status = UpdateStatus::Inserted;
    } else if (change.status == UpdateStatus::Unmodified) {
        change.status = UpdateStatus::Modified;
        change.original = row.values;
    }
    change.largeObjectModified = largeObjectModified;
    change.sequence = ++m_sequence;
}

void CachedUpdateLog::recordDelete(DataSetRow row, int position) {
    if (row.change && row.change->status == UpdateStatus::Inserted)
        return;
    if (!row.change)
        row.change = std::make_unique<RowChange>();
    if (row.change->status == UpdateStatus::Unmodified)
        row.change->original = row.values;
    row.change->status = UpdateStatus::Deleted;
    row.change->sequence = ++m_sequence;
    m_deleted.push_back(DeletedRow{std::move(row), position});
}

bool CachedUpdateLog::pending(const std::vector<DataSetRow>& rows) const {
    if (!m_deleted.empty())
        return true;
    return std::any_of(rows.begin(), rows.end(), [](const DataSetRow& r) { return r.change != nullptr; });
}

void CachedUpdateLog::apply(const std::vector<DataSetRow>& rows, const Writer& write) const {
    std::vector<std::pair<quint64, const DataSetRow*>> changes;
    for (const DataSetRow& row : rows) {
        if (row.change && row.change->status != UpdateStatus::Unmodified)
            changes.emplace_back(row.change->sequence, &row);
    }
    for (const DeletedRow& deleted : m_deleted)
        changes.emplace_back(deleted.row.change->sequence, &deleted.row);
    std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [sequence, row] : changes)
        write(*row);
}

void CachedUpdateLog::commit(std::vector<DataSetRow>& rows) {
    for (DataSetRow& row : rows)
        row.change.reset();
    m_deleted.clear();
}

void CachedUpdateLog::cancel(std::vector<DataSetRow>& rows) {
    for (size_t i = rows.size(); i-- > 0;) {
        DataSetRow& row = rows[i];
        if (!row.change)
            continue;
        if (row.change->status == UpdateStatus::Inserted) {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            row.values = std::move(row.change->original);
            row.change.reset();
        }
    }
    // Deleted rows return where they were, the latest deletion undone first.
    std::sort(m_deleted.begin(), m_deleted.end(), [](const DeletedRow& a, const DeletedRow& b) {
        return a.row.change->sequence > b.row.change->sequence;
    });
    for (DeletedRow& deleted : m_deleted) {
        deleted.row.values = std::move(deleted.row.change->original);
        deleted.row.change.reset();
        const auto position = std::min<size_t>(static_cast<size_t>(deleted.position), rows.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(deleted.row));
    }
    m_deleted.clear();
}

} // namespace korva::db
