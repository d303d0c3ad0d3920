#pragma once

#include "DataSetRow.h"
#include "DbExport.h"
#include "Dialect.h"
#include "FieldKind.h"
#include "PreparedStatement.h"
#include "ValueDecoder.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

namespace korva::db {

//! The rows of an open result that have been read so far, and the server cursor that reads the
//! rest when they are asked for. Each row is decoded into its columns' kinds as it is read.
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

    int count() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    bool allFetched() const { return !m_cursor.has_value(); }
    //! Reads up to count more rows; the number read. A server error ends the cursor and throws.
    int fetch(int count);
    int fetchAll();

    DataSetRow& operator[](int row) { return m_rows[static_cast<size_t>(row)]; }
    const DataSetRow& operator[](int row) const { return m_rows[static_cast<size_t>(row)]; }
    std::vector<DataSetRow>& rows() { return m_rows; }
    const std::vector<DataSetRow>& rows() const { return m_rows; }

    void insert(int position, DataSetRow row);
    DataSetRow take(int position);

private:
    bool fetchOne();

    std::vector<DataSetRow> m_rows;
    std::optional<PreparedStatement> m_cursor;
    ValueDecoder m_decoder;
    int m_columnCount = 0;
};

} // namespace korva::db
