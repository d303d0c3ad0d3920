#pragma once

#include "UiExport.h"

#include <QObject>
#include <QString>
#include <vector>

namespace korva::ui {

class LanguageListener;
class LanguageTable;

//! The module's language switch: three languages numbered 1 Portuguese, 2 Spanish, 3 English, one of
//! them active. Every window's LanguageTable registers with a dispatcher and applies its texts when
//! the active language changes. Portuguese, the language of the windows' design texts, is active
//! until setActiveLanguage() says otherwise.
class KORVA_UI_EXPORT LanguageDispatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int Portuguese = 1;
    static constexpr int Spanish = 2;
    static constexpr int English = 3;

    explicit LanguageDispatcher(QObject* parent = nullptr);
    //! Tables still registered are detached: they keep their texts and see Portuguese from then on.
    ~LanguageDispatcher() override;

    LanguageDispatcher(const LanguageDispatcher&) = delete;
    LanguageDispatcher& operator=(const LanguageDispatcher&) = delete;

    //! The module's dispatcher, to which windows' tables register by default.
    static LanguageDispatcher& instance();

    static bool isValidLanguage(int number) { return number >= Portuguese && number <= English; }
    //! "Portuguese", "Spanish" or "English"; empty for a number outside 1 to 3.
    static QString languageName(int number);

    int activeLanguage() const { return m_active; }
    //! Makes a language active and has every registered table apply it. A number outside 1 to 3
    //! selects Portuguese (1), as a missing or unreadable language setting does. Setting the language
    //! that is already active changes nothing.
    void setActiveLanguage(int number);

    std::size_t tableCount() const { return m_tables.size(); }

signals:
    void activeLanguageChanged(int number);

private:
    friend class LanguageTable;
    void registerTable(LanguageListener* table);
    void unregisterTable(LanguageListener* table);

    int m_active = Portuguese;
    std::vector<LanguageListener*> m_tables;
};

} // namespace korva::ui
