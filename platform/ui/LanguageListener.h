#pragma once

namespace korva::ui {

//! What a LanguageDispatcher tells the tables registered with it: that the active language changed,
//! and that the dispatcher is going away. LanguageTable is one; the dispatcher knows its tables
//! through this only.
class LanguageListener {
public:
    virtual ~LanguageListener() = default;

    //! Gives every translated component its text in the dispatcher's new language.
    virtual void languageChanged() = 0;
    //! The dispatcher is being destroyed: it may not be asked for anything any more.
    virtual void dispatcherGone() = 0;

protected:
    LanguageListener() = default;
    LanguageListener(const LanguageListener&) = default;
    LanguageListener& operator=(const LanguageListener&) = default;
};

} // namespace korva::ui
