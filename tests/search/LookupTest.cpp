// The lookup dialogs on real widgets over a small table of the stand-in, answered as a user would.
#include "HangWatchdog.h"
#include "platform/db/Query.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageService.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/ModalWatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using korva::pgStyle;
using korva::db::Query;
using korva::test::ModalWatcher;
using korva::ui::MessageService;

namespace {
// Three columns with CODIGO first. The tests count ResultField and DefaultField from 1, so 1 is
// CODIGO and 2 is NOME, whereas grid columns and valueAt count from 0.
const QString Items = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM KORVA.PESQ_TESTE");
}

// Each case runs on a dialog built at once and on one that builds its controls on first use, as the
// module's shared dialogs do: the first use (an Open) must find the dialog as one built at once.
class LookupTest : public korva::test::DataBaseFixture,
                   public ::testing::WithParamInterface<korva::ui::Contents> {
protected:
    // The base fixture is set up first because exec runs against its database. The message service
    // is then reset and given an empty script, so a test that expects a message box has to script
    // the answer itself.
    void SetUp() override {
        DataBaseFixture::SetUp();
        exec(
            QStringLiteral("CREATE TABLE KORVA.PESQ_TESTE (CODIGO NUMBER, NOME VARCHAR2(40), ATIVO NUMBER)"));
        // The rows are chosen for the searches: two names share the prefix ALF, BETA is the only
        // row with ATIVO 0, one name holds a quote (doubled here for the SQL literal) and one name
        // is null. Changing a row changes the counts and codes the tests expect.
        exec(QStringLiteral("INSERT INTO KORVA.PESQ_TESTE VALUES (1, 'ALFA', 1), (2, 'ALFAIATE', 1), "
                            "(3, 'BETA', 0), (4, 'D''AVILA', 1), (5, NULL, 1)"));
        MessageService::instance().reset();
        MessageService::instance().script({});
    }
    // Answers still pending are counted before the reset, so a scripted answer that no message box
    // used up fails the test instead of vanishing.
    void TearDown() override {
        EXPECT_EQ(MessageService::instance().pendingAnswers(), 0u);
        MessageService::instance().reset();
        DataBaseFixture::TearDown();
    }
    // Runs open while steps answer the dialog once it is up; steps must close it.
    template <class R>
    R whileOpen(const std::function<R()>& open, const std::function<void(QWidget*)>& steps) {
        // Set before steps run, not after: when steps themselves raise another modal window, the
        // watcher's nested call must take the else branch and close it rather than start steps a
        // second time.
        bool seen = false;
        R result;
        {
            // The lambda holds seen and steps by reference, and the inner scope ends the watcher
            // as soon as open returns, before the result is checked and handed back.
            const ModalWatcher watcher([&](QWidget* modal) {
                if (!seen) {
                    seen = true;
                    steps(modal);
                } else {
                    modal->close();
                }
            });
            result = open();
        }
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A dialog that
        // never showed therefore fails the test, but the caller still gets open's result.
        EXPECT_TRUE(seen) << "no modal window showed";
        return result;
    }
    // Selecting everything makes the typed word replace what an earlier search left in the box. An
    // empty word sends no key at all, so the old text would stay and be searched again; clear the
    // box first for that case.
    static void typeAndEnter(QLineEdit* box, const QString& word) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, word);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// One dialog object goes through four Opens in a row, so what one search leaves behind, such as
// the word, is there at the next. Each block relies on the previous one having closed the dialog.
TEST_P(LookupTest, Global5SingleRowRuleRowIdAndCancel) {
    korva::TF_PesquisaGlobal5 dialog(nullptr, GetParam());
    // Exactly one row: the search confirms at once and the row's column comes back.
    QVariant result = whileOpen<QVariant>(
        [&] { return dialog.Open(Items, 1, 2, 1, pgStyle::pgWordSearch, QStringLiteral("NOME")); },
        [&](QWidget*) {
            // DefaultField 2 preselects the second column of the statement.
            EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("NOME"));
            // "Localizar" is enabled only while there is a word to search for.
            ASSERT_TRUE(dialog.Word_Search->text().isEmpty());
            EXPECT_FALSE(dialog.B_Localizar->isEnabled());
            dialog.Word_Search->setFocus();
            // Real key events rather than setText, so the button is seen to follow each keystroke:
            // one letter enables it, and deleting that letter disables it again.
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("b"));
            EXPECT_TRUE(dialog.B_Localizar->isEnabled());
            QTest::keyClick(dialog.Word_Search, Qt::Key_Backspace);
            EXPECT_FALSE(dialog.B_Localizar->isEnabled());
            // Lower-case "bet" matches only BETA, which also shows that case does not matter. The
            // search itself closes the dialog, so these steps need no click on OK.
            typeAndEnter(dialog.Word_Search, QStringLiteral("bet"));
        });
    EXPECT_EQ(result.toInt(), 3);

    // Two rows: the dialog stays, the cursor on the first row, the focus in the word box.
    result = whileOpen<QVariant>([&] { return dialog.Open(Items, 1, 2, 1, pgStyle::pgWordSearch, "NOME"); },
                                 [&](QWidget*) {
                                     EXPECT_EQ(dialog.Word_Search->text(), QStringLiteral("bet"))
                                         << "the word stays";
                                     // "alf" fits ALFA and ALFAIATE, one row too many for the
                                     // confirm-at-once rule.
                                     typeAndEnter(dialog.Word_Search, QStringLiteral("alf"));
                                     EXPECT_TRUE(dialog.isVisible());
                                     EXPECT_EQ(dialog.Query->recordCount(), 2);
                                     // recNo counts from 0, so this is ALFA, and confirming
                                     // without moving the cursor returns its code 1.
                                     EXPECT_EQ(dialog.Query->recNo(), 0);
                                     EXPECT_EQ(QApplication::focusWidget(), dialog.Word_Search);
                                     // Enter in the grid confirms.
                                     dialog.DBGrid1->setFocus();
                                     QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
                                 });
    EXPECT_EQ(result.toInt(), 1);

    // None: the grid is empty and the dialog stays; Esc cancels with Null.
    result = whileOpen<QVariant>([&] { return dialog.Open(Items, 1, 2, 1, pgStyle::pgWordSearch, "NOME"); },
                                 [&](QWidget*) {
                                     typeAndEnter(dialog.Word_Search, QStringLiteral("zzz"));
                                     EXPECT_TRUE(dialog.isVisible());
                                     EXPECT_EQ(dialog.Query->recordCount(), 0);
                                     QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
                                 });
    // Null is how the caller tells a cancel from a choice, so the result has to be tested with
    // isNull before its value is used.
    EXPECT_TRUE(result.isNull());

    // ROWID first and ResultField 1: hidden and not searchable, still returned.
    const QString withRowId =
        QStringLiteral("SELECT ROWID, CODIGO, NOME FROM KORVA.PESQ_TESTE WHERE CODIGO = 4");
    // The field numbers count ROWID too: ResultField 1 is ROWID and DefaultField 3 is NOME,
    // although the user sees neither a ROWID column nor a ROWID entry in the list.
    result = whileOpen<QVariant>([&] { return dialog.Open(withRowId, 1, 3, 1, pgStyle::pgWordSearch, ""); },
                                 [&](QWidget*) {
                                     EXPECT_EQ(dialog.ComboBox1->findText(QStringLiteral("ROWID")), -1);
                                     EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
                                     dialog.B_OK->click();
                                 });
    EXPECT_FALSE(result.isNull());
    // The row id is not known in advance, so the expected value is read from the table with the
    // same condition.
    EXPECT_EQ(result, scalar(QStringLiteral("SELECT ROWID FROM KORVA.PESQ_TESTE WHERE CODIGO = 4")));
}

// A large result shows without being read whole: the dialog reads what a screen can show, the grid
// reads more as the user scrolls down, and a search still finds the row it names.
TEST_P(LookupTest, Global5ReadsAScreenfulOfALargeResult) {
    korva::TF_PesquisaGlobal5 dialog(nullptr, GetParam());
    // The recursive query makes 5000 rows without filling a table. Each name is ITEM followed by
    // its number, so "item 4999" fits a single row: no number up to 5000 continues 4999 with a
    // further digit.
    const QString many = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 5000) SELECT i CODIGO, 'ITEM ' || i NOME FROM n");
    const QVariant result = whileOpen<QVariant>(
        [&] { return dialog.Open(many, 1, 2, 1, pgStyle::pgWordSearch, QStringLiteral("CODIGO")); },
        [&](QWidget*) {
            // Taken before any scrolling, as the starting point for both the screenful check and
            // the later check that scrolling fetched more.
            const int read = dialog.Query->fetchedCount();
            // Rows that fit in the visible area: a viewport 400 pixels high with rows of 20 gives
            // 20. The lower bound of 1 keeps a section size of 0 from dividing by zero.
            const int shown = dialog.DBGrid1->viewport()->height() /
                              std::max(1, dialog.DBGrid1->verticalHeader()->defaultSectionSize());
            EXPECT_GE(read, shown) << "the grid shows full";
            EXPECT_LT(read, 5000) << "the result is not read to its end";
            dialog.DBGrid1->scrollToBottom();
            EXPECT_GT(dialog.Query->fetchedCount(), read) << "scrolling down reads more";
            // This row lies far beyond what was fetched so far, so the search has to run on the
            // server's whole result. As the only match it confirms the dialog, which ends the
            // steps.
            typeAndEnter(dialog.Word_Search, QStringLiteral("item 4999"));
        });
    EXPECT_EQ(result.toInt(), 4999);
}

TEST_P(LookupTest, Global5QuoteInTheWordAndTitleClickAscending) {
    korva::TF_PesquisaGlobal5 dialog(nullptr, GetParam());
    // ResultField is 2 here, so the name comes back instead of the code. D'AVILA is the only name
    // with "D'A", and the single match closes the dialog.
    const QVariant result =
        whileOpen<QVariant>([&] { return dialog.Open(Items, 2, 2, 1, pgStyle::pgWordSearch, ""); },
                            [&](QWidget*) {
                                // "Iniciado" under "&Maiúsculas": the quote is doubled in the literal and the
                                // row is found.
                                typeAndEnter(dialog.Word_Search, QStringLiteral("d'a"));
                            });
    EXPECT_EQ(result.toString(), QStringLiteral("D'AVILA"));

    // Open's value does not matter in this part, so the lambda drops it and returns a plain 0 to
    // satisfy whileOpen.
    whileOpen<int>(
        [&] {
            dialog.Open(Items, 1, 2, 1, pgStyle::pgSingle, "");
            return 0;
        },
        [&](QWidget*) {
            // With pgSingle there is no word to type: the search panel stays hidden and the grid
            // takes the focus.
            EXPECT_FALSE(dialog.Panel1->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
            // The second click must give the same order as the first. This differs from
            // SortGridByColumn of TF_PesquisaGlobal, tested below, which turns the order round
            // each time.
            for (int click = 0; click < 2; ++click) {
                dialog.DBGrid1TitleClick(1);
                // Title index 1 is NOME, counted from 0. The order is the last line of the
                // statement, and it must still be that one plain line after the second click.
                EXPECT_EQ(dialog.Query->sql().last(), QStringLiteral("ORDER BY \"NOME\""));
                // Nulls first in ascending order, on both servers' defaults aside: the named rows ascend.
                EXPECT_EQ(dialog.Query->valueAt(1, 1).toString(), QStringLiteral("ALFA"));
            }
            dialog.B_Cancela->click();
        });
}

// TF_PesquisaGlobal2 differs from TF_PesquisaGlobal5 in two ways shown here: an empty word can be
// searched, and a single match does not confirm the dialog.
TEST_P(LookupTest, Global2ContendoEmptyWordKeepsNonNullRowsAndStaysOnOneRow) {
    korva::TF_PesquisaGlobal2 dialog(nullptr, GetParam());
    // DefaultOperator counts from 1, so the 1 passed to Open below selects this first entry.
    EXPECT_EQ(dialog.ComboBox2->itemText(0), QStringLiteral("Contendo"));
    whileOpen<QVariant>([&] { return dialog.Open(Items, 1, 2, 1, pgStyle::pgWordSearch); },
                        [&](QWidget*) {
                            // The box is cleared directly, since typeAndEnter with an empty word
                            // would leave any old text in place.
                            dialog.Word_Search->clear();
                            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
                            // The empty word between two wildcards gives '%%'. The statement is a
                            // list of lines and contains compares whole lines, so the trailing
                            // space is part of the match. A null name never satisfies LIKE, which
                            // leaves 4 of the 5 rows.
                            EXPECT_TRUE(dialog.Query->sql().contains("WHERE Upper(\"NOME\") LIKE '%%' "));
                            EXPECT_EQ(dialog.Query->recordCount(), 4) << "the null name is left out";
                            // One row found: TF_PesquisaGlobal2 stays open.
                            typeAndEnter(dialog.Word_Search, QStringLiteral("beta"));
                            EXPECT_TRUE(dialog.isVisible());
                            // After a hit the focus moves to the grid, where TF_PesquisaGlobal5
                            // keeps it in the word box.
                            EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
                            // Enter in the operator list searches here (its menu is on the panel).
                            dialog.B_Cancela->click();
                        });
}

// The failed search must reach the application's exception handler once and leave the dialog open,
// so that choosing a field and an operator afterwards gives a normal search.
TEST_P(LookupTest, Global2SearchErrorIsReportedAndTheDialogStaysUsable) {
    korva::TF_PesquisaGlobal2 dialog(nullptr, GetParam());
    QStringList errors;
    korva::ui::Application* app = korva::ui::Application::current();
    std::unique_ptr<korva::ui::Application> own;
    // An application object that is already there is used as it is. Only without one does the test
    // make its own, and own keeps it alive until the test ends.
    if (!app) {
        own = std::make_unique<korva::ui::Application>();
        app = own.get();
    }
    // The handler writes into the local errors list through a reference, which is why it has to be
    // removed again before the test returns.
    app->setExceptionHandler(
        [&](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    whileOpen<QVariant>([&] { return dialog.Open(Items, 1, 0, 0, pgStyle::pgWordSearch); },
                        [&](QWidget*) {
                            EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1)
                                << "DefaultField 0 selects nothing";
                            EXPECT_EQ(dialog.ComboBox2->currentIndex(), -1)
                                << "DefaultOperator 0 selects nothing";
                            typeAndEnter(dialog.Word_Search, QStringLiteral("a"));
                            EXPECT_EQ(errors.size(), 1) << "no operator: the search fails and is reported";
                            // Index 1 of the field list is NOME and index 0 of the operator list
                            // is "Contendo", which are the two choices the first search lacked.
                            dialog.ComboBox1->setCurrentIndex(1);
                            dialog.ComboBox2->setCurrentIndex(0);
                            typeAndEnter(dialog.Word_Search, QStringLiteral("a"));
                            // Still 1, so the second search raised nothing new. ALFA, ALFAIATE,
                            // BETA and D'AVILA all contain an A, which gives the 4 rows expected
                            // next.
                            EXPECT_EQ(errors.size(), 1);
                            EXPECT_EQ(dialog.Query->recordCount(), 4);
                            dialog.B_Cancela->click();
                        });
    // Clears the handler while errors still exists; left in place, it would refer to a list that
    // is gone once the test returns.
    app->setExceptionHandler({});
}

// Here the caller supplies the statement with a :WordSearch parameter, and the dialog only fills
// in the pattern. The query, ResultField and WordSearch are therefore set before Open.
TEST_P(LookupTest, GlobalParameterPatternToggleAndGetResults) {
    korva::TF_PesquisaGlobal dialog(nullptr, GetParam());
    dialog.Query->setSql(
        {QStringLiteral("SELECT CODIGO, NOME FROM KORVA.PESQ_TESTE WHERE NOME LIKE :WordSearch")});
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    const QVariant picked = whileOpen<QVariant>(
        [&] { return dialog.Open(); },
        [&](QWidget*) {
            // At show the word is empty, so the pattern is '%%' and every row with a name is
            // listed.
            EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), QStringLiteral("%%"));
            dialog.rbIniciado->setChecked(true);
            // The spaces around the word are deliberate: the pattern must come out trimmed, in
            // upper case and, with rbIniciado checked, with a wildcard only at the end, so " alf "
            // becomes ALF%.
            typeAndEnter(dialog.Word_Search, QStringLiteral(" alf "));
            EXPECT_EQ(dialog.Query->paramByName("WordSearch").value().toString(), QStringLiteral("ALF%"));
            EXPECT_EQ(dialog.Query->recordCount(), 2);
            // Three clicks on one title: ascending, descending, ascending.
            const QStringList expected{"ALFA", "ALFAIATE", "ALFA"};
            for (const QString& first : expected) {
                dialog.SortGridByColumn(dialog.DBGrid1, 1);
                EXPECT_EQ(dialog.Query->valueAt(0, 1).toString(), first);
            }
            // Each sort must replace the previous order line; three clicks that each added one
            // would give a count of 3.
            EXPECT_EQ(dialog.Query->sql().join('\n').count(QStringLiteral("order by")), 1);
            // The last sort was ascending, so position 1, counted from 0, is ALFAIATE.
            dialog.Query->moveTo(1);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        });
    EXPECT_EQ(picked.toString(), QStringLiteral("ALFAIATE"));
    // GetResults reads another column of the confirmed row, counted from 1: column 1 is CODIGO,
    // which is 2 for ALFAIATE.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    // Cancelled: Null, and the earlier row stays readable.
    const QVariant cancelled = whileOpen<QVariant>([&] { return dialog.Open(); },
                                                   [&](QWidget*) {
                                                       EXPECT_TRUE(dialog.Word_Search->text().isEmpty())
                                                           << "the word box is emptied at show";
                                                       QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
                                                   });
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(dialog.GetResults(2).toString(), QStringLiteral("ALFAIATE"));
}

// The dialog returns a list of codes, in which no value means cancelled and an empty list means
// confirmed with nothing marked. The four Opens below cover inverted, cleared, reloaded and
// single-row results.
TEST_P(LookupTest, ReportMarksSelectionButtonsAndStateFilter) {
    korva::TF_PesquisaGlobal5Report dialog(nullptr, GetParam());
    // The first column, SEL, carries the mark, and the statement itself marks row 2 so that the
    // tests can tell its marks from those made by the user.
    const QString marked =
        QStringLiteral("SELECT CASE WHEN CODIGO = 2 THEN 1 ELSE 0 END SEL, CODIGO, NOME, ATIVO "
                       "FROM KORVA.PESQ_TESTE");
    // Has to be called before each Open, because Open leaves the parameters reset. DefaultField 2
    // is NOME here, since SEL is not counted: CODIGO is 1 and NOME is 2.
    const auto fill = [&] {
        dialog.parametrosPesquisa.Sql = marked;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog.parametrosPesquisa.DefaultField = 2;
    };
    using List = std::optional<QStringList>;
    fill();
    List result = whileOpen<List>([&] { return dialog.Open(); },
                                  [&](QWidget*) {
                                      EXPECT_TRUE(dialog.pnlAtivo->isVisible()) << "ATIVO in the statement";
                                      EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
                                      EXPECT_EQ(dialog.ComboBox1->count(), 2)
                                          << "neither SEL nor the flag is searchable";
                                      // Lets pending events run, so that the work started at show
                                      // is finished before rows are counted or marks changed.
                                      QTest::qWait(0);
                                      // The first search ran at show: "Contendo" an empty word on NOME (the
                                      // null name is left out) and "Ativos" only (the inactive row is left
                                      // out).
                                      EXPECT_EQ(dialog.Query->recordCount(), 3);
                                      // Rows 1, 2 and 4 are shown with only 2 marked. Inverting
                                      // clears 2 and marks 1 and 4, while rows 3 and 5, not shown,
                                      // stay out of the result.
                                      dialog.InverterSelecao(nullptr);
                                      dialog.B_OK->click();
                                  });
    // ASSERT, since reading an optional without a value in the next line would be undefined.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{"1", "4"})) << "inverted marks: all shown but row 2";
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty()) << "parameters reset";

    fill();
    result = whileOpen<List>([&] { return dialog.Open(); },
                             [&](QWidget*) {
                                 QTest::qWait(0);
                                 dialog.DesmarcarTodos(nullptr);
                                 dialog.B_OK->click();
                             });
    ASSERT_TRUE(result.has_value()) << "OK with no mark gives an empty list, not nil";
    EXPECT_TRUE(result->isEmpty());

    fill();
    result = whileOpen<List>([&] { return dialog.Open(); },
                             [&](QWidget*) {
                                 QTest::qWait(0);
                                 // Marks rows 1, 2 and 4, so that the final result of 2 alone
                                 // proves that these marks were replaced by the later searches.
                                 dialog.SelecionarTodos(nullptr);
                                 // A new search brings the statement's own marks back; both boxes: no state
                                 // line, all rows.
                                 MessageService::instance().script({1});
                                 // Unticks the only state box that is set, which raises the
                                 // message box answered by the scripted 1.
                                 dialog.chkAtivos->click();
                                 EXPECT_EQ(MessageService::instance().recorded().size(), 1u)
                                     << "no state box checked";
                                 // Ticks the box again, then adds the other state. With both on,
                                 // the filter line is empty and the 4 rows with a name are shown,
                                 // BETA included.
                                 dialog.chkAtivos->click();
                                 dialog.chkInativos->click();
                                 EXPECT_EQ(dialog.Query->recordCount(), 4);
                                 EXPECT_TRUE(dialog.Query->sql().last().isEmpty());
                                 dialog.B_OK->click();
                             });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{"2"}));

    // A search that finds exactly one row confirms at once, marked or not.
    fill();
    result = whileOpen<List>([&] { return dialog.Open(); },
                             [&](QWidget*) {
                                 QTest::qWait(0);
                                 // BETA is inactive and would not be found under "Ativos" alone.
                                 // Adding the second state first lists 4 rows, so this click does
                                 // not yet confirm the dialog.
                                 dialog.chkInativos->click();
                                 dialog.Word_Search->setText(QStringLiteral("BETA"));
                                 dialog.B_LocalizarClick(nullptr);
                             });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (QStringList{"3"}));

    // A second Open without new parameters runs an empty statement: nil.
    EXPECT_FALSE(dialog.Open().has_value());
}

namespace {

//! One thing a user does in the multi-selection dialog, with real key and mouse events.
enum class Act { Enter, Esc, TickAtivos, TickInativos };

// The table in the test fills these fields by position, so a new field belongs at the end with a
// default. When the acts leave the dialog open the test cancels it, so such a case expects no
// value together with its row count.
struct ReportSequence {
    const char* name;
    const char* word;         //!< typed into the word box and searched with Enter first
    std::vector<Act> acts;    //!< what follows; stops as soon as the dialog closes
    std::vector<int> answers; //!< scripted answers of the message boxes the acts raise
    std::optional<QStringList> expected;
    int rowsLeft = -1; //!< rows in the grid when the dialog is still open after the acts; -1: closed
};

// Keys go to whichever widget has the focus, not to a fixed one, so the outcome of Enter also
// depends on where the search before it left the focus.
void act(korva::TF_PesquisaGlobal5Report& dialog, Act a) {
    switch (a) {
    case Act::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Act::Esc:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Act::TickAtivos:
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        break;
    case Act::TickInativos:
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        break;
    }
}

} // namespace

// A word typed with Enter that finds no row under "Ativos", then a state box ticked, and the
// sequences around it: none may hang, and each ends as the user expects.
TEST_P(LookupTest, ReportSequencesAfterASearchThatFoundNothing) {
    // QStringList{} and std::nullopt are different outcomes: confirmed with no mark, and
    // cancelled. The statement marks no row, so each "3" comes from the rule that a single match
    // confirms at once.
    const std::vector<ReportSequence> cases = {
        {"no row, then Inativos ticked: both states, BETA found and confirmed",
         "BETA",
         {Act::TickInativos},
         {},
         QStringList{"3"}},
        {"no row, then Ativos cleared (told to choose) and Inativos ticked",
         "BETA",
         {Act::TickAtivos, Act::TickInativos},
         {1},
         QStringList{"3"}},
        {"no row in either state, then both: the dialog stays",
         "ZZZ",
         {Act::TickInativos},
         {},
         std::nullopt,
         0},
        {"no row in either state, then both, then Esc",
         "ZZZ",
         {Act::TickInativos, Act::Esc},
         {},
         std::nullopt},
        {"no row, Enter again: confirms from the grid, nothing marked",
         "BETA",
         {Act::Enter},
         {},
         QStringList{}},
        {"no row, then Esc", "BETA", {Act::Esc}, {}, std::nullopt},
        {"two rows, Enter again stays in the word box, then Esc",
         "ALF",
         {Act::Enter, Act::Esc},
         {},
         std::nullopt},
    };
    // All cases share one dialog. The second case ticks "Ativos" to clear it, though the first
    // ended with both boxes ticked, so the cases pass only if each Open starts again with "Ativos"
    // alone.
    korva::TF_PesquisaGlobal5Report dialog(nullptr, GetParam());
    for (const ReportSequence& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watchdog for each case, ended with the loop body. With the default deadline it
        // closes the modal windows after 10 seconds, and ends the process after 30 if the event
        // loop is stuck.
        const korva::test::HangWatchdog watchdog(QString::fromUtf8(c.name));
        std::vector<korva::ui::MessageResult> answers;
        for (const int a : c.answers)
            answers.push_back(static_cast<korva::ui::MessageResult>(a));
        MessageService::instance().script(answers);
        dialog.parametrosPesquisa.Sql =
            QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM KORVA.PESQ_TESTE");
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        // Stays -1 when the acts close the dialog, the same value rowsLeft has by default.
        int rows = -1;
        const auto result = whileOpen<std::optional<QStringList>>([&] { return dialog.Open(); },
                                                                  [&](QWidget*) {
                                                                      QTest::qWait(0);
                                                                      typeAndEnter(dialog.Word_Search,
                                                                                   QString::fromUtf8(c.word));
                                                                      for (const Act a : c.acts) {
                                                                          // Checked before each act, because an earlier one
                                                                          // may already have confirmed or cancelled the
                                                                          // dialog, and a further key would then go to some
                                                                          // other widget.
                                                                          if (dialog.isVisible())
                                                                              act(dialog, a);
                                                                      }
                                                                      if (dialog.isVisible()) {
                                                                          // Read before the cancel, while the dialog still
                                                                          // shows the result of the last act.
                                                                          rows = dialog.Query->recordCount();
                                                                          dialog.B_Cancela->click();
                                                                      }
                                                                  });
        EXPECT_FALSE(watchdog.fired());
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(rows, c.rowsLeft);
        EXPECT_EQ(MessageService::instance().pendingAnswers(), 0u);
        // One message box for each scripted answer: an additional box fails here even if the
        // result is right.
        EXPECT_EQ(MessageService::instance().recorded().size(), c.answers.size());
        // Starts the next case with no recorded messages, since the count above is compared for
        // each case on its own.
        MessageService::instance().reset();
        MessageService::instance().script({});
    }
}

// Runs each LookupTest case twice, once per value of Contents. The last argument names the two
// runs; test names may hold only letters, digits and underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Built, LookupTest,
                         ::testing::Values(korva::ui::Contents::Now, korva::ui::Contents::OnFirstUse),
                         [](const ::testing::TestParamInfo<korva::ui::Contents>& built) {
                             return std::string(built.param == korva::ui::Contents::Now ? "AtOnce"
                                                                                        : "OnFirstUse");
                         });
