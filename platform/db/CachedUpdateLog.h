#pragma once

#include "DataSetRow.h"
#include "DbExport.h"
#include "RowStore.h"

#include <functional>
#include <vector>

namespace korva::db {

//! The cached changes of a dataset: what posting and deleting did to its rows, in the order they
//! were done, until they are written (applied), forgotten once committed, or undone. A changed row
//! carries its change; a deleted row is kept here with the place it had.
class KORVA_DB_EXPORT CachedUpdateLog {
public:
    using Writer = std::function<void(const DataSetRow& row)>;

    //! Notes a posted edit or insert on row; call it before the row takes its new values, which
    //! the first edit keeps as the original ones.
    void recordPost(DataSetRow& row, bool inserted, const std::vector<bool>& largeObjectModified);
    //! Keeps a row taken out of the rows at position; a row inserted since the last commit is
    //! simply forgotten.
    void recordDelete(DataSetRow row, int position);

    bool pending(const RowStore& rows) const;
    //! Hands every change to write, in the order the changes were made. A failure ends the
    //! writing and leaves the log as it was.
    void apply(const RowStore& rows, const Writer& write) const;
    //! Forgets every change: the rows are as the server now holds them.
    void commit(RowStore& rows);
    //! Undoes every change: inserted rows go, changed rows take their original values back and
    //! deleted rows return where they were.
    void cancel(RowStore& rows);
    //! Forgets the deleted rows along with the rows they came from.
    void clear() { m_deleted.clear(); }

private:
    struct DeletedRow {
        DataSetRow row;
        int position = 0;
    };

    std::vector<DeletedRow> m_deleted;
    quint64 m_sequence = 0;
};

} // namespace korva::db
