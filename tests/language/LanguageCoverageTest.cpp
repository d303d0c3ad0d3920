#include "WindowTexts.h"
#include "costing/ApportionmentGroupsView.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/DepartmentalCostView.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/U_ApuracaoCusteioDetalheRateio.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/grid/BandedTableView.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "printing/U_Listagem5.h"
#include "search/C_FiltroGlobal2.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "search/CriteriaGrid.h"
#include "search/FilterDialogRegistration.h"
#include "statements/ErrorStatements.h"
#include "tests/costing/ResultViewsFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <memory>

// Every window of the module and every printed page, opened in each of the three languages on the
// demo data (plus one small period with results), walked for its user-visible texts: in Spanish and
// English no text may be left in Portuguese or missing. The walk is generic, so texts that new
// components bring are checked as soon as they exist.
namespace korva::test {
namespace {

using ui::LanguageDispatcher;

//! Texts that may read the same in Portuguese and Spanish, each with its reason.
std::vector<AllowedText> spanishAllowed() {
    const auto exact = [](const char* text, const char* reason) {
        return AllowedText{QRegularExpression(QLatin1Char('^') +
                                              QRegularExpression::escape(QString::fromUtf8(text)) +
                                              QLatin1Char('$')),
                           reason};
    };
    return {
        exact("ID", "an abbreviation, the same in every language"),
        exact("&OK", "the same word in every language"),
        exact("OK", "the same word in every language"),
        exact("Empresa", "the same word in Spanish"),
        exact("Empresa:", "the same word in Spanish"),
        exact("Período", "the same word in Spanish"),
        exact("Período:", "the same word in Spanish"),
        exact("Este período", "the same words in Spanish"),
        exact("Período comparado", "the same words in Spanish"),
        exact("Dif. %", "the same abbreviation of \"diferencia\" in Spanish"),
        exact("Página:", "the same word in Spanish"),
        exact("Total", "the same word in Spanish"),
        exact("Distribuir", "the same word in Spanish"),
        exact("Simular", "the same verb in Spanish"),
        exact("Transferido", "the same word in Spanish"),
        exact("Previsto", "the same word in Spanish"),
        exact("Realizado", "the same word in Spanish"),
        exact("Real", "the same word in Spanish"),
        exact("Prev.", "the same abbreviation of \"previsto\" in Spanish"),
        exact("Documento", "the same word in Spanish"),
        exact("Campo", "the same word in Spanish"),
        exact("Operador", "the same word in Spanish"),
        exact("Valor", "the same word in Spanish"),
        exact("Filtro", "the same word in Spanish"),
        exact("&Filtro", "the same word in Spanish"),
        exact("&Imprime", "the same imperative of \"imprimir\" in Spanish"),
        exact("&Imprimir", "the same verb in Spanish"),
        exact("Imprimir", "the same verb in Spanish (the preview's button, without its accelerator)"),
        exact("Mi&núsculas", "the same word in Spanish"),
        exact("<Todas>", "\"every company\": the same word in Spanish"),
        exact("ENTRE", "the filter operator reads the same in Spanish"),
        exact("IGUAL", "the filter operator reads the same in Spanish"),
        exact("MENOR", "the filter operator reads the same in Spanish"),
        exact("NULO", "the filter operator reads the same in Spanish"),
        {QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$")),
         "a period of two dates: Spanish joins them with \"a\" too"},
    };
}

std::vector<AllowedText> englishAllowed() {
    const auto exact = [](const char* text, const char* reason) {
        return AllowedText{QRegularExpression(QLatin1Char('^') +
                                              QRegularExpression::escape(QString::fromUtf8(text)) +
                                              QLatin1Char('$')),
                           reason};
    };
    return {
        exact("ID", "an abbreviation, the same in every language"),
        exact("&OK", "the same word in every language"),
        exact("OK", "the same word in every language"),
        exact("Total", "the same word in English"),
    };
}

//! Snapshots by what they show ("list window", "listing page", ...).
using Snapshots = std::map<QString, Texts>;

class LanguageCoverageTest : public ResultViewsFixture {
protected:
    void SetUp() override {
        ResultViewsFixture::SetUp();
        // The record list reaches the filter builder as in the module: through the registered opener.
        search::registerFilterDialog();
        collectErrors();
    }
    void TearDown() override {
        LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
        m_list.reset();
        m_application.reset();
        search::unregisterFilterDialog();
        ResultViewsFixture::TearDown();
    }

    //! Answers the next modal window that opens during action by handing it to inspect and
    //! closing it, at whatever depth of nested event loops it runs.
    static void whileModalOpen(const std::function<void()>& action,
                               const std::function<void(QWidget&)>& inspect) {
        bool seen = false;
        const int level = QThread::currentThread()->loopLevel();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* const modal = QApplication::activeModalWidget();
            if (seen || !modal || !modal->isVisible() || QThread::currentThread()->loopLevel() <= level)
                return;
            seen = true;
            QApplication::setActiveWindow(modal);
            inspect(*modal);
            // The period editor is hidden, as its tests do: closing it would ask about its record.
            if (qobject_cast<TF_DetailGrid5*>(modal))
                modal->hide();
            else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
        });
        timer.start(0);
        action();
        EXPECT_TRUE(seen) << "no modal window showed";
    }

    //! The costing windows: the period list, the editor on the small period with every page and
    //! result view, and both drill-downs; then the listing that "&Imprime" previews, with its page.
    void costingWindows(Snapshots& shots) {
        setCompany(1);
        m_list.reset();
        TF_ApuracaoCusteio& list = openList();
        shots[QStringLiteral("list window")] = windowTexts(&list);
        ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), Period));
        // The double click builds the editor, in the language already active.
        ASSERT_EQ(list.builtPeriodEditor(), nullptr);
        whileModalOpen(
            [&] { emit list.cxGridPrincipalDBBandedTableView1->gridDoubleClicked(); },
            [&](QWidget& shown) {
                ASSERT_EQ(&shown, list.builtPeriodEditor());
                TF_ApuracaoCusteioDetalhe& editor = *list.builtPeriodEditor();
                shots[QStringLiteral("editor")] = windowTexts(&editor);
                costing::ApuracaoResultViews& views = *editor.ResultViews;
                editor.PageControlPrincipal->setCurrentWidget(editor.tabFechamento);
                QApplication::processEvents();
                ASSERT_TRUE(views.apportionmentGroups().btnDetalhesRateio->isEnabled());
                whileModalOpen(
                    [&] { views.apportionmentGroups().btnDetalhesRateio->click(); },
                    [&](QWidget& drill) { shots[QStringLiteral("group drill-down")] = windowTexts(&drill); });
                // The departmental cost is read when its sub-page shows, as a click on its tab does.
                editor.PageControlFechamento->setCurrentWidget(editor.tabCustoDepartamental);
                QApplication::processEvents();
                ASSERT_TRUE(views.departmentalCost().btnDetalhesCustoDepartamental->isEnabled());
                whileModalOpen([&] { views.departmentalCost().btnDetalhesCustoDepartamental->click(); },
                               [&](QWidget& drill) {
                                   shots[QStringLiteral("cost object drill-down")] = windowTexts(&drill);
                               });
            });
        // The listing's design labels, as the listing that "&Imprime" makes has them.
        std::set<QString> labels;
        {
            TF_Listagem5 listing;
            listing.CriaRelatorio(list.cxGridPrincipalDBBandedTableView1);
            labels = labelItemsOf(listing.report());
        }
        whileModalOpen([&] { list.B_Print->click(); },
                       [&](QWidget& shown) {
                           auto* preview = qobject_cast<report::ReportPreview*>(&shown);
                           ASSERT_NE(preview, nullptr);
                           shots[QStringLiteral("preview window")] = windowTexts(preview);
                           shots[QStringLiteral("listing page")] = pageTexts(preview->model(), labels);
                       });
        // The filter builder of the list, with one criterion: its connector and operator lists.
        whileModalOpen(
            [&] { list.B_Filtro->click(); },
            [&](QWidget& shown) {
                auto* filter = qobject_cast<TF_FiltroGlobal2*>(&shown);
                ASSERT_NE(filter, nullptr);
                filter->nbInsert->click();
                QApplication::processEvents();
                ASSERT_EQ(filter->DBCtrlGrid1->rowCount(), 1);
                const Texts texts = windowTexts(filter);
                // The criterion's connector and operator lists are walked.
                for (const char* choices : {"/cmbConector:item 1", "/cmbOperador:item 11"})
                    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [choices](const auto& text) {
                        return text.first.endsWith(QLatin1String(choices));
                    })) << choices;
                shots[QStringLiteral("filter with a criterion")] = texts;
            });
    }

    //! Records the inconsistencies of a closing that fails on the demo data: the accounts of a
    //! calculated period's apportionments lose their cost type.
    void recordInconsistencies() {
        setCompany(0);
        const double period =
            scalar(QStringLiteral("SELECT MIN(ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_CUSTO"
                                  " WHERE DATA_APURACAO IS NOT NULL AND DATA_FECHAMENTO IS NULL"))
                .toDouble();
        exec(QStringLiteral(
                 "UPDATE KORVA_FIS.CONTA_CONTABIL SET TIPO_CUSTO = NULL WHERE CODIGO_CONTA_CONTABIL IN"
                 " (SELECT CODIGO_CONTA_CONTABIL FROM KORVA_CST.APURACAO_MOVIMENTO"
                 "   WHERE ID_APURACAO_CUSTO = ? AND ORIGEM = 'R')"),
             {period});
        EXPECT_THROW(connection().callProcedure(
                         QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.FECHAR_APURACAO"), {period}),
                     db::DatabaseError);
        db::Query record;
        record.setStatement(errors::RecordInconsistencies);
        record.execSQL();
    }

    //! The error dialog and the inconsistency window with its printed page.
    void errorWindows(Snapshots& shots) {
        setCompany(0); // every company: the company line of the printed header is a text too
        TF_Erro dialog;
        shots[QStringLiteral("error dialog")] = windowTexts(&dialog);
        TF_ProcessarContabilizacaoInconsistencia window;
        window.ensureCreated();
        shots[QStringLiteral("inconsistency window")] = windowTexts(&window);
        const report::PageModel model = report::ReportLayout::layout(window.Relatorio().report());
        shots[QStringLiteral("inconsistency page")] =
            pageTexts(model, labelItemsOf(window.Relatorio().report()));
    }

    //! The filter builder and the four lookup dialogs.
    static void searchWindows(Snapshots& shots) {
        TF_FiltroGlobal2 filter;
        shots[QStringLiteral("filter")] = windowTexts(&filter);
        TF_PesquisaGlobal lookup;
        shots[QStringLiteral("lookup")] = windowTexts(&lookup);
        TF_PesquisaGlobal2 lookup2;
        shots[QStringLiteral("lookup 2")] = windowTexts(&lookup2);
        TF_PesquisaGlobal5 lookup5;
        shots[QStringLiteral("lookup 5")] = windowTexts(&lookup5);
        TF_PesquisaGlobal5Report lookupReport;
        shots[QStringLiteral("lookup report")] = windowTexts(&lookupReport);
    }

    Snapshots snapshotsIn(int language) {
        LanguageDispatcher::instance().setActiveLanguage(language);
        Snapshots shots;
        costingWindows(shots);
        errorWindows(shots);
        searchWindows(shots);
        return shots;
    }
};

TEST_F(LanguageCoverageTest, EveryWindowAndPrintedPageShowsItsTextsInTheChosenLanguage) {
    recordInconsistencies();
    const Snapshots portuguese = snapshotsIn(LanguageDispatcher::Portuguese);
    // Each window shows enough texts that the comparison means something.
    const std::map<QString, std::size_t> least{{QStringLiteral("list window"), 15},
                                               {QStringLiteral("editor"), 60},
                                               {QStringLiteral("group drill-down"), 12},
                                               {QStringLiteral("cost object drill-down"), 12},
                                               {QStringLiteral("preview window"), 5},
                                               {QStringLiteral("listing page"), 10},
                                               {QStringLiteral("error dialog"), 2},
                                               {QStringLiteral("inconsistency window"), 8},
                                               {QStringLiteral("inconsistency page"), 12},
                                               {QStringLiteral("filter"), 8},
                                               {QStringLiteral("lookup"), 10},
                                               {QStringLiteral("lookup 2"), 8},
                                               {QStringLiteral("lookup 5"), 8},
                                               {QStringLiteral("lookup report"), 10},
                                               {QStringLiteral("filter with a criterion"), 20}};
    for (const auto& [what, count] : least) {
        ASSERT_TRUE(portuguese.contains(what)) << what.toStdString();
        EXPECT_GE(portuguese.at(what).size(), count) << what.toStdString();
    }
    for (const auto& [language, allowed] : {std::pair(LanguageDispatcher::Spanish, spanishAllowed()),
                                            std::pair(LanguageDispatcher::English, englishAllowed())}) {
        const Snapshots other = snapshotsIn(language);
        for (const auto& [what, texts] : portuguese) {
            ASSERT_TRUE(other.contains(what)) << what.toStdString();
            expectTranslated(what, texts, other.at(what), language, allowed);
        }
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LanguageCoverageTest, WindowsMadeBeforeTheLanguageIsChosenFollowItsChanges) {
    // The shared dialogs are made when the module loads, before the session's language is known:
    // a change of language must give them what a window made in that language shows. The period
    // list stands for the grids: their column and band captions follow the change too.
    setCompany(1);
    for (const int language : {LanguageDispatcher::Spanish, LanguageDispatcher::English}) {
        LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
        Snapshots before;
        {
            TF_ApuracaoCusteio& list = openList();
            TF_Erro dialog;
            TF_FiltroGlobal2 filter;
            TF_PesquisaGlobal lookup;
            TF_PesquisaGlobal5 lookup5;
            TF_PesquisaGlobal5Report lookupReport;
            const std::vector<std::pair<QString, QWidget*>> windows{
                {QStringLiteral("list window"), &list}, {QStringLiteral("error dialog"), &dialog},
                {QStringLiteral("filter"), &filter},    {QStringLiteral("lookup"), &lookup},
                {QStringLiteral("lookup 5"), &lookup5}, {QStringLiteral("lookup report"), &lookupReport}};
            LanguageDispatcher::instance().setActiveLanguage(language);
            for (const auto& [what, window] : windows)
                before[what] = windowTexts(window);
        }
        Snapshots made;
        searchWindows(made);
        made[QStringLiteral("list window")] = windowTexts(&openList());
        {
            TF_Erro dialog;
            made[QStringLiteral("error dialog")] = windowTexts(&dialog);
        }
        for (const auto& [what, texts] : before)
            EXPECT_EQ(texts, made.at(what)) << what.toStdString() << " in language " << language;
    }
}

TEST_F(LanguageCoverageTest, SharedDialogsBuiltOnFirstUseShowTheLanguageChosenBeforeIt) {
    // The module makes its shared dialogs hidden at load, before the session's language is known,
    // and they build their controls on first use: whatever that use, they must then show what a
    // dialog made in the session's language shows.
    for (const int language : {LanguageDispatcher::Spanish, LanguageDispatcher::English}) {
        LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
        TF_Erro dialog(nullptr, ui::Contents::OnFirstUse);
        TF_PesquisaGlobal lookup(nullptr, ui::Contents::OnFirstUse);
        TF_PesquisaGlobal2 lookup2(nullptr, ui::Contents::OnFirstUse);
        TF_PesquisaGlobal5 lookup5(nullptr, ui::Contents::OnFirstUse);
        TF_PesquisaGlobal5Report lookupReport(nullptr, ui::Contents::OnFirstUse);
        struct Deferred {
            QString what;
            QWidget* window;
            std::function<void()> firstUse;
        };
        const std::vector<Deferred> deferred{
            {QStringLiteral("error dialog"), &dialog,
             [&] { EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty()); }},
            {QStringLiteral("lookup"), &lookup,
             [&] { EXPECT_EQ(lookup.pattern(QStringLiteral("a")), "%A%"); }},
            {QStringLiteral("lookup 2"), &lookup2, [&] { EXPECT_FALSE(lookup2.whereLine().isEmpty()); }},
            {QStringLiteral("lookup 5"), &lookup5,
             [&] { EXPECT_FALSE(lookup5.B_Localizar->isEnabled()) << "until a word is typed"; }},
            {QStringLiteral("lookup report"), &lookupReport,
             [&] { EXPECT_TRUE(lookupReport.chkAtivos->isChecked()); }}};
        for (const Deferred& d : deferred)
            EXPECT_TRUE(d.window->findChildren<QToolButton*>().isEmpty())
                << d.what.toStdString() << " is built";
        LanguageDispatcher::instance().setActiveLanguage(language);
        for (const Deferred& d : deferred)
            d.firstUse();

        Snapshots made;
        searchWindows(made);
        {
            TF_Erro madeDialog;
            made[QStringLiteral("error dialog")] = windowTexts(&madeDialog);
        }
        for (const Deferred& d : deferred) {
            EXPECT_FALSE(d.window->findChildren<QToolButton*>().isEmpty()) << d.what.toStdString();
            EXPECT_EQ(windowTexts(d.window), made.at(d.what))
                << d.what.toStdString() << " in language " << language;
        }
    }
}

} // namespace
} // namespace korva::test
