/*
 * Checks that exceptions raised in slots, event filters and overridden event handlers stop at the
 * guard and reach the application's handler together with the object concerned. The fixture binds
 * a handler that appends each report to m_caught; a test then triggers code by a click, a key, a
 * value change or a direct call and reads that list. One test replaces the handler with a throwing
 * one and reads the resulting warning through WarningLog instead.
 */
#include "platform/ui/Guard.h"

#include "platform/db/DatabaseError.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedEventFilter.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using korva::ui::Application;
using korva::ui::connectGuarded;
using korva::ui::guarded;
using korva::ui::GuardedEventFilter;

// One report as the handler received it. The sender is only compared by address.
struct Caught {
    QObject* sender;
    QString text;
};

//! Collects the warnings Qt logs while it lives.
class WarningLog {
public:
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture and finds
    // its list through the static pointer. Only one log may live at a time, because a second one
    // would redirect that pointer and clear it on destruction.
    WarningLog() {
        s_messages = &m_messages;
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Messages of other types are dropped while the log lives; none are passed on to
                // the previous handler.
                if (type == QtWarningMsg)
                    s_messages->push_back(text);
            });
    }
    ~WarningLog() {
        // The previous handler is restored before the pointer is cleared, so no warning can arrive
        // while the log's handler is installed and the pointer is null.
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    // Destroying a copy would restore the old handler and clear the pointer while the original log
    // was still in use.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<QString>& messages() const { return m_messages; }

private:
    static inline std::vector<QString>* s_messages = nullptr;
    std::vector<QString> m_messages;
    QtMessageHandler m_previous;
};

class GuardTest : public ::testing::Test {
protected:
    GuardTest() {
        m_application.setExceptionHandler([this](QObject* sender, const std::exception& error) {
            m_caught.push_back({sender, QString::fromUtf8(error.what())});
        });
        m_window.setObjectName(QStringLiteral("F_Teste"));
        new QVBoxLayout(&m_window);
    }
    ~GuardTest() override { korva::ui::MessageService::instance().reset(); }

    // The window is the parent and deletes the widget, so callers keep a plain pointer and must
    // not delete it.
    template <class W> W* addWidget(const QString& name) {
        auto* const widget = new W(&m_window);
        widget->setObjectName(name);
        m_window.layout()->addWidget(widget);
        return widget;
    }

    void showWindow() {
        m_window.show();
        // Exposure arrives asynchronously from the window system, so the simulated input has to
        // wait for it. ASSERT_TRUE returns from the enclosing function on failure, which requires
        // this helper to return void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Members are destroyed in reverse order, so the window and its widgets go first, while the
    // application and the list its handler writes to still exist.
    Application m_application;
    std::vector<Caught> m_caught;
    QWidget m_window;
};

struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    std::optional<QString> reported; // no value: nothing reaches the handler
};

TEST_F(GuardTest, ExceptionOfAClickedButtonsSlotReachesTheHandlerWithTheButton) {
    // A thrown int carries no what() text, so the handler gets a fixed message for it. Abort is a
    // deliberate silent stop and yields no report.
    const std::vector<ThrowCase> cases{
        {"database error",
         [] { throw korva::db::DatabaseError(QStringLiteral("ORA-20001: Período já apurado")); },
         QStringLiteral("ORA-20001: Período já apurado")},
        {"standard exception", [] { throw std::runtime_error("falha ao gravar"); },
         QStringLiteral("falha ao gravar")},
        {"silent abort", [] { throw korva::db::Abort(); }, std::nullopt},
        {"not a std::exception", [] { throw 42; }, QStringLiteral("Erro desconhecido.")},
    };
    auto* const button = addWidget<QPushButton>(QStringLiteral("B_Apurar"));
    showWindow();

    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_caught.clear();
        // Each pass removes its connection at the end. Otherwise the slots of earlier cases would
        // run on the same click, and the abort case would see reports from the two cases before
        // it.
        const QMetaObject::Connection connection =
            connectGuarded(button, &QPushButton::clicked, &m_window, c.raise);

        QTest::mouseClick(button, Qt::LeftButton);

        if (c.reported) {
            ASSERT_EQ(m_caught.size(), 1u);
            EXPECT_EQ(m_caught[0].sender, button);
            EXPECT_EQ(m_caught[0].text, *c.reported);
        } else {
            EXPECT_TRUE(m_caught.empty());
        }
        QObject::disconnect(connection);
    }
}

TEST_F(GuardTest, WindowKeepsHandlingClicksAfterAnError) {
    auto* const button = addWidget<QPushButton>(QStringLiteral("B_Grava"));
    int runs = 0;
    connectGuarded(button, &QPushButton::clicked, &m_window, [&runs] {
        ++runs;
        throw std::runtime_error("recusado");
    });
    showWindow();

    // The second click proves that the first exception left both the button and its connection
    // working: two runs, two reports.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_caught.size(), 2u);
}

TEST_F(GuardTest, FailingHandlerIsContainedAndLogged) {
    const std::vector<std::pair<const char*, std::function<void()>>> handlerFailures{
        {"standard exception", [] { throw std::runtime_error("o diálogo de erro falhou"); }},
        {"not a std::exception", [] { throw 7; }},
    };
    for (const auto& [name, fail] : handlerFailures) {
        SCOPED_TRACE(name);
        // This replaces the fixture's handler, so the original error goes to a function that
        // itself throws and nothing lands in m_caught.
        m_application.setExceptionHandler([&fail](QObject*, const std::exception&) { fail(); });
        const WarningLog log;

        // Two exceptions are involved: the body's error is passed to the handler, and the
        // handler's own failure must then end inside guarded as a single warning.
        EXPECT_NO_THROW(guarded(&m_window, [] { throw std::runtime_error("erro original"); }));

        ASSERT_EQ(log.messages().size(), 1u);
        EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("exception handler failed")));
    }
}

TEST_F(GuardTest, GuardedRunsTheBodyAndReportsNothingWhenItSucceeds) {
    bool ran = false;
    guarded(&m_window, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(m_caught.empty());
}

class Receiver : public QObject {
public:
    void valueChanged(int value) {
        // The value is stored before the check, so the refused -3 still appears in the list the
        // test compares.
        values.push_back(value);
        if (value < 0)
            throw std::invalid_argument("valor negativo");
    }
    std::vector<int> values;
};

TEST_F(GuardTest, ConnectGuardedCallsMemberFunctionsWithTheSignalsArguments) {
    auto* const spin = addWidget<QSpinBox>(QStringLiteral("edtValor"));
    // A spin box starts with the range 0 to 99, which would clamp -3 to 0, and the slot would then
    // never throw.
    spin->setRange(-10, 10);
    Receiver receiver;
    connectGuarded(spin, &QSpinBox::valueChanged, &receiver, &Receiver::valueChanged);

    spin->setValue(5);
    spin->setValue(-3);

    EXPECT_EQ(receiver.values, (std::vector<int>{5, -3}));
    ASSERT_EQ(m_caught.size(), 1u);
    EXPECT_EQ(m_caught[0].sender, spin);
    EXPECT_EQ(m_caught[0].text, QStringLiteral("valor negativo"));
}

TEST_F(GuardTest, ConnectGuardedLetsTheSlotIgnoreTrailingArguments) {
    auto* const check = addWidget<QCheckBox>(QStringLiteral("chkFechado"));
    int withoutArguments = 0;
    std::vector<bool> withArgument;
    // toggled carries a bool; this slot takes none of it and the next one takes it. Both are
    // connected to the same signal, so each click runs both.
    connectGuarded(check, &QCheckBox::toggled, &m_window, [&withoutArguments] { ++withoutArguments; });
    connectGuarded(check, &QCheckBox::toggled, &m_window,
                   [&withArgument](bool on) { withArgument.push_back(on); });
    showWindow();

    QTest::mouseClick(check, Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);

    EXPECT_EQ(withoutArguments, 2);
    EXPECT_EQ(withArgument, (std::vector<bool>{true, false}));
}

TEST_F(GuardTest, ConnectionEndsWithItsContext) {
    auto* const button = addWidget<QPushButton>(QStringLiteral("B_Novo"));
    int runs = 0;
    auto context = std::make_unique<QObject>();
    connectGuarded(button, &QPushButton::clicked, context.get(), [&runs] { ++runs; });

    button->click();
    // Destroying the context object ends the connection although the button lives on, so the
    // second click leaves runs at 1.
    context.reset();
    button->click();

    EXPECT_EQ(runs, 1);
}

TEST_F(GuardTest, EventFilterReportsFailuresAndConsumesTheirEvents) {
    auto* const failing = addWidget<QLineEdit>(QStringLiteral("edtFalha"));
    auto* const passing = addWidget<QLineEdit>(QStringLiteral("edtLivre"));
    // Only key presses throw. Other events return false and go on to the line edit, so it can
    // still be shown and focused.
    new GuardedEventFilter(failing, [](QObject*, QEvent* event) -> bool {
        if (event->type() == QEvent::KeyPress)
            throw std::runtime_error("tecla recusada");
        return false;
    });
    int keysSeen = 0;
    new GuardedEventFilter(passing, [&keysSeen](QObject*, QEvent* event) {
        // keyClick sends a press and a release; counting only the press gives 1.
        if (event->type() == QEvent::KeyPress)
            ++keysSeen;
        return false;
    });
    showWindow();

    QTest::keyClick(failing, Qt::Key_A);
    QTest::keyClick(passing, Qt::Key_B);

    ASSERT_EQ(m_caught.size(), 1u);
    EXPECT_EQ(m_caught[0].sender, failing);
    EXPECT_EQ(m_caught[0].text, QStringLiteral("tecla recusada"));
    // The event whose filter threw counts as handled, so the letter never reaches the edit. In the
    // other edit the filter returns false and the "b" is typed.
    EXPECT_EQ(failing->text(), QString());
    EXPECT_EQ(keysSeen, 1);
    EXPECT_EQ(passing->text(), QStringLiteral("b"));
}

//! A window whose own event handler runs module code, the way the module's windows override
//! showEvent and keyPressEvent.
class ShowingWindow : public QWidget {
public:
    std::function<void()> formShow;

protected:
    void showEvent(QShowEvent* event) override {
        // The base class handles the event first, so a failure in formShow leaves the window
        // properly shown.
        QWidget::showEvent(event);
        guarded(this, formShow);
    }
};

TEST_F(GuardTest, OverriddenEventHandlerReportsWithTheWindowAsSender) {
    ShowingWindow window;
    window.formShow = [] { throw korva::db::DatabaseError(QStringLiteral("ORA-01403: no data found")); };

    // show() delivers the show event before it returns, so the report can be checked without
    // waiting for exposure.
    window.show();

    ASSERT_EQ(m_caught.size(), 1u);
    EXPECT_EQ(m_caught[0].sender, &window);
    EXPECT_EQ(m_caught[0].text, QStringLiteral("ORA-01403: no data found"));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
