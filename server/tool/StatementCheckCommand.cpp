#include "StatementCheckCommand.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ServerConnection.h"
#include "server/DatabaseFolder.h"
#include "server/StandInServer.h"
#include "statements/StatementCatalogue.h"
#include "statements/StatementCheck.h"

#include <memory>
#include <stdexcept>

namespace korva::server {

namespace {

std::unique_ptr<db::Connection> openStandIn(const QString& dir) {
    // A missing folder is no database; opening it must not create one.
    if (DatabaseFolder(dir).state() == DatabaseFolder::State::Missing)
        throw std::runtime_error(QStringLiteral("%1 does not exist").arg(dir).toStdString());
    return openSession(dir);
}

std::unique_ptr<db::Connection> openServer(const QString& address) {
    return db::ServerConnection::open(db::ServerConnection::Address::parse(address),
                                      db::ServerConnection::Credentials::fromEnvironment());
}

} // namespace

StatementCheckCommand::StatementCheckCommand(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err) {}

int StatementCheckCommand::run(const QStringList& arguments) {
    const bool server = arguments.size() == 2 && arguments.first() == QStringLiteral("--connect");
    // A lone argument starting with "--" is refused rather than taken as a folder, which also
    // covers "--connect" without its address.
    if (!server && (arguments.size() != 1 || arguments.first().startsWith(QStringLiteral("--")))) {
        m_err << "korva-db: check-statements needs a folder or --connect DRIVER:CONNECTION\n";
        m_err.flush();
        return NoSession;
    }
    // Declared outside the try block because the check below works on this connection until the
    // end. Only the opening is guarded here: a db::DatabaseError thrown later goes to DbTool::run,
    // which returns ServerError.
    std::unique_ptr<db::Connection> connection;
    try {
        connection = server ? openServer(arguments.at(1)) : openStandIn(arguments.first());
    } catch (const db::DatabaseError& error) {
        m_err << "korva-db: no session: " << error.message() << "\n";
        m_err.flush();
        return NoSession;
    } catch (const std::runtime_error& error) {
        m_err << "korva-db: no session: " << QString::fromStdString(error.what()) << "\n";
        m_err.flush();
        return NoSession;
    }

    const StatementCheck check(*connection);
    int refused = 0;
    int skipped = 0;
    int passed = 0;
    for (const StatementCatalogue::Entry& entry : StatementCatalogue::entries()) {
        const StatementCheck::Verdict verdict = check.check(entry);
        switch (verdict.outcome) {
        case StatementCheck::Outcome::Passed:
            ++passed;
            m_out << "OK " << entry.name << "\n";
            break;
        case StatementCheck::Outcome::Skipped:
            ++skipped;
            m_out << "SKIPPED " << entry.name << ": " << verdict.reason << "\n";
            break;
        case StatementCheck::Outcome::Refused:
            ++refused;
            m_out << "REFUSED " << entry.name << ": " << verdict.reason << "\n";
            break;
        }
    }
    m_out << passed << " passed, " << refused << " refused, " << skipped << " skipped\n";
    m_out.flush();
    // Skipped statements do not affect the exit code: 40 passed, 0 refused and 2 skipped still
    // gives AllPass.
    return refused == 0 ? AllPass : Refused;
}

} // namespace korva::server
