// The filter builder on the costing period list: the applier without a window over the list's own
// statement, and the real dialog opened from the list window, answered as a user would.
#include "platform/grid/BandedTableView.h"
#include "platform/ui/LanguageDispatcher.h"
#include "search/C_FiltroGlobal2.h"
#include "search/CriteriaGrid.h"
#include "search/FilterDialogRegistration.h"
#include "statements/ApuracaoStatements.h"
#include "statements/FilterApplier.h"
#include "tests/costing/CostingFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

using korva::TF_ApuracaoCusteio;
using korva::TF_FiltroGlobal2;
using korva::db::Query;
using korva::search::FilterApplier;
using korva::search::FilterComposer;
using korva::search::FilterCriterion;
using korva::ui::MessageService;

namespace {

// Runs filter criteria against the costing period list in the test database and checks the rows
// that come back, their order and the state left behind. The first group calls FilterApplier on an
// open query; the second works the real dialog from the list window by clicks and typed keys. Both
// count on the fixture's data: company 1 has four periods, starting January to April 2024. A query
// must be open with its company parameter set before criteria are applied, since the parameter
// values are read from it.
QDate dateOf(Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asDateTime().date();
}

// Walks the query from its first row to the end, so the returned list shows the order as well as
// the content. The cursor is left past the last row; callers that read fields afterwards have to
// move it back.
QList<QDate> startDates(Query& q) {
    QList<QDate> dates;
    for (q.first(); !q.eof(); q.next())
        dates << dateOf(q, "DATA_INICIAL");
    return dates;
}

} // namespace

// Works on the list's own statement without a window, so a failure here points at the applier and
// not at the dialog.
class FilterTest : public korva::test::CostingFixture {
protected:
    // The criteria below are typed with '/', which is only read as a date while it is the
    // configured separator.
    void SetUp() override {
        CostingFixture::SetUp();
        korva::db::FormatSettings::instance().setDateSeparator(QLatin1Char('/'));
    }
    // The period list of company 1 (January to April 2024), newest first.
    Query& periods() {
        // Setting the statement anew drops the filter lines an earlier case left in the query, so
        // each case starts from the unfiltered list.
        m_periods.setStatement(korva::costing::PeriodList);
        m_periods.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(1);
        m_periods.open();
        return m_periods;
    }
    // The parameter values are taken from the query as it stands, here company 1, and handed over
    // with the criteria so that the rewritten statement runs for the same company.
    FilterApplier::Result apply(const std::vector<FilterCriterion>& criteria) {
        return FilterApplier::apply(m_periods, criteria, FilterApplier::parameterValues(m_periods));
    }
    // GoogleTest builds a new fixture object for each test, so a filter lives on between the cases
    // of one test but not between tests.
    Query m_periods;
};

TEST_F(FilterTest, CriteriaFilterThePeriodListAndKeepItsOrderingAndCompany) {
    struct Case {
        std::vector<FilterCriterion> criteria;
        QList<QDate> starts;
        const char* why;
    };
    // The expected dates are newest first, the list's own order. DATA_APURACAO is null for March
    // and April, so the text search finds its user in January and February only. O'Brien matches
    // nobody and still counts as applied: an empty result is no refusal. Company 2 or 3 gives no
    // rows because the criterion is added to the condition for company 1 and does not replace it.
    const Case cases[] = {
        {{{"", "DATA_INICIAL", "MAIOR IGUAL", "01/03/2024", ""}},
         {{2024, 4, 1}, {2024, 3, 1}},
         "a date bound"},
        {{{
             "",
             "DATA_INICIAL",
             "ENTRE",
             "01/02/2024",
             "01/03/2024",
         }},
         {{2024, 3, 1}, {2024, 2, 1}},
         "BETWEEN of two dates"},
        {{{"", "DATA_INICIAL", "ENTRE", "1/2/2024", "1/3/2024"}},
         {{2024, 3, 1}, {2024, 2, 1}},
         "dates typed with one-digit day and month"},
        {{{"", "DATA_INICIAL", "IGUAL", "01/01/2024", ""}, {"OU", "DATA_INICIAL", "IGUAL", "01/04/2024", ""}},
         {{2024, 4, 1}, {2024, 1, 1}},
         "OR of two"},
        {{{"", "DATA_APURACAO", "NULO", "x", ""}}, {{2024, 4, 1}, {2024, 3, 1}}, "IS NULL: not calculated"},
        {{{"", "USUARIO_APURACAO", "IGUAL", "O'Brien", ""}}, {}, "a quote in a text value runs"},
        {{{"", "USUARIO_APURACAO", "CONTENDO", "ORV", ""}}, {{2024, 2, 1}, {2024, 1, 1}}, "LIKE pattern"},
        {{{"", "DATA_INICIAL", "DENTRO", "01/01/2024, 01/04/2024", ""}},
         {{2024, 4, 1}, {2024, 1, 1}},
         "IN list of dates"},
        {{{"", "CODIGO_EMPRESA", "DENTRO", "2, 3", ""}}, {}, "IN list of numbers: the company stays"},
        {{}, {{2024, 4, 1}, {2024, 3, 1}, {2024, 2, 1}, {2024, 1, 1}}, "no criterion: every row again"},
    };
    for (const Case& c : cases) {
        periods();
        // Fatal, because after a refusal the query would still show the old rows and the checks
        // below would mislead.
        ASSERT_EQ(apply(c.criteria), FilterApplier::Result::Applied) << c.why;
        ASSERT_TRUE(m_periods.isActive()) << c.why;
        EXPECT_EQ(startDates(m_periods), c.starts) << c.why;
        const QStringList sql = m_periods.sql();
        // Exactly one filter section, and the ordering section back at the end.
        EXPECT_EQ(sql.count(QStringLiteral("/* Clausula WHERE */")), c.criteria.empty() ? 0 : 1) << c.why;
        // The ordering has to be the last two lines, marker included; the next filter finds it by
        // that marker.
        EXPECT_EQ(sql.mid(sql.size() - 2),
                  (QStringList{"/* Clausula ORDER BY */", "ORDER BY DATA_INICIAL DESC"}))
            << c.why;
        // The company condition stays: no period of another company shows.
        for (m_periods.first(); !m_periods.eof(); m_periods.next())
            EXPECT_EQ(m_periods.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1) << c.why;
    }
}

TEST_F(FilterTest, AFilterAfterAFilterReplacesIt) {
    periods();
    // Leaves March and April. The second filter asks for dates before February, so if the two were
    // joined no row could remain; January alone proves that the first is gone.
    ASSERT_EQ(apply({{"", "DATA_INICIAL", "MAIOR", "01/02/2024", ""}}), FilterApplier::Result::Applied);
    ASSERT_EQ(apply({{"", "DATA_INICIAL", "MENOR", "01/02/2024", ""}}), FilterApplier::Result::Applied);
    EXPECT_EQ(startDates(m_periods), (QList<QDate>{{2024, 1, 1}}));
    // count() on a string list compares whole lines, so this counts only the composer's own "WHERE
    // " line and not a condition inside the list's statement.
    EXPECT_EQ(m_periods.sql().count(QStringLiteral("WHERE ")), 1);
}

TEST_F(FilterTest, RefusedCriteriaLeaveTheListAsItWas) {
    struct Case {
        FilterCriterion criterion;
        FilterApplier::Result result;
    };
    // The applier reports a criterion the composer refuses as CheckFailed, the same result as a
    // statement that fails its trial run. Only dates keep a result of their own, and a pattern on
    // a date column falls under it.
    const Case cases[] = {
        {{"", "ID_APURACAO_CUSTO", "IGUAL", "1 OR 1=1", ""}, FilterApplier::Result::CheckFailed},
        {{"", "ID_APURACAO_CUSTO", "MAIOR", "abc", ""}, FilterApplier::Result::CheckFailed},
        {{"", "DATA_INICIAL", "CONTENDO", "2024", ""}, FilterApplier::Result::InvalidDate},
        {{"", "NO_SUCH_COLUMN", "IGUAL", "1", ""}, FilterApplier::Result::CheckFailed},
    };
    for (const Case& c : cases) {
        Query& q = periods();
        // Taken before the call, to show that a refusal leaves the statement text untouched line
        // by line.
        const QStringList before = q.sql();
        EXPECT_EQ(apply({c.criterion}), c.result) << c.criterion.valor1.toStdString();
        EXPECT_EQ(q.sql(), before);
        // The query must stay open with its four rows, since the list on screen would otherwise go
        // blank after a mistyped value.
        EXPECT_TRUE(q.isActive());
        EXPECT_EQ(q.recordCount(), 4);
        q.close();
    }
}

TEST_F(FilterTest, AStatementWithItsOwnWhereAndOrderByAndNoMarkersFailsTheCheck) {
    // Without markers the whole text counts as base, with its WHERE and its ORDER BY. Whatever the
    // applier adds lands behind the ORDER BY, where a condition is not allowed.
    m_periods.setSql({QStringLiteral("SELECT AC.ID_APURACAO_CUSTO, AC.DATA_INICIAL"),
                      QStringLiteral("  FROM KORVA_CST.APURACAO_CUSTO AC"),
                      QStringLiteral(" WHERE AC.CODIGO_EMPRESA = 1"),
                      QStringLiteral(" ORDER BY AC.DATA_INICIAL")});
    m_periods.open();
    // Even the empty set fails, because the check adds its own condition to the base. The
    // statement has no parameters, hence the empty values.
    for (const auto& criteria : {std::vector<FilterCriterion>{},
                                 std::vector<FilterCriterion>{{"", "ID_APURACAO_CUSTO", "IGUAL", "1", ""}}})
        EXPECT_EQ(FilterApplier::apply(m_periods, criteria, {}), FilterApplier::Result::CheckFailed);
    // The failed checks did not cost the list its rows: the query still shows the result of the
    // open() above.
    EXPECT_EQ(m_periods.recordCount(), 4);
}

// Filter and title click rewrite different sections of one statement, so each must leave the
// other's section alone, whichever comes first.
TEST_F(FilterTest, TitleSortingWorksOnAFilteredPeriodList) {
    TF_ApuracaoCusteio& list = openList();
    setCompany(1);
    // The window's query is reopened here with the company set directly, so that the parameter
    // values read for the applier belong to company 1.
    list.MainTable->close();
    list.MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(1);
    list.MainTable->open();
    ASSERT_EQ(FilterApplier::apply(*list.MainTable, {{"", "DATA_INICIAL", "MAIOR", "01/01/2024", ""}},
                                   FilterApplier::parameterValues(*list.MainTable)),
              FilterApplier::Result::Applied);
    auto* view = list.cxGridPrincipalDBBandedTableView1;
    // Looked up by field, because CliqueTitulo takes a column number and that depends on the
    // grid's layout.
    const int dataFinal = view->columnOfField(QStringLiteral("DATA_FINAL"));
    ASSERT_GE(dataFinal, 0);
    list.CliqueTitulo(view, dataFinal);
    // January is still filtered out, and the rows now run oldest first: the click replaced DESC by
    // an ascending order on DATA_FINAL and kept the filter.
    EXPECT_EQ(startDates(*list.MainTable), (QList<QDate>{{2024, 2, 1}, {2024, 3, 1}, {2024, 4, 1}}));
    // A filter after the title click keeps the click's ordering.
    ASSERT_EQ(FilterApplier::apply(*list.MainTable, {{"", "DATA_INICIAL", "MENOR", "01/04/2024", ""}},
                                   FilterApplier::parameterValues(*list.MainTable)),
              FilterApplier::Result::Applied);
    // January is back and April is gone, so the filter was replaced, while the rows still run
    // oldest first.
    EXPECT_EQ(startDates(*list.MainTable), (QList<QDate>{{2024, 1, 1}, {2024, 2, 1}, {2024, 3, 1}}));
}

// The user filters the costing period list through the real dialog.
class FilterDialogTest : public korva::test::CostingFixture {
protected:
    // The company has to be set before a test opens the list, since the expected rows belong to
    // company 1.
    void SetUp() override {
        CostingFixture::SetUp();
        korva::db::FormatSettings::instance().setDateSeparator(QLatin1Char('/'));
        setCompany(1);
        // As the module does when it loads.
        korva::search::registerFilterDialog();
    }
    // Takes back the registration before the base fixture is torn down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        korva::search::unregisterFilterDialog();
        CostingFixture::TearDown();
    }
    // Opens the filter from the list with Ctrl+F and lets steps work on the dialog; steps must close it.
    void filter(TF_ApuracaoCusteio& list, const std::function<void(TF_FiltroGlobal2&)>& steps) {
        // trigger() does not return until the modal dialog is closed, so the steps are handed over
        // beforehand and run while it is open.
        withModal([&] { list.Filtro1->trigger(); },
                  [&](QDialog& dialog) {
                      auto* filterDialog = qobject_cast<TF_FiltroGlobal2*>(&dialog);
                      // Ends only this inner function, since an ASSERT returns from the function
                      // it stands in.
                      ASSERT_NE(filterDialog, nullptr);
                      steps(*filterDialog);
                  });
        // Lets events queued by the closing dialog run before the test reads the list.
        QApplication::processEvents();
    }
    // Fills a new row as a user would. It returns void because the ASSERT macros need that; a
    // failure ends this helper but not the steps that called it.
    static void addCriterion(TF_FiltroGlobal2& dialog, const QString& campo, const QString& operador,
                             const QString& valor1, const QString& valor2 = {}) {
        dialog.nbInsert->click();
        // A new criterion is appended, so the last row is the one just inserted.
        const int last = dialog.DBCtrlGrid1->rowCount() - 1;
        ASSERT_GE(last, 0);
        const auto& row = dialog.DBCtrlGrid1->row(last);
        // The column list shows the grid's captions; a criterion holds the field's name.
        row.campo->setCurrentIndex(row.campo->findData(campo));
        ASSERT_GE(row.campo->currentIndex(), 0) << campo.toStdString();
        row.operador->setCurrentIndex(row.operador->findData(operador));
        ASSERT_GE(row.operador->currentIndex(), 0) << operador.toStdString();
        // Real key events instead of setText(): a read-only field ignores typed keys, so a value
        // gets in only where a user could enter it.
        QTest::keyClicks(row.valor1, valor1);
        if (!valor2.isEmpty())
            QTest::keyClicks(row.valor2, valor2);
    }
    static std::vector<korva::ui::MessageRecord> messages() { return MessageService::instance().recorded(); }
    // Counts the criteria the list window holds between two openings of the dialog, not the rows
    // in the dialog's grid.
    int criteriaKept() { return m_list->Q_Criterio_Filtro2->recordCount(); }
    // Counts in the table itself, past the list and its filter, so it notices rows that were
    // really deleted.
    int periodsOfCompany1() {
        return scalar(
                   QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 1"))
            .toInt();
    }
};

// Follows one criterion through three openings: confirmed, kept on cancel, then removed and
// confirmed. Rows, kept criteria and the checked state of button and menu item must agree after
// each.
TEST_F(FilterDialogTest, UserFiltersThePeriodListAndTheCriteriaAreKept) {
    TF_ApuracaoCusteio& list = openList();
    ASSERT_EQ(list.MainTable->recordCount(), 4);
    filter(list, [](TF_FiltroGlobal2& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filtro"));
        // With four periods starting January to April, a start on or after 01/03/2024 leaves two,
        // newest first.
        addCriterion(dialog, "DATA_INICIAL", "MAIOR IGUAL", "01/03/2024");
        const auto& row = dialog.DBCtrlGrid1->row(0);
        EXPECT_EQ(row.conector->currentText(), QStringLiteral("E")) << "a new criterion starts with E";
        // The operator here is MAIOR IGUAL, so the row has to lock its second field.
        EXPECT_TRUE(row.valor2->isReadOnly()) << "the second value is for ENTRE only";
        dialog.B_OK->click();
    });
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(startDates(*list.MainTable), (QList<QDate>{{2024, 4, 1}, {2024, 3, 1}}));
    EXPECT_EQ(criteriaKept(), 1);
    EXPECT_TRUE(list.isFiltered());
    EXPECT_TRUE(list.B_Filtro->isChecked()) << "the list shows that a filter is active";
    EXPECT_TRUE(list.Filtro1->isChecked());

    // The next use starts from the kept criterion; cancelling keeps it and the list.
    filter(list, [](TF_FiltroGlobal2& dialog) {
        // Fatal, because row(0) is read right after it.
        ASSERT_EQ(dialog.DBCtrlGrid1->rowCount(), 1);
        EXPECT_EQ(dialog.DBCtrlGrid1->row(0).campo->currentData().toString(), QStringLiteral("DATA_INICIAL"));
        EXPECT_EQ(dialog.DBCtrlGrid1->row(0).campo->currentText(), QStringLiteral("Data Inicial"));
        EXPECT_EQ(dialog.DBCtrlGrid1->row(0).valor1->text(), QStringLiteral("01/03/2024"));
        // The row is deleted and the dialog then cancelled: the deletion must not reach the kept
        // criteria, which are still one afterwards.
        dialog.nbDelete->click();
        dialog.B_Cancela->click();
    });
    EXPECT_EQ(criteriaKept(), 1);
    EXPECT_EQ(list.MainTable->recordCount(), 2);
    EXPECT_TRUE(list.B_Filtro->isChecked()) << "cancelling keeps the filter";

    // Confirming an empty grid shows every row again and keeps an empty criteria set.
    filter(list, [](TF_FiltroGlobal2& dialog) {
        dialog.nbDelete->click();
        EXPECT_EQ(dialog.DBCtrlGrid1->rowCount(), 0);
        dialog.B_OK->click();
    });
    // All four rows are back, and the marks on button and menu item go with the last criterion,
    // though the dialog was confirmed and not cancelled.
    EXPECT_EQ(list.MainTable->recordCount(), 4);
    EXPECT_EQ(criteriaKept(), 0);
    EXPECT_FALSE(list.isFiltered());
    EXPECT_FALSE(list.B_Filtro->isChecked());
    EXPECT_FALSE(list.Filtro1->isChecked());
}

TEST_F(FilterDialogTest, RefusalsAreToldAndChangeNothing) {
    TF_ApuracaoCusteio& list = openList();
    struct Case {
        const char* campo;
        const char* operador;
        const char* valor;
        QString message;
    };
    // One refusal for each of the two messages. The second value holds a whole DELETE statement
    // aimed at a number column; the count at the end of the test shows that it never ran.
    const Case cases[] = {
        {"DATA_INICIAL", "CONTENDO", "2024", FilterComposer::invalidDateMessage()},
        {"ID_APURACAO_CUSTO", "IGUAL", "1; DELETE FROM KORVA_CST.APURACAO_CUSTO",
         FilterComposer::invalidCriterionMessage()},
    };
    for (const Case& c : cases) {
        // Both calls come before the dialog opens: the record must hold this case's message only,
        // and the reply to it has to be ready while the modal dialog is running.
        MessageService::instance().clearRecorded();
        MessageService::instance().script({1});
        filter(list, [&](TF_FiltroGlobal2& dialog) {
            addCriterion(dialog, c.campo, c.operador, c.valor);
            dialog.B_OK->click();
        });
        ASSERT_EQ(messages().size(), 1u) << c.valor;
        EXPECT_EQ(messages()[0].text, c.message);
        EXPECT_EQ(messages()[0].kind, korva::ui::MessageKind::Error);
        EXPECT_EQ(list.MainTable->recordCount(), 4);
        EXPECT_FALSE(list.B_Filtro->isChecked()) << "no filter runs";
        // The refused criterion waits in the next opening, for the user to correct it.
        EXPECT_EQ(criteriaKept(), 1) << c.valor;
        // The second opening checks that field, operator and value come back exactly as entered.
        // It then deletes the row and confirms, so the next case starts with nothing kept.
        filter(list, [&](TF_FiltroGlobal2& dialog) {
            ASSERT_EQ(dialog.DBCtrlGrid1->rowCount(), 1) << c.valor;
            const auto& row = dialog.DBCtrlGrid1->row(0);
            EXPECT_EQ(row.campo->currentData().toString(), QString::fromLatin1(c.campo));
            EXPECT_EQ(row.operador->currentData().toString(), QString::fromLatin1(c.operador));
            EXPECT_EQ(row.valor1->text(), QString::fromLatin1(c.valor));
            dialog.nbDelete->click();
            dialog.B_OK->click();
        });
        EXPECT_EQ(criteriaKept(), 0);
        EXPECT_FALSE(list.B_Filtro->isChecked());
    }
    EXPECT_EQ(periodsOfCompany1(), 4);
}

// The dialog speaks the list's language: its column list shows the grid's captions (a caption two
// columns share told apart by its band), and no list cuts its items off, in any language.
TEST_F(FilterDialogTest, TheColumnsShowTheGridsCaptionsAndNoItemIsCutOff) {
    TF_ApuracaoCusteio& list = openList();
    using korva::ui::LanguageDispatcher;
    struct Case {
        int language;
        const char* period;
        const char* calculationUser;
        const char* shot;
    };
    // USUARIO_APURACAO stands for the shared captions, so its band follows in brackets.
    // DESCRICAO_PERIODO has a caption no other column uses and appears without one.
    const Case cases[] = {
        {LanguageDispatcher::Portuguese, "Período", "Usuário (Apuração)", "filtro-pt"},
        {LanguageDispatcher::Spanish, "Período", "Usuario (Cálculo)", "filtro-es"},
        {LanguageDispatcher::English, "Period", "User (Calculation)", "filtro-en"},
    };
    // Empty when the variable is not set, and then no pictures are written; the checks run either
    // way.
    const QString shots = qEnvironmentVariable("KORVA_SCREENSHOTS");
    for (const Case& c : cases) {
        // Switched before the dialog opens, since it has to come up in the language the list has
        // at that moment.
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        filter(list, [&](TF_FiltroGlobal2& dialog) {
            // ENTRE with no values is enough here: the row is only looked at and never confirmed.
            addCriterion(dialog, QStringLiteral("USUARIO_APURACAO"), QStringLiteral("ENTRE"), QString());
            QApplication::processEvents(); // lays the new row out
            ASSERT_EQ(dialog.DBCtrlGrid1->rowCount(), 1);
            const auto& first = dialog.DBCtrlGrid1->row(0);
            EXPECT_EQ(first.campo->currentText(), QString::fromUtf8(c.calculationUser)) << c.language;
            EXPECT_EQ(first.campo->itemText(first.campo->findData(QStringLiteral("DESCRICAO_PERIODO"))),
                      QString::fromUtf8(c.period))
                << c.language;
            // A field the grid does not show keeps its name.
            EXPECT_GE(first.campo->findText(QStringLiteral("CODIGO_EMPRESA")), 0);
            // The option describes the box as drawn, so the style can tell how much width is left
            // for text once frame and arrow are taken off. Every item is measured against that
            // width, not only the current one, since any of them may be chosen.
            for (QComboBox* box : {first.conector, first.campo, first.operador}) {
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = false;
                option.frame = true;
                const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, box);
                for (int i = 0; i < box->count(); ++i)
                    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), text.width())
                        << box->objectName().toStdString() << ": " << box->itemText(i).toStdString() << " in "
                        << c.language;
            }
            // The headings stand over their lists.
            EXPECT_EQ(dialog.lblCampo->mapTo(&dialog, QPoint()).x(),
                      first.campo->mapTo(&dialog, QPoint()).x());
            EXPECT_EQ(dialog.lblOperador->mapTo(&dialog, QPoint()).x(),
                      first.operador->mapTo(&dialog, QPoint()).x());
            if (!shots.isEmpty())
                dialog.grab().save(shots + QLatin1Char('/') + QLatin1String(c.shot) + QStringLiteral(".png"));
            // Cancelling keeps no criterion, so the next language opens an empty grid and its new
            // row is again row 0.
            dialog.B_Cancela->click();
        });
    }
    // The dispatcher is one shared instance, and a language left at English would carry over into
    // later tests.
    LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
}
