#include "data/U_Datamodule_Library.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "server/StandInServer.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/KeptEnvironmentVariable.h"

using korva::TDataModule_Library;

// The data module's own database object opens connections of its own through the factory; the
// fixture's "Data_Base" is not used here.
class DataModuleTest : public korva::test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        const QString dir = databaseDir();
        korva::db::Database::setConnectionFactory(
            [dir](const QStringList&) { return korva::server::openSession(dir); });
    }
    void TearDown() override {
        korva::db::Database::setConnectionFactory({});
        StandInFixture::TearDown();
    }

    //! The tests set the role's password; the tests after them get the environment back.
    const korva::test::KeptEnvironmentVariable m_rolePassword{TDataModule_Library::RolePasswordVariable};
};

TEST_F(DataModuleTest, AfterConnectEnablesTheRoleAndSetsTheDefaultCompany) {
    struct Case {
        QStringList params;
        double company;
    };
    const Case cases[] = {{{QStringLiteral("DEFAULT COMPANY=2")}, 2},
                          {{QStringLiteral("LANGUAGE=1")}, 1},
                          {{QStringLiteral("DEFAULT COMPANY=abc")}, 1}};
    // The demo database's role password is whatever KORVA_ROLE_PASSWORD held when it was created:
    // this fixture's database was created without it, so set the password on a fresh database.
    qputenv(TDataModule_Library::RolePasswordVariable, "segredo do papel");
    const QString dir = m_dir.path() + QStringLiteral("/withrole");
    korva::server::createDatabase(dir, {korva::server::DataSet::Empty});
    korva::db::Database::setConnectionFactory(
        [dir](const QStringList&) { return korva::server::openSession(dir); });
    for (const Case& c : cases) {
        TDataModule_Library module(nullptr);
        module.Database1.setParams(c.params);
        module.Database1.open();
        EXPECT_TRUE(module.Database1.ownsConnection());
        korva::db::Query q;
        q.setSql({QStringLiteral("SELECT PKG_KORVA_GET_EMPRESA() E FROM DUAL")});
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("E")).asDouble(), c.company)
            << c.params.join(',').toStdString();
    }
}

TEST_F(DataModuleTest, AWrongRolePasswordStopsTheConnectionWithoutShowingThePassword) {
    qputenv(TDataModule_Library::RolePasswordVariable, "senha errada");
    TDataModule_Library module(nullptr);
    try {
        module.Database1.open();
        FAIL() << "the role was enabled with a wrong password";
    } catch (const korva::db::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("senha errada")));
        EXPECT_FALSE(e.sql().contains(QLatin1String("senha errada")));
    }
}
