/*
 * Drives a TF_Erro dialog through Translate against a fixture database and checks what the user
 * sees, what stays as technical text, and what reaches the clipboard or the session. Translate
 * blocks while a window is open, so a test creates its ModalWatcher first; the watcher's callback
 * inspects and answers the window, and the outcome is checked once Translate returns. Messages
 * marked CTB_ONLINE take another path: their inconsistencies are recorded, listed in a window of
 * their own and then cleared. Later tests break the database, install the dialog as exception
 * handler, and compare a dialog built on first use with one built at once.
 */
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLook.h"
#include "server/StandInServer.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/KeptLanguage.h"
#include "tests/support/ModalWatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace korva {
namespace {

//! Names each case of a parameterized test after the case's own name.
struct CaseName {
    // The result becomes part of the test's full name, so case names must be unique within a suite
    // and hold only ASCII letters, digits and underscores; googletest refuses others.
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

//! Prints a case by its name in the test runner's output.
template <class Case>
requires requires(const Case& tested) {
    // The constraint keeps the template away from types without a name member, which googletest
    // then prints in its usual way.
    tested.name;
}
// googletest finds this function by argument-dependent lookup, because the case structs live in
// the same namespace. Without it, a case holding a std::function would be printed as raw bytes.
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.name;
}

using test::ModalWatcher;

// Technical text of an earlier error. Tests of accounting failures put it into the dialog first;
// finding it unchanged afterwards proves that the failure never went through the dialog.
const QString KeptTechnicalText = QStringLiteral("ORA-20001: apuração 999 não encontrada");

// Gives each test its own dialog on top of the fixture database. The helpers provoke real costing
// errors and read both places where an inconsistency can be: the session's pending list and the
// table.
class ErrorDialogTest : public test::DataBaseFixture {
protected:
    // The base class goes first, so that the database is there before the dialog is made. F_Erro
    // only borrows the pointer; the unique_ptr keeps ownership.
    void SetUp() override {
        DataBaseFixture::SetUp();
        dialog = std::make_unique<TF_Erro>();
        F_Erro = dialog.get();
        // The clipboard outlives a single test. Text left by an earlier one could make a copy that
        // did nothing look right.
        QGuiApplication::clipboard()->clear();
    }
    // Reverse order of SetUp: the dialog is destroyed while the base fixture is still up.
    void TearDown() override {
        dialog.reset();
        DataBaseFixture::TearDown();
    }

    // Counts what has reached the table. Read it together with pendingInconsistencies(), which
    // counts what the session still holds: recording moves the first number, releasing the second.
    int recordedRows() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt();
    }

    //! A demo period that is calculated and not closed.
    double calculatedPeriod() {
        // MIN picks the same period on each run, even when several qualify.
        return scalar(QStringLiteral("SELECT MIN(ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_CUSTO"
                                     " WHERE DATA_APURACAO IS NOT NULL AND DATA_FECHAMENTO IS NULL"))
            .toDouble();
    }

    //! The error of a costing routine called the way the client calls it.
    db::DatabaseError routineError(const QString& routine, double period) {
        // The call has to throw. The caught error is returned by value, so it outlives the handler
        // and can be passed to Translate later, as the application would do with it.
        try {
            connection().callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") + routine, {period});
        } catch (const db::DatabaseError& error) {
            return error;
        }
        // Reached only when the routine succeeded. ADD_FAILURE marks the test as failed without
        // leaving it, so an empty error is returned to give the caller something to work with.
        ADD_FAILURE() << routine.toStdString() << " did not fail";
        return db::DatabaseError(QString());
    }

    //! Closing the calculated period after the ledger accounts of its apportionment stopped being cost
    //! accounts: the online posting fails and its inconsistencies are pending in the session.
    db::DatabaseError accountingFailure() {
        // The period is read once and used in the count, the update and the closing, so that the
        // three speak of the same rows.
        const double period = calculatedPeriod();
        // Each movement with ORIGEM 'R' is expected to give one inconsistency, so this count is
        // what the later checks of the table, the list window and the session compare with.
        expectedInconsistencies = scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO"
                                                        " WHERE ID_APURACAO_CUSTO = ? AND ORIGEM = 'R'"),
                                         {period})
                                      .toInt();
        // The subselect filters by the same period and origin as the count above, so the accounts
        // that lose their TIPO_CUSTO are those of the counted movements.
        exec(QStringLiteral(
                 "UPDATE KORVA_FIS.CONTA_CONTABIL SET TIPO_CUSTO = NULL WHERE CODIGO_CONTA_CONTABIL IN"
                 " (SELECT CODIGO_CONTA_CONTABIL FROM KORVA_CST.APURACAO_MOVIMENTO"
                 "   WHERE ID_APURACAO_CUSTO = ? AND ORIGEM = 'R')"),
             {period});
        db::DatabaseError error = routineError(QStringLiteral("FECHAR_APURACAO"), period);
        // The number and the mark have separate effects: ORA-20010 selects the translation, while
        // CTB_ONLINE selects the path that records and lists the inconsistencies.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ORA-20010: CTB_ONLINE"))) << error.what();
        // Without any such movement, the comparisons with the expected number would hold as 0 = 0
        // and prove nothing.
        EXPECT_GT(expectedInconsistencies, 0);
        EXPECT_EQ(pendingInconsistencies(), expectedInconsistencies);
        return error;
    }

    // Reads the server's session state directly instead of through SQL, since these entries are
    // not yet rows of the table. The cast gives an int that compares with the other counts without
    // mixing signs.
    int pendingInconsistencies() {
        return static_cast<int>(server::sessionOf(connection()).pendingInconsistencies.size());
    }

    //! Shows an error and closes the dialog, so that its text becomes the kept technical text.
    void showEarlierError() {
        // The watcher has to exist before Translate is called, because Translate does not return
        // until something closes the dialog.
        ModalWatcher watcher([this](QWidget*) { dialog->SpeedButton1->click(); });
        dialog->Translate(nullptr, db::DatabaseError(KeptTechnicalText));
        // A fatal assertion leaves only this helper, not the calling test, and is allowed here
        // because the method returns void.
        ASSERT_EQ(watcher.answered(), QStringList{QStringLiteral("F_Erro")});
    }

    //! Translates an error, answering the dialog with a copy of the technical information.
    QString copiedAfter(const std::exception& error) {
        // The copy is triggered while the dialog is still open, and the click then ends it. The
        // clipboard is read after Translate has returned, so the result also shows that closing
        // does not disturb the copied text.
        ModalWatcher watcher([this](QWidget*) {
            dialog->Copiarinformaestcnicas1->trigger();
            dialog->SpeedButton1->click();
        });
        dialog->Translate(nullptr, error);
        EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_Erro")});
        return QGuiApplication::clipboard()->text();
    }

    std::unique_ptr<TF_Erro> dialog;
    // Set by accountingFailure(); it stays 0 in tests that do not call it.
    int expectedInconsistencies = 0;
};

// Dialog path --------------------------------------------------------------------------------------

struct TranslationCase {
    const char* name;
    // Builds the error when the test runs, not when the cases are registered: a real server error
    // needs the connection of a fixture that is already set up.
    std::function<db::DatabaseError(ErrorDialogTest&)> error;
    // UTF-8 text expected in Memo1, without the server's error number.
    const char* shown;
};

class TranslatedMessage : public ErrorDialogTest, public ::testing::WithParamInterface<TranslationCase> {
public:
    // The helpers it calls are protected in ErrorDialogTest and the case lambdas are not members,
    // so this public method is their way in.
    db::DatabaseError calculatingACalculatedPeriod() {
        return routineError(QStringLiteral("APURAR_CUSTO"), calculatedPeriod());
    }
};

TEST_P(TranslatedMessage, ShowsTheServersTranslationInTheBorderlessDialog) {
    // The error is produced before the watcher starts, so the watcher sees only the window opened
    // by Translate.
    const db::DatabaseError error = GetParam().error(*this);
    ModalWatcher watcher([&](QWidget* modal) {
        EXPECT_EQ(modal, dialog.get());
        EXPECT_EQ(dialog->Memo1->toPlainText(), QString::fromUtf8(GetParam().shown));
        // The dialog shows the translation but keeps the server's message whole. For "ORA-20999:
        // Período bloqueado pelo fiscal" the memo holds the text after the number, the technical
        // text all of it.
        EXPECT_EQ(dialog->mensagemTecnica(), error.message());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Mensagem"));
        EXPECT_EQ(dialog->size(), QSize(479, 208));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRect screen = dialog->screen()->availableGeometry();
        // Centring with whole pixels can miss by one. The Manhattan length adds both axes, so one
        // pixel is allowed in total, not one in each direction.
        EXPECT_LE((dialog->geometry().center() - screen.center()).manhattanLength(), 1);
        // The button takes no focus, so the memo must have it for the Enter keys to arrive where
        // the closing tests send them.
        EXPECT_EQ(QApplication::focusWidget(), dialog->Memo1);
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    });

    dialog->Translate(nullptr, error);

    EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_FALSE(dialog->isVisible());
    // The button has to end the dialog through accept or an equal result; merely hiding the window
    // would not set Accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Four origins of the shown text: an error raised by a costing routine, a code with a known
// translation, a code without one, whose number is cut off, and a message without a code, which is
// shown as it stands.
INSTANTIATE_TEST_SUITE_P(
    Errors, TranslatedMessage,
    ::testing::Values(
        TranslationCase{"CalculatingACalculatedPeriod",
                        [](ErrorDialogTest& test) {
                            // The downcast holds because this lambda is run only by the
                            // TranslatedMessage suite, whose test objects derive from that class.
                            return static_cast<TranslatedMessage&>(test).calculatingACalculatedPeriod();
                        },
                        "Apuração já calculada: desfaça a apuração antes de apurar novamente."},
        TranslationCase{"KnownServerCode",
                        [](ErrorDialogTest&) {
                            return db::DatabaseError(QStringLiteral("ORA-00001: unique constraint violated"));
                        },
                        "Registro duplicado: já existe um registro com esta chave."},
        TranslationCase{"UnknownServerCode",
                        [](ErrorDialogTest&) {
                            return db::DatabaseError(
                                QStringLiteral("ORA-20999: Período bloqueado pelo fiscal"));
                        },
                        "Período bloqueado pelo fiscal"},
        TranslationCase{
            "NoServerCode",
            [](ErrorDialogTest&) { return db::DatabaseError(QStringLiteral("Sequence X não existe!")); },
            "Sequence X não existe!"}),
    CaseName());

TEST_F(ErrorDialogTest, AnErrorThatIsNoDatabaseErrorIsTranslatedFromItsUtf8Text) {
    ModalWatcher watcher([this](QWidget*) {
        EXPECT_EQ(dialog->Memo1->toPlainText(), QStringLiteral("Falha na conversão"));
        dialog->SpeedButton1->click();
    });
    // what() returns plain bytes. Read as Latin-1, "ã" would turn into two characters and the
    // comparison in the callback would fail. With no code in front, shown and technical text are
    // the same.
    dialog->Translate(nullptr, std::runtime_error("Falha na conversão"));
    EXPECT_EQ(dialog->mensagemTecnica(), QStringLiteral("Falha na conversão"));
    EXPECT_EQ(watcher.answered().size(), 1);
}

TEST_F(ErrorDialogTest, IsLaidOutAsDesigned) {
    // Looks controls up by object name instead of by member, so the names themselves are tested
    // along with the places. The result is null when no child has the name.
    const auto at = [this](const char* name) {
        return dialog->findChild<QWidget*>(QString::fromLatin1(name));
    };
    ASSERT_NE(at("Image1"), nullptr);
    // The background picture fills the dialog's whole 479 by 208 area; the other controls lie on
    // top of it.
    EXPECT_EQ(at("Image1")->geometry(), QRect(0, 0, 479, 208));
    EXPECT_EQ(at("Image2")->geometry(), QRect(164, 14, 53, 57));
    // The memo starts where Image2 ends (14 + 57 = 71) and ends at 71 + 90 = 161, which leaves 8
    // pixels above the button at 169.
    EXPECT_EQ(at("Memo1")->geometry(), QRect(159, 71, 305, 90));
    EXPECT_EQ(at("SpeedButton1")->geometry(), QRect(270, 169, 100, 25));
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());

    EXPECT_TRUE(dialog->Memo1->isReadOnly());
    EXPECT_EQ(dialog->Memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(dialog->Memo1->font().families(), korva::ui::WindowLook::designFamilies());
    EXPECT_EQ(dialog->Memo1->font().pixelSize(), 11);
    EXPECT_EQ(dialog->Memo1->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    // With this policy Qt emits customContextMenuRequested in place of opening the edit's standard
    // menu, which leaves room for PopupMenu1.
    EXPECT_EQ(dialog->Memo1->contextMenuPolicy(), Qt::CustomContextMenu);

    EXPECT_EQ(dialog->SpeedButton1->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(dialog->SpeedButton1->font().bold());
    EXPECT_EQ(dialog->SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
    // A click must not take the keyboard focus away from the memo.
    EXPECT_EQ(dialog->SpeedButton1->focusPolicy(), Qt::NoFocus);

    // Joining object name and text lets one comparison check the names, the captions and the order
    // of the menu entries.
    QStringList items;
    for (const QAction* action : dialog->PopupMenu1->actions())
        items << action->objectName() + QLatin1Char('=') + action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Copiarinformaestcnicas1=Copiar informações técnicas"),
                                  QStringLiteral("Fechar1=Fechar")}));
    EXPECT_TRUE(dialog->Fechar1->shortcuts().contains(QKeySequence(Qt::Key_Return)));
}

struct CloseCase {
    const char* name;
    // Runs inside the watcher's callback, while Translate is still waiting for the dialog to end.
    std::function<void(TF_Erro&)> close;
};

class ClosingTheDialog : public ErrorDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheDialog, EndsItWithTheResultOk) {
    ModalWatcher watcher([this](QWidget*) { GetParam().close(*dialog); });
    dialog->Translate(nullptr, db::DatabaseError(QStringLiteral("ORA-01400: cannot insert NULL")));
    EXPECT_EQ(watcher.answered().size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // The result matters because QDialog gives Rejected when it is simply closed; each of the ways
    // listed below has to count as OK.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so a shortcut for one
// does not cover the other and both need a case. The keys go to the memo, which must not swallow
// them.
INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTheDialog,
    ::testing::Values(
        CloseCase{"OkButton", [](TF_Erro& d) { QTest::mouseClick(d.SpeedButton1, Qt::LeftButton); }},
        CloseCase{"FecharInTheContextMenu", [](TF_Erro& d) { d.Fechar1->trigger(); }},
        CloseCase{"EnterInTheMemo", [](TF_Erro& d) { QTest::keyClick(d.Memo1, Qt::Key_Return); }},
        CloseCase{"KeypadEnterInTheMemo", [](TF_Erro& d) { QTest::keyClick(d.Memo1, Qt::Key_Enter); }}),
    CaseName());

// Technical information ----------------------------------------------------------------------------

struct CopyCase {
    const char* name;
    const char* error;
    // The whole expected clipboard text, compared exactly, line ends included.
    const char* clipboard;
};

class CopyingTechnicalInformation : public ErrorDialogTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    // Adds a translation of three lines, which the ThreeLines case needs. The base SetUp has to
    // run first, since the insert uses its connection.
    void SetUp() override {
        ErrorDialogTest::SetUp();
        // The stored message separates its lines with a bare line feed; the copied text must have
        // a carriage return before each.
        exec(QStringLiteral("INSERT INTO KORVA.ERRO_MENSAGEM (CODIGO_ERRO, MENSAGEM) VALUES (?, ?)"),
             {QStringLiteral("ORA-20950"),
              QStringLiteral("Lançamento sem conta.\nVerifique o plano de contas.\nContate o contador.")});
    }
};

TEST_P(CopyingTechnicalInformation, PutsTheShownAndTheTechnicalTextOnTheClipboard) {
    EXPECT_EQ(copiedAfter(db::DatabaseError(QString::fromUtf8(GetParam().error))).toStdString(),
              GetParam().clipboard);
}

// In OneLine, ORA-20005 is translated, so the two sections differ and a mix-up of them would show.
// In ThreeLines, the two line feeds of the stored message become CR LF, and a final line end is
// added to each section.
INSTANTIATE_TEST_SUITE_P(Messages, CopyingTechnicalInformation,
                         ::testing::Values(CopyCase{"OneLine", "ORA-20005: period closed",
                                                    "****** Mensagem Exibida ******\r\n"
                                                    "Apuração já está fechada.\r\n"
                                                    "\r\n"
                                                    "****** Mensagem Técnica ******\r\n"
                                                    "ORA-20005: period closed\r\n"},
                                           CopyCase{"ThreeLines", "ORA-20950: lançamento 12",
                                                    "****** Mensagem Exibida ******\r\n"
                                                    "Lançamento sem conta.\r\n"
                                                    "Verifique o plano de contas.\r\n"
                                                    "Contate o contador.\r\n"
                                                    "\r\n"
                                                    "****** Mensagem Técnica ******\r\n"
                                                    "ORA-20950: lançamento 12\r\n"}),
                         CaseName());

TEST_F(ErrorDialogTest, CopyingBeforeAnyErrorWritesAnEmptyTechnicalLine) {
    dialog->Copiarinformaestcnicas1->trigger();
    // Three line ends follow the first heading: its own, that of the empty shown text, and the
    // blank line between the sections. After the second heading come its own and that of the empty
    // technical text.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n\r\n");
}

TEST_F(ErrorDialogTest, TwoErrorsInARowShowAndCopyTheSecond) {
    // The same dialog object is used for both errors, so anything left over from the first would
    // appear in the second copy.
    showEarlierError();
    const QString copied = copiedAfter(db::DatabaseError(QStringLiteral("ORA-20006: not closed")));
    EXPECT_EQ(copied.toStdString(), "****** Mensagem Exibida ******\r\n"
                                    "Apuração não está fechada: não há fechamento a desfazer.\r\n"
                                    "\r\n"
                                    "****** Mensagem Técnica ******\r\n"
                                    "ORA-20006: not closed\r\n");
}

// Accounting failures ------------------------------------------------------------------------------

TEST_F(ErrorDialogTest, AnAccountingFailureListsItsInconsistenciesThenEmptiesTheTable) {
    // The earlier error must come first: it fills the technical text that has to survive the
    // accounting failure.
    showEarlierError();
    const db::DatabaseError error = accountingFailure();
    // A QPointer turns null by itself when its object is destroyed, so the window's end can be
    // checked without touching freed memory.
    QPointer<QWidget> listWindow;
    // -1 can never be a row count. If the callback does not run, or another kind of window opens,
    // the value stays and the checks after Translate fail.
    int rowsListed = -1;
    int rowsOnServer = -1;
    ModalWatcher watcher([&](QWidget* modal) {
        listWindow = modal;
        if (auto* window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal)) {
            rowsListed = window->Q_Inconsistencia->recordCount();
            // The listed description is the error text cut to its first 250 characters; shorter
            // texts come through whole.
            EXPECT_EQ(
                window->Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                window->Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString().left(250));
        }
        // Counted while the window is open: the rows must be in the table at this moment, and gone
        // once Translate has returned.
        rowsOnServer = recordedRows();
        // Closes whatever window opened, expected or not, so that Translate can return and the
        // test cannot hang.
        modal->close();
    });

    dialog->Translate(nullptr, error);

    EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(rowsListed, expectedInconsistencies);
    EXPECT_EQ(rowsOnServer, expectedInconsistencies);
    EXPECT_EQ(recordedRows(), 0);
    // Both places must be empty: the rows deleted from the table, and the session's pending
    // entries released, or the next accounting failure would list them again.
    EXPECT_EQ(pendingInconsistencies(), 0);
    EXPECT_EQ(dialog->mensagemTecnica(), KeptTechnicalText);
    // The list window goes once the error has been handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The call above delivers pending deleteLater() requests, which otherwise wait for an event
    // loop; only then can the pointer be null.
    EXPECT_TRUE(listWindow.isNull());
}

TEST_F(ErrorDialogTest, TheSameMarkInLowerCaseIsAnOrdinaryError) {
    const db::DatabaseError failure = accountingFailure();
    // replace() changes the string it is called on, so it works on a copy and leaves the original
    // failure as it was.
    const db::DatabaseError error(
        QString(failure.message()).replace(QStringLiteral("CTB_ONLINE"), QStringLiteral("ctb_online")));
    ModalWatcher watcher([this](QWidget*) {
        // The error number still finds its translation; only the path through recording and
        // listing depends on the upper-case mark.
        EXPECT_EQ(dialog->Memo1->toPlainText(),
                  QStringLiteral("Falha na contabilização on-line do custeio."));
        dialog->SpeedButton1->click();
    });

    dialog->Translate(nullptr, error);

    EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(dialog->mensagemTecnica(), error.message());
    // Nothing was recorded or released.
    EXPECT_EQ(recordedRows(), 0);
    // The entries are still pending in the session, as many as the failed closing left there.
    EXPECT_EQ(pendingInconsistencies(), expectedInconsistencies);
}

TEST_F(ErrorDialogTest, AnAccountingFailureThatRecordsNothingShowsNothing) {
    showEarlierError();
    const db::DatabaseError error = accountingFailure();
    // The session's pending inconsistencies are already released: recording writes no row.
    connection().callProcedure(QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                               {});
    // No window is expected. The callback is there only to close one that opens all the same, so
    // that the test fails instead of hanging.
    ModalWatcher watcher([](QWidget* modal) { modal->close(); });

    dialog->Translate(nullptr, error);

    EXPECT_TRUE(watcher.answered().isEmpty());
    EXPECT_EQ(recordedRows(), 0);
    // Neither the list nor the dialog appeared, and the technical text still belongs to the
    // earlier error.
    EXPECT_EQ(dialog->mensagemTecnica(), KeptTechnicalText);
}

// Failures of the handler itself -------------------------------------------------------------------

struct HandlerFailureCase {
    const char* name;
    const char* breakIt; // a statement run before the error is handled; empty for none
    bool detachDataBase; // Data_Base no longer attached to the session
    const char* error;   // the error being handled
    const char* shown;   // what the dialog shows: the user's error, translated when that works
    const char* failure; // part of the handler's failure, kept in the technical text
};

class HandlerFailure : public ErrorDialogTest, public ::testing::WithParamInterface<HandlerFailureCase> {};

// Whatever breaks inside the handler, the user must still see their own error in the dialog. The
// handler's trouble may appear only in the technical text.
TEST_P(HandlerFailure, ShowsTheUsersErrorAndKeepsTheFailureInTheTechnicalText) {
    const HandlerFailureCase& param = GetParam();
    if (*param.breakIt)
        exec(QString::fromLatin1(param.breakIt));
    if (param.detachDataBase)
        m_dataBase->detach();
    // The text is taken while the dialog is open, so the check is about what the user saw, not
    // what the memo holds later.
    QString shown;
    ModalWatcher watcher([&](QWidget*) {
        shown = dialog->Memo1->toPlainText();
        dialog->SpeedButton1->click();
    });

    dialog->Translate(nullptr, db::DatabaseError(QString::fromUtf8(param.error)));

    EXPECT_EQ(watcher.answered(), QStringList{QStringLiteral("F_Erro")});
    EXPECT_EQ(shown, QString::fromUtf8(param.shown));
    // The technical text has one message to a line: the user's error first, then what failed while
    // handling it.
    const QStringList technical = dialog->mensagemTecnica().split(QLatin1Char('\n'));
    // Fatal, because the lines below index the second entry.
    ASSERT_GE(technical.size(), 2) << dialog->mensagemTecnica().toStdString();
    EXPECT_EQ(technical.front(), QString::fromUtf8(param.error));
    // Only a part is compared, since the rest of the wording comes from the database layer.
    EXPECT_TRUE(technical[1].contains(QString::fromUtf8(param.failure))) << technical[1].toStdString();
}

// Shown text depends on whether translation still works. With Data_Base detached or the message
// table renamed, the raw error appears; when only the recording fails, ORA-20010 is still
// translated and the missing table is named in the technical text.
INSTANTIATE_TEST_SUITE_P(
    Failures, HandlerFailure,
    ::testing::Values(
        HandlerFailureCase{"DataBaseNotAttached", "", true, "ORA-20001: x", "ORA-20001: x",
                           "database 'Data_Base' is not connected"},
        HandlerFailureCase{"TranslationFunctionFails",
                           "ALTER TABLE KORVA.ERRO_MENSAGEM RENAME TO ERRO_MENSAGEM_OLD", false,
                           "ORA-20001: x", "ORA-20001: x", "ERRO_MENSAGEM"},
        HandlerFailureCase{"RecordingFails",
                           "ALTER TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO RENAME TO INCONSISTENCIA_OLD",
                           false, "ORA-20010: CTB_ONLINE - falha",
                           "Falha na contabilização on-line do custeio.", "INCONSISTENCIA_CONTABILIZACAO"},
        HandlerFailureCase{"AccountingFailureWithoutDataBase", "", true, "ORA-20010: CTB_ONLINE - falha",
                           "ORA-20010: CTB_ONLINE - falha", "database 'Data_Base' is not connected"}),
    CaseName());

// As the application's exception handler -----------------------------------------------------------

struct GuardedCase {
    const char* name;
    // Throws the error under test from inside a slot, as a failing handler of the application
    // would.
    std::function<void()> fail;
    bool detachDataBase;
    // Object names of the windows expected to open, in order; an empty list means that no window
    // may appear.
    QStringList answered;
    const char* shown; // part of the text the dialog shows; none when nothing may be shown
};

class AsExceptionHandler : public ErrorDialogTest, public ::testing::WithParamInterface<GuardedCase> {};

TEST_P(AsExceptionHandler, NothingReachesTheEventLoop) {
    // A message box in place of the dialog is recorded, and one the script does not expect fails.
    ui::MessageService& messages = ui::MessageService::instance();
    messages.reset();
    messages.script({});
    // The message service is shared by the whole process, so its script and records are cleared
    // even when an assertion leaves the test early.
    const auto unscripted = qScopeGuard([&messages] { messages.reset(); });
    ui::Application application;
    // From here on, an exception caught by a guarded connection goes to the dialog through this
    // handler.
    application.setExceptionHandler(exceptionHandlerOf(dialog.get()));
    if (GetParam().detachDataBase)
        m_dataBase->detach();
    QString shown;
    ModalWatcher watcher([&](QWidget*) {
        shown = dialog->Memo1->toPlainText();
        // Ends the dialog from the keyboard, so the test also covers that way while the event loop
        // is running.
        QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    });

    // A handler of the module fails while the event loop runs; the loop then simply goes on.
    QTimer source;
    source.setSingleShot(true);
    bool ranToTheEnd = false;
    // Connected first, so it runs before the slot below: Qt calls slots in the order in which they
    // were connected.
    ui::connectGuarded(&source, &QTimer::timeout, &source, [&] { GetParam().fail(); });
    QEventLoop loop;
    // Runs only if the exception of the first slot was stopped at the guard. It also ends the
    // loop, so reaching the checks shows that the event was handled to its end.
    QObject::connect(&source, &QTimer::timeout, &loop, [&] {
        ranToTheEnd = true;
        loop.quit();
    });
    // A timeout of 0 fires as soon as the loop processes events, so the failure happens inside
    // exec() and not before it.
    source.start(0);
    loop.exec();

    EXPECT_TRUE(ranToTheEnd);
    EXPECT_EQ(watcher.answered(), GetParam().answered);
    if (GetParam().shown) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().shown))) << shown.toStdString();
    } else {
        // Nothing of the failure reaches the user: no window, no message box, no text in the dialog.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(dialog->Memo1->toPlainText().isEmpty()) << dialog->Memo1->toPlainText().toStdString();
        EXPECT_TRUE(messages.recorded().empty());
    }
}

// ORA-20003 appears twice: with the database attached it is translated, and with it detached the
// raw text is shown. Abort stands for an intended silent end, so neither a window nor a message
// box may follow.
INSTANTIATE_TEST_SUITE_P(
    Errors, AsExceptionHandler,
    ::testing::Values(
        GuardedCase{"ServerError",
                    [] { throw db::DatabaseError(QStringLiteral("ORA-20003: already calculated")); },
                    false,
                    {QStringLiteral("F_Erro")},
                    "Apuração já calculada: desfaça a apuração antes de apurar novamente."},
        GuardedCase{"SilentAbort", [] { throw db::Abort(); }, false, {}, nullptr},
        GuardedCase{"TranslationFails",
                    [] { throw std::runtime_error("ORA-20003: x"); },
                    true,
                    {QStringLiteral("F_Erro")},
                    "ORA-20003: x"}),
    CaseName());

TEST_F(ErrorDialogTest, WithTheDialogGoneTheHandlerShowsAnErrorBox) {
    ui::MessageService& messages = ui::MessageService::instance();
    // Queues an answer for the single box that is expected.
    messages.script({1});
    // The handler is made while the dialog lives and called after its destruction, so it has to
    // notice that the dialog is gone instead of using the old pointer.
    const ui::Application::ExceptionHandler handler = exceptionHandlerOf(dialog.get());
    dialog.reset();

    handler(nullptr, db::DatabaseError(QStringLiteral("ORA-20001: x")));

    // Fatal, because front() on an empty list would be undefined.
    ASSERT_EQ(messages.recorded().size(), 1U);
    EXPECT_EQ(messages.recorded().front().kind, ui::MessageKind::Error);
    EXPECT_EQ(messages.recorded().front().text, QStringLiteral("ORA-20001: x"));
    messages.reset();
}

} // namespace
} // namespace korva

namespace korva {
namespace {

//! What a user can see of an error dialog without its message: the caption, and each control's
//! name, place and text (a picture by its size).
QStringList lookOf(const TF_Erro& dialog) {
    QStringList look{dialog.windowTitle()};
    // Searches at all depths and in the order of the child lists, so two looks are equal only if
    // the controls were also created in the same order.
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Qt's own parts of a control (scroll bars, viewports) are laid out when it is first shown.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Stays empty for a control that is neither a button nor a label. The memo's message is
        // therefore left out, and a dialog that has shown an error can equal a fresh one.
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = QStringLiteral("picture %1x%2").arg(label->pixmap().width()).arg(label->pixmap().height());
        // In Portuguese the button gives "SpeedButton1 270,169 100x25 &OK". Positions are relative
        // to the parent widget.
        look << QStringLiteral("%1 %2,%3 %4x%5 %6")
                    .arg(widget->objectName())
                    .arg(widget->x())
                    .arg(widget->y())
                    .arg(widget->width())
                    .arg(widget->height())
                    .arg(text);
    }
    // Unnamed actions are skipped, such as the one each QMenu creates for itself.
    for (const QAction* action : dialog.findChildren<QAction*>())
        if (!action->objectName().isEmpty())
            look << action->objectName() + QLatin1Char(' ') + action->text();
    return look;
}

// The module's dialog is made hidden at load and builds its controls on first use. Whichever use
// comes first, and whatever language was chosen before it, the dialog is then the one built at once.
TEST_F(ErrorDialogTest, ADialogBuiltOnFirstUseIsTheDialogBuiltAtOnce) {
    const test::KeptLanguage kept;
    using ui::LanguageDispatcher;
    struct Case {
        const char* name;
        // One way of using the dialog for the first time, which must make it build its controls.
        std::function<void(TF_Erro&)> firstUse;
    };
    // The three uses reach the controls differently: through Translate, through a control alone,
    // and through the window being shown without any error.
    const Case cases[] = {
        {"an error shown",
         [](TF_Erro& shown) {
             const ModalWatcher watcher([&](QWidget*) {
                 EXPECT_EQ(shown.Memo1->toPlainText(), QStringLiteral("Falha na conversão"));
                 shown.SpeedButton1->click();
             });
             shown.Translate(nullptr, std::runtime_error("Falha na conversão"));
             EXPECT_EQ(watcher.answered().size(), 1);
         }},
        {"a control read", [](TF_Erro& read) { EXPECT_TRUE(read.Memo1->toPlainText().isEmpty()); }},
        {"shown", [](TF_Erro& shown) {
             shown.show();
             shown.hide();
         }}};
    for (const int language : {LanguageDispatcher::Portuguese, LanguageDispatcher::English}) {
        for (const Case& c : cases) {
            // Each dialog is created in Portuguese and the language is switched only afterwards.
            // In the English rounds, controls built with the language of creation would therefore
            // show the wrong texts.
            LanguageDispatcher::instance().setActiveLanguage(LanguageDispatcher::Portuguese);
            TF_Erro deferred(nullptr, ui::Contents::OnFirstUse);
            // Proves that creation was really deferred; otherwise the comparison below would say
            // nothing about first use.
            EXPECT_TRUE(deferred.findChildren<QWidget*>().isEmpty()) << c.name;
            LanguageDispatcher::instance().setActiveLanguage(language);
            // The caption has to follow the switch before any control has been used.
            EXPECT_EQ(deferred.windowTitle(), language == LanguageDispatcher::English
                                                  ? QStringLiteral("Message")
                                                  : QStringLiteral("Mensagem"))
                << c.name;
            c.firstUse(deferred);
            // The reference is built after the switch, so it takes its texts directly from the
            // language under test.
            const TF_Erro atOnce;
            EXPECT_EQ(lookOf(deferred).join(QLatin1Char('\n')).toStdString(),
                      lookOf(atOnce).join(QLatin1Char('\n')).toStdString())
                << c.name << " in language " << language;
            // The caption, the five controls and the two menu entries.
            EXPECT_EQ(lookOf(deferred).size(), 8) << c.name;
        }
    }
}

} // namespace
} // namespace korva
