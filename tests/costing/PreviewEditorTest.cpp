// The period editor's "Simular": offered as "Apurar" is, for a period that is not closed and to a
// user with the update right; its click previews the period on the server, reads the results of
// every branch and leaves the database as it was; a refusal reaches the error dialog and the
// editor shows the period as the server holds it.
#include "CostingFixture.h"
#include "FolderDump.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/BranchSelection.h"
#include "costing/ComparisonPage.h"
#include "costing/CostObjectView.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementRunner.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataLabel.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "statements/ApuracaoStatements.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <set>

namespace korva::test {
namespace {

using costing::ComparisonKind;
using ui::MessageService;

class PreviewEditorTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        setCompany(1);
        collectErrors();
    }
    void TearDown() override {
        m_list.reset();
        m_application.reset();
        if (!m_sessions.empty()) {
            m_dataBase->detach();
            m_dataBase->attach(m_connection.get());
            m_sessions.clear();
        }
        CostingFixture::TearDown();
    }

    void becomeUser(const QString& user) {
        m_sessions.push_back(openAnotherSession(user));
        m_dataBase->detach();
        m_dataBase->attach(m_sessions.back().get());
    }
    //! Counts every call of the calculation routines instead of running them.
    void countRoutineCalls(db::Connection& on, int& calls) {
        for (const char* routine : {"APURAR_CUSTO", "DESFAZER_APURACAO_CUSTO"})
            on.registerProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") + QLatin1String(routine),
                                 [&calls](db::Connection&, const QVariantList&) { ++calls; });
    }

    std::vector<std::unique_ptr<db::Connection>> m_sessions;
};

// Offered as "Apurar" is: for a period never calculated and for a calculated one, not for a
// closed one; beside "Apurar" on the calculation page.
TEST_F(PreviewEditorTest, ThePreviewIsOfferedForAPeriodThatIsNotClosed) {
    openList();
    const struct {
        int id;
        bool offered;
    } cases[] = {{3, true}, {2, true}, {1, false}};
    for (const auto& c : cases) {
        whilePeriodOpen(c.id, [&] {
            TF_ApuracaoCusteioDetalhe& e = editor();
            EXPECT_EQ(e.btnSimular->isEnabled(), c.offered) << "period " << c.id;
            EXPECT_EQ(e.btnSimular->isEnabled(), e.btnApurar->isEnabled()) << "period " << c.id;
            EXPECT_EQ(e.btnSimular->parentWidget(), e.tabApuracao);
            EXPECT_EQ(e.btnSimular->metaObject(), &QToolButton::staticMetaObject) << "locked as btnApurar";
        });
    }
}

TEST_F(PreviewEditorTest, TheButtonSpeaksTheUsersLanguage) {
    openList();
    const struct {
        int language;
        const char* caption;
    } cases[] = {{ui::LanguageDispatcher::Portuguese, "Simular"},
                 {ui::LanguageDispatcher::Spanish, "Simular"},
                 {ui::LanguageDispatcher::English, "Preview"}};
    for (const auto& c : cases) {
        ui::LanguageDispatcher::instance().setActiveLanguage(c.language);
        whilePeriodOpen(3, [&] { EXPECT_EQ(editor().btnSimular->text(), QString::fromUtf8(c.caption)); });
    }
}

// Without the update right the button is locked as "Apurar" is, and a click runs nothing.
TEST_F(PreviewEditorTest, WithoutTheUpdateRightThePreviewIsLocked) {
    becomeUser(QStringLiteral("CONSULTA"));
    setCompany(1);
    openList();
    int calls = 0;
    countRoutineCalls(*m_sessions.back(), calls);
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        EXPECT_TRUE(e.NO_Update);
        EXPECT_FALSE(e.btnSimular->isEnabled());
        e.btnSimularClick(e.btnSimular);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(e.lastPreview().has_value());
    });
    EXPECT_TRUE(m_errors.isEmpty());
}

// A click previews the period: the waiting panel shows the preview's text, the results of every
// branch are read, and the database, the record and its controls stay as they were.
TEST_F(PreviewEditorTest, AClickPreviewsThePeriodAndSavesNothing) {
    openList();
    for (const int id : {2, 3}) {
        const QStringList before = folderDump(connection());
        whilePeriodOpen(id, [&] {
            TF_ApuracaoCusteioDetalhe& e = editor();
            const QString calculation = e.txtDataApuracao->text();
            QStringList panelTexts;
            int shown = 0;
            e.setPreviewConsumer({{}, [&] {
                                      ++shown;
                                      panelTexts << e.pnlAguarde->text();
                                  }});
            e.btnSimular->click();
            ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(panelTexts, QStringList{QStringLiteral("Simulando apuração. Aguarde...")});
            ASSERT_TRUE(e.lastPreview().has_value());
            const costing::ComparisonSnapshot& saved = e.lastPreview()->saved;
            const costing::ComparisonSnapshot& now = e.lastPreview()->now;
            // The sides hold branches the branch selector offers, more than one.
            QList<double> offered;
            db::Query& branches = *e.ResultViews->branches().Q_Filial;
            branches.fetchAll();
            for (branches.first(); !branches.eof(); branches.next())
                offered << branches.fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).asDouble();
            std::set<double> read;
            for (const costing::ComparisonSideRow& row : now.rows(ComparisonKind::CostObject)) {
                read.insert(row.branch);
                EXPECT_TRUE(offered.contains(row.branch)) << row.branch;
            }
            EXPECT_GE(read.size(), 2u);
            // On unchanged postings the period as it would be now is the period as saved; a period
            // never calculated has no saved side.
            for (const ComparisonKind kind : costing::comparisonKinds()) {
                EXPECT_FALSE(now.rows(kind).empty());
                if (id == 3) {
                    EXPECT_TRUE(saved.rows(kind).empty());
                    continue;
                }
                ASSERT_EQ(saved.rows(kind).size(), now.rows(kind).size());
                for (std::size_t r = 0; r < now.rows(kind).size(); ++r) {
                    const costing::ComparisonSideRow& a = saved.rows(kind)[r];
                    const costing::ComparisonSideRow& b = now.rows(kind)[r];
                    EXPECT_EQ(a.branch, b.branch);
                    EXPECT_EQ(a.key, b.key);
                    ASSERT_EQ(a.figures.size(), b.figures.size());
                    for (std::size_t f = 0; f < a.figures.size(); ++f)
                        EXPECT_NEAR(a.figures[f].toDouble(), b.figures[f].toDouble(), 0.005);
                }
            }
            EXPECT_TRUE(e.PageControlPrincipal->isVisible());
            EXPECT_FALSE(e.pnlAguarde->isVisible());
            EXPECT_EQ(e.txtDataApuracao->text(), calculation);
            EXPECT_FALSE(m_dataBase->connection()->inTransaction());
            EXPECT_FALSE(m_list->MainTable->updatesPending());
        });
        const QStringList after = folderDump(connection());
        EXPECT_TRUE(before == after) << "period " << id << "\n" << dumpDifference(before, after);
    }
    EXPECT_TRUE(MessageService::instance().recorded().empty());
}

// Without a consumer of its own the editor shows the preview on the comparison page: a posting
// added after the calculation shows there, marked as a preview, as exactly its amount in the
// difference of its cost object's direct cost; the saved side is the period as saved.
TEST_F(PreviewEditorTest, APreviewShowsALatePostingOnTheComparisonPage) {
    const QVariantList movement = [&] {
        QSqlQuery q =
            exec(QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL FROM "
                                "KORVA_CST.APURACAO_MOVIMENTO"
                                " WHERE ID_APURACAO_CUSTO = 2 AND ORIGEM = 'D' AND CODIGO_EMPRESA = 1"
                                " ORDER BY ID_APURACAO_MOVIMENTO LIMIT 1"));
        return q.next() ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{};
    }();
    ASSERT_EQ(movement.size(), 3);
    exec(QStringLiteral("INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO, CODIGO_EMPRESA, DATA, "
                        "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, VALOR, HISTORICO) "
                        "VALUES (987654321, ?, '2024-02-15 00:00:00', ?, ?, 1234.56, 'Lançamento tardio')"),
         {movement[0], movement[2], movement[1]});
    openList();
    const QStringList before = folderDump(connection());
    whilePeriodOpen(2, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        ASSERT_TRUE(
            e.ResultViews->branches().Q_Filial->locate(QStringLiteral("CODIGO_EMPRESA_FILIAL"), movement[0]));
        e.btnSimular->click();
        QApplication::processEvents();
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
        costing::ComparisonPage& page = *e.tabComparacao;
        EXPECT_EQ(e.PageControlPrincipal->currentWidget(), &page);
        EXPECT_TRUE(page.isPreview());
        EXPECT_TRUE(page.lblSimulacao->isVisible());
        db::Query& rows = page.query(ComparisonKind::CostObject);
        ASSERT_TRUE(rows.isActive());
        const QString direct = QStringLiteral("CUSTO_DIRETO");
        int changed = 0;
        int shown = 0;
        for (rows.first(); !rows.eof(); rows.next(), ++shown) {
            EXPECT_EQ(rows.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble(), movement[0].toDouble());
            const db::Field& difference = rows.fieldByName(costing::differenceColumn(direct));
            if (difference.isNull() || std::abs(difference.asDouble()) < 0.005)
                continue;
            ++changed;
            EXPECT_EQ(rows.fieldByName(QStringLiteral("CHAVE")).asDouble(), movement[1].toDouble());
            EXPECT_NEAR(difference.asDouble(), 1234.56, 0.005);
            EXPECT_NEAR(rows.fieldByName(costing::thisColumn(direct)).asDouble() -
                            rows.fieldByName(costing::otherColumn(direct)).asDouble(),
                        1234.56, 0.005);
        }
        EXPECT_GT(shown, 1);
        EXPECT_EQ(changed, 1);
        // A picture of the preview, to look at, when a folder is named for it.
        if (const QString samples = qEnvironmentVariable("KORVA_PREVIEW_SAMPLES"); !samples.isEmpty()) {
            EXPECT_TRUE(e.grab().save(samples + QStringLiteral("/simulacao.png")));
        }
        // Leaving the page ends the preview.
        e.PageControlPrincipal->setCurrentWidget(e.tabApuracao);
        QApplication::processEvents();
        EXPECT_FALSE(page.isPreview());
    });
    const QStringList after = folderDump(connection());
    EXPECT_TRUE(before == after) << dumpDifference(before, after);
}

// A preview belongs to the showing that ran it: hiding the editor frees its snapshots and the
// comparison page's preview rows, so that the next showing does not spend its wait freeing them.
TEST_F(PreviewEditorTest, HidingTheEditorFreesThePreview) {
    openList();
    whilePeriodOpen(2, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        e.btnSimular->click();
        QApplication::processEvents();
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(e.lastPreview().has_value());
        ASSERT_TRUE(e.tabComparacao->isPreview());
    });
    TF_ApuracaoCusteioDetalhe& e = editor();
    ASSERT_FALSE(e.isVisible());
    EXPECT_FALSE(e.lastPreview().has_value());
    EXPECT_FALSE(e.tabComparacao->isPreview());
    EXPECT_FALSE(e.tabComparacao->query(ComparisonKind::CostObject).isActive());
    // Shown again, the period's views and pages read as on any showing.
    whilePeriodOpen(2, [&] {
        EXPECT_EQ(e.PageControlPrincipal->currentWidget(), e.tabApuracao);
        EXPECT_TRUE(e.ResultViews->costObjects().Q_Apuracao->isActive());
        EXPECT_FALSE(e.tabComparacao->isPreview());
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

// A consumer set in the editor's place reads inside the preview, on the session's connection, the
// period's key and company.
TEST_F(PreviewEditorTest, AConsumerReadsInsideThePreview) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        QVariant calculatedInside;
        double period = 0;
        double company = 0;
        e.setPreviewConsumer({[&](db::Connection& on, double periodId, double companyCode) {
                                  period = periodId;
                                  company = companyCode;
                                  calculatedInside =
                                      scalar(on, QStringLiteral("SELECT DATA_APURACAO FROM "
                                                                "KORVA_CST.APURACAO_CUSTO WHERE "
                                                                "ID_APURACAO_CUSTO = 3"));
                              },
                              {}});
        e.btnSimular->click();
        EXPECT_TRUE(m_errors.isEmpty());
        EXPECT_EQ(period, 3);
        EXPECT_EQ(company, 1);
        EXPECT_FALSE(calculatedInside.isNull()) << "the consumer saw the period calculated";
        EXPECT_FALSE(e.lastPreview().has_value()) << "the default reader was replaced";
    });
    EXPECT_TRUE(scalar(QStringLiteral("SELECT DATA_APURACAO FROM KORVA_CST.APURACAO_CUSTO WHERE "
                                      "ID_APURACAO_CUSTO = 3"))
                    .isNull());
}

// A period closed by another session after the editor read it: the server's refusal reaches the
// error dialog, nothing is left, and the editor shows the period closed, with the preview locked.
TEST_F(PreviewEditorTest, ARefusedPreviewShowsTheErrorAndLeavesNothing) {
    openList();
    whilePeriodOpen(2, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        const auto other = openAnotherSession(QStringLiteral("OUTRO"));
        db::StatementRunner::execute(*other, costing::CloseBlock.text(other->dialect()),
                                     [](const QString&) { return std::optional<QVariant>(2.0); });
        const QStringList before = folderDump(connection());
        ASSERT_TRUE(e.btnSimular->isEnabled());
        e.btnSimular->click();
        ASSERT_EQ(m_errors.size(), 1);
        EXPECT_TRUE(m_errors[0].startsWith(QStringLiteral("ORA-20002"))) << m_errors[0].toStdString();
        EXPECT_FALSE(e.lastPreview().has_value());
        EXPECT_FALSE(e.btnSimular->isEnabled());
        EXPECT_FALSE(e.btnApurar->isEnabled());
        EXPECT_TRUE(e.PageControlPrincipal->isVisible());
        EXPECT_FALSE(m_dataBase->connection()->inTransaction());
        const QStringList after = folderDump(connection());
        EXPECT_TRUE(before == after) << dumpDifference(before, after);
    });
}

// A period with changes the server does not have is not previewed: the user is asked to save it.
TEST_F(PreviewEditorTest, AnUnsavedPeriodIsNotPreviewed) {
    MessageService::instance().script({1});
    openList();
    int calls = 0;
    countRoutineCalls(connection(), calls);
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        m_list->MainTable->fieldByName(QStringLiteral("DATA_FINAL"))
            .setValue(QDateTime(QDate(2024, 3, 30), {}));
        e.btnSimular->click();
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(m_errors.isEmpty());
        ASSERT_EQ(MessageService::instance().recorded().size(), 1u);
        EXPECT_EQ(MessageService::instance().recorded()[0].text,
                  QStringLiteral("Grave o período antes de simular a apuração."));
        m_list->MainTable->cancel();
    });
}

} // namespace
} // namespace korva::test
