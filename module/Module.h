#pragma once

#include <QPointer>
#include <memory>

namespace korva::db {
class Connection;
}
namespace korva::ui {
class Application;
class QtTranslations;
} // namespace korva::ui

namespace korva {

//! The module's lifetime: what loading the library creates, what the three entry points do, and
//! what LibExit releases. The exported functions only forward here.
class Module {
public:
    //! The module of this library, created by load().
    static Module* instance();

    //! Runs when the host loads the library: the module-wide objects, created hidden. A failure
    //! (the process already has a module application object, for instance from another copy of the
    //! library) is kept for require() to report; nothing leaves.
    static void load() noexcept;
    //! The module, loaded on first use; throws std::runtime_error saying why it could not start.
    static Module& require();
    //! Releases the module-wide objects, shared dialogs first, then the data module (LibExit).
    void LibExit();
    //! Runs when the library is unloaded: the application object, and with it any list window
    //! left over from modeless calls.
    static void unload();

    //! Takes over the host's session: exception handler, database object, session parameters,
    //! language. Throws std::logic_error after LibExit.
    void DBSync(db::Connection* session);
    //! Creates a new costing list window and shows it. Throws std::logic_error after LibExit.
    void Ex_F_ApuracaoCusteio(bool modal);

    ui::Application& application() { return *m_application; }

private:
    Module();
    ~Module();

    void requireNotReleased(const char* entryPoint) const;

    std::unique_ptr<ui::Application> m_application;
    //! Qt's own texts in the session's language, from DBSync to LibExit.
    std::unique_ptr<ui::QtTranslations> m_qtTranslations;
    bool m_released = false;
};

} // namespace korva
