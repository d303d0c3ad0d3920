/*
 * Tracks edits, inserts and deletions made to a dataset's rows until they are committed or undone.
 * Changes to surviving rows travel inside the rows, while deleted rows move into m_deleted, so
 * pending, apply, commit and cancel cover both places. One counter numbers the recorded changes,
 * and apply and cancel sort by it. Writing clears nothing: commit has to follow a successful
 * apply.
 */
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
        // Only the first edit copies the values, so later edits still undo to what was read. A row
        // already marked Inserted stays Inserted.
        change.status = UpdateStatus::Modified;
        change.original = row.values;
    }
    change.largeObjectModified = largeObjectModified;
    // A repeated edit moves the row to the end: posting A, B, then A again gives A number 3,
    // written after B.
    change.sequence = ++m_sequence;
}

void CachedUpdateLog::recordDelete(DataSetRow row, int position) {
    if (row.change && row.change->status == UpdateStatus::Inserted)
        return;
    if (!row.change)
        row.change = std::make_unique<RowChange>();
    // A row edited before its deletion keeps the older original, so cancel restores the values
    // from before the edit.
    if (row.change->status == UpdateStatus::Unmodified)
        row.change->original = row.values;
    row.change->status = UpdateStatus::Deleted;
    row.change->sequence = ++m_sequence;
    m_deleted.push_back(DeletedRow{std::move(row), position});
}

bool CachedUpdateLog::pending(const RowStore& rows) const {
    if (!m_deleted.empty())
        return true;
    bool changed = false;
    rows.forEachDetached([&changed](const DataSetRow& r) { changed = changed || r.change != nullptr; });
    return changed;
}

void CachedUpdateLog::apply(const RowStore& rows, const Writer& write) const {
    std::vector<std::pair<quint64, const DataSetRow*>> changes;
    rows.forEachDetached([&changes](const DataSetRow& row) {
        if (row.change && row.change->status != UpdateStatus::Unmodified)
            changes.emplace_back(row.change->sequence, &row);
    });
    for (const DeletedRow& deleted : m_deleted)
        changes.emplace_back(deleted.row.change->sequence, &deleted.row);
    std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [sequence, row] : changes)
        write(*row);
}

void CachedUpdateLog::commit(RowStore& rows) {
    rows.forEachDetached([](DataSetRow& row) { row.change.reset(); });
    m_deleted.clear();
}

void CachedUpdateLog::cancel(RowStore& rows) {
    const std::vector<int> positions = rows.detachedPositions();
    // Removing a row shifts those behind it, so the walk runs backwards; this relies on the
    // positions being in ascending order.
    for (auto i = positions.rbegin(); i != positions.rend(); ++i) {
        DataSetRow& row = rows.detach(*i);
        if (!row.change)
            continue;
        if (row.change->status == UpdateStatus::Inserted) {
            rows.take(*i);
        } else {
            row.values = std::move(row.change->original);
            row.change.reset();
        }
    }
    // Deleted rows return where they were, the latest deletion undone first.
    std::sort(m_deleted.begin(), m_deleted.end(), [](const DeletedRow& a, const DeletedRow& b) {
        return a.row.change->sequence > b.row.change->sequence;
    });
    // With rows A, B, C, deleting A and then B records position 0 twice; putting B back first and
    // then A restores A, B, C.
    for (DeletedRow& deleted : m_deleted) {
        deleted.row.values = std::move(deleted.row.change->original);
        deleted.row.change.reset();
        // The list may now be shorter than the recorded position, in which case the row goes to
        // the end.
        const int position = std::min(deleted.position, rows.count());
        rows.insert(position, std::move(deleted.row));
    }
    m_deleted.clear();
}

} // namespace korva::db
