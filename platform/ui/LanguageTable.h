#pragma once

#include "LanguageListener.h"
#include "UiExport.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <tuple>
#include <vector>

namespace korva::ui {

class LanguageDispatcher;

//! One text in the three languages of the LanguageDispatcher.
struct LanguageTexts {
    QString portuguese;
    QString spanish;
    QString english;

    //! The text of language 1, 2 or 3; Portuguese for any other number.
    const QString& text(int language) const;
};

//! Which text of a component an entry translates.
enum class TranslatedProperty {
    Text,        //!< caption: button, action, label, group box title, menu title, tab of a page
    Hint,        //!< tool tip
    WindowTitle, //!< caption of a window
    Column,      //!< caption of a grid's columns that show one field
    Band,        //!< caption of a grid's band
    Item,        //!< text of a combo box's item (the item's data keeps its value)
};

//! A window's translation table: the texts of its components, found by objectName(), in the three
//! languages, and named strings (IDS_0, IDS_1, ...) that the window's code asks for in the active
//! language. The table registers with a LanguageDispatcher for its lifetime and applies the
//! dispatcher's language to the window whenever it changes; the window owns its table.
//!
//! The window's design texts are the Portuguese ones, so while Portuguese is active an entry is not
//! applied when it is added; in another language each entry is applied as soon as it is added. A
//! window therefore builds its components first and fills its table after. Entries whose component
//! does not exist are skipped. Grid views (CaptionedParts) also take the captions of their columns,
//! by field name, and of their bands, by position. The table may belong to an object that is not a
//! widget (a report): it then holds named strings only.
//! @code
//! m_language.addText(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
//! m_language.addColumn(QStringLiteral("cxGridRateioDBTV"), QStringLiteral("TOTAL"), {"Total", "Total",
//! "Total"}); m_language.addString(QStringLiteral("IDS_0"), {"Listagem ", "Listado ", "Listing "}); const
//! QString prefix = m_language.string(QStringLiteral("IDS_0"));
//! @endcode
class KORVA_UI_EXPORT LanguageTable : public LanguageListener {
public:
    explicit LanguageTable(QObject* window);
    LanguageTable(QObject* window, LanguageDispatcher& dispatcher);
    ~LanguageTable() override;

    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    //! Adds or replaces the entry of a component's property; an empty name stands for the window.
    void add(const QString& objectName, TranslatedProperty property, const LanguageTexts& texts);
    void addText(const QString& objectName, const LanguageTexts& texts) {
        add(objectName, TranslatedProperty::Text, texts);
    }
    void addHint(const QString& objectName, const LanguageTexts& texts) {
        add(objectName, TranslatedProperty::Hint, texts);
    }
    //! The caption of the window itself.
    void addWindowTitle(const LanguageTexts& texts);
    //! The caption of the columns of a grid view that show a field.
    void addColumn(const QString& viewName, const QString& fieldName, const LanguageTexts& texts);
    //! The caption of a grid view's band, counting from 0.
    void addBand(const QString& viewName, int band, const LanguageTexts& texts);
    //! The text of a combo box's item, counting from 0; a combo box with fewer items is left alone.
    void addItem(const QString& comboName, int index, const LanguageTexts& texts);
    //! Adds or replaces a named string.
    void addString(const QString& id, const LanguageTexts& texts);

    //! The named string in the active language; empty for an unknown name.
    QString string(const QString& id) const;
    //! The dispatcher's active language; Portuguese once the dispatcher is gone.
    int activeLanguage() const;

    //! Gives every component of the window its text in the active language.
    void apply();

    //! The window the table translates; nullptr when it belongs to an object that is not a widget.
    QWidget* window() const { return qobject_cast<QWidget*>(m_window.data()); }

private:
    friend class LanguageDispatcher;
    void languageChanged() override { apply(); }
    void dispatcherGone() override { m_dispatcher = nullptr; }
    //! Which text an entry translates: the component, the property and, for grid parts, the field
    //! name or the band's position.
    using EntryKey = std::tuple<QString, TranslatedProperty, QString>;
    void addEntry(const EntryKey& key, const LanguageTexts& texts);
    void applyEntry(const EntryKey& key, const QString& text) const;
    QObject* component(const QString& objectName) const;

    QPointer<QObject> m_window;
    LanguageDispatcher* m_dispatcher;
    std::map<EntryKey, LanguageTexts> m_entries;
    std::map<QString, LanguageTexts> m_strings;
};

} // namespace korva::ui
