#pragma once

#include "DbExport.h"
#include "Dialect.h"
#include "FieldKind.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace korva::db {

//! One statement of the module in both dialects: the Oracle text exactly as the server expects it
//! and, beside it, the stand-in's SQLite text returning the same columns under the same names.
//! Computed columns whose kind no declared column type tells (a date built by an expression) can
//! be declared here, so that both dialects read them as the same kind.
//!
//! @code
//! const Statement serverTime{{"SELECT SYSDATE \"Data\" FROM DUAL"},
//!                            {"SELECT SYSDATE() \"Data\" FROM DUAL"},
//!                            {{"Data", FieldKind::DateTime}}};
//! @endcode
class KORVA_DB_EXPORT Statement {
public:
    Statement() = default;
    //! The same text serves both dialects.
    Statement(QStringList both); // NOLINT(google-explicit-constructor): plain text is a statement
    Statement(QStringList oracle, QStringList sqlite, QHash<QString, FieldKind> columnKinds = {});

    QStringList lines(Dialect dialect) const { return dialect == Dialect::Oracle ? m_oracle : m_sqlite; }
    QString text(Dialect dialect) const { return lines(dialect).join(QLatin1Char('\n')); }
    const QHash<QString, FieldKind>& columnKinds() const { return m_columnKinds; }
    bool isEmpty() const { return m_oracle.isEmpty() && m_sqlite.isEmpty(); }

private:
    QStringList m_oracle;
    QStringList m_sqlite;
    QHash<QString, FieldKind> m_columnKinds; // keys upper-cased
};

} // namespace korva::db
