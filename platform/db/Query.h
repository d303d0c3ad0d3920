#pragma once

#include "DbExport.h"
#include "Dialect.h"
#include "Field.h"
#include "Param.h"
#include "Statement.h"

#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {

class Connection;
class Database;
class UpdateSql;

//! A dataset over one statement: statement text in both dialects, parameters by name, fields by
//! name, a current record, browse / edit / insert states and cached updates applied through an
//! update object. Rows are read from the server as they are needed, so a large result opens fast.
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
class KORVA_DB_EXPORT Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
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
    void close();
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
    int fetchedCount() const { return static_cast<int>(m_rows.size()); }
    bool allFetched() const { return !m_cursor.has_value(); }
    void fetchMore(int count);
    void fetchAll();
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

    // Used by Field.
    QVariant currentValue(int column) const;
    QVariant originalValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);
    bool isLargeObjectModified(int column) const;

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
    struct Change {
        UpdateStatus status = UpdateStatus::Unmodified;
        std::vector<QVariant> original;
        std::vector<bool> largeObjectModified;
        quint64 sequence = 0;
    };
    struct Row {
        std::vector<QVariant> values;
        std::unique_ptr<Change> change;
    };
    struct DeletedRow {
        Row row;
        int position = 0;
    };

    QString describe() const;
    void requireActive(const char* operation) const;
    void requireEditable(const char* operation) const;
    void setState(State state);
    void setCurrent(int row);
    bool fetchOne();
    void defineFields();
    QVariant readValue(int column) const;
    //! A value as the server sent it, in the field's kind.
    QVariant fromServer(int column, const QVariant& raw) const;
    void checkBrowseMode();
    void beginInsert(int position);
    std::optional<QVariant> lookupParam(const QString& name) const;
    std::optional<QVariant> lookupUpdateValue(const QString& name, const Row& row, UpdateStatus status) const;
    void applyChange(const Row& row, UpdateStatus status);
    void syncParams();

    QString m_databaseName = QStringLiteral("Data_Base");
    Statement m_statement;
    std::vector<Param> m_params;
    std::vector<Field> m_fields;
    std::vector<Row> m_rows;
    std::vector<DeletedRow> m_deleted;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_bufferLargeObjectModified;
    std::optional<QSqlQuery> m_cursor;
    std::vector<FieldKind> m_kinds;
    int m_columnCount = 0;
    Dialect m_openDialect = Dialect::Oracle;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    bool m_cachedUpdates = false;
    UpdateSql* m_updateObject = nullptr;
    quint64 m_changeSequence = 0;
    Database* m_registeredWith = nullptr;
};

} // namespace korva::db
