#include "DbTool.h"

#include "StatementCheckCommand.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/IntegrityCheck.h"
#include "server/StandInServer.h"
#include "statements/StatementCatalogue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace korva::server {

namespace {

const char* usageText = "usage:\n"
                        "  korva-db create DIR --data demo|large|empty [--seed N] [--postings N]\n"
                        "  korva-db show DIR\n"
                        "  korva-db check DIR [--quick]\n"
                        "  korva-db run DIR ROUTINE ID_APURACAO_CUSTO\n"
                        "  korva-db statements [--dialect oracle|sqlite]\n"
                        "  korva-db check-statements DIR | --connect DRIVER:CONNECTION\n"
                        "ROUTINE is one of APURAR_CUSTO, DESFAZER_APURACAO_CUSTO, FECHAR_APURACAO,\n"
                        "DESFAZER_FECHAMENTO_APURACAO (package KORVA_CST.PKG_APURACAO_CUSTO).\n"
                        "check runs SQLite's integrity check on every file (--quick: the quicker check\n"
                        "without indexes) and exits with 0 when all are sound, 3 when a file is damaged\n"
                        "or missing, 1 when a file could not be checked (for instance locked).\n"
                        "statements prints every statement the module sends, each as a line '--- NAME'\n"
                        "and its text, in the Oracle dialect unless --dialect sqlite is given.\n"
                        "check-statements has the server (a stand-in folder, or QOCI/QODBC with\n"
                        "KORVA_DB_USER and KORVA_DB_PASSWORD set) parse every statement without\n"
                        "running it; exit 0 when all pass, 3 when any is refused, 2 without session.\n";

QString quotedIdentifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QSqlQuery runSql(const db::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw db::DatabaseError(query.lastError().databaseText(), sql);
    return query;
}

} // namespace

DbTool::DbTool(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err) {}

int DbTool::usage(const QString& problem) {
    m_err << "korva-db: " << problem << "\n" << usageText;
    m_err.flush();
    return UsageError;
}

int DbTool::run(const QStringList& arguments) {
    if (arguments.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = arguments.first();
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
        m_err << "korva-db: " << error.message() << "\n";
        m_err.flush();
        return ServerError;
    }
    return usage(QStringLiteral("unknown command '%1'").arg(command));
}

int DbTool::create(const QStringList& arguments) {
    QString dir;
    CreateOptions options;
    bool dataGiven = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        const bool hasValue = at + 1 < arguments.size();
        if (argument == QStringLiteral("--data") && hasValue) {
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
            bool ok = false;
            const qint64 number = arguments.at(++at).toLongLong(&ok);
            if (!ok || number < 0 || (argument == QStringLiteral("--seed") && number > 0xFFFFFFFFLL))
                return usage(QStringLiteral("%1 needs a whole number").arg(argument));
            if (argument == QStringLiteral("--seed"))
                options.seed = static_cast<quint32>(number);
            else
                options.largePostings = number;
        } else if (argument.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("unknown or incomplete option '%1'").arg(argument));
        } else if (dir.isEmpty()) {
            dir = argument;
        } else {
            return usage(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
    }
    if (dir.isEmpty())
        return usage(QStringLiteral("create needs a folder"));
    if (!dataGiven)
        return usage(QStringLiteral("create needs --data demo|large|empty"));
    createDatabase(dir, options);
    m_out << "created " << dir << "\n";
    m_out.flush();
    return Success;
}

int DbTool::show(const QStringList& arguments) {
    if (arguments.size() != 1)
        return usage(QStringLiteral("show needs exactly one folder"));
    const auto connection = openSession(arguments.first());
    QStringList schemas{QStringLiteral("main")};
    for (const SchemaFile& schema : DatabaseFolder::schemas())
        schemas << schema.schema;
    m_out << "Tables (rows):\n";
    for (const QString& schema : schemas) {
        QSqlQuery tables =
            runSql(*connection, QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                                               "ORDER BY name")
                                    .arg(quotedIdentifier(schema)));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery count =
                runSql(*connection, QStringLiteral("SELECT COUNT(*) FROM %1.%2")
                                        .arg(quotedIdentifier(schema), quotedIdentifier(table)));
            count.next();
            m_out << "  " << QStringLiteral("%1.%2").arg(schema, table).leftJustified(44) << " "
                  << count.value(0).toLongLong() << "\n";
        }
    }
    m_out << "Costing periods:\n";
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

int DbTool::check(const QStringList& arguments) {
    QStringList folders;
    IntegrityCheck::Depth depth = IntegrityCheck::Depth::Full;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--quick"))
            depth = IntegrityCheck::Depth::Quick;
        else if (argument.startsWith(QStringLiteral("--")))
            return usage(QStringLiteral("unknown option '%1'").arg(argument));
        else
            folders << argument;
    }
    if (folders.size() != 1)
        return usage(QStringLiteral("check needs exactly one folder"));
    const DatabaseFolder folder(folders.first());
    if (folder.state() == DatabaseFolder::State::Missing) {
        m_err << "korva-db: " << folder.path() << " does not exist\n";
        m_err.flush();
        return ServerError;
    }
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
    if (arguments.size() != 3)
        return usage(QStringLiteral("run needs a folder, a routine and an ID_APURACAO_CUSTO"));
    bool ok = false;
    const double id = arguments.at(2).toDouble(&ok);
    if (!ok)
        return usage(QStringLiteral("'%1' is not a number").arg(arguments.at(2)));
    const QString routine =
        QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") + arguments.at(1).trimmed().toUpper();
    const auto connection = openSession(arguments.first());
    if (!connection->hasProcedure(routine))
        return usage(QStringLiteral("unknown routine '%1'").arg(arguments.at(1)));
    connection->startTransaction();
    try {
        connection->callProcedure(routine, {id});
        connection->commit();
    } catch (...) {
        connection->rollback();
        throw;
    }
    m_out << routine << "(" << arguments.at(2) << ") done\n";
    m_out.flush();
    return Success;
}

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
