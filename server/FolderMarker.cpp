/*
 * Compares the marker row's text exactly; a missing row and a different text both give false.
 */
#include "FolderMarker.h"

#include "SqliteStatement.h"

namespace korva::server {

bool FolderMarker::isIn(sqlite3* db) {
    SqliteStatement select(db, QStringLiteral("SELECT VALOR FROM CATALOGO WHERE CHAVE = ?"));
    select.bindText(1, key());
    return select.step() && select.text(0) == value();
}

} // namespace korva::server
