#include "DbTool.h"

#include "StatementCheckCommand.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/FaultDiagnosis.h"
#include "server/IntegrityCheck.h"
#include "server/StandInServer.h"
#include "statements/StatementCatalogue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace korva::server {

namespace {

// Goes to the output stream for --help and to the error stream after a usage problem. The limits
// for --seed and --postings are written out here as well as in create(), so a change to one needs
// the other.
const char* usageText = "usage:\n"
                        "  korva-db create DIR --data demo|large|empty [--seed N] [--postings N]\n"
                        "      --seed 0..4294967295; --postings 1..100000000, with --data large only\n"
                        "  korva-db show DIR\n"
                        "  korva-db check DIR [--quick]\n"
                        "  korva-db run DIR ROUTINE ID_APURACAO_CUSTO   (ID a whole number from 1)\n"
                        "  korva-db statements [--dialect oracle|sqlite]\n"
                        "  korva-db check-statements DIR | --connect DRIVER:CONNECTION\n"
                        "ROUTINE is one of APURAR_CUSTO, DESFAZER_APURACAO_CUSTO, FECHAR_APURACAO,\n"
                        "DESFAZER_FECHAMENTO_APURACAO (package KORVA_CST.PKG_APURACAO_CUSTO).\n"
                        "check runs SQLite's integrity check on every file (--quick: the quicker check\n"
                        "without indexes) and exits with 0 when all are sound, 3 when a file is damaged\n"
                        "or missing, 1 when a file could not be checked (for instance locked).\n"
                        "statements prints every statement the module sends, each as a line '--- NAME'\n"
                        "and its text, in the Oracle dialect unless --dialect sqlite is given.\n"
                        "Exit status: 0 done, 1 the server refused or failed (the message says why),\n"
                        "2 a bad command line, 3 check found a damaged, missing or misplaced file.\n"
                        "check-statements has the server (a stand-in folder, or QOCI/QODBC with\n"
                        "KORVA_DB_USER and KORVA_DB_PASSWORD set) parse every statement without\n"
                        "running it; exit 0 when all pass, 3 when any is refused, 2 without session.\n"
                        "korva-db --help prints this text.\n";

// The upper bound for --postings, used both for the range test and in the message that refuses a
// number.
constexpr qint64 maximumPostings = 100000000;

//! A whole number in [minimum, maximum] from an argument's text, or nothing.
std::optional<qint64> wholeNumber(const QString& text, qint64 minimum, qint64 maximum) {
    // toLongLong clears ok for empty text, stray characters and numbers too big for 64 bits, so
    // "12x" is refused just like a number outside the range. Both bounds are included: with 1 to
    // 100, "1" and "100" pass and "0" gives nothing.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// A single dash is enough, so a negative number or a folder name that starts with a dash counts as
// an option; such a folder can be given as "./-name".
bool isOption(const QString& argument) {
    return argument.startsWith(QLatin1Char('-'));
}

// Makes a schema or table name usable inside SQL text, where a name cannot be a bound parameter.
// Quotes within the name are doubled: a"b becomes "a""b". The copy is needed because replace()
// changes the string it is called on.
QString quotedIdentifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QSqlQuery runSql(const db::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    // Has to be set before exec() to take effect. Rows can then be read only once, from first to
    // last, and Qt need not cache them.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw db::DatabaseError(query.lastError().databaseText(), sql);
    return query;
}

} // namespace

DbTool::DbTool(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err) {}

// Returns the exit code so that a command can report the problem and leave in one statement.
int DbTool::usage(const QString& problem) {
    m_err << "korva-db: " << problem << "\n" << usageText;
    m_err.flush();
    return UsageError;
}

int DbTool::run(const QStringList& arguments) {
    if (arguments.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = arguments.first();
    // Help is an answer to a request, so it goes to the normal output and counts as success,
    // unlike the same text printed by usage().
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        m_out << usageText;
        m_out.flush();
        return Success;
    }
    try {
        if (command == QStringLiteral("create"))
            return create(arguments.mid(1));
        if (command == QStringLiteral("show"))
            return show(arguments.mid(1));
        if (command == QStringLiteral("check"))
            return check(arguments.mid(1));
        if (command == QStringLiteral("run"))
            return runRoutine(arguments.mid(1));
        if (command == QStringLiteral("statements"))
            return statements(arguments.mid(1));
        if (command == QStringLiteral("check-statements"))
            return StatementCheckCommand(m_out, m_err).run(arguments.mid(1));
    } catch (const db::DatabaseError& error) {
        // SQLite names no file in "database disk image is malformed" or "database is locked".
        const QString message = m_folder.isEmpty()
                                    ? error.message()
                                    : FaultDiagnosis::explain(DatabaseFolder(m_folder), error.message());
        m_err << "korva-db: " << message << "\n";
        m_err.flush();
        return ServerError;
    }
    // Reached only when no name matched, because each matching branch above returns.
    return usage(QStringLiteral("unknown command '%1'").arg(command));
}

int DbTool::create(const QStringList& arguments) {
    QString dir;
    CreateOptions options;
    bool dataGiven = false;
    bool postingsGiven = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        // An option that comes last has no value. It then fails the two value branches and ends in
        // the isOption() branch as incomplete.
        const bool hasValue = at + 1 < arguments.size();
        if (argument == QStringLiteral("--data") && hasValue) {
            // The next argument is consumed as the value whatever it looks like, so "--data
            // --seed" complains about an unknown data set '--seed'. When the option is repeated,
            // the last value counts.
            const QString data = arguments.at(++at);
            if (data == QStringLiteral("demo"))
                options.data = DataSet::Demo;
            else if (data == QStringLiteral("large"))
                options.data = DataSet::Large;
            else if (data == QStringLiteral("empty"))
                options.data = DataSet::Empty;
            else
                return usage(QStringLiteral("unknown data set '%1'").arg(data));
            dataGiven = true;
        } else if ((argument == QStringLiteral("--seed") || argument == QStringLiteral("--postings")) &&
                   hasValue) {
            const bool seed = argument == QStringLiteral("--seed");
            // The seed runs from 0 to 4294967295 and the postings from 1 to maximumPostings. After
            // the increment, at points to the value, which is what the message below quotes.
            const std::optional<qint64> number =
                wholeNumber(arguments.at(++at), seed ? 0 : 1, seed ? 0xFFFFFFFFLL : maximumPostings);
            if (!number)
                return usage(QStringLiteral("%1 needs a whole number from %2 to %3, not '%4'")
                                 .arg(argument)
                                 .arg(seed ? 0 : 1)
                                 .arg(seed ? 0xFFFFFFFFLL : maximumPostings)
                                 .arg(arguments.at(at)));
            if (seed) {
                // The range test above keeps the number within 32 bits, so the cast loses nothing.
                options.seed = static_cast<quint32>(*number);
            } else {
                options.largePostings = *number;
                postingsGiven = true;
            }
        } else if (isOption(argument)) {
            return usage(QStringLiteral("unknown or incomplete option '%1'").arg(argument));
        } else if (dir.isEmpty()) {
            dir = argument;
        } else {
            return usage(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
    }
    // These checks wait until the loop is done because the arguments may come in any order:
    // "--postings 500 DIR --data large" is valid although the data set is named last.
    if (dir.isEmpty())
        return usage(QStringLiteral("create needs a folder"));
    if (!dataGiven)
        return usage(QStringLiteral("create needs --data demo|large|empty"));
    // Only the large data set has a number of postings; the others are fixed.
    if (postingsGiven && options.data != DataSet::Large)
        return usage(QStringLiteral("--postings applies to --data large only"));
    createDatabase(dir, options);
    m_out << "created " << dir << "\n";
    m_out.flush();
    return Success;
}

int DbTool::show(const QStringList& arguments) {
    if (arguments.size() != 1 || isOption(arguments.first()))
        return usage(QStringLiteral("show needs exactly one folder"));
    // Set before the session is opened, so that a failure to open is explained with the folder
    // too.
    m_folder = arguments.first();
    const auto connection = openSession(m_folder);
    QStringList schemas{QStringLiteral("main")};
    for (const SchemaFile& schema : DatabaseFolder::schemas())
        schemas << schema.schema;
    m_out << "Tables (rows):\n";
    for (const QString& schema : schemas) {
        // Each attached schema has its own sqlite_schema table, so the table names are read schema
        // by schema.
        QSqlQuery tables =
            runSql(*connection, QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                                               "ORDER BY name")
                                    .arg(quotedIdentifier(schema)));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            // Both names go into one arg() call, which replaces the markers in a single pass; a
            // "%1" inside a name is therefore left alone.
            QSqlQuery count =
                runSql(*connection, QStringLiteral("SELECT COUNT(*) FROM %1.%2")
                                        .arg(quotedIdentifier(schema), quotedIdentifier(table)));
            // COUNT(*) without grouping yields exactly one row, even for an empty table.
            count.next();
            m_out << "  " << QStringLiteral("%1.%2").arg(schema, table).leftJustified(44) << " "
                  << count.value(0).toLongLong() << "\n";
        }
    }
    m_out << "Costing periods:\n";
    // The closing date is tested before the calculation date, so a period that has both shows as
    // closed; one with only the calculation date shows as calculated, and one with neither as
    // open. TO_CHAR and NVL are not built into SQLite, so the query depends on a session that
    // provides them.
    QSqlQuery periods =
        runSql(*connection,
               QStringLiteral("SELECT ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                              "TO_CHAR(DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE'), "
                              "CASE WHEN DATA_FECHAMENTO IS NOT NULL THEN 'closed' "
                              "WHEN DATA_APURACAO IS NOT NULL THEN 'calculated' ELSE 'open' END, "
                              "NVL(TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY HH24:MI'), '-'), "
                              "NVL(USUARIO_APURACAO, '-') "
                              "FROM KORVA_CST.APURACAO_CUSTO ORDER BY CODIGO_EMPRESA, DATA_INICIAL"));
    while (periods.next()) {
        m_out << "  " << periods.value(0).toLongLong() << "  company " << periods.value(1).toLongLong()
              << "  " << periods.value(2).toString() << "  " << periods.value(3).toString().leftJustified(10)
              << "  " << periods.value(4).toString() << " " << periods.value(5).toString() << "\n";
    }
    m_out.flush();
    return Success;
}

// Works on the files directly and opens no session, so m_folder stays empty.
int DbTool::check(const QStringList& arguments) {
    QStringList folders;
    IntegrityCheck::Depth depth = IntegrityCheck::Depth::Full;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--quick"))
            depth = IntegrityCheck::Depth::Quick;
        else if (isOption(argument))
            return usage(QStringLiteral("unknown option '%1'").arg(argument));
        else
            folders << argument;
    }
    if (folders.size() != 1)
        return usage(QStringLiteral("check needs exactly one folder"));
    const DatabaseFolder folder(folders.first());
    // A folder that does not exist gives ServerError, whereas a file missing from an existing
    // folder gives Damaged further down.
    if (folder.state() == DatabaseFolder::State::Missing) {
        m_err << "korva-db: " << folder.path() << " does not exist\n";
        m_err.flush();
        return ServerError;
    }
    // Holds the most serious result so far, whatever the order of the files. A locked file
    // followed by a missing one goes from 0 to 1 to 3; a damaged file followed by a locked one
    // stays at 3, because ServerError replaces only Success.
    int exitCode = Success;
    for (const IntegrityCheck::FileReport& report : IntegrityCheck::checkFiles(folder.files(), depth)) {
        m_out << report.fileName << ": " << IntegrityCheck::describe(report.verdict) << "\n";
        for (const QString& problem : report.problems)
            m_out << "  " << problem << "\n";
        switch (report.verdict) {
        case IntegrityCheck::Verdict::Sound:
            break;
        case IntegrityCheck::Verdict::Damaged:
        case IntegrityCheck::Verdict::Missing:
        case IntegrityCheck::Verdict::Foreign:
            exitCode = Damaged;
            break;
        case IntegrityCheck::Verdict::Locked:
        case IntegrityCheck::Verdict::Unreadable:
            if (exitCode == Success)
                exitCode = ServerError;
            break;
        }
    }
    m_out.flush();
    return exitCode;
}

int DbTool::runRoutine(const QStringList& arguments) {
    // The third argument is not tested as an option, so "-5" gets the more precise message about
    // the number below.
    if (arguments.size() != 3 || isOption(arguments.at(0)) || isOption(arguments.at(1)))
        return usage(QStringLiteral("run needs a folder, a routine and an ID_APURACAO_CUSTO"));
    const std::optional<qint64> wholeId = wholeNumber(arguments.at(2), 1, 9999999999LL);
    if (!wholeId)
        return usage(
            QStringLiteral("ID_APURACAO_CUSTO needs a whole number from 1, not '%1'").arg(arguments.at(2)));
    // The limit of ten digits is far below 2^53, so the double holds each accepted ID exactly.
    const double id = static_cast<double>(*wholeId);
    // Case and surrounding blanks do not matter: "apurar_custo" becomes
    // KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO.
    const QString routine =
        QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") + arguments.at(1).trimmed().toUpper();
    m_folder = arguments.first();
    const auto connection = openSession(m_folder);
    // The connection knows which routines exist, so a wrong name is found only once the session is
    // open. It still counts as a usage error, and no transaction has begun yet.
    if (!connection->hasProcedure(routine))
        return usage(QStringLiteral("unknown routine '%1'").arg(arguments.at(1)));
    // Stays outside the try block, since there is nothing to roll back if the transaction cannot
    // start.
    connection->startTransaction();
    try {
        connection->callProcedure(routine, {id});
        // Inside the try block, so that a failed commit is rolled back like a failed routine.
        connection->commit();
    } catch (...) {
        // Any exception type undoes the work; the rethrow passes on the original one, so run() can
        // report a db::DatabaseError with its own message.
        connection->rollback();
        throw;
    }
    m_out << routine << "(" << arguments.at(2) << ") done\n";
    m_out.flush();
    return Success;
}

// Needs no folder and no session, as the text comes from the catalogue alone. "--dialect" without
// a value does not match the two-argument form and ends in the usage message.
int DbTool::statements(const QStringList& arguments) {
    db::Dialect dialect = db::Dialect::Oracle;
    if (arguments.size() == 2 && arguments.first() == QStringLiteral("--dialect")) {
        if (arguments.at(1) == QStringLiteral("oracle"))
            dialect = db::Dialect::Oracle;
        else if (arguments.at(1) == QStringLiteral("sqlite"))
            dialect = db::Dialect::SQLite;
        else
            return usage(QStringLiteral("unknown dialect '%1'").arg(arguments.at(1)));
    } else if (!arguments.isEmpty()) {
        return usage(QStringLiteral("statements takes only --dialect oracle|sqlite"));
    }
    for (const StatementCatalogue::Entry& entry : StatementCatalogue::entries())
        m_out << "--- " << entry.name << "\n" << entry.text(dialect) << "\n";
    m_out.flush();
    return Success;
}

} // namespace korva::server
