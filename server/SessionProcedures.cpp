/*
 * Registers the procedures that change a session's state: language, company, role and the list of
 * pending inconsistencies. The handlers share one SessionState through the captured pointer, which
 * keeps it alive as long as they exist. Only the role check and the writing of inconsistencies
 * touch the database; the others change memory alone.
 */
#include "SessionProcedures.h"

#include "DateText.h"
#include "RolePassword.h"
#include "SessionRegistry.h"
#include "SqliteStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

namespace korva::server {

namespace {

// Arguments are role name and password; a missing one reads as empty text. The name is trimmed and
// upper-cased, the password is taken as it is. Both checks throw before the flag is set, so a
// failed call leaves roleEnabled as it was.
void setRole(db::Connection& connection, SessionState& session, const QVariantList& arguments) {
    const QString role = arguments.value(0).toString().trimmed().toUpper();
    const QString password = arguments.value(1).toString();
    SqliteStatement select(handleOf(connection),
                           QStringLiteral("SELECT SENHA_HASH FROM main.PAPEL WHERE NOME = ?"));
    select.bindText(1, role);
    if (!select.step())
        throw db::DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
    if (!RolePassword::matches(password, select.text(0)))
        throw db::DatabaseError(
            QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    session.roleEnabled = true;
}

// Inserts the pending items in list order through one prepared statement. With an empty list
// nothing is inserted.
void writeInconsistencies(db::Connection& connection, SessionState& session) {
    SqliteStatement insert(handleOf(connection),
                           QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                          "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Inconsistency& item : session.pendingInconsistencies) {
        insert.bindDouble(1, item.codigoEmpresa);
        // The statement is reused, so each round binds all six places, NULL included; otherwise a
        // date could carry over from the item before.
        if (item.data.isValid())
            insert.bindText(2, dateToText(item.data));
        else
            insert.bindNull(2);
        insert.bindDouble(3, item.chave);
        insert.bindText(4, item.especie);
        insert.bindText(5, item.documento);
        insert.bindText(6, item.descricaoErro);
        insert.execute();
    }
    // Reached only after every insert has succeeded: an exception in the loop leaves the whole
    // list pending.
    session.pendingInconsistencies.clear();
}

} // namespace

void registerSessionProcedures(db::Connection& connection, const std::shared_ptr<SessionState>& session) {
    connection.registerProcedure(QStringLiteral("KORVA.SET_NLS_PARAMETERS"),
                                 [session](db::Connection&, const QVariantList&) {
                                     // The call's arguments are not read; the language becomes
                                     // Brazilian Portuguese whatever was passed.
                                     session->nlsParametersSet = true;
                                     session->nlsLanguage = NlsLanguage::BrazilianPortuguese;
                                 });
    connection.registerProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"),
                                 [session](db::Connection&, const QVariantList& arguments) {
                                     const QVariant empresa = arguments.value(0);
                                     // A NULL or missing argument clears the company, which is
                                     // different from setting it to 0.
                                     if (empresa.isNull() || !empresa.isValid())
                                         session->empresa.reset();
                                     else
                                         session->empresa = empresa.toDouble();
                                 });
    connection.registerProcedure(QStringLiteral("KORVA.SET_ROLE"),
                                 [session](db::Connection& self, const QVariantList& arguments) {
                                     setRole(self, *session, arguments);
                                 });
    connection.registerProcedure(
        QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
        [session](db::Connection& self, const QVariantList&) { writeInconsistencies(self, *session); });
    // Drops the pending items without writing them; rows already in the table stay.
    connection.registerProcedure(
        QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
        [session](db::Connection&, const QVariantList&) { session->pendingInconsistencies.clear(); });
}

} // namespace korva::server
