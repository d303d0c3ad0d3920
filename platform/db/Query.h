#pragma once

#include "CachedUpdateLog.h"
#include "DataSetRow.h"
#include "DbExport.h"
#include "Dialect.h"
#include "EditBuffer.h"
#include "Field.h"
#include "OpenDataSet.h"
#include "Param.h"
#include "RecordAccess.h"
#include "RowStore.h"
#include "Statement.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace korva::db {

class Connection;
class Database;
class UpdateSql;

//! A dataset over one statement: statement text in both dialects, parameters by name, fields by
//! name, a current record, browse / edit / insert states and cached updates applied through an
//! update object. Rows are read from the server as they are needed, so a large result opens fast.
//!
//! The query ties together the parts that do the work: RowStore reads and decodes the rows,
//! EditBuffer holds the record being edited, CachedUpdateLog keeps the changes until UpdateWriter
//! writes them through the update object.
//!
//! Handlers in `on` run inside the operations that fire them; one that throws ends the operation
//! and leaves the dataset as it was (a throwing beforePost keeps the record in edit state).
//!
//! @code
//! Query q;
//! q.setStatement(statement);            // runs on the database named "Data_Base"
//! q.paramByName("CODIGO_EMPRESA").setNumber(1);
//! q.open();
//! for (q.first(); !q.eof(); q.next())
//!     use(q.fieldByName("DATA_INICIAL").asDateTime());
//! @endcode
class KORVA_DB_EXPORT Query : public QObject, private RecordAccess, private OpenDataSet {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using UpdateStatus = db::UpdateStatus;
    using Handler = std::function<void(Query&)>;

    struct Events {
        Handler beforeOpen;
        Handler afterOpen;
        Handler afterInsert;
        Handler beforePost;
        Handler afterPost;
        Handler beforeDelete;
        Handler afterDelete;
    };
    Events on;

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    //! The database object the query runs on, found by name (letter case ignored) when it runs.
    void setDatabaseName(const QString& name);
    QString databaseName() const { return m_databaseName; }
    Database& database() const;
    Connection& connection() const;
    //! The dialect of the attached connection, Oracle while none is attached.
    Dialect dialect() const;

    //! Replaces the statement; parameters of the same name keep their values. Closes the query.
    void setStatement(const Statement& statement);
    //! One text for both dialects.
    void setSql(const QStringList& lines) { setStatement(Statement(lines)); }
    const Statement& statement() const { return m_statement; }
    //! The lines of the statement in the dialect that runs it.
    QStringList sql() const { return m_statement.lines(dialect()); }

    std::vector<Param>& params() { return m_params; }
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    void open();
    void close() override;
    //! Runs a statement or block that returns no rows.
    void execSQL();
    bool isActive() const { return m_state != State::Inactive; }
    int rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int index);
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    int fieldIndex(const QString& name) const;

    //! Rows read so far, and reading more of them.
    int fetchedCount() const { return m_rows.count(); }
    bool allFetched() const { return m_rows.allFetched(); }
    void fetchMore(int count);
    void fetchAll();
    //! Rows read when the query opens (256 unless set); the others are read as the cursor or a grid
    //! asks for them. A window that shows a screenful first sets what a screen holds.
    void setOpenFetchCount(int rows) { m_openFetchCount = rows > 0 ? rows : 1; }
    int openFetchCount() const { return m_openFetchCount; }
    //! All rows of the result: reads every remaining row.
    int recordCount();
    bool isEmpty();

    //! Index of the current row (0-based), -1 when there is none.
    int recNo() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    //! Moves to the first row whose field equals value; false (and no move) when there is none.
    bool locate(const QString& fieldName, const QVariant& value);
    //! A row's value without moving the current record; reads rows up to it as needed.
    QVariant valueAt(int row, int column);

    State state() const { return m_state; }
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    void setCachedUpdates(bool enabled);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateObject(UpdateSql* updateObject) { m_updateObject = updateObject; }
    UpdateSql* updateObject() const { return m_updateObject; }
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    //! Writes every cached change through the update object, in the order the changes were made.
    //! A failure leaves the cache as it was, so that the changes can be applied again.
    void applyUpdates();
    //! Forgets the cached changes once they are applied and committed.
    void commitUpdates();
    //! Undoes every cached change, the current edit included.
    void cancelUpdates();

    //! Whether the current record holds changes not yet posted: a large object written to (in any
    //! state), in edit state a field whose text differs from the text it had, in insert state a
    //! field that is not empty. False when the query is closed or has no current record.
    bool isRecordModified() const;

    // The current record as its fields read and write it.
    QVariant currentValue(int column) const override;
    QVariant originalValue(int column) const override;
    void setCurrentValue(int column, const QVariant& value) override;
    bool isLargeObjectModified(int column) const override;

signals:
    void opened();
    void closed();
    void stateChanged();
    void currentRowChanged(int row);
    void fieldChanged(int column);
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void rowsReset();

private:
    QString describe() const;
    void requireActive(const char* operation) const;
    void requireEditable(const char* operation) const;
    void setState(State state);
    void setCurrent(int row);
    void emitFetched(int first);
    void checkBrowseMode();
    void beginInsert(int position);
    std::optional<QVariant> lookupParam(const QString& name) const;
    void syncParams();

    QString m_databaseName = QStringLiteral("Data_Base");
    Statement m_statement;
    std::vector<Param> m_params;
    std::vector<Field> m_fields;
    RowStore m_rows;
    EditBuffer m_buffer;
    CachedUpdateLog m_updates;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    int m_openFetchCount = 256;
    bool m_cachedUpdates = false;
    UpdateSql* m_updateObject = nullptr;
    Database* m_registeredWith = nullptr;
};

} // namespace korva::db
