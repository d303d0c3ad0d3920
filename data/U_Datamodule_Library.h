#pragma once

#include "platform/db/Database.h"

#include <QObject>
#include <QPointer>

namespace korva::ui {
class LanguageDispatcher;
}

namespace korva {

//! The module's data module: the database object every query names ("Data_Base") and the language
//! dispatcher. One lives from the load of the module to LibExit. The grid translation is loaded
//! by the module's load sequence, and the windows carry their own grid style sheets.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner);
    ~TDataModule_Library() override;

    db::Database Database1{QStringLiteral("Data_Base")};
    ui::LanguageDispatcher& siLangDispatcher_Main;

    //! Makes a company the server session's current company.
    void SetEmpresa(double codigo_empresa);

    //! Name of the environment variable that holds the password of the database role.
    static constexpr const char* RolePasswordVariable = "KORVA_ROLE_PASSWORD";

private:
    //! Runs when Database1 opens a connection of its own, never when it attaches to the host's.
    void Database1AfterConnect(db::Database& sender);
};

extern QPointer<TDataModule_Library> DataModule_Library;

} // namespace korva
