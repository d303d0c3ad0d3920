#pragma once

#include <QPointer>
#include <memory>

namespace korva::db {
class Connection;
}
namespace korva::ui {
class Application;
}

namespace korva {

//! The module's lifetime: what loading the library creates, what the three entry points do, and
//! what LibExit releases. The exported functions only forward here.
class Module {
public:
    //! The module of this library, created by load().
    static Module* instance();

    //! Runs when the host loads the library: the module-wide objects, created hidden.
    static void load();
    //! Releases the module-wide objects, shared dialogs first, then the data module (LibExit).
    void LibExit();
    //! Runs when the library is unloaded: the application object, and with it any list window
    //! left over from modeless calls.
    static void unload();

    //! Takes over the host's session: exception handler, database object, session parameters,
    //! language.
    void DBSync(db::Connection* session);
    //! Creates a new costing list window and shows it.
    void Ex_F_ApuracaoCusteio(bool modal);

    ui::Application& application() { return *m_application; }

private:
    Module();
    ~Module();

    std::unique_ptr<ui::Application> m_application;
};

} // namespace korva
