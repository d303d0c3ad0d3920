/*
 * Exercises the application object: ownership and destruction of windows, the rule of one instance
 * at a time, the path of an exception to a bound handler or to a message, the short date pattern,
 * pending events and nested wait cursors. Tests that need an Application build it in their own
 * scope, since constructing one while another lives throws. Messages go to the shared
 * MessageService, which is scripted with an answer before a message is due and read back through
 * recorded(). The fixture resets that service after each test, so scripts and records do not reach
 * the next one.
 */
#include "platform/ui/Application.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using korva::ui::Application;
using korva::ui::MessageButton;
using korva::ui::MessageKind;
using korva::ui::MessageRecord;
using korva::ui::MessageService;
using korva::ui::WaitCursor;

class ApplicationTest : public ::testing::Test {
protected:
    // The destructor runs even when an ASSERT_ macro ends the test body early, so the shared
    // service is reset on that path too.
    ~ApplicationTest() override { MessageService::instance().reset(); }
};

TEST_F(ApplicationTest, HiddenMainWindowIsCreatedOnceAndDiesWithTheApplication) {
    auto application = std::make_unique<Application>();
    EXPECT_EQ(application->mainWindow(), nullptr);

    QWidget* const first = application->ensureMainWindow();
    QWidget* const second = application->ensureMainWindow();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(application->mainWindow(), first);
    EXPECT_FALSE(first->isVisible());
    // A QPointer turns null when its QObject is destroyed, so the check after reset() never
    // touches the deleted window. The raw pointer would keep its old value and prove nothing.
    const QPointer<QWidget> watch(first);
    application.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ApplicationTest, OwnedWindowsDieWithTheApplicationLatestFirst) {
    auto application = std::make_unique<Application>();
    std::vector<QString> destroyed;
    // The list is captured by reference and filled while windows are being destroyed, so the
    // windows have to die before it leaves scope; the explicit application.reset() below ensures
    // that. The name is captured separately, so the slot does not query a half-destroyed window.
    const auto track = [&destroyed](QWidget* window, const char* name) {
        window->setObjectName(QString::fromLatin1(name));
        QObject::connect(window, &QObject::destroyed,
                         [&destroyed, name] { destroyed.emplace_back(QString::fromLatin1(name)); });
        return QPointer<QWidget>(window);
    };
    const QPointer<QWidget> search = track(application->create<QDialog>(), "F_PesquisaGlobal");
    const QPointer<QWidget> closedEarly = track(application->adopt(new QWidget), "F_Fechada");
    const QPointer<QWidget> error = track(application->create<QDialog>(), "F_Erro");
    // A plain QObject child is not a window: it is missing from windows() below, yet dies with the
    // application as its parent.
    const QPointer<QObject> dataModule = new QObject(application.get());

    // Deleting a window from outside must also remove it from the owner's list, which keeps the
    // other two in creation order.
    delete closedEarly.data();
    EXPECT_EQ(application->windows(), (std::vector<QWidget*>{search.data(), error.data()}));
    application.reset();

    EXPECT_TRUE(search.isNull());
    EXPECT_TRUE(error.isNull());
    EXPECT_TRUE(dataModule.isNull());
    // F_Fechada comes first because it was deleted by hand. The application then destroys F_Erro,
    // created last, before F_PesquisaGlobal, created first.
    EXPECT_EQ(destroyed, (std::vector<QString>{QStringLiteral("F_Fechada"), QStringLiteral("F_Erro"),
                                               QStringLiteral("F_PesquisaGlobal")}));
}

TEST_F(ApplicationTest, ModuleHasOneApplicationObjectAtATime) {
    EXPECT_EQ(Application::current(), nullptr);
    {
        Application application;
        EXPECT_EQ(Application::current(), &application);
        // A throwing constructor leaves no object and its destructor does not run. The next check
        // shows that the failed attempt did not displace the first application.
        EXPECT_THROW(Application second, std::logic_error);
        EXPECT_EQ(Application::current(), &application);
    }
    EXPECT_EQ(Application::current(), nullptr);
}

TEST_F(ApplicationTest, ExceptionWithoutABoundHandlerIsShownAsAnErrorMessage) {
    // With an application object but no handler, and with no application object at all.
    for (const bool withApplication : {true, false}) {
        SCOPED_TRACE(withApplication ? "application without handler" : "no application");
        // The optional is declared inside the loop, so the application of the first pass is gone
        // before the second pass runs without one.
        std::optional<Application> application;
        if (withApplication)
            application.emplace();
        MessageService::instance().reset();
        // One answer is enough for the two calls below: the database error produces a message,
        // while Abort produces none.
        MessageService::instance().script({1});

        korva::ui::guarded(
            nullptr, [] { throw korva::db::DatabaseError(QStringLiteral("ORA-00001: chave duplicada")); });
        korva::ui::guarded(nullptr, [] { throw korva::db::Abort(); });

        EXPECT_EQ(
            MessageService::instance().recorded(),
            (std::vector<MessageRecord>{{MessageKind::Error, QStringLiteral("ORA-00001: chave duplicada"),
                                         MessageButton::Ok, QStringLiteral("Korva Custeio")}}));
    }
}

TEST_F(ApplicationTest, BoundHandlerReceivesTheErrorsAndAnEmptyOneUnbindsIt) {
    Application application;
    QObject sender;
    std::vector<std::pair<QObject*, QString>> handled;
    application.setExceptionHandler([&handled](QObject* from, const std::exception& error) {
        handled.emplace_back(from, QString::fromUtf8(error.what()));
    });

    application.handleException(&sender, std::runtime_error("primeiro"));
    application.handleException(&sender, korva::db::Abort());
    // An empty function removes the handler, so the next error becomes a message and needs a
    // scripted answer first.
    application.setExceptionHandler({});
    MessageService::instance().script({1});
    application.handleException(&sender, std::runtime_error("segundo"));

    EXPECT_EQ(handled, (std::vector<std::pair<QObject*, QString>>{{&sender, QStringLiteral("primeiro")}}));
    ASSERT_EQ(MessageService::instance().recorded().size(), 1u);
    EXPECT_EQ(MessageService::instance().recorded()[0].text, QStringLiteral("segundo"));
}

TEST_F(ApplicationTest, SetsTheShortDatePatternAndKeepsTheDateSeparator) {
    korva::db::FormatSettings& settings = korva::db::FormatSettings::instance();
    // Starting from a different pattern makes sure the value checked later was set by the
    // constructor and was not there already.
    settings.setShortDatePattern(QStringLiteral("yyyy-MM-dd"));
    const QChar separator = settings.dateSeparator();

    const Application application;

    EXPECT_EQ(settings.shortDatePattern(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(settings.dateSeparator(), separator);
    // The expected date is built from the current separator, not from a literal slash: with '-'
    // the result would be 05-03-2024.
    EXPECT_EQ(settings.formatDate(QDate(2024, 3, 5)),
              QStringLiteral("05") + separator + QStringLiteral("03") + separator + QStringLiteral("2024"));
}

TEST_F(ApplicationTest, ProcessMessagesHandlesPendingEvents) {
    QObject target;
    bool delivered = false;
    // A queued call is posted as an event even within one thread, so the lambda runs only once
    // events are processed.
    QMetaObject::invokeMethod(
        &target, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    ASSERT_FALSE(delivered);

    Application::processMessages();

    EXPECT_TRUE(delivered);
}

// Qt keeps override cursors on a stack and returns the top one, or null when the stack is empty,
// which becomes nullopt here.
std::optional<Qt::CursorShape> overrideShape() {
    const QCursor* const cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

// The shapes run none, busy, wait, busy, none: each cursor removes only its own entry as its scope
// unwinds.
TEST_F(ApplicationTest, WaitCursorIsRestoredWhenAnExceptionLeavesItsScope) {
    ASSERT_EQ(overrideShape(), std::nullopt);
    try {
        const WaitCursor busy(Qt::BusyCursor);
        EXPECT_EQ(overrideShape(), Qt::BusyCursor);
        try {
            const WaitCursor wait;
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
            throw korva::db::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
        } catch (const korva::db::DatabaseError&) {
            EXPECT_EQ(overrideShape(), Qt::BusyCursor);
            // Rethrowing makes the outer cursor leave its scope through an exception as well.
            throw;
        }
    } catch (const korva::db::DatabaseError&) {
    }
    EXPECT_EQ(overrideShape(), std::nullopt);
}

} // namespace
