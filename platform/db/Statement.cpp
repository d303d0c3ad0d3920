/*
 * Stores a statement's lines for each dialect, with its declared column kinds under upper-cased
 * names.
 */
#include "Statement.h"

namespace korva::db {

Statement::Statement(QStringList both)
    : m_oracle(both)
    , m_sqlite(std::move(both)) {}

Statement::Statement(QStringList oracle, QStringList sqlite, QHash<QString, FieldKind> columnKinds)
    : m_oracle(std::move(oracle))
    , m_sqlite(std::move(sqlite)) {
    for (auto it = columnKinds.cbegin(); it != columnKinds.cend(); ++it)
        m_columnKinds.insert(it.key().toUpper(), it.value());
}

} // namespace korva::db
