#include "HostProcess.h"

#include "tests/support/StandInFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <gmock/gmock.h>

namespace korva::test {
namespace {

using korva::test::PrintTo;

// korva-host as a user meets it, on a fresh demo stand-in: event-loop faults (a dialog whose
// closing ends the host, an exit lost in nested event processing) show only in the real process.
class HostProcessTest : public StandInFixture {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }

    QStringList hostArguments() const { return {QStringLiteral("--database"), databaseDir()}; }

    //! The period the list shows first for company 1: the latest.
    double latestPeriod() {
        return scalar(QStringLiteral("SELECT ID_APURACAO_CUSTO FROM KORVA_CST.APURACAO_CUSTO "
                                     "WHERE CODIGO_EMPRESA = 1 ORDER BY DATA_INICIAL DESC LIMIT 1"))
            .toDouble();
    }

    //! Calculates a period from another session, as a colleague would behind the editor's back.
    void calculateFromAnotherSession(double period) {
        const auto other = openAnotherSession();
        other->startTransaction();
        other->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"), {period});
        other->commit();
    }

    void closeFromAnotherSession(double period) {
        const auto other = openAnotherSession();
        other->startTransaction();
        other->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.FECHAR_APURACAO"), {period});
        other->commit();
    }
};

TEST_F(HostProcessTest, ClosingTheErrorDialogKeepsTheListAndTheEditorRunning) {
    const double period = latestPeriod();
    ASSERT_TRUE(scalar(QStringLiteral("SELECT DATA_APURACAO FROM KORVA_CST.APURACAO_CUSTO "
                                      "WHERE ID_APURACAO_CUSTO = ?"),
                       {period})
                    .isNull())
        << "the demo's latest period should still be open";

    HostProcess host(hostArguments());
    ASSERT_TRUE(host.connected()) << host.output().toStdString();
    ASSERT_TRUE(host.waitForWindow(QStringLiteral("F_ApuracaoCusteio"))) << host.output().toStdString();

    // The user opens the latest period in the editor.
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteio B_Altera")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_ApuracaoCusteioDetalhe")));
    EXPECT_EQ(host.command(QStringLiteral("child F_ApuracaoCusteioDetalhe btnApurar"))["text"].toString(),
              QStringLiteral("Apurar"));

    // Meanwhile another session calculates it; the editor's "Apurar" is then refused by the server.
    calculateFromAnotherSession(period);
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteioDetalhe btnApurar")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_Erro"))) << host.output().toStdString();
    EXPECT_EQ(host.command(QStringLiteral("child F_Erro Memo1"))["text"].toString(),
              QStringLiteral("Apuração já calculada: desfaça a apuração antes de apurar novamente."));
    // While the dialog is open, the windows under it take no input.
    EXPECT_TRUE(host.command(QStringLiteral("click F_ApuracaoCusteioDetalhe btnApurar")).contains("error"));

    // "&OK" closes the dialog; the editor, and the list under it, go on running.
    ASSERT_TRUE(host.done(QStringLiteral("click F_Erro SpeedButton1")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_ApuracaoCusteioDetalhe"))) << host.output().toStdString();
    const QStringList open = host.windows();
    EXPECT_TRUE(open.contains(QStringLiteral("F_ApuracaoCusteio"))) << open.join(',').toStdString();
    EXPECT_FALSE(open.contains(QStringLiteral("F_Erro")));
    const QJsonObject waiting = host.command(QStringLiteral("child F_ApuracaoCusteioDetalhe pnlAguarde"));
    EXPECT_EQ(waiting["visible"], false);
    EXPECT_EQ(host.command(QStringLiteral("child F_ApuracaoCusteioDetalhe btnApurar"))["enabled"], true);
    // The refusal made the editor read the period back: it is calculated now, so the button undoes.
    EXPECT_EQ(host.command(QStringLiteral("child F_ApuracaoCusteioDetalhe btnApurar"))["text"].toString(),
              QStringLiteral("Desfazer"));

    // The editor still answers the user: another session closes the period, the undo is refused
    // in its turn, and Enter in the dialog's memo closes the dialog as "&OK" did.
    closeFromAnotherSession(period);
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteioDetalhe btnApurar")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_Erro"))) << host.output().toStdString();
    ASSERT_TRUE(host.done(QStringLiteral("key F_Erro Memo1 Return")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_ApuracaoCusteioDetalhe"))) << host.output().toStdString();
    EXPECT_TRUE(host.windows().contains(QStringLiteral("F_ApuracaoCusteio")));

    // "Sair" closes the editor, back to the list.
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteioDetalhe B_Sair")));
    ASSERT_TRUE(host.waitUntil([&] {
        return host.windows() == QStringList{QStringLiteral("F_ApuracaoCusteio")};
    })) << host.windows().join(',').toStdString();
    EXPECT_TRUE(host.modal().isEmpty());

    // Closing the last module window ends the host, normally.
    ASSERT_TRUE(host.done(QStringLiteral("close F_ApuracaoCusteio")));
    EXPECT_EQ(host.exitCode(), 0) << host.output().toStdString();
}

TEST_F(HostProcessTest, ADamagedLedgerLeavesTheWindowReadableButRefusesTheCalculationByName) {
    // The ledger's table goes bad where the list does not read; the host opens while the large
    // files are checked in the background, and writes nothing once the check has failed.
    const QString ledger = QDir(databaseDir()).filePath(QStringLiteral("korva_fis.db"));
    qint64 rootPage = 0;
    {
        QSqlQuery root(connection().database());
        ASSERT_TRUE(root.exec(QStringLiteral(
                        "SELECT rootpage FROM KORVA_FIS.sqlite_schema WHERE name = 'LANCAMENTO_CONTABIL'")) &&
                    root.next());
        rootPage = root.value(0).toLongLong();
    }
    m_connection.reset();
    {
        QFile file(ledger);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(100);
        const int pageSize =
            (static_cast<unsigned char>(header.at(16)) << 8) | static_cast<unsigned char>(header.at(17));
        ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\x5A')), pageSize);
    }

    const auto costingFile = [this] {
        QFile file(QDir(databaseDir()).filePath(QStringLiteral("korva_cst.db")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray costingBefore = costingFile();

    HostProcess host(hostArguments());
    ASSERT_TRUE(host.connected()) << host.output().toStdString();
    ASSERT_TRUE(host.waitForWindow(QStringLiteral("F_ApuracaoCusteio"))) << host.output().toStdString();
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteio B_Altera")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_ApuracaoCusteioDetalhe")));
    ASSERT_TRUE(host.done(QStringLiteral("click F_ApuracaoCusteioDetalhe btnApurar")));
    ASSERT_TRUE(host.waitForModal(QStringLiteral("F_Erro"))) << host.output().toStdString();
    EXPECT_THAT(host.command(QStringLiteral("child F_Erro Memo1"))["text"].toString().toStdString(),
                ::testing::HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    EXPECT_EQ(costingFile(), costingBefore) << "the calculation wrote into the folder";
}

struct ScreenshotCase {
    const char* name;
    const char* delay;
    bool modal;
};

class HostScreenshot : public HostProcessTest, public ::testing::WithParamInterface<ScreenshotCase> {};

TEST_P(HostScreenshot, SavesTheWindowAndExits) {
    const QString file = m_dir.filePath(QStringLiteral("shot.png"));
    QStringList arguments = hostArguments();
    arguments << QStringLiteral("--screenshot") << file << QStringLiteral("--screenshot-delay")
              << QString::fromLatin1(GetParam().delay);
    if (GetParam().modal)
        arguments << QStringLiteral("--modal");
    HostProcess host(arguments, false);
    EXPECT_EQ(host.exitCode(), 0) << "the host did not exit, or failed: " << host.output().toStdString();
    const QImage shot(file);
    EXPECT_FALSE(shot.isNull()) << host.output().toStdString();
    EXPECT_GT(shot.width(), 100);
}

INSTANTIATE_TEST_SUITE_P(Delays, HostScreenshot,
                         ::testing::Values(ScreenshotCase{"AtOnce", "0", false},
                                           ScreenshotCase{"AfterOneMillisecond", "1", false},
                                           ScreenshotCase{"AtOnceModal", "0", true}),
                         CaseName());

} // namespace
} // namespace korva::test
