/*
 * Keeps one QTranslator in step with the dispatcher's active language. The constructor and the
 * dispatcher's change signal both lead to follow(), which removes the installed catalogue, loads
 * the one catalogueOf() names and installs it. m_installed records whether there is anything to
 * remove, so follow() and the destructor can call uninstall() without checking first.
 */
#include "QtTranslations.h"

#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korva::ui {

QtTranslations::QtTranslations(LanguageDispatcher& dispatcher)
    : QtTranslations(dispatcher, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) {}

QtTranslations::QtTranslations(LanguageDispatcher& dispatcher, QString directory)
    : m_directory(std::move(directory))
    , m_translator(std::make_unique<QTranslator>()) {
    connect(&dispatcher, &LanguageDispatcher::activeLanguageChanged, this,
            [this](int language) { follow(language); });
    follow(dispatcher.activeLanguage());
}

QtTranslations::~QtTranslations() {
    uninstall();
}

QString QtTranslations::catalogueOf(int language) {
    switch (language) {
    case LanguageDispatcher::Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case LanguageDispatcher::Spanish:
        return QStringLiteral("qtbase_es");
    default:
        return {};
    }
}

void QtTranslations::follow(int language) {
    // Removed before anything else, so that a language without a catalogue ends with none
    // installed and m_installed false.
    uninstall();
    const QString catalogue = catalogueOf(language);
    // A missing catalogue leaves Qt's texts in English; the module's own texts are unaffected.
    if (catalogue.isEmpty() || !m_translator->load(catalogue, m_directory)) {
        if (!catalogue.isEmpty())
            qWarning("korva::ui: Qt's translation %s was not found in %s", qUtf8Printable(catalogue),
                     qUtf8Printable(m_directory));
        return;
    }
    // The application does not take ownership of an installed translator; m_translator keeps it
    // alive.
    m_installed = QCoreApplication::installTranslator(m_translator.get());
}

void QtTranslations::uninstall() noexcept {
    if (!m_installed)
        return;
    QCoreApplication::removeTranslator(m_translator.get());
    m_installed = false;
}

} // namespace korva::ui
