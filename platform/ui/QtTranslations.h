#pragma once

#include "UiExport.h"

#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

namespace korva::ui {

class LanguageDispatcher;

//! Qt's own texts (the buttons of message boxes, the file, print and colour dialogs, the context
//! menus of text boxes) in the module's active language. While the object lives, Qt's translation
//! catalogue of the active language is installed into the application, and it follows the
//! dispatcher when the language changes; English, the language of Qt's source texts, needs none.
//! Destroying the object removes the catalogue again, so that the host is left as it was.
//!
//! @code
//! m_qtTexts = std::make_unique<QtTranslations>(LanguageDispatcher::instance());
//! @endcode
class KORVA_UI_EXPORT QtTranslations : public QObject {
    Q_OBJECT
public:
    //! Catalogues are looked for in Qt's translations folder (Debian: qt6-translations-l10n).
    explicit QtTranslations(LanguageDispatcher& dispatcher);
    //! Catalogues are looked for in the given folder.
    QtTranslations(LanguageDispatcher& dispatcher, QString directory);
    ~QtTranslations() override;

    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    //! The catalogue of a language of the dispatcher: "qtbase_pt_BR", "qtbase_es"; empty for
    //! English.
    static QString catalogueOf(int language);
    //! Whether a catalogue is installed now; false for English, or when the catalogue is missing.
    bool isInstalled() const { return m_installed; }

private:
    void follow(int language);
    void uninstall() noexcept;

    const QString m_directory;
    std::unique_ptr<QTranslator> m_translator;
    bool m_installed = false;
};

} // namespace korva::ui
