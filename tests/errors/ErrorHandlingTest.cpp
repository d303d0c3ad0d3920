/*
 * Checks the error handling without its dialog, by calling ErrorHandling directly and reading the
 * message it returns. Two static functions are tested on plain text: the recognition of accounting
 * failures and the layout of the technical information. For handle(), a test supplies the report
 * as a callback; for a marked error the pending inconsistencies are recorded, the callback runs,
 * and the rows are cleared whatever it does. An empty result means there is nothing to show;
 * otherwise the message pairs the text for the user with a technical text that collects the
 * failures.
 */
#include "errors/ErrorHandling.h"

#include "platform/db/DatabaseError.h"
#include "platform/ui/LanguageDispatcher.h"
#include "server/StandInServer.h"
#include "tests/support/DataBaseFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace korva::errors {
namespace {

//! Names each case of a parameterized test after the case's own name.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

//! Prints a case by its name in the test runner's output.
template <class Case>
requires requires(const Case& tested) {
    // Only types with a name member match, so other types keep googletest's own printing.
    tested.name;
}
void PrintTo(const Case& tested, std::ostream* out) {
    *out << tested.name;
}

struct MarkCase {
    const char* name;
    const char* message;
    bool accountingFailure;
};

// The check looks at the message alone, so no database fixture is needed.
class AccountingFailureMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(AccountingFailureMark, IsCtbOnlineInUpperCaseAnywhere) {
    EXPECT_EQ(ErrorHandling::isAccountingFailure(QString::fromUtf8(GetParam().message)),
              GetParam().accountingFailure);
}

// The mark is found by a plain, case-sensitive search: "XCTB_ONLINEX" counts because word borders
// play no part, while "Ctb_Online" and "CTB ONLINE" do not.
INSTANTIATE_TEST_SUITE_P(
    Messages, AccountingFailureMark,
    ::testing::Values(MarkCase{"BehindAServerErrorNumber", "ORA-20010: CTB_ONLINE - falha", true},
                      MarkCase{"AtTheEnd", "Falha na integração CTB_ONLINE", true},
                      MarkCase{"InsideAWord", "XCTB_ONLINEX", true},
                      MarkCase{"LowerCase", "ORA-20010: ctb_online - falha", false},
                      MarkCase{"MixedCase", "ORA-20010: Ctb_Online - falha", false},
                      MarkCase{"WithoutUnderscore", "ORA-20010: CTB ONLINE - falha", false}),
    CaseName());

struct ClipboardCase {
    const char* name;
    const char* shown;
    const char* technical;
    // The exact text, with a CR LF after each heading, each line and the blank line between the
    // sections.
    const char* expected;
};

class TechnicalInformation : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(TechnicalInformation, EndsEveryLineWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(ErrorHandling::technicalInformation(QString::fromUtf8(GetParam().shown),
                                                  QString::fromUtf8(GetParam().technical))
                  .toStdString(),
              GetParam().expected);
}

// Any kind of line break counts as one: the CR LF in "a\r\nb" must not be doubled, and the lone CR
// in "c\rd" becomes CR LF. Empty texts still get a line of their own, so the layout never changes.
INSTANTIATE_TEST_SUITE_P(
    Texts, TechnicalInformation,
    ::testing::Values(ClipboardCase{"OneLineEach", "Registro duplicado.", "ORA-00001: unique constraint",
                                    "****** Mensagem Exibida ******\r\nRegistro duplicado.\r\n\r\n"
                                    "****** Mensagem Técnica ******\r\nORA-00001: unique constraint\r\n"},
                      ClipboardCase{"ThreeLineMessage", "Linha 1\nLinha 2\nLinha 3", "ORA-20950: x",
                                    "****** Mensagem Exibida ******\r\nLinha 1\r\nLinha 2\r\nLinha 3\r\n\r\n"
                                    "****** Mensagem Técnica ******\r\nORA-20950: x\r\n"},
                      ClipboardCase{
                          "NothingShownYet", "", "",
                          "****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n\r\n"},
                      ClipboardCase{"LineBreaksOfAnyKind", "a\r\nb", "c\rd",
                                    "****** Mensagem Exibida ******\r\na\r\nb\r\n\r\n"
                                    "****** Mensagem Técnica ******\r\nc\r\nd\r\n"}),
    CaseName());

// The handler's own texts follow the session's language: the clipboard's headings, and the text
// of an error that carries none (a failure of the handler that is no std::exception).
class ErrorHandlingLanguage : public test::DataBaseFixture {};

TEST_F(ErrorHandlingLanguage, TheHeadingsAndTheUnknownErrorSpeakTheSessionsLanguage) {
    struct Case {
        int language;
        const char* shownHeading;
        const char* technicalHeading;
        const char* unknown;
    };
    const Case cases[] = {
        {ui::LanguageDispatcher::Portuguese, "****** Mensagem Exibida ******",
         "****** Mensagem Técnica ******", "Erro desconhecido."},
        {ui::LanguageDispatcher::Spanish, "****** Mensaje Mostrado ******", "****** Mensaje Técnico ******",
         "Error desconocido."},
        {ui::LanguageDispatcher::English, "****** Message Shown ******", "****** Technical Message ******",
         "Unknown error."},
    };
    for (const Case& c : cases) {
        ui::LanguageDispatcher::instance().setActiveLanguage(c.language);
        // Short texts without translation show that only the headings depend on the language, not
        // the layout or the texts passed in.
        EXPECT_EQ(ErrorHandling::technicalInformation(QStringLiteral("a"), QStringLiteral("b")).toStdString(),
                  std::string(c.shownHeading) + "\r\na\r\n\r\n" + c.technicalHeading + "\r\nb\r\n");
        // The report fails with something that is no std::exception: the handler's failure is kept
        // under the unknown error's text.
        const ErrorHandling handling([] { throw 42; });
        // The mark alone is enough to take the accounting path. Nothing is pending in this test,
        // yet the report must still run for its failure to be seen.
        const std::optional<ErrorHandling::Message> message = handling.handle(QStringLiteral("CTB_ONLINE"));
        ASSERT_TRUE(message.has_value()) << c.language;
        EXPECT_TRUE(message->technical.contains(QString::fromUtf8(c.unknown)))
            << c.language << ": " << message->technical.toStdString();
    }
    // The dispatcher is shared by the process, and other tests expect Portuguese texts.
    ui::LanguageDispatcher::instance().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
}

//! What a report of inconsistencies does while the rows are recorded.
struct ReportCase {
    const char* name;
    std::function<void()> act;          // runs inside the report, after the rows were counted
    // nullopt means that handle() must return no message at all.
    std::optional<const char*> failure; // the report's failure, kept in the technical text
};

class AccountingFailureHandling : public test::DataBaseFixture,
                                  public ::testing::WithParamInterface<ReportCase> {
protected:
    // Also called from inside the report, to see the table at that moment.
    int recordedRows() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt();
    }
};

TEST_P(AccountingFailureHandling, ReportsTheRecordedRowsThenAlwaysClearsThem) {
    // Two inconsistencies pending in the session, as a failed posting leaves them.
    server::SessionState& session = server::sessionOf(connection());
    // The entries are placed straight into the session state, so the test needs no failing
    // posting. Two documents give a count that differs from both 0 and the -1 below.
    for (const char* documento : {"10", "11"}) {
        server::Inconsistency inconsistency;
        inconsistency.codigoEmpresa = 1;
        inconsistency.data = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
        inconsistency.especie = QStringLiteral("APURACAO CUSTO");
        inconsistency.documento = QString::fromLatin1(documento);
        inconsistency.descricaoErro = QStringLiteral("Rateio inválido");
        session.pendingInconsistencies.push_back(inconsistency);
    }
    // -1 remains if the report is never called, which the check for 2 then reveals.
    int rowsDuringReport = -1;
    // The rows are counted before act() runs, because act() may throw and end the report.
    const ErrorHandling handling([&] {
        rowsDuringReport = recordedRows();
        GetParam().act();
    });

    const std::optional<ErrorHandling::Message> message =
        handling.handle(QStringLiteral("ORA-20010: CTB_ONLINE - falha"));

    // The order is what counts: rows are written before the report, and gone from table and
    // session after it, even if it threw.
    EXPECT_EQ(rowsDuringReport, 2);
    EXPECT_EQ(recordedRows(), 0);
    EXPECT_TRUE(session.pendingInconsistencies.empty());
    if (const auto failure = GetParam().failure) {
        // The user's error is what the dialog shows; the report's failure joins it in the
        // technical text.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->shown, QStringLiteral("Falha na contabilização on-line do custeio."));
        // For the server error this gives "ORA-20010: CTB_ONLINE - falha", a line feed, and
        // "ORA-01403: no data found". The user's error always stands first.
        EXPECT_EQ(message->technical,
                  QStringLiteral("ORA-20010: CTB_ONLINE - falha\n") + QString::fromUtf8(*failure));
    } else {
        EXPECT_FALSE(message.has_value());
    }
}

// Two of the three exceptions are failures and must appear in the technical text. Abort is a
// wanted end, so it gives the same result as a report that simply returns.
INSTANTIATE_TEST_SUITE_P(
    Reports, AccountingFailureHandling,
    ::testing::Values(ReportCase{"ShownWithoutTrouble", [] {}, std::nullopt},
                      ReportCase{"FailingWithAServerError",
                                 [] { throw db::DatabaseError(QStringLiteral("ORA-01403: no data found")); },
                                 "ORA-01403: no data found"},
                      ReportCase{"FailingWithAnotherError",
                                 [] { throw std::runtime_error("relatório indisponível"); },
                                 "relatório indisponível"},
                      ReportCase{"EndedSilently", [] { throw db::Abort(); }, std::nullopt}),
    CaseName());

//! Collects the warnings logged while it lives.
class WarningLog {
public:
    // Lines left by an earlier log are dropped before collecting starts. The previous handler is
    // kept so that the destructor can put it back.
    WarningLog() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&WarningLog::collect);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back when it is destroyed, while the first log is
    // still in use.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const QStringList& lines() const { return s_lines; }

private:
    // Messages of other types are dropped and not passed on to the previous handler.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            s_lines << text;
    }

    // Static because Qt takes a plain function pointer as its message handler, which cannot carry
    // an object. Two logs alive at once would therefore share these lines.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class HandlerFailures : public test::DataBaseFixture {};

// The report fails, and the clearing after it fails too: the user still sees the translation of
// their own error, and both failures are in the technical text and in the log.
TEST_F(HandlerFailures, EveryFailureIsLoggedAndKeptBesideTheUsersError) {
    const WarningLog log;
    const ErrorHandling handling([this] {
        // Renaming inside the report lets the recording before it succeed and makes only the
        // clearing after it fail.
        exec(QStringLiteral(
            "ALTER TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO RENAME TO INCONSISTENCIA_OLD"));
        throw std::runtime_error("relatório indisponível");
    });

    const std::optional<ErrorHandling::Message> message =
        handling.handle(QStringLiteral("ORA-20010: CTB_ONLINE - x"));

    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->shown, QStringLiteral("Falha na contabilização on-line do custeio."));
    const QStringList technical = message->technical.split(QLatin1Char('\n'));
    // Three lines in the order of events: the user's error, the report's failure, the clearing's
    // failure. The assertion is fatal because the lines below index them.
    ASSERT_EQ(technical.size(), 3) << message->technical.toStdString();
    EXPECT_EQ(technical[0], QStringLiteral("ORA-20010: CTB_ONLINE - x"));
    EXPECT_EQ(technical[1], QStringLiteral("relatório indisponível"));
    EXPECT_TRUE(technical[2].contains(QStringLiteral("INCONSISTENCIA_CONTABILIZACAO")))
        << technical[2].toStdString();
    ASSERT_EQ(log.lines().size(), 2) << log.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log.lines()[0].contains(technical[1]));
    EXPECT_TRUE(log.lines()[1].contains(technical[2]));
}

// Without its translation the user's error is shown as it stands.
TEST_F(HandlerFailures, AFailedTranslationShowsTheRawErrorAndIsLogged) {
    exec(QStringLiteral("ALTER TABLE KORVA.ERRO_MENSAGEM RENAME TO ERRO_MENSAGEM_OLD"));
    const WarningLog log;

    // The message has no accounting mark, so handling goes straight to the translation and an
    // empty report is enough.
    const std::optional<ErrorHandling::Message> message =
        ErrorHandling({}).handle(QStringLiteral("ORA-20003: Apuração 1"));

    ASSERT_TRUE(message.has_value());
    // The number stays in the text: it is cut off or replaced only by a translation that works.
    EXPECT_EQ(message->shown, QStringLiteral("ORA-20003: Apuração 1"));
    const QStringList technical = message->technical.split(QLatin1Char('\n'));
    ASSERT_EQ(technical.size(), 2) << message->technical.toStdString();
    EXPECT_EQ(technical[0], QStringLiteral("ORA-20003: Apuração 1"));
    EXPECT_TRUE(technical[1].contains(QStringLiteral("ERRO_MENSAGEM"))) << technical[1].toStdString();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(technical[1]));
}

} // namespace
} // namespace korva::errors
