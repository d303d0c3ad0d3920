#include "LanguageDispatcher.h"

#include "LanguageListener.h"

#include <algorithm>

namespace korva::ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent)
    : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher() {
    for (LanguageListener* const table : m_tables)
        table->dispatcherGone();
}

LanguageDispatcher& LanguageDispatcher::instance() {
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

QString LanguageDispatcher::languageName(int number) {
    switch (number) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int number) {
    const int language = isValidLanguage(number) ? number : Portuguese;
    if (language == m_active)
        return;
    m_active = language;
    // A table may register or unregister while another applies its texts (a window built or
    // destroyed by a change of text); the tables of this moment are the ones notified.
    const std::vector<LanguageListener*> tables = m_tables;
    for (LanguageListener* const table : tables)
        if (std::find(m_tables.begin(), m_tables.end(), table) != m_tables.end())
            table->languageChanged();
    emit activeLanguageChanged(language);
}

void LanguageDispatcher::registerTable(LanguageListener* table) {
    m_tables.push_back(table);
}

void LanguageDispatcher::unregisterTable(LanguageListener* table) {
    std::erase(m_tables, table);
}

} // namespace korva::ui
