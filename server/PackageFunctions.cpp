#include "PackageFunctions.h"

#include "BackgroundVerification.h"
#include "DatabaseFolder.h"
#include "ErrorTranslation.h"
#include "FaultDiagnosis.h"
#include "SequenceStore.h"
#include "SqlFunctionSupport.h"
#include "SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>
#include <string_view>

namespace korva::server {

namespace {

using sqlfn::guarded;

void nextval(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        const SequenceStore sequences(sqlite3_context_db_handle(context));
        sqlite3_result_int64(context, sequences.next(sqlfn::text(argv[0])));
    });
}

void getEmpresa(sqlite3_context* context, int, sqlite3_value**) {
    const std::optional<double> empresa = sqlfn::sessionOf(context).empresa;
    if (empresa)
        sqlite3_result_double(context, *empresa);
    else
        sqlite3_result_null(context);
}

//! A right of the session's user from KORVA.USUARIO_DIREITO; NULL when the server defines none.
void userRight(sqlite3_context* context, const char* column) {
    guarded(context, [&] {
        // column is one of our three constants, never outside text.
        SqliteStatement select(sqlite3_context_db_handle(context),
                               QStringLiteral("SELECT %1 FROM KORVA.USUARIO_DIREITO WHERE USUARIO = ?")
                                   .arg(QLatin1String(column)));
        select.bindText(1, sqlfn::sessionOf(context).user);
        if (select.step() && !select.isNull(0))
            sqlite3_result_int64(context, select.toInt(0));
        else
            sqlite3_result_null(context);
    });
}

void getNoInsert(sqlite3_context* context, int, sqlite3_value**) {
    userRight(context, "NO_INSERT");
}
void getNoUpdate(sqlite3_context* context, int, sqlite3_value**) {
    userRight(context, "NO_UPDATE");
}
void getNoDelete(sqlite3_context* context, int, sqlite3_value**) {
    userRight(context, "NO_DELETE");
}

void mensagemErro(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        sqlite3* const db = sqlite3_context_db_handle(context);
        const QString message = sqlfn::text(argv[0]);
        const SessionState& session = sqlfn::sessionOf(context);
        // A write refused because a file failed its check in the background says why.
        if (session.verification && message.contains(QLatin1String("not authorized"))) {
            if (const QString refusal = session.verification->refusal(); !refusal.isEmpty()) {
                sqlfn::resultText(context, refusal);
                return;
            }
        }
        const FaultDiagnosis::Kind kind = FaultDiagnosis::kindOf(message);
        if (kind == FaultDiagnosis::Kind::Other || session.folder.isEmpty()) {
            sqlfn::resultText(context, ErrorTranslation(db).translate(message));
            return;
        }
        // SQLite names no file; the user and whoever mends the folder need to know which one.
        if (kind == FaultDiagnosis::Kind::Damage) {
            // Nothing more is written by this session into a folder with a damaged file.
            sqlite3_exec(db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        }
        sqlfn::resultText(
            context, FaultDiagnosis::explain(DatabaseFolder(session.folder), message, session.busyTimeout));
    });
}

//! The level of a classification code: its non-empty segments between dots, less one, after the
//! ASCII blanks around it are trimmed (those QString::trimmed trims of ASCII). The segments are
//! counted on the bytes, which a character beyond ASCII, never a dot in UTF-8, does not change.
qsizetype levelOf(std::string_view code) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!code.empty() && blank(code.front()))
        code.remove_prefix(1);
    while (!code.empty() && blank(code.back()))
        code.remove_suffix(1);
    qsizetype segments = 0;
    bool inSegment = false;
    for (const char character : code) {
        if (character == '.') {
            inSegment = false;
        } else if (!inSegment) {
            inSegment = true;
            ++segments;
        }
    }
    return std::max<qsizetype>(segments - 1, 0);
}

//! The level of a classification code: "1" is 0, "1.01" is 1, "1.01.001" is 2.
void nivel(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlfn::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    // Counted in place: the result views call this once per row they show. A code in ASCII, as
    // codes are, is counted on its bytes; any other has its blanks trimmed as Unicode's first.
    const std::string_view bytes = sqlfn::utf8(argv[0]);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    sqlite3_result_int64(context, ascii ? levelOf(bytes)
                                        : levelOf(sqlfn::text(argv[0]).trimmed().toUtf8().toStdString()));
}

void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    sqlfn::resultText(context, sqlfn::sessionOf(context).user);
}

} // namespace

void registerPackageFunctions(sqlite3* db, const std::shared_ptr<SessionState>& session) {
    using sqlfn::Purity;
    sqlfn::define(db, "NEXTVAL", 1, Purity::Volatile, nextval);
    sqlfn::define(db, "PKG_KORVA_GET_EMPRESA", 0, Purity::Volatile, getEmpresa, session);
    sqlfn::define(db, "PKG_KORVA_GET_NO_INSERT", 0, Purity::Volatile, getNoInsert, session);
    sqlfn::define(db, "PKG_KORVA_GET_NO_UPDATE", 0, Purity::Volatile, getNoUpdate, session);
    sqlfn::define(db, "PKG_KORVA_GET_NO_DELETE", 0, Purity::Volatile, getNoDelete, session);
    sqlfn::define(db, "PKG_ERRO_MENSAGEM_ERRO", 1, Purity::Volatile, mensagemErro, session);
    sqlfn::define(db, "PKG_CONTA_CONTABIL_NIVEL", 1, Purity::Deterministic, nivel);
    sqlfn::define(db, "KORVA_SESSION_USER", 0, Purity::Volatile, sessionUser, session);
}

} // namespace korva::server
