#include "Module.h"

#include "costing/U_ApuracaoCusteio.h"
#include "data/U_Datamodule_Library.h"
#include "data/U_KORVA.h"
#include "errors/U_Erro.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridLocalizer.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslations.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "search/FilterDialogRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <stdexcept>
#include <string>

namespace korva {

namespace {
Module* g_module = nullptr;
// Why the load sequence could not create the module, for the entry points to report. A function's
// static, since the load runs from the library's constructor, before namespace-scope objects exist.
std::string& loadFailure() {
    static std::string text;
    return text;
}

// "LANGUAGE" as an integer from 1 to 3; anything else is Portuguese.
int languageOf(const db::Database& database) {
    const std::optional<QString> value = database.param(QStringLiteral("LANGUAGE"));
    if (!value)
        return ui::LanguageDispatcher::Portuguese;
    bool ok = false;
    const int number = value->trimmed().toInt(&ok);
    return ok && ui::LanguageDispatcher::isValidLanguage(number) ? number
                                                                 : ui::LanguageDispatcher::Portuguese;
}

// The grids' built-in texts come from "traducaodevexpress.ini" beside the host's executable when
// it is there, in its second language section ([Language1]); without it they stay as they are.
void loadGridTranslation() {
    constexpr int TranslationLanguage = 1;
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (QFileInfo::exists(path))
        grid::GridLocalizer::load(path, TranslationLanguage);
}
} // namespace

Module* Module::instance() {
    return g_module;
}

Module::Module()
    : m_application(std::make_unique<ui::Application>()) {
    // The shared dialogs, hidden, then the data module and the grids' translation. The dialogs build
    // their controls the first time they are used or shown: most sessions never open one.
    F_PesquisaGlobal = m_application->create<TF_PesquisaGlobal>(nullptr, ui::Contents::OnFirstUse);
    F_PesquisaGlobal2 = m_application->create<TF_PesquisaGlobal2>(nullptr, ui::Contents::OnFirstUse);
    F_PesquisaGlobal5 = m_application->create<TF_PesquisaGlobal5>(nullptr, ui::Contents::OnFirstUse);
    F_PesquisaGlobal5Report =
        m_application->create<TF_PesquisaGlobal5Report>(nullptr, ui::Contents::OnFirstUse);
    search::registerFilterDialog();
    F_Erro = m_application->create<TF_Erro>(nullptr, ui::Contents::OnFirstUse);
    DataModule_Library = new TDataModule_Library(m_application.get());
    loadGridTranslation();
}

Module::~Module() {
    LibExit();
    m_application.reset();
    F_ApuracaoCusteio = nullptr;
}

void Module::LibExit() {
    m_released = true;
    // Each reference is cleared before its object goes; an empty one is skipped. The search
    // dialogs go first; the exception handler goes with the error dialog.
    const auto release = [](auto& reference) {
        if (auto* dialog = reference.data()) {
            reference = nullptr;
            delete dialog;
        }
    };
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    search::unregisterFilterDialog();
    if (TF_Erro* dialog = F_Erro) {
        F_Erro = nullptr;
        m_application->setExceptionHandler({});
        delete dialog;
    }
    if (TDataModule_Library* dataModule = DataModule_Library) {
        DataModule_Library = nullptr;
        delete dataModule;
    }
    grid::GridLocalizer::reset();
    // Qt's catalogue leaves the host's application with the module.
    m_qtTranslations.reset();
}

void Module::load() noexcept {
    if (g_module)
        return;
    // Runs from the library's constructor, where an exception would end the host's process: the
    // failure is kept and the entry points report it.
    try {
        g_module = new Module();
        loadFailure().clear();
    } catch (const std::exception& error) {
        loadFailure() = error.what();
    }
}

Module& Module::require() {
    load();
    if (!g_module)
        throw std::runtime_error("the costing module could not start: " + loadFailure());
    return *g_module;
}

void Module::requireNotReleased(const char* entryPoint) const {
    if (m_released)
        throw std::logic_error(std::string(entryPoint) +
                               ": the module was released by LibExit; unload the library and load it again");
}

void Module::unload() {
    delete g_module;
    g_module = nullptr;
}

void Module::DBSync(db::Connection* session) {
    requireNotReleased("DBSync");
    m_application->ensureMainWindow();
    m_application->setExceptionHandler(exceptionHandlerOf(F_Erro));
    db::Database& database = DataModule_Library->Database1;
    database.closeDataSets();
    database.close();
    database.attach(session);
    const QString parameters = LeParametrosSessao();
    database.detach();
    database.setParams(parameters.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    database.attach(session);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(languageOf(database));
    // Qt's own dialogs and buttons speak the session's language too.
    if (!m_qtTranslations)
        m_qtTranslations = std::make_unique<ui::QtTranslations>(DataModule_Library->siLangDispatcher_Main);
}

void Module::Ex_F_ApuracaoCusteio(bool modal) {
    requireNotReleased("Ex_F_ApuracaoCusteio");
    // Owned by the application object but without a parent window: a window with one (the hidden
    // main window) is a secondary window to Qt, and closing a dialog while only secondary windows
    // are visible would end the host's application.
    auto* window = m_application->create<TF_ApuracaoCusteio>();
    F_ApuracaoCusteio = window;
    if (!modal) {
        window->ensureCreated();
        window->Exibe(false);
        return;
    }
    // The modal window is destroyed whatever happens, and the reference cleared.
    const std::unique_ptr<TF_ApuracaoCusteio> owner(window);
    const auto clearReference = qScopeGuard([] { F_ApuracaoCusteio = nullptr; });
    window->ensureCreated();
    window->Exibe(true);
}

} // namespace korva
