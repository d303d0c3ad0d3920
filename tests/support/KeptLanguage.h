#pragma once

#include "platform/ui/LanguageDispatcher.h"

namespace korva::test {

//! Puts the session's language back as it found it when it goes, so that a test that switches the
//! language leaves the tests after it the language they had, in whatever order they run.
class KeptLanguage {
public:
    KeptLanguage() = default;
    ~KeptLanguage() { ui::LanguageDispatcher::instance().setActiveLanguage(m_found); }
    KeptLanguage(const KeptLanguage&) = delete;
    KeptLanguage& operator=(const KeptLanguage&) = delete;

private:
    const int m_found = ui::LanguageDispatcher::instance().activeLanguage();
};

} // namespace korva::test
