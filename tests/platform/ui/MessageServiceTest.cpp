/*
 * Checks the message service in its two modes: scripted, where queued numbers answer the calls and
 * the calls are recorded, and interactive, where a real QMessageBox opens. The tests share the
 * process-wide service, so the fixture resets it after each of them. Scripted tests queue answers
 * first and then make the calls. The interactive test arms a timer before the call, because show()
 * blocks in the box's modal loop and the answer has to come from inside it.
 */
#include "platform/ui/MessageService.h"

#include "tests/support/ScriptFailure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using korva::ui::MessageButton;
using korva::ui::MessageButtons;
using korva::ui::MessageKind;
using korva::ui::MessageRecord;
using korva::ui::MessageResult;
using korva::ui::MessageService;

class MessageServiceTest : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so no script leaks into the next test. The failure
    // handler is installed again because a test may have replaced it with a lambda that refers to
    // its own locals.
    ~MessageServiceTest() override {
        korva::ui::test::reportScriptFailuresToGTest();
        service().reset();
    }
    static MessageService& service() { return MessageService::instance(); }
};

TEST_F(MessageServiceTest, ResultsAreTheModuleModalResultNumbers) {
    const std::vector<std::pair<MessageResult, int>> numbers{
        {MessageResult::Ok, 1}, {MessageResult::Cancel, 2}, {MessageResult::Yes, 6}, {MessageResult::No, 7}};
    for (const auto& [result, number] : numbers)
        EXPECT_EQ(static_cast<int>(result), number);
}

TEST_F(MessageServiceTest, ScriptedCallsTakeTheQueuedAnswersInOrderAndAreRecorded) {
    const MessageButtons yesNo = MessageButton::Yes | MessageButton::No;
    const MessageButtons yesNoCancel = yesNo | MessageButton::Cancel;
    const QString caption = QStringLiteral("Korva Custeio");
    struct Call {
        // Deferred in a function because the table is built before the service is scripted; a call
        // made while building it would open a real box and wait for a click.
        std::function<MessageResult()> make;
        MessageResult answer;
        MessageRecord record;
    };
    // The first call names no buttons and is recorded with Yes and No; the last one passes an
    // empty set and is recorded with Ok. The show() call with its own caption proves that the
    // default caption gives way to it.
    const std::vector<Call> calls{
        {[] { return service().question(QStringLiteral("Deseja excluir registro?")); },
         MessageResult::Yes,
         {MessageKind::Question, QStringLiteral("Deseja excluir registro?"), yesNo, caption}},
        {[&] {
             return service().question(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                       yesNoCancel);
         },
         MessageResult::Cancel,
         {MessageKind::Question, QStringLiteral("Dados alterados. Deseja gravar o registro?"), yesNoCancel,
          caption}},
        {[] {
             return service().warning(
                 QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
         },
         MessageResult::Ok,
         {MessageKind::Warning,
          QStringLiteral("Data/hora do servidor é muito diferente do computador local."), MessageButton::Ok,
          caption}},
        {[] { return service().information(QStringLiteral("Período apurado.")); },
         MessageResult::Ok,
         {MessageKind::Information, QStringLiteral("Período apurado."), MessageButton::Ok, caption}},
        {[] { return service().error(QStringLiteral("ORA-20001: erro")); },
         MessageResult::Ok,
         {MessageKind::Error, QStringLiteral("ORA-20001: erro"), MessageButton::Ok, caption}},
        {[&] {
             return service().show(MessageKind::Question, QStringLiteral("Fechar?"), yesNo,
                                   QStringLiteral("Apuração"));
         },
         MessageResult::No,
         {MessageKind::Question, QStringLiteral("Fechar?"), yesNo, QStringLiteral("Apuração")}},
        {[] { return service().show(MessageKind::Warning, QStringLiteral("Sem botões"), {}); },
         MessageResult::Ok,
         {MessageKind::Warning, QStringLiteral("Sem botões"), MessageButton::Ok, caption}},
    };

    // The two script() calls append to one queue: 6, 2, 1, 1, 1, 7, 1, which the seven calls below
    // take as Yes, Cancel, Ok, Ok, Ok, No, Ok.
    service().script({6, 2});
    service().script({1, 1, 1, 7, 1});
    std::vector<MessageRecord> expected;
    for (const Call& call : calls) {
        EXPECT_EQ(call.make(), call.answer);
        expected.push_back(call.record);
    }

    EXPECT_EQ(service().recorded(), expected);
    EXPECT_EQ(service().pendingAnswers(), 0u);
    service().clearRecorded();
    EXPECT_TRUE(service().recorded().empty());
    // A drained queue and a cleared record do not end scripted mode.
    EXPECT_TRUE(service().isScripted());
}

TEST_F(MessageServiceTest, ScriptedCallWithoutAFittingAnswerFailsLoudly) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::function<void()> call;
        QString described;
    };
    const std::vector<Case> cases{
        {"queue empty",
         {},
         [] { service().warning(QStringLiteral("Filial obrigatória")); },
         QStringLiteral("no scripted answer left for the warning \"Filial obrigatória\"")},
        {"answer not offered",
         {2},
         [] { service().question(QStringLiteral("Deseja excluir registro?")); },
         QStringLiteral(
             "the scripted answer 2 is not a button of the question \"Deseja excluir registro?\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        std::vector<QString> failures;
        // The handler refers to a vector that ends with the iteration; the next case or the
        // fixture's destructor installs another handler before a further failure can reach it.
        service().setScriptFailureHandler(
            [&failures](const QString& description) { failures.push_back(description); });
        for (const int answer : c.answers)
            service().script({answer});
        // With no answers the loop above never calls script(), so an empty script switches the
        // mode on; otherwise the warning would open a real box. The spelled-out vector type also
        // settles which overload is meant.
        if (c.answers.empty())
            service().script(std::vector<MessageResult>{});

        // The 2 passes script() because it is a valid result number; it is refused when the
        // question, which offers Yes and No, tries to take it.
        EXPECT_THROW(c.call(), std::logic_error);

        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].contains(c.described)) << failures[0].toStdString();
        // The call is recorded although it threw.
        EXPECT_EQ(service().recorded().size(), 1u);
    }
}

TEST_F(MessageServiceTest, ScriptAcceptsOnlyResultNumbers) {
    // The accepted numbers are 1, 2, 6 and 7, so these probe the gaps and both ends. A refused
    // script must leave the service interactive.
    for (const int number : {0, 3, 5, 8, -1})
        EXPECT_THROW(service().script({number}), std::invalid_argument) << number;
    EXPECT_FALSE(service().isScripted());
}

TEST_F(MessageServiceTest, ResetLeavesScriptedMode) {
    service().script({6});
    service().reset();
    EXPECT_FALSE(service().isScripted());
    EXPECT_EQ(service().pendingAnswers(), 0u);
}

//! Answers the next message box from inside its modal loop and notes what it showed.
class MessageBoxAnswerer {
public:
    // Polls every 10 ms from construction on. The timer fires in the box's own event loop while
    // show() is blocked, so the object must exist before the call and outlive it.
    explicit MessageBoxAnswerer(std::function<void(QMessageBox*)> answer)
        : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Null while no modal widget is up or when it is not a message box; the timer then
            // tries again.
            auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before answering, so that one answerer answers one box. What the box shows
            // is copied before the answer too, since the answer closes it.
            m_timer.stop();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            m_answer(box);
        });
        m_timer.start(10);
    }

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    std::function<void(QMessageBox*)> m_answer;
    QTimer m_timer;
};

TEST_F(MessageServiceTest, InteractiveCallsShowAMessageBoxAndReturnTheButtonChosen) {
    struct Case {
        const char* name;
        MessageKind kind;
        MessageButtons buttons;
        std::function<void(QMessageBox*)> answer;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons shown;
        MessageResult result;
    };
    const auto click = [](QMessageBox::StandardButton which) {
        return [which](QMessageBox* box) { QTest::mouseClick(box->button(which), Qt::LeftButton); };
    };
    // Esc is tried on a box with a Cancel button, which Qt takes as the escape button, so the
    // result is Cancel and not No.
    const std::vector<Case> cases{
        {"question answered No", MessageKind::Question, MessageButton::Yes | MessageButton::No,
         click(QMessageBox::No), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         MessageResult::No},
        {"question closed with Esc", MessageKind::Question,
         MessageButton::Yes | MessageButton::No | MessageButton::Cancel,
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MessageResult::Cancel},
        {"warning", MessageKind::Warning, MessageButton::Ok, click(QMessageBox::Ok), QMessageBox::Warning,
         QMessageBox::Ok, MessageResult::Ok},
        {"error", MessageKind::Error, MessageButton::Ok, click(QMessageBox::Ok), QMessageBox::Critical,
         QMessageBox::Ok, MessageResult::Ok},
        {"information", MessageKind::Information, MessageButton::Ok, click(QMessageBox::Ok),
         QMessageBox::Information, QMessageBox::Ok, MessageResult::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageBoxAnswerer answerer(c.answer);

        const MessageResult result = service().show(c.kind, QStringLiteral("Texto da mensagem"), c.buttons);

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(answerer.title, QStringLiteral("Korva Custeio"));
        EXPECT_EQ(answerer.text, QStringLiteral("Texto da mensagem"));
        EXPECT_EQ(answerer.icon, c.icon);
        EXPECT_EQ(answerer.buttons, c.shown);
        EXPECT_TRUE(service().recorded().empty());
    }
}

} // namespace
