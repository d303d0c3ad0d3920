/*
 * Drives the list of costing periods through its buttons, selector and query, then compares the
 * list, the stored rows, the recorded messages and the editor with what each test expects. The
 * fixture's m_list is shared by the tests and the helpers, so openList() has to come before a
 * helper that selects or posts. Answers to message boxes are scripted before the action that
 * raises them, and the recorded messages are read afterwards. Tests that loop over several list
 * instances reset m_list, so that the next openList() starts without the previous list.
 */
#include "CostingFixture.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/DatabaseError.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataLabel.h"
#include "platform/grid/DateEdit.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"

#include <QTest>
#include <QToolButton>

using korva::TF_ApuracaoCusteio;
using korva::db::Query;
using korva::ui::MessageService;

namespace {
// Compared in full with the recorded message, so accents and punctuation count. This is the
// Portuguese text; the English one is spelled out in the language test.
const QString OverlapWarning =
    QStringLiteral("Atenção! Já existe Apuração de Custeio Departamental para o período informado!");
}

// postPeriod and chooseCompany dereference m_list and need an open list. periodsOf queries the
// table itself, which lets a test set what is stored against what the list shows.
class ListTest : public korva::test::CostingFixture {
protected:
    // Inserts a period for the chosen company through the list's query, as the editor does, and
    // tries to post it. Returns whether the save went through.
    bool postPeriod(const QDate& start, const QDate& end) {
        // append() already fills in the company and default dates. Only the dates are overwritten
        // here, so the record stays with the company chosen in the selector.
        Query& table = *m_list->MainTable;
        table.append();
        table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(start);
        table.fieldByName(QStringLiteral("DATA_FINAL")).setValue(end);
        try {
            table.post();
            return true;
        } catch (const korva::db::Abort&) {
            // Only Abort counts as a refusal; an exception of an unrelated type leaves the helper
            // and fails the test. After a refusal the record is still being inserted, so the
            // caller has to cancel it before moving on.
            return false;
        }
    }
    // Chooses a head office in the selector and reloads the list, as closing the drop-down does.
    void chooseCompany(int company) {
        // The key goes in first because the handler called next reloads for the company the
        // selector holds by then.
        m_list->cmbEmpresaMatriz->setKeyValue(company);
        m_list->cmbEmpresaMatrizCloseUp(m_list->cmbEmpresaMatriz);
    }
    int periodsOf(int company) {
        return scalar(
                   QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = ?"),
                   {company})
            .toInt();
    }
};

TEST_F(ListTest, OpensOnTheHeadOfficeOfTheSessionCompany) {
    // Branches 13 and 21 belong to head offices 1 and 2. A company that is no branch of another
    // (head office 2 itself) leaves the selector on the list's first company.
    const std::pair<int, int> cases[] = {{13, 1}, {21, 2}, {2, 1}};
    for (const auto& [session, headOffice] : cases) {
        // Set before openList(), because the list picks its head office from the session company
        // while it opens.
        setCompany(session);
        TF_ApuracaoCusteio& list = openList();
        EXPECT_EQ(list.cmbEmpresaMatriz->keyValue().toInt(), headOffice) << session;
        // The expected count comes from the database, so the case holds however many periods the
        // head office has.
        EXPECT_EQ(list.MainTable->recordCount(), periodsOf(headOffice)) << session;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Apuração do custeio departamental"));
        m_list.reset();
    }
}

TEST_F(ListTest, ListsNewestFirstWithTheServerDescriptions) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    // Asserted rather than expected: the checks below read the first and last of these four rows,
    // April and January.
    ASSERT_EQ(list.MainTable->recordCount(), 4);
    list.MainTable->first();
    // The month is padded to nine characters before the year: ABRIL has five letters and gets four
    // spaces, JANEIRO has seven and gets two. Comparisons must keep this spacing.
    EXPECT_EQ(value("DESCRICAO_PERIODO").toString(), QStringLiteral("ABRIL    2024"));
    // April is neither calculated nor closed, which leaves just the separator between two empty
    // parts. January has both parts, and only its ending is compared below.
    EXPECT_EQ(value("DESCRICAO_APURACAO").toString(), QStringLiteral(" - "));
    EXPECT_EQ(value("DESCRICAO_FECHAMENTO").toString(), QStringLiteral(" - "));
    list.MainTable->last();
    EXPECT_EQ(value("DESCRICAO_PERIODO").toString(), QStringLiteral("JANEIRO  2024"));
    EXPECT_TRUE(value("DESCRICAO_APURACAO").toString().endsWith(QLatin1String(" - KORVA")));
    EXPECT_TRUE(value("DESCRICAO_FECHAMENTO").toString().endsWith(QLatin1String(" - KORVA")));
    // Bands and columns as designed.
    const auto& view = *list.cxGridPrincipalDBBandedTableView1;
    // Stops the test on a wrong band count, before the captions are read by index.
    ASSERT_EQ(view.bandCount(), 3);
    EXPECT_EQ(view.bandCaption(1), QStringLiteral("Apuração"));
    EXPECT_EQ(view.bandCaption(2), QStringLiteral("Fechamento"));
    EXPECT_EQ(view.gridColumnCount(), 8);
    EXPECT_EQ(view.gridColumn(1).fieldName(), QStringLiteral("DESCRICAO_PERIODO"));
}

TEST_F(ListTest, NewPeriodDefaultsFollowTheLatestPeriodOrTheServerDate) {
    // The time of day is deliberately not midnight, so that a default start date that kept it
    // would differ from the expected midnight value.
    setServerNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    struct Case {
        int company;
        QDate start;
        QDate end;
    };
    // Company 3 without its own period: the server's date without its time. Company 2 ends on
    // 31/01/2024.
    exec(QStringLiteral("DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 3"));
    // Company 3 has no period to follow, so it starts on the server's day, 15 March, and ends with
    // that month on the 31st. Company 2 starts the day after 31 January and ends on 29 February,
    // 2024 being a leap year.
    const Case cases[] = {{3, {2024, 3, 15}, {2024, 3, 31}}, {2, {2024, 2, 1}, {2024, 2, 29}}};
    for (const Case& c : cases) {
        TF_ApuracaoCusteio& list = openList();
        chooseCompany(c.company);
        list.MainTable->append();
        EXPECT_EQ(value("DATA_INICIAL").toDateTime(), QDateTime(c.start, QTime(0, 0))) << c.company;
        EXPECT_EQ(value("DATA_FINAL").toDateTime(), QDateTime(c.end, QTime(0, 0))) << c.company;
        EXPECT_EQ(value("CODIGO_EMPRESA").toInt(), c.company);
        // The key is there as soon as the record is appended, before any post. Id 5 is already
        // taken by company 2's January, so a new key has to lie above it.
        EXPECT_GT(value("ID_APURACAO_CUSTO").toDouble(), 5.0);
        EXPECT_FALSE(value("DATA_APURACAO").isValid());
        // Drops the appended record before the list is destroyed, so nothing of this case is
        // saved.
        list.MainTable->cancel();
        m_list.reset();
    }
}

TEST_F(ListTest, OverlappingPeriodsAreRefusedWithTheWarning) {
    setCompany(1);
    openList();
    // Company 1 has January to April 2024.
    struct Case {
        QDate start;
        QDate end;
        bool saved;
        const char* why;
    };
    // In the third case neither end of the new period falls inside an existing one, so testing
    // only the new bounds would miss the overlap. The fourth starts on 1 May, one day after
    // April's inclusive end, and goes through.
    const Case cases[] = {
        {{2024, 4, 30}, {2024, 5, 31}, false, "start equals an existing end: bounds are inclusive"},
        {{2023, 12, 1}, {2024, 1, 1}, false, "end falls inside an existing period"},
        {{2023, 11, 1}, {2024, 5, 31}, false, "existing periods lie inside the new one"},
        {{2024, 5, 1}, {2024, 5, 31}, true, "the month after the last period is free"},
    };
    for (const Case& c : cases) {
        MessageService::instance().clearRecorded();
        // The warning appears inside post(), so its answer has to be waiting beforehand. The
        // accepted case scripts none because no message is expected.
        if (!c.saved)
            MessageService::instance().script({1});
        EXPECT_EQ(postPeriod(c.start, c.end), c.saved) << c.why;
        if (!c.saved) {
            ASSERT_EQ(MessageService::instance().recorded().size(), 1u) << c.why;
            EXPECT_EQ(MessageService::instance().recorded()[0].text, OverlapWarning);
            // The record stays in its editing state for the user to correct.
            EXPECT_EQ(m_list->MainTable->state(), Query::State::Insert);
        }
        // Brings the query back from a refused insert so that the next case can append. After a
        // successful post the state is no longer Insert and there is nothing to cancel.
        if (m_list->MainTable->state() == Query::State::Insert)
            m_list->MainTable->cancel();
    }
}

// Company 1 holds January to April 2024, so the February posted here for company 2 coincides with
// one of its periods in dates and differs only by company.
TEST_F(ListTest, OtherCompaniesAndTheRecordItselfNeverConflict) {
    openList();
    chooseCompany(2);
    // Company 1's January does not matter to company 2's February.
    EXPECT_TRUE(postPeriod({2024, 2, 1}, {2024, 2, 29}));
    // Saving company 2's January unchanged does not conflict with itself.
    Query& table = *m_list->MainTable;
    // Id 5 is company 2's January. A check on company and dates alone would find this very row, so
    // the record being saved has to be left out of the search.
    ASSERT_TRUE(table.locate(QStringLiteral("ID_APURACAO_CUSTO"), 5));
    table.edit();
    table.post();
    EXPECT_TRUE(MessageService::instance().recorded().empty());
}

TEST_F(ListTest, ASavedPeriodShowsTheServersDescriptionWhateverTheWorkstationsLanguage) {
    // An English workstation: its month names must not reach the period's description.
    korva::db::FormatSettings::instance().setLongMonthNames(
        {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
         QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
         QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
         QStringLiteral("November"), QStringLiteral("December")});
    openList();
    chooseCompany(3);
    struct Case {
        QDate start;
        QDate end;
        const char* description;
    };
    // Both names show the nine-character padding: MARÇO is followed by four spaces and MAIO by
    // five.
    const Case cases[] = {{{2024, 3, 1}, {2024, 3, 31}, "MARÇO    2024"},
                          {{2024, 5, 1}, {2024, 5, 31}, "MAIO     2024"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(postPeriod(c.start, c.end)) << c.description;
        // Read before applyUpdates(), so the description has to be in the record as soon as it is
        // posted, not just after a reload.
        EXPECT_EQ(value("DESCRICAO_PERIODO").toString(), QString::fromUtf8(c.description));
        m_list->MainTable->applyUpdates();
        m_list->MainTable->commitUpdates();
    }
    // A changed start date gives the new month's description at once.
    Query& table = *m_list->MainTable;
    // The search text needs the padded form, with five spaces after MAIO, to match the stored
    // description.
    ASSERT_TRUE(table.locate(QStringLiteral("DESCRICAO_PERIODO"), QStringLiteral("MAIO     2024")));
    table.edit();
    table.fieldByName(QStringLiteral("DATA_INICIAL")).setValue(QDate(2024, 6, 1));
    // The end date moves along with the start; left at 31 May it would come before the new start
    // of 1 June.
    table.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDate(2024, 6, 30));
    table.post();
    EXPECT_EQ(value("DESCRICAO_PERIODO").toString(), QStringLiteral("JUNHO    2024"));
    table.applyUpdates();
    table.commitUpdates();
    // The list read again from the server says the same.
    m_list->B_Localiza->click();
    // Collects every listed description and looks for the two expected ones, since company 3 may
    // list periods other than those saved here.
    QStringList listed;
    for (table.first(); !table.eof(); table.next())
        listed << value("DESCRICAO_PERIODO").toString();
    EXPECT_TRUE(listed.contains(QStringLiteral("JUNHO    2024")))
        << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("MARÇO    2024")))
        << listed.join(QLatin1Char('|')).toStdString();
}

TEST_F(ListTest, DeletingACalculatedPeriodRemovesItsResultsInOneTransaction) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    // Period 2 is calculated and open.
    const auto results = [this] {
        // Adds the movement and line counts of period 2 and queries again on each call, so one
        // lambda serves before and after a deletion.
        return scalar(
                   QStringLiteral("SELECT (SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                  "ID_APURACAO_CUSTO = 2) + (SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA "
                                  "WHERE ID_APURACAO_CUSTO = 2)"))
            .toInt();
    };
    // Without stored results the later checks for kept and removed rows would prove nothing.
    ASSERT_GT(results(), 0);
    // A failure in the last statement must leave every row in place.
    exec(QStringLiteral("CREATE TEMP TRIGGER recusa BEFORE DELETE ON KORVA_CST.APURACAO_CUSTO "
                        "BEGIN SELECT RAISE(ABORT, 'ORA-20999: exclusão recusada'); END"));
    ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 2));
    MessageService::instance().script({6});
    // Called directly instead of through the button, so that EXPECT_THROW encloses the call that
    // fails. The results counted next show that deletions made before the failing statement were
    // rolled back.
    EXPECT_THROW(list.periodEditor().ExcluiRegistro(*list.MainTable, true, 0), korva::db::DatabaseError);
    EXPECT_GT(results(), 0);
    EXPECT_EQ(periodsOf(1), 4);

    // The trigger has to go before the second attempt, which would otherwise be refused in the
    // same way.
    exec(QStringLiteral("DROP TRIGGER temp.recusa"));
    list.B_Localiza->click();
    ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 2));
    // The failed attempt recorded its own question; clearing it makes the count of one below refer
    // to the button click alone.
    MessageService::instance().clearRecorded();
    MessageService::instance().script({6});
    list.B_Exclui->click();
    ASSERT_EQ(MessageService::instance().recorded().size(), 1u);
    EXPECT_EQ(MessageService::instance().recorded()[0].kind, korva::ui::MessageKind::Question);
    EXPECT_EQ(results(), 0);
    EXPECT_EQ(periodsOf(1), 3);
}

TEST_F(ListTest, AClosedPeriodIsKeptUntilItIsReopened) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    const auto movements = [this](int id) {
        return scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ?"),
                      {id})
            .toInt();
    };
    // Period 1 is closed in the list; period 3 is open in the list and closed behind its back,
    // which only the server's state tells, inside the deleting transaction.
    exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_FECHAMENTO = '2024-04-02 10:00:00', "
                        "USUARIO_FECHAMENTO = 'OUTRO' WHERE ID_APURACAO_CUSTO = 3"));
    // Answers and expected message kinds are both in the order in which the boxes appear.
    struct Case {
        int id;
        std::vector<korva::ui::MessageResult> answers;
        std::vector<korva::ui::MessageKind> shown;
    };
    using korva::ui::MessageKind;
    using korva::ui::MessageResult;
    // Period 1 is refused from the list's own record, with one warning and no question. Period 3
    // still looks open, so the question comes first and is answered Yes; the server's state then
    // brings the warning.
    const Case cases[] = {
        {1, {MessageResult::Ok}, {MessageKind::Warning}},
        {3, {MessageResult::Yes, MessageResult::Ok}, {MessageKind::Question, MessageKind::Warning}}};
    for (const Case& c : cases) {
        const int movementsBefore = movements(c.id);
        ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), c.id));
        MessageService::instance().clearRecorded();
        MessageService::instance().script(c.answers);
        list.B_Exclui->click();
        const auto shown = MessageService::instance().recorded();
        ASSERT_EQ(shown.size(), c.shown.size()) << c.id;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].kind, c.shown[i]) << c.id;
        EXPECT_TRUE(shown.back().text.contains(QStringLiteral("Desfaça o fechamento"))) << c.id;
        EXPECT_EQ(periodsOf(1), 4) << c.id;
        EXPECT_EQ(movements(c.id), movementsBefore) << c.id;
        EXPECT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), c.id)) << "still listed";
        // Period 3 is refused after the transaction has begun, so the refusal has to end it too;
        // an open one would carry over into the next work on this connection.
        EXPECT_FALSE(m_dataBase->connection()->inTransaction());
    }
}

TEST_F(ListTest, ClosingTheCompanyDropDownReloadsEvenWithoutAChange) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    int opens = 0;
    // Connected after the list has opened, so the opening itself is not counted.
    QObject::connect(list.MainTable, &Query::opened, [&] { ++opens; });
    list.cmbEmpresaMatriz->showPopup();
    list.cmbEmpresaMatriz->hidePopup();
    // Keeps processing events until the count is reached, which allows for a reload that comes
    // after hidePopup() has returned.
    QTRY_COMPARE(opens, 1);
}

TEST_F(ListTest, ADoubleClickOpensTheEditorEvenWithAlteraDisabled) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    list.B_Altera->setEnabled(false);
    QString shownCaption;
    // The first callable opens the dialog and the second inspects and rejects it, which lets the
    // modal call return. If no dialog appears, shownCaption stays empty and the comparison fails.
    withModal([&] { emit list.cxGridPrincipalDBBandedTableView1->gridDoubleClicked(); },
              [&](QDialog& dialog) {
                  shownCaption = dialog.objectName();
                  dialog.reject();
              });
    EXPECT_EQ(shownCaption, QStringLiteral("F_ApuracaoCusteioDetalhe"));
}

TEST_F(ListTest, ADoubleClickOnAnEmptyListDoesNothing) {
    korva::ui::Application application;
    QStringList errors;
    // Collects exceptions raised while events are delivered, so that an error during the double
    // click shows up in the assertions below.
    application.setExceptionHandler(
        [&](QObject*, const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    // The associated company's only period is removed, so that its list is empty.
    exec(QStringLiteral("DELETE FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 3"));
    TF_ApuracaoCusteio& list = openList();
    chooseCompany(3);
    ASSERT_TRUE(list.MainTable->isEmpty());
    int modals = 0;
    {
        // Counts and closes any modal window, so an unexpected editor makes the test fail instead
        // of leaving it waiting for a user.
        const korva::test::ModalWatcher watcher([&](QWidget* modal) {
            ++modals;
            modal->close();
        });
        QWidget* const grid = list.cxGridPrincipalDBBandedTableView1->viewport();
        // A real mouse event on the viewport, unlike the signal emitted in the previous test, also
        // takes in how the view itself handles a click where there is no row.
        QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(grid->width() / 2, grid->height() / 2));
        QApplication::processEvents();
    }
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(MessageService::instance().recorded().empty());
    EXPECT_EQ(list.MainTable->state(), Query::State::Browse);
}

TEST_F(ListTest, TheWarningsSpeakTheUsersLanguage) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    // Switched after the list was opened: the warnings have to take the language in force when
    // they are shown.
    korva::ui::LanguageDispatcher::instance().setActiveLanguage(korva::ui::LanguageDispatcher::English);
    // One answer for each warning in turn: the overlap with April, the deletion of closed period
    // 1, and the clock difference.
    MessageService::instance().script({1, 1, 1});
    EXPECT_FALSE(postPeriod({2024, 4, 1}, {2024, 4, 30}));
    // The refused record is still being inserted and has to be dropped before locating another
    // one.
    list.MainTable->cancel();
    ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 1));
    list.B_Exclui->click();
    // Puts the server 14400 seconds, four hours, ahead of the local clock, which is enough for
    // Exibe to warn.
    setServerNow(QDateTime::currentDateTime().addSecs(4 * 60 * 60));
    list.Exibe(true);
    const auto shown = MessageService::instance().recorded();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(
        shown[0].text,
        QStringLiteral("Attention! A departmental cost calculation already exists for the period given!"));
    EXPECT_TRUE(shown[1].text.startsWith(QLatin1String("Attention! The period is closed")));
    EXPECT_EQ(shown[2].text,
              QStringLiteral("The server's date and time are very different from the local computer's."));
}

// The list builds its editor the first time one of its actions needs it; each first path must give
// the editor that an editor built with the list gave: the record, its company and dates, the run
// buttons of the period's state, in the language active when it is built.
TEST_F(ListTest, TheEditorIsBuiltByTheFirstActionThatNeedsIt) {
    using korva::TF_ApuracaoCusteioDetalhe;
    using korva::ui::LanguageDispatcher;
    struct Case {
        const char* path;
        int period; // 0: a new period
        int language;
        std::function<void(TF_ApuracaoCusteio&)> act;
        QString startDate;
        QString runCaption;
        QString windowTitle;
    };
    // The new period starts on 1 May because April is the company's latest. Periods 1 and 2 are
    // calculated, so their button offers to undo, in English and Spanish here; period 3 and the
    // new one offer Apurar.
    const Case cases[] = {
        {"Novo", 0, LanguageDispatcher::Portuguese, [](TF_ApuracaoCusteio& l) { l.B_Novo->click(); },
         QStringLiteral("01/05/2024"), QStringLiteral("Apurar"),
         QStringLiteral("Detalhes da Apuração do Custeio Departamental")},
        {"Altera", 3, LanguageDispatcher::Portuguese, [](TF_ApuracaoCusteio& l) { l.B_Altera->click(); },
         QStringLiteral("01/03/2024"), QStringLiteral("Apurar"),
         QStringLiteral("Detalhes da Apuração do Custeio Departamental")},
        {"double click", 1, LanguageDispatcher::English,
         [](TF_ApuracaoCusteio& l) { emit l.cxGridPrincipalDBBandedTableView1->gridDoubleClicked(); },
         QStringLiteral("01/01/2024"), QStringLiteral("Undo"),
         QStringLiteral("Departmental cost calculation details")},
        {"Altera", 2, LanguageDispatcher::Spanish, [](TF_ApuracaoCusteio& l) { l.B_Altera->click(); },
         QStringLiteral("01/02/2024"), QStringLiteral("Deshacer"),
         QStringLiteral("Detalles del cálculo del costeo departamental")},
    };
    setCompany(1);
    for (const Case& c : cases) {
        // The previous case may have left another language active, and each list has to be made in
        // Portuguese for the later switch to mean something.
        LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
        TF_ApuracaoCusteio& list = openList();
        // builtPeriodEditor() reports the editor without creating it. Asking periodEditor() here
        // would build one and defeat the test.
        ASSERT_EQ(list.builtPeriodEditor(), nullptr) << c.path;
        if (c.period != 0) {
            ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), c.period));
        }
        // Chosen after the list was made and before the editor is.
        LanguageDispatcher::instance().setActiveLanguage(c.language);
        // A QPointer becomes null when its object is destroyed, which is how the end of the loop
        // detects that the editor went with the list.
        QPointer<TF_ApuracaoCusteioDetalhe> shown;
        // The three callables open the editor, check it while it is open, and hide it so that the
        // modal call can end.
        whileModalOpen<TF_ApuracaoCusteioDetalhe>(
            [&] { c.act(list); },
            [&](TF_ApuracaoCusteioDetalhe& e) {
                shown = &e;
                EXPECT_EQ(e.parent(), &list) << c.path;
                EXPECT_EQ(e.windowTitle(), c.windowTitle) << c.path;
                EXPECT_TRUE(e.txtEmpresa->text().startsWith(QLatin1String("1-"))) << c.path;
                EXPECT_EQ(e.edtDataInicial->text(), c.startDate) << c.path;
                EXPECT_EQ(e.btnApurar->text(), c.runCaption) << c.path;
                EXPECT_EQ(list.MainTable->state(), c.period == 0 ? Query::State::Insert : Query::State::Edit)
                    << c.path;
            },
            [](TF_ApuracaoCusteioDetalhe& e) { e.hide(); });
        ASSERT_FALSE(shown.isNull()) << c.path;
        EXPECT_EQ(list.builtPeriodEditor(), shown.data()) << c.path;
        EXPECT_EQ(&list.periodEditor(), shown.data()) << "built once";
        list.MainTable->cancel();
        // The list takes its editor with it.
        m_list.reset();
        EXPECT_TRUE(shown.isNull()) << c.path;
    }
}

TEST_F(ListTest, DeletingFromAListThatNeverOpenedTheEditorAsksAndDeletes) {
    setCompany(1);
    TF_ApuracaoCusteio& list = openList();
    ASSERT_EQ(list.builtPeriodEditor(), nullptr);
    ASSERT_TRUE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 3));
    MessageService::instance().clearRecorded();
    // The first click gets 7, which is No, and the second gets 6, which is Yes; the row count
    // stays at four and then falls to three.
    MessageService::instance().script({7, 6});
    list.B_Exclui->click();
    EXPECT_EQ(periodsOf(1), 4) << "answered No";
    // The deletion runs through the editor, so even a declined question leaves it built; the last
    // check makes sure it is not visible.
    ASSERT_NE(list.builtPeriodEditor(), nullptr);
    list.B_Exclui->click();
    const auto shown = MessageService::instance().recorded();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, korva::ui::MessageKind::Question);
    EXPECT_EQ(shown[0].text, shown[1].text);
    EXPECT_EQ(periodsOf(1), 3);
    EXPECT_FALSE(list.MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 3));
    EXPECT_FALSE(list.builtPeriodEditor()->isVisible());
}
