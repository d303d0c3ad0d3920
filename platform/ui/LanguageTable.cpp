/*
 * Keeps a window's texts in three languages and writes the active one into its components. The add
 * functions pack object name, property and part into a key of an ordered map, and applyEntry()
 * later finds the object by that name and chooses the setter by the property. The active language
 * is asked of the dispatcher at each use, so a switch reaches components through apply() and named
 * strings at their next lookup. Both paths still work after dispatcherGone(), which clears the
 * pointer that activeLanguage() tests.
 */
#include "LanguageTable.h"

#include "CaptionedParts.h"
#include "LanguageDispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace korva::ui {

namespace {

//! The tab widget that shows \a page as one of its tabs, with the tab's index.
std::pair<QTabWidget*, int> tabOf(QWidget* page) {
    // A page's parent is the tab widget's internal stack, whose parent is the tab widget.
    QWidget* const stack = page->parentWidget();
    auto* const tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    // A negative index also clears the pointer, so testing the pointer alone tells callers whether
    // the widget is a tab page.
    return {index >= 0 ? tabs : nullptr, index};
}

// The tests run from specific classes to QWidget, because buttons, labels, group boxes and menus
// are widgets too and would otherwise end in the last branch.
void setCaption(QObject* target, const QString& text) {
    if (auto* const action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* const button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* const label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* const group = qobject_cast<QGroupBox*>(target)) {
        group->setTitle(text);
    } else if (auto* const menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* const widget = qobject_cast<QWidget*>(target)) {
        // A tab page is tested first, so its text goes to the tab. The property test sees declared
        // properties only, so setProperty() never creates a dynamic one on a widget without text.
        if (const auto [tabs, index] = tabOf(widget); tabs)
            tabs->setTabText(index, text);
        else if (widget->isWindow())
            widget->setWindowTitle(text);
        else if (widget->metaObject()->indexOfProperty("text") >= 0)
            widget->setProperty("text", text);
    }
}

void setHint(QObject* target, const QString& text) {
    if (auto* const action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* const widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

} // namespace

const QString& LanguageTexts::text(int language) const {
    switch (language) {
    case 2:
        return spanish;
    case 3:
        return english;
    default:
        return portuguese;
    }
}

LanguageTable::LanguageTable(QObject* window)
    : LanguageTable(window, LanguageDispatcher::instance()) {}

LanguageTable::LanguageTable(QObject* window, LanguageDispatcher& dispatcher)
    : m_window(window)
    , m_dispatcher(&dispatcher) {
    m_dispatcher->registerTable(this);
}

LanguageTable::~LanguageTable() {
    // Null when the dispatcher was destroyed first; otherwise its list would keep a dangling
    // pointer to this table.
    if (m_dispatcher)
        m_dispatcher->unregisterTable(this);
}

void LanguageTable::add(const QString& objectName, TranslatedProperty property, const LanguageTexts& texts) {
    addEntry(EntryKey(objectName, property, QString()), texts);
}

void LanguageTable::addEntry(const EntryKey& key, const LanguageTexts& texts) {
    m_entries.insert_or_assign(key, texts);
    // Replacing an entry while Portuguese is active changes the stored texts only; the component
    // shows them after the next apply().
    if (const int language = activeLanguage(); language != LanguageDispatcher::Portuguese)
        applyEntry(key, texts.text(language));
}

void LanguageTable::addWindowTitle(const LanguageTexts& texts) {
    add(QString(), TranslatedProperty::WindowTitle, texts);
}

void LanguageTable::addColumn(const QString& viewName, const QString& fieldName, const LanguageTexts& texts) {
    addEntry(EntryKey(viewName, TranslatedProperty::Column, fieldName), texts);
}

void LanguageTable::addItem(const QString& comboName, int index, const LanguageTexts& texts) {
    // The index is kept as text, 2 as "2", and read back with toInt() in applyEntry().
    addEntry(EntryKey(comboName, TranslatedProperty::Item, QString::number(index)), texts);
}

void LanguageTable::addBand(const QString& viewName, int band, const LanguageTexts& texts) {
    addEntry(EntryKey(viewName, TranslatedProperty::Band, QString::number(band)), texts);
}

void LanguageTable::addString(const QString& id, const LanguageTexts& texts) {
    m_strings.insert_or_assign(id, texts);
}

QString LanguageTable::string(const QString& id) const {
    const auto found = m_strings.find(id);
    return found == m_strings.end() ? QString() : found->second.text(activeLanguage());
}

int LanguageTable::activeLanguage() const {
    return m_dispatcher ? m_dispatcher->activeLanguage() : LanguageDispatcher::Portuguese;
}

void LanguageTable::apply() {
    const int language = activeLanguage();
    // Key order puts Text before WindowTitle for the same name, so a top-level widget with both
    // ends up with the WindowTitle text.
    for (const auto& [key, texts] : m_entries)
        applyEntry(key, texts.text(language));
}

QObject* LanguageTable::component(const QString& objectName) const {
    if (!m_window)
        return nullptr;
    // findChild() searches descendants only, so the window's own name has to be compared here.
    if (objectName.isEmpty() || m_window->objectName() == objectName)
        return m_window;
    return m_window->findChild<QObject*>(objectName);
}

void LanguageTable::applyEntry(const EntryKey& key, const QString& text) const {
    const auto& [objectName, property, part] = key;
    QObject* const target = component(objectName);
    if (!target)
        return;
    switch (property) {
    case TranslatedProperty::Text:
        setCaption(target, text);
        break;
    case TranslatedProperty::Hint:
        setHint(target, text);
        break;
    case TranslatedProperty::WindowTitle:
        if (auto* const widget = qobject_cast<QWidget*>(target))
            widget->setWindowTitle(text);
        break;
    case TranslatedProperty::Column:
        if (auto* const parts = dynamic_cast<CaptionedParts*>(target))
            parts->setColumnCaption(part, text);
        break;
    case TranslatedProperty::Band:
        if (auto* const parts = dynamic_cast<CaptionedParts*>(target))
            parts->setBandCaption(part.toInt(), text);
        break;
    case TranslatedProperty::Item:
        // With 2 items, index 2 fails the count test and nothing changes.
        if (auto* const combo = qobject_cast<QComboBox*>(target); combo && part.toInt() < combo->count())
            combo->setItemText(part.toInt(), text);
        break;
    }
}

} // namespace korva::ui
