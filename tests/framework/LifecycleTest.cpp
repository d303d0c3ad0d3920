#include "FrameworkFixture.h"
#include "framework/C_Form5.h"

#include <QPointer>
#include <optional>
#include <type_traits>

namespace korva::test {
namespace {

//! What a descendant's own handlers saw: each FormDestroy call, whether the window still had all its
//! controls then, and, for the list window (whose base FormDestroy closes the list), whether the
//! base's part had run before it (the base handler is called first).
struct Seen {
    int destroys = 0;
    int creates = 0;
    bool controlsThereAtDestroy = false;
    std::optional<bool> listOpenBeforeBase;
    std::optional<bool> listClosedByBase;
};

//! A descendant of one of the base windows with a closing and a destroying handler of its own.
template <class Window> class Probe : public Window {
public:
    Probe(Seen& seen, CloseAction onClose, QWidget* parent = nullptr)
        : Window(parent)
        , m_seen(seen)
        , m_onClose(onClose)
        , m_controls(this->template findChildren<QWidget*>().size()) {
        if constexpr (std::is_base_of_v<TF_EntryGrid5, Window>) {
            this->MainTable->setStatement(empresasStatement());
            setEmpresaUpdates(*this->UPD_MainTable);
        }
    }

    void FormCreate(QObject* sender) override {
        Window::FormCreate(sender);
        ++m_seen.creates;
    }
    void FormClose(QObject* sender, CloseAction& action) override {
        Window::FormClose(sender, action);
        action = m_onClose;
    }
    void FormDestroy(QObject* sender) override {
        if constexpr (std::is_base_of_v<TF_EntryGrid5, Window>)
            m_seen.listOpenBeforeBase = this->MainTable->isActive();
        Window::FormDestroy(sender);
        ++m_seen.destroys;
        m_seen.controlsThereAtDestroy =
            m_controls > 0 && this->template findChildren<QWidget*>().size() >= m_controls;
        if constexpr (std::is_base_of_v<TF_EntryGrid5, Window>)
            m_seen.listClosedByBase = !this->MainTable->isActive();
    }

private:
    Seen& m_seen;
    const CloseAction m_onClose;
    //! The controls the window was made with.
    const qsizetype m_controls;
};

//! How a window's life ends: made with new, shown or not, then closed and/or deleted in one way.
struct Ending {
    const char* name;
    CloseAction onClose;
    bool shown;
    //! Ends the window; owner is the widget it was made under, if the case made it under one.
    void (*end)(QWidget* window, std::unique_ptr<QWidget>& owner);
    bool ownedByWidget = false;
};

void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const Ending endings[] = {
    {"a close that frees the window", CloseAction::Free, true,
     [](QWidget* window, std::unique_ptr<QWidget>&) {
         window->close();
         runDeferredDeletes();
     }},
    {"Esc, whose close frees the window", CloseAction::Free, true,
     [](QWidget* window, std::unique_ptr<QWidget>&) {
         QTest::keyClick(window, Qt::Key_Escape);
         if (window->isVisible()) // the list has no Esc: it is closed as a user closes it
             window->close();
         runDeferredDeletes();
     }},
    {"a close that hides, then delete", CloseAction::Hide, true,
     [](QWidget* window, std::unique_ptr<QWidget>&) {
         window->close();
         runDeferredDeletes();
         delete window;
     }},
    {"delete of a shown window", CloseAction::Hide, true,
     [](QWidget* window, std::unique_ptr<QWidget>&) { delete window; }},
    {"delete of a window never shown", CloseAction::Hide, false,
     [](QWidget* window, std::unique_ptr<QWidget>&) { delete window; }},
    {"deleteLater of a shown window", CloseAction::Hide, true,
     [](QWidget* window, std::unique_ptr<QWidget>&) {
         window->deleteLater();
         runDeferredDeletes();
     }},
    {"destruction of its owner", CloseAction::Hide, true,
     [](QWidget*, std::unique_ptr<QWidget>& owner) { owner.reset(); }, true},
};

template <class Window> class LifecycleTest : public FrameworkFixture {};

using BaseWindows = ::testing::Types<TF_Global_Form5, TF_Single_Form5, TF_EntryGrid5, TF_DetailGrid5>;
TYPED_TEST_SUITE(LifecycleTest, BaseWindows);

TYPED_TEST(LifecycleTest, DescendantsFormDestroyRunsOnceHoweverTheWindowEnds) {
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Seen seen;
        std::unique_ptr<QWidget> owner = ending.ownedByWidget ? std::make_unique<QWidget>() : nullptr;
        QPointer<QWidget> window = new Probe<TypeParam>(seen, ending.onClose, owner.get());
        if (ending.shown) {
            this->showActive(window);
            EXPECT_EQ(seen.creates, 1);
        }
        EXPECT_EQ(seen.destroys, 0);
        ending.end(window, owner);
        EXPECT_TRUE(window.isNull()) << "the window is gone";
        EXPECT_EQ(seen.destroys, 1);
        EXPECT_TRUE(seen.controlsThereAtDestroy) << "FormDestroy ran on the whole window";
        if constexpr (std::is_base_of_v<TF_EntryGrid5, TypeParam>) {
            ASSERT_TRUE(seen.listOpenBeforeBase.has_value() && seen.listClosedByBase.has_value());
            EXPECT_EQ(*seen.listOpenBeforeBase, ending.shown) << "showing the window opens its list";
            EXPECT_TRUE(*seen.listClosedByBase) << "the base's FormDestroy ran before the descendant's";
        }
        runDeferredDeletes();
        EXPECT_EQ(seen.destroys, 1) << "nothing runs it again";
    }
}

TYPED_TEST(LifecycleTest, ClosingThatKeepsOrHidesTheWindowDestroysNothing) {
    for (const CloseAction action : {CloseAction::None, CloseAction::Hide}) {
        Seen seen;
        const std::unique_ptr<QWidget> window = std::make_unique<Probe<TypeParam>>(seen, action);
        this->showActive(window.get());
        window->close();
        runDeferredDeletes();
        EXPECT_EQ(window->isVisible(), action == CloseAction::None);
        EXPECT_EQ(seen.destroys, 0);
        window->hide();
        window->show();
        EXPECT_EQ(seen.creates, 1) << "creation runs once, however often the window is shown";
    }
}

} // namespace
} // namespace korva::test
