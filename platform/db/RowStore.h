#pragma once

#include "DataSetRow.h"
#include "DbExport.h"
#include "Dialect.h"
#include "FieldKind.h"
#include "PreparedStatement.h"
#include "RowBlock.h"
#include "ValueDecoder.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace korva::db {

//! The rows of an open result that have been read so far, and the server cursor that reads the
//! rest when they are asked for. Each row is decoded into its columns' kinds as it is read and
//! packed into blocks of rows (RowBlock); a row that is edited, inserted or taken out lives apart as
//! a DataSetRow with its cached change.
class KORVA_DB_EXPORT RowStore {
public:
    struct Column {
        QString name;
        FieldKind kind;
    };

    //! Takes over a cursor positioned before its first row, which goes back to its connection's
    //! prepared statements once every row is read or the rows are forgotten, and works out each
    //! column's kind: the
    //! kind the statement declares for it, else the type the server declares, else the kind of the
    //! first row's value (the row is then read now). owner names the dataset in error messages.
    std::vector<Column> open(PreparedStatement cursor, Dialect dialect,
                             const QHash<QString, FieldKind>& declaredKinds, const QString& owner);
    //! Forgets the rows and the cursor.
    void clear();

    int count() const { return static_cast<int>(m_slots.size()); }
    bool empty() const { return m_slots.empty(); }
    bool allFetched() const { return !m_cursor.has_value(); }
    //! Reads up to count more rows; the number read. A server error ends the cursor and throws.
    int fetch(int count);
    int fetchAll();

    QVariant value(int row, int column) const;
    std::vector<QVariant> values(int row) const;
    //! The row's cached change, or null when it has none.
    const RowChange* change(int row) const;
    //! The row as one that can change: a row as read is copied out of the packed rows the first
    //! time, and stays apart from then on.
    DataSetRow& detach(int row);
    //! Every row that has been detached or inserted, in no particular order.
    void forEachDetached(const std::function<void(DataSetRow&)>& visit);
    void forEachDetached(const std::function<void(const DataSetRow&)>& visit) const;
    //! The positions of those rows, lowest first.
    std::vector<int> detachedPositions() const;

    void insert(int position, DataSetRow row);
    DataSetRow take(int position);

private:
    // A position refers either to a packed row (its number in the order read) or, with this bit,
    // to a detached row.
    static constexpr quint32 DetachedBit = 0x80000000u;
    static constexpr int BlockRows = 1024;

    bool readRaw();
    //! The stand-in's rows after the first: stepped and read on SQLite's statement itself, each
    //! value decoded straight into m_scratch, without the driver's copy of every row.
    bool readDirect();
    QVariant directValue(int column) const;
    //! Ends the read: the statement goes back (reset), nothing is read from it any more.
    void endRead();
    void appendRead();
    bool fetchOne();

    std::vector<quint32> m_slots;
    std::vector<RowBlock> m_blocks;
    quint32 m_packedCount = 0;
    std::vector<std::unique_ptr<DataSetRow>> m_detached;
    std::vector<QVariant> m_scratch;
    std::optional<PreparedStatement> m_cursor;
    //! The stand-in's statement under m_cursor once its first row has come through the driver; the
    //! driver is not asked for rows after that.
    sqlite3_stmt* m_directStatement = nullptr;
    bool m_readDirect = false;
    ValueDecoder m_decoder;
    int m_columnCount = 0;
};

} // namespace korva::db
