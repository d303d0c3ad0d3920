// korva-host's command line, as a user or a script gives it: a bad one is refused at once, with
// the reason and the usage, and exit status 1; --help prints the usage and succeeds.
#include "HostProcess.h"
#include "tests/support/StandInFixture.h"

#include <gmock/gmock.h>

namespace korva::test {
namespace {

class HostCommandLine : public StandInFixture {
protected:
    // The demo data gives the host a usable database folder, so the refusals tested come from the
    // arguments.
    server::DataSet dataSet() const override { return server::DataSet::Demo; }
};

TEST_F(HostCommandLine, RefusesABadCommandLineAtOnceWithItsReason) {
    const QString shot = m_dir.filePath(QStringLiteral("shot.png"));
    struct Case {
        QStringList arguments;
        const char* reason;
    };
    // The loop puts --database in front of each case, which is why --connect alone is enough for
    // the conflict. The case's arguments come last, so the final --language really has nothing
    // after it.
    const std::vector<Case> cases{
        {{"--screenshot", shot, "--screenshot-delay", "-5"}, "--screenshot-delay needs a whole number"},
        {{"--screenshot", shot, "--screenshot-delay", "600001"}, "--screenshot-delay needs a whole number"},
        {{"--screenshot", shot, "--screenshot-delay", "soon"}, "--screenshot-delay needs a whole number"},
        {{"--screenshot-delay", "5"}, "--screenshot-delay needs --screenshot"},
        {{"--language", "4"}, "--language needs 1, 2 or 3"},
        {{"--language", "0"}, "--language needs 1, 2 or 3"},
        {{"--language", "pt"}, "--language needs 1, 2 or 3"},
        {{"--company", "0"}, "--company needs a whole number from 1"},
        {{"--company", "1.5"}, "--company needs a whole number from 1"},
        {{"--company", "99999999999"}, "--company needs a whole number from 1"},
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--connect", "QODBC:DSN=KORVA"}, "--database and --connect exclude each other"},
        {{"--user", ""}, "--user needs a value"},
        {{"--language"}, "Missing value after '--language'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        // Automation stays off: it would append --automation and a channel name, and the bare
        // --language would no longer end the line.
        HostProcess host(QStringList{QStringLiteral("--database"), databaseDir()} + test.arguments, false);
        // exitCode() waits for the process to end, so the output read next is complete. A host
        // still running at the deadline gives nullopt and a crash gives -1, and both fail this
        // check.
        EXPECT_EQ(host.exitCode(), 1);
        const std::string output = host.output().toStdString();
        EXPECT_THAT(output, ::testing::HasSubstr(test.reason));
        EXPECT_THAT(output, ::testing::HasSubstr("Usage:"));
    }
}

TEST_F(HostCommandLine, HelpPrintsTheUsageAndExitsWithoutOpeningAnything) {
    // The folder "absent" is not created here, so a host that tried the database before answering
    // --help would have something to complain about; status 0 and the missing complaint show that
    // it did not.
    HostProcess host({QStringLiteral("--help"), QStringLiteral("--database"), m_dir.filePath("absent")},
                     false);
    EXPECT_EQ(host.exitCode(), 0);
    const std::string output = host.output().toStdString();
    EXPECT_THAT(output, ::testing::HasSubstr("--screenshot-delay"));
    EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("not a usable")));
}

} // namespace
} // namespace korva::test
