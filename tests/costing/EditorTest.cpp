#include "CostingFixture.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/CostObjectView.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StatementRunner.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataLabel.h"
#include "platform/grid/DateEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace korva::test {
namespace {

using db::Query;
using ui::MessageService;

const QString OverlapWarning =
    QStringLiteral("Atenção! Já existe Apuração de Custeio Departamental para o período informado!");

QDateTime day(int year, int month, int dayOfMonth) {
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// ---- The editor on the list's record -----------------------------------------------------------

//! Watches the waiting panel: how often it showed, with which text, and whether the pages were
//! hidden at that moment.
class PanelWatch : public QObject {
public:
    explicit PanelWatch(TF_ApuracaoCusteioDetalhe& editor)
        : m_editor(editor) {
        editor.pnlAguarde->installEventFilter(this);
    }
    ~PanelWatch() override { m_editor.pnlAguarde->removeEventFilter(this); }

    QStringList texts;
    int pagesVisibleAtShow = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            texts << m_editor.pnlAguarde->text();
            if (m_editor.PageControlPrincipal->isVisible())
                ++pagesVisibleAtShow;
        }
        return false;
    }

private:
    TF_ApuracaoCusteioDetalhe& m_editor;
};

class EditorTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        setCompany(1);
    }
    void TearDown() override {
        m_list.reset();
        if (!m_sessions.empty()) {
            m_dataBase->detach();
            m_dataBase->attach(m_connection.get());
            m_sessions.clear();
        }
        CostingFixture::TearDown();
    }

    Query& record() { return *m_list->MainTable; }

    //! Runs the steps once the editor opened by open() is up and active; an editor the steps leave
    //! open is hidden afterwards, so that a failing step never leaves the test waiting.
    void whileOpen(const std::function<void()>& open, const std::function<void()>& steps) {
        TF_ApuracaoCusteioDetalhe& window = editor();
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&window);
            steps();
            if (window.isVisible())
                window.hide();
        });
        open();
        EXPECT_TRUE(ran) << "the editor was not shown modally";
    }
    //! Opens the editor on a period of the list, as a double click in the grid does.
    void whilePeriodOpen(int id, const std::function<void()>& steps) {
        ASSERT_TRUE(record().locate(QStringLiteral("ID_APURACAO_CUSTO"), id));
        whileOpen([&] { emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked(); }, steps);
    }
    void whileNewPeriodOpen(const std::function<void()>& steps) {
        whileOpen([&] { m_list->B_Novo->click(); }, steps);
    }

    //! Types a date into a date box as the user does; the focus stays in the box.
    static void typeDate(grid::DateEdit* edit, const QString& text) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, QString(text).remove(QLatin1Char('/')));
        ASSERT_EQ(edit->text(), text);
    }
    //! Takes the focus into the start date and out of it again.
    void enterStartDate() { editor().edtDataInicial->setFocus(Qt::OtherFocusReason); }
    void leaveStartDate() { editor().edtDataFinal->setFocus(Qt::OtherFocusReason); }

    QVariant field(const char* name) { return record().fieldByName(QString::fromLatin1(name)).value(); }
    QVariant serverColumn(const char* column, double id) {
        return scalar(
            QStringLiteral("SELECT %1 FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?").arg(column),
            {id});
    }
    //! A date column as the server holds it.
    QDateTime serverDate(const char* column, double id) {
        const QString text = serverColumn(column, id).toString();
        if (text.size() == 10)
            return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    int movements(double id) {
        return scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ?"),
                      {id})
            .toInt();
    }
    int periods() { return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")).toInt(); }
    void becomeUser(const QString& user) {
        m_sessions.push_back(openAnotherSession(user));
        m_dataBase->detach();
        m_dataBase->attach(m_sessions.back().get());
    }
    //! Counts every call of the four server routines instead of running them.
    void countRoutineCalls(int& calls) {
        for (const char* routine :
             {"APURAR_CUSTO", "DESFAZER_APURACAO_CUSTO", "FECHAR_APURACAO", "DESFAZER_FECHAMENTO_APURACAO"})
            connection().registerProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") +
                                               QLatin1String(routine),
                                           [&calls](db::Connection&, const QVariantList&) { ++calls; });
    }

    //! The state of the run controls, to compare before and after a run.
    struct Controls {
        QString calculateCaption;
        bool calculateEnabled;
        QString closeCaption;
        bool closeEnabled;
        QString calculation;
        QString closing;
        bool startReadOnly;
        bool operator==(const Controls&) const = default;
    };
    Controls controls() {
        TF_ApuracaoCusteioDetalhe& e = editor();
        return {e.btnApurar->text(),           e.btnApurar->isEnabled(),
                e.btnFecharApuracao->text(),   e.btnFecharApuracao->isEnabled(),
                e.txtDataApuracao->text(),     e.DBText1->text(),
                e.edtDataInicial->isReadOnly()};
    }
    //! The pages are back and the waiting panel is gone.
    void expectPagesBack() {
        EXPECT_TRUE(editor().PageControlPrincipal->isVisible());
        EXPECT_FALSE(editor().pnlAguarde->isVisible());
    }

    std::vector<std::unique_ptr<db::Connection>> m_sessions;
};

TEST_F(EditorTest, TheWindowHasItsDesignedControls) {
    openList();
    TF_ApuracaoCusteioDetalhe& e = editor();
    EXPECT_EQ(e.objectName(), QStringLiteral("F_ApuracaoCusteioDetalhe"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Detalhes da Apuração do Custeio Departamental"));
    EXPECT_EQ(e.parent(), m_list.get()) << "owned by the list";
    EXPECT_TRUE(e.isWindow());
    EXPECT_EQ(e.size(), QSize(1008, 690));
    EXPECT_FALSE(e.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)) << "resizable";
    EXPECT_TRUE(e.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (const char* name : {"Panel1",
                             "lblEmpresa",
                             "txtEmpresa",
                             "lblPeriodo",
                             "edtDataInicial",
                             "edtDataFinal",
                             "PageControlPrincipal",
                             "tabApuracao",
                             "tabFechamento",
                             "btnApurar",
                             "txtDataApuracao",
                             "gbDetalhesApuracao",
                             "gbFechamento",
                             "btnFecharApuracao",
                             "DBText1",
                             "PageControlFechamento",
                             "tabRateios",
                             "tabCustoDepartamental",
                             "tabLinhasProducao",
                             "pnlAguarde",
                             "B_Novo",
                             "B_Grava",
                             "B_Sair"})
        EXPECT_NE(e.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(e.lblEmpresa->text(), QStringLiteral("Empresa"));
    EXPECT_EQ(e.lblPeriodo->text(), QStringLiteral("Período"));
    EXPECT_EQ(e.gbDetalhesApuracao->title(), QStringLiteral("Detalhes da Apuração"));
    EXPECT_EQ(e.gbFechamento->title(), QStringLiteral("Fechamento"));
    EXPECT_EQ(e.PageControlPrincipal->tabText(0), QStringLiteral("Apuração"));
    EXPECT_EQ(e.PageControlPrincipal->tabText(1), QStringLiteral("Fechamento"));
    EXPECT_EQ(e.PageControlFechamento->tabText(0), QStringLiteral("Rateios"));
    EXPECT_EQ(e.PageControlFechamento->tabText(1), QStringLiteral("Custo Departamental"));
    EXPECT_EQ(e.PageControlFechamento->tabText(2), QStringLiteral("Linhas de Produção"));
    EXPECT_EQ(e.btnApurar->parentWidget(), e.tabApuracao);
    EXPECT_EQ(e.btnFecharApuracao->parentWidget(), e.gbFechamento);
    EXPECT_EQ(e.DBText1->parentWidget(), e.gbFechamento);
    EXPECT_TRUE(e.txtEmpresa->isEmphasized());
    EXPECT_TRUE(e.txtDataApuracao->isEmphasized());
    EXPECT_TRUE(e.DBText1->isEmphasized());
    EXPECT_TRUE(e.edtDataFinal->isReadOnly());
    EXPECT_EQ(e.btnApurar->focusPolicy(), Qt::NoFocus) << "speed buttons take no focus";
    // The run buttons are plain tool buttons, which the read-only lock matches exactly.
    EXPECT_EQ(e.btnApurar->metaObject(), &QToolButton::staticMetaObject);
    EXPECT_EQ(e.btnFecharApuracao->metaObject(), &QToolButton::staticMetaObject);
    const QFont panelFont = e.pnlAguarde->font();
    EXPECT_EQ(panelFont.pixelSize(), 24);
    EXPECT_TRUE(panelFont.bold());
    EXPECT_EQ(panelFont.families(), e.font().families()) << "the window's design face";
    EXPECT_EQ(e.pnlAguarde->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    EXPECT_TRUE(e.pnlAguarde->isHidden());
}

TEST_F(EditorTest, AShownPeriodShowsItsCompanyDatesAndTheCalculationPage) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        e.PageControlPrincipal->setCurrentWidget(e.tabFechamento);
        EXPECT_TRUE(e.txtEmpresa->text().startsWith(QLatin1String("1-")))
            << e.txtEmpresa->text().toStdString();
        EXPECT_EQ(e.edtDataInicial->text(), QStringLiteral("01/03/2024"));
        EXPECT_EQ(e.edtDataFinal->text(), QStringLiteral("31/03/2024"));
        EXPECT_EQ(QApplication::focusWidget(), e.edtDataInicial);
    });
    // Each showing starts on the calculation page.
    whilePeriodOpen(3,
                    [&] { EXPECT_EQ(editor().PageControlPrincipal->currentWidget(), editor().tabApuracao); });
}

TEST_F(EditorTest, APeriodNeverCalculatedOrClosedOffersBothRuns) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        EXPECT_EQ(e.txtDataApuracao->text(), QStringLiteral(" - "));
        EXPECT_EQ(e.DBText1->text(), QStringLiteral(" - "));
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar"));
        EXPECT_TRUE(e.btnApurar->isEnabled());
        EXPECT_EQ(e.btnFecharApuracao->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(e.btnFecharApuracao->isEnabled());
        EXPECT_FALSE(e.edtDataInicial->isReadOnly());
        EXPECT_EQ(e.edtDataInicial->palette().color(QPalette::Base),
                  QApplication::palette().color(QPalette::Base));
    });
}

TEST_F(EditorTest, ACalculatedPeriodKeepsItsStartDateAndOffersTheUndo) {
    openList();
    whilePeriodOpen(2, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        EXPECT_TRUE(e.edtDataInicial->isReadOnly());
        EXPECT_EQ(e.edtDataInicial->palette().color(QPalette::Base),
                  QApplication::palette().color(QPalette::Button))
            << "button-face grey";
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
        EXPECT_TRUE(e.btnApurar->isEnabled());
        EXPECT_EQ(e.btnFecharApuracao->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(e.txtDataApuracao->text().endsWith(QLatin1String(" - KORVA")));
        EXPECT_EQ(e.DBText1->text(), QStringLiteral(" - "));
    });
}

TEST_F(EditorTest, AClosedPeriodCanOnlyBeReopened) {
    openList();
    whilePeriodOpen(1, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        EXPECT_FALSE(e.btnApurar->isEnabled());
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
        EXPECT_EQ(e.btnFecharApuracao->text(), QStringLiteral("Desfazer"));
        EXPECT_TRUE(e.btnFecharApuracao->isEnabled());
        EXPECT_TRUE(e.DBText1->text().endsWith(QLatin1String(" - KORVA")));
    });
}

TEST_F(EditorTest, MovingTheStartDateToAnotherMonthMovesTheEndDate) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        typeDate(e.edtDataInicial, QStringLiteral("15/03/2024"));
        leaveStartDate();
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 3, 31));
        enterStartDate();
        typeDate(e.edtDataInicial, QStringLiteral("01/04/2024"));
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 3, 31)) << "only leaving applies the rule";
        leaveStartDate();
        EXPECT_EQ(field("DATA_INICIAL").toDateTime(), day(2024, 4, 1));
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 4, 30));
        EXPECT_EQ(e.edtDataFinal->text(), QStringLiteral("30/04/2024"));
    });
    EXPECT_EQ(serverDate("DATA_FINAL", 3), day(2024, 3, 31)) << "nothing was saved";
}

TEST_F(EditorTest, MovingTheStartDateWithinTheMonthSetsTheMonthEndAgain) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        record().fieldByName(QStringLiteral("DATA_FINAL")).setValue(day(2024, 3, 20));
        enterStartDate();
        typeDate(e.edtDataInicial, QStringLiteral("10/03/2024"));
        leaveStartDate();
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 3, 31));
        EXPECT_EQ(field("DATA_FINAL").toDateTime().time(), QTime(0, 0)) << "no time part";
    });
}

TEST_F(EditorTest, LeavingTheStartDateUnchangedKeepsTheEndDate) {
    openList();
    whilePeriodOpen(3, [&] {
        record().fieldByName(QStringLiteral("DATA_FINAL")).setValue(day(2024, 3, 20));
        enterStartDate();
        leaveStartDate();
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 3, 20));
        // Typing the same day again is no change either.
        enterStartDate();
        typeDate(editor().edtDataInicial, QStringLiteral("01/03/2024"));
        leaveStartDate();
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 3, 20));
    });
}

TEST_F(EditorTest, TheStartDateRuleRestsWhileThePeriodIsCalculated) {
    openList();
    whilePeriodOpen(2, [&] {
        enterStartDate();
        record().fieldByName(QStringLiteral("DATA_INICIAL")).setValue(day(2024, 5, 10));
        leaveStartDate();
        EXPECT_EQ(field("DATA_FINAL").toDateTime(), day(2024, 2, 29));
    });
}

TEST_F(EditorTest, ANewPeriodIsInsertedBeforeItIsCalculated) {
    openList();
    const int before = periods();
    double id = 0;
    whileNewPeriodOpen([&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        ASSERT_EQ(record().state(), Query::State::Insert);
        id = field("ID_APURACAO_CUSTO").toDouble();
        EXPECT_EQ(field("DATA_INICIAL").toDateTime(), day(2024, 5, 1));
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar"));
        PanelWatch watch(e);
        QTest::mouseClick(e.btnApurar, Qt::LeftButton);
        EXPECT_EQ(watch.texts, QStringList{QStringLiteral("Processando apuração. Aguarde...")});
        EXPECT_EQ(watch.pagesVisibleAtShow, 0) << "the panel takes the pages' place";
        expectPagesBack();
        EXPECT_EQ(periods(), before + 1);
        EXPECT_EQ(serverDate("DATA_INICIAL", id), day(2024, 5, 1));
        EXPECT_EQ(serverDate("DATA_FINAL", id), day(2024, 5, 31));
        EXPECT_GT(movements(id), 0);
        EXPECT_FALSE(serverColumn("DATA_APURACAO", id).isNull());
        EXPECT_TRUE(field("DATA_APURACAO").toDateTime().isValid());
        EXPECT_EQ(field("USUARIO_APURACAO").toString(), QStringLiteral("KORVA"));
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
        EXPECT_TRUE(e.edtDataInicial->isReadOnly());
        const QString expected =
            serverDate("DATA_APURACAO", id).toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
            QStringLiteral(" - KORVA");
        EXPECT_EQ(e.txtDataApuracao->text(), expected);
        EXPECT_EQ(e.DBText1->text(), QStringLiteral(" - "));
        // A run leaves the record saved and in editing.
        EXPECT_EQ(record().state(), Query::State::Edit);
        EXPECT_FALSE(record().updatesPending());
        EXPECT_FALSE(m_dataBase->connection()->inTransaction());
    });
    // The list shows the period as the editor left it.
    ASSERT_TRUE(record().locate(QStringLiteral("ID_APURACAO_CUSTO"), id));
    EXPECT_TRUE(field("DATA_APURACAO").toDateTime().isValid());
    EXPECT_TRUE(MessageService::instance().recorded().empty());
}

TEST_F(EditorTest, AnOverlappingNewPeriodSendsNothingToTheServer) {
    openList();
    const int before = periods();
    int calls = 0;
    countRoutineCalls(calls);
    whileNewPeriodOpen([&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        typeDate(e.edtDataInicial, QStringLiteral("15/04/2024")); // inside April, an existing period
        PanelWatch watch(e);
        MessageService::instance().script({1});
        e.btnApurar->click();
        ASSERT_EQ(MessageService::instance().recorded().size(), 1u);
        EXPECT_EQ(MessageService::instance().recorded()[0].text, OverlapWarning);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(watch.texts.isEmpty()) << "the panel never showed";
        expectPagesBack();
        EXPECT_EQ(periods(), before);
        EXPECT_EQ(record().state(), Query::State::Insert) << "the user can correct the dates";
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar"));
        EXPECT_TRUE(e.isVisible());
    });
    EXPECT_EQ(periods(), before);
}

TEST_F(EditorTest, ARunAppliesTheEndDateRuleToAStartDateStillBeingTyped) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        typeDate(e.edtDataInicial, QStringLiteral("15/05/2024"));
        e.btnApurar->click(); // the box keeps the focus: speed buttons take none
        EXPECT_EQ(serverDate("DATA_INICIAL", 3), day(2024, 5, 15));
        EXPECT_EQ(serverDate("DATA_FINAL", 3), day(2024, 5, 31));
        EXPECT_FALSE(serverColumn("DATA_APURACAO", 3).isNull());
        EXPECT_EQ(QApplication::focusWidget(), e.edtDataInicial);
    });
    EXPECT_TRUE(MessageService::instance().recorded().empty());
}

TEST_F(EditorTest, ThePeriodLivesThroughAllFourRuns) {
    openList();
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        PanelWatch watch(e);

        e.btnApurar->click();
        EXPECT_FALSE(serverColumn("DATA_APURACAO", 3).isNull());
        EXPECT_EQ(serverColumn("USUARIO_APURACAO", 3).toString(), QStringLiteral("KORVA"));
        const int calculated = movements(3);
        EXPECT_GT(calculated, 0);
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
        EXPECT_TRUE(e.edtDataInicial->isReadOnly());
        EXPECT_TRUE(e.txtDataApuracao->text().endsWith(QLatin1String(" - KORVA")));

        e.btnApurar->click();
        EXPECT_TRUE(serverColumn("DATA_APURACAO", 3).isNull());
        EXPECT_EQ(movements(3), 0);
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar"));
        EXPECT_FALSE(e.edtDataInicial->isReadOnly());
        EXPECT_EQ(e.txtDataApuracao->text(), QStringLiteral(" - "));

        e.btnApurar->click();
        EXPECT_EQ(movements(3), calculated) << "the same result again";
        e.PageControlPrincipal->setCurrentWidget(e.tabFechamento);
        e.btnFecharApuracao->click();
        EXPECT_FALSE(serverColumn("DATA_FECHAMENTO", 3).isNull());
        EXPECT_EQ(serverColumn("USUARIO_FECHAMENTO", 3).toString(), QStringLiteral("KORVA"));
        EXPECT_EQ(e.btnFecharApuracao->text(), QStringLiteral("Desfazer"));
        EXPECT_FALSE(e.btnApurar->isEnabled());
        EXPECT_TRUE(e.DBText1->text().endsWith(QLatin1String(" - KORVA")));

        e.btnFecharApuracao->click();
        EXPECT_TRUE(serverColumn("DATA_FECHAMENTO", 3).isNull());
        EXPECT_FALSE(serverColumn("DATA_APURACAO", 3).isNull()) << "reopening keeps the calculation";
        EXPECT_EQ(e.btnFecharApuracao->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(e.btnApurar->isEnabled());
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
        EXPECT_EQ(e.DBText1->text(), QStringLiteral(" - "));
        EXPECT_EQ(e.PageControlPrincipal->currentWidget(), e.tabFechamento) << "the page stays";

        // The change to the closing page shows the panel while the page's views are read.
        EXPECT_EQ(watch.texts,
                  (QStringList{QStringLiteral("Processando apuração. Aguarde..."),
                               QStringLiteral("Desfazendo apuração. Aguarde..."),
                               QStringLiteral("Processando apuração. Aguarde..."),
                               QStringLiteral("Carregando. Aguarde..."),
                               QStringLiteral("Fechando apuração. Aguarde..."),
                               QStringLiteral("Desfazendo fechamento da apuração. Aguarde...")}));
        expectPagesBack();
        EXPECT_EQ(record().state(), Query::State::Edit);
        EXPECT_FALSE(record().updatesPending());
    });
    // Closing the editor after the runs asks nothing: the record holds what the server holds.
    EXPECT_TRUE(MessageService::instance().recorded().empty());
    EXPECT_FALSE(serverColumn("DATA_APURACAO", 3).isNull());
}

//! A server routine that refuses: the error reaches the application's exception handler, and the
//! editor shows the period as the server holds it, since a refusal usually means that another
//! session changed the period after the editor read it.
class EditorServerErrorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        collectErrors();
    }
    struct RefusedRun {
        int id;
        //! What another session does to the period while the editor shows it.
        std::function<void()> behindTheBack;
        QToolButton* const TF_ApuracaoCusteioDetalhe::*button;
        QString expectedError;
        //! The controls as the server's state of the period gives them, from those before the run.
        std::function<void(Controls&)> serverState;
    };

    void expectRefusedRun(const RefusedRun& run) {
        openList();
        whilePeriodOpen(run.id, [&] {
            TF_ApuracaoCusteioDetalhe& e = editor();
            Controls expected = controls();
            run.behindTheBack();
            const int movementsBefore = movements(run.id);
            run.serverState(expected);
            PanelWatch watch(e);
            (e.*run.button)->click();
            ASSERT_EQ(m_errors.size(), 1);
            EXPECT_TRUE(m_errors[0].startsWith(run.expectedError)) << m_errors[0].toStdString();
            EXPECT_EQ(watch.texts.size(), 1) << "the panel showed during the run";
            expectPagesBack();
            const Controls after = controls();
            EXPECT_EQ(after.calculateCaption, expected.calculateCaption);
            EXPECT_EQ(after.calculateEnabled, expected.calculateEnabled);
            EXPECT_EQ(after.closeCaption, expected.closeCaption);
            EXPECT_EQ(after.calculation, expected.calculation);
            EXPECT_EQ(after.closing, expected.closing);
            EXPECT_EQ(after.startReadOnly, expected.startReadOnly);
            EXPECT_EQ(movements(run.id), movementsBefore);
            // The record holds the server's state, saved, and the list's row shows it.
            EXPECT_FALSE(record().updatesPending());
            for (const char* column : {"DATA_APURACAO", "DATA_FECHAMENTO"}) {
                EXPECT_EQ(field(column).toDateTime(), serverColumn(column, run.id).toDateTime()) << column;
                const auto& grid = *m_list->cxGridPrincipalDBBandedTableView1;
                const QModelIndex cell =
                    grid.model()->index(record().recNo(), grid.columnOfField(QString::fromLatin1(column)));
                EXPECT_EQ(grid.model()->data(cell).toString().isEmpty(),
                          serverColumn(column, run.id).isNull())
                    << column;
            }
            EXPECT_FALSE(m_dataBase->connection()->inTransaction());
            EXPECT_TRUE(e.isVisible());
        });
        EXPECT_TRUE(MessageService::instance().recorded().empty());
    }
};

TEST_F(EditorServerErrorTest, CalculatingAPeriodCalculatedBehindTheEditorsBack) {
    // Another session calculates period 3 while the editor shows it uncalculated.
    const auto other = openAnotherSession(QStringLiteral("OUTRO"));
    expectRefusedRun(
        {3,
         [&] {
             db::StatementRunner::execute(
                 *other,
                 QStringLiteral("CALL KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO(:ID_APURACAO_CUSTO);\n"
                                "COMMIT;"),
                 [](const QString&) { return std::optional<QVariant>(3.0); });
         },
         &TF_ApuracaoCusteioDetalhe::btnApurar, QStringLiteral("ORA-20003"),
         [this](Controls& c) {
             c.calculateCaption = QStringLiteral("Desfazer");
             c.startReadOnly = true;
             c.calculation =
                 QStringLiteral("%1 - OUTRO")
                     .arg(serverDate("DATA_APURACAO", 3).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
         }});
    EXPECT_FALSE(serverColumn("DATA_APURACAO", 3).isNull());
    // The calculation page shows the other session's results.
    EXPECT_EQ(m_list->periodEditor().ResultViews->costObjects().Q_Apuracao->isEmpty(), movements(3) == 0);
}

TEST_F(EditorServerErrorTest, CalculatingAPeriodClosedBehindTheEditorsBack) {
    expectRefusedRun({3,
                      [this] {
                          exec(QStringLiteral(
                              "UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_FECHAMENTO = '2024-04-02 10:00:00', "
                              "USUARIO_FECHAMENTO = 'OUTRO' WHERE ID_APURACAO_CUSTO = 3"));
                      },
                      &TF_ApuracaoCusteioDetalhe::btnApurar, QStringLiteral("ORA-20002"),
                      [](Controls& c) {
                          c.calculateEnabled = false;
                          c.closeCaption = QStringLiteral("Desfazer");
                          c.closing = QStringLiteral("02/04/2024 10:00 - OUTRO");
                      }});
    EXPECT_TRUE(serverColumn("DATA_APURACAO", 3).isNull());
}

TEST_F(EditorServerErrorTest, ReopeningAPeriodReopenedBehindTheEditorsBack) {
    expectRefusedRun({1,
                      [this] {
                          exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_FECHAMENTO = NULL, "
                                              "USUARIO_FECHAMENTO = NULL WHERE ID_APURACAO_CUSTO = 1"));
                      },
                      &TF_ApuracaoCusteioDetalhe::btnFecharApuracao, QStringLiteral("ORA-20006"),
                      [](Controls& c) {
                          c.calculateEnabled = true;
                          c.closeCaption = QStringLiteral("Fechar");
                          c.closing = QStringLiteral(" - ");
                      }});
}

//! What the server's calculation leaves behind it, for the status read-back that follows it.
struct ReadBackCase {
    const char* name;
    //! Runs inside the calculation routine, after the period's status was written.
    const char* meanwhile;
    //! The start of the error reported, none when the read-back succeeds.
    const char* error;
    //! The calculation button's caption afterwards: the state the record holds.
    const char* caption;
};

class EditorReadBack : public EditorServerErrorTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(EditorReadBack, TheStatusIsReadBackOrItsFailureShown) {
    const ReadBackCase& c = GetParam();
    openList();
    // The calculation as the server commits it: the period's status, and whatever else happens in
    // the database meanwhile.
    connection().registerProcedure(
        QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"),
        [&c](db::Connection& on, const QVariantList& args) {
            QSqlQuery q(on.database());
            q.prepare(
                QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_APURACAO = '2024-04-05 09:30:00', "
                               "USUARIO_APURACAO = 'KORVA' WHERE ID_APURACAO_CUSTO = ?"));
            q.addBindValue(args.value(0));
            if (!q.exec() || !q.exec(QString::fromUtf8(c.meanwhile)))
                throw db::DatabaseError(q.lastError().text());
        });
    whilePeriodOpen(3, [&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        e.btnApurar->click();
        expectPagesBack();
        // The buttons follow the state the record holds, whether or not the read-back finished.
        EXPECT_EQ(e.btnApurar->text(), QString::fromUtf8(c.caption));
        if (QLatin1String(c.error).isEmpty()) {
            EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Desfazer"));
            EXPECT_EQ(e.txtDataApuracao->text(), QStringLiteral("05/04/2024 09:30 - KORVA"));
            EXPECT_TRUE(e.edtDataInicial->isReadOnly());
            EXPECT_FALSE(record().updatesPending());
        } else {
            ASSERT_EQ(m_errors.size(), 1);
            EXPECT_TRUE(m_errors[0].startsWith(QString::fromUtf8(c.error))) << m_errors[0].toStdString();
        }
        EXPECT_FALSE(m_dataBase->connection()->inTransaction());
    });
    EXPECT_TRUE(MessageService::instance().recorded().empty()) << "no warning of an overlap";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorReadBack,
    ::testing::Values(
        // Another user saves a period that overlaps this one while it is being calculated: the
        // read-back saves the period without changing its days, so no overlap check refuses it; the
        // record then holds the calculation.
        ReadBackCase{"AnOverlappingPeriodSavedMeanwhile",
                     "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, "
                     "DATA_FINAL) VALUES (950, 1, '2024-03-10 00:00:00', '2024-03-20 00:00:00')",
                     "", "Desfazer"},
        // The read-back finds no period to save: the record still holds the period as it was before,
        // not calculated.
        ReadBackCase{"ThePeriodDeletedMeanwhile",
                     "DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 3",
                     "Update failed: the record was changed or deleted by another user", "Apurar"}),
    [](const ::testing::TestParamInfo<ReadBackCase>& param) { return param.param.name; });

//! The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The waiting panel's large text reads clearly on its background while a run goes on.
TEST_F(EditorTest, TheWaitingPanelsTextStandsOutFromItsBackground) {
    openList();
    whilePeriodOpen(3, [&] {
        QLabel& panel = *editor().pnlAguarde;
        EXPECT_TRUE(panel.autoFillBackground());
        const QPalette colours = panel.palette();
        EXPECT_GE(contrast(colours.color(QPalette::WindowText), colours.color(panel.backgroundRole())), 4.5);
    });
}

TEST_F(EditorTest, TheWaitingPanelSpeaksTheUsersLanguage) {
    openList();
    ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::English);
    QStringList texts;
    whilePeriodOpen(3, [&] {
        PanelWatch watch(editor());
        editor().btnApurar->click();
        editor().btnApurar->click();
        texts = watch.texts;
    });
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Calculating the costs. Please wait..."),
                                  QStringLiteral("Undoing the calculation. Please wait...")}));
}

TEST_F(EditorTest, WithoutTheUpdateRightTheRunButtonsAreLocked) {
    becomeUser(QStringLiteral("CONSULTA"));
    setCompany(1);
    openList();
    int calls = 0;
    countRoutineCalls(calls);
    for (int time = 1; time <= 2; ++time) {
        whilePeriodOpen(3, [&] {
            TF_ApuracaoCusteioDetalhe& e = editor();
            EXPECT_TRUE(e.NO_Update);
            for (QToolButton* button : {e.btnApurar, e.btnFecharApuracao, e.B_Novo, e.B_Grava})
                EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString() << " time " << time;
            EXPECT_TRUE(e.B_Sair->isEnabled());
            EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar")) << "the captions still follow the state";
            e.btnApurar->click();
            e.btnFecharApuracao->click();
            EXPECT_EQ(calls, 0);
            e.B_Sair->click();
            EXPECT_FALSE(e.isVisible());
        });
    }
    // A new period gives the buttons back, then sets them from the new record.
    whileNewPeriodOpen([&] {
        TF_ApuracaoCusteioDetalhe& e = editor();
        EXPECT_TRUE(e.btnApurar->isEnabled());
        EXPECT_TRUE(e.btnFecharApuracao->isEnabled());
        EXPECT_EQ(e.btnApurar->text(), QStringLiteral("Apurar"));
    });
    EXPECT_TRUE(serverColumn("DATA_APURACAO", 3).isNull());
    EXPECT_TRUE(MessageService::instance().recorded().empty());
}

} // namespace
} // namespace korva::test
