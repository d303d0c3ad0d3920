/*
 * Gathers the visible texts of a window or of a printed page into a map from place to text, and
 * compares two such maps taken in different languages. Places are made of object names, class
 * names and positions, not of the texts, so a control has the same key in each language. For a
 * window, the walk visits the widgets that show and stores what each kind of widget displays. For
 * a page, the label names are first taken from the report design and then used to pick the
 * elements to keep. The comparison starts from the Portuguese map and looks up each of its places
 * in the other.
 */
#include "WindowTexts.h"

#include "platform/grid/BandedTableView.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/DataLabel.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportItem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace korva::test {

namespace {

//! Combo boxes whose items are values of the data, not texts of the window.
const std::map<QString, const char*>& dataCombos() {
    // Matched by object name alone, so a combo box with one of these names is skipped in whatever
    // window it stands.
    static const std::map<QString, const char*> combos{
        {QStringLiteral("ComboBox1"), "the lookup's field names, from its statement"},
        {QStringLiteral("cmbCampo"), "the filtered list's field names, from its query"},
    };
    return combos;
}

//! A component's place in the window: the object names from the window down, an unnamed one by
//! its class and its place among its parent's children of that class.
QString pathOf(const QWidget* widget, const QWidget* window) {
    QStringList parts;
    // Climbs from the widget to the window, prepending each name; the window's own name is added
    // after the loop. The second QLabel child of a panel "P" in window "W", if unnamed, gives
    // "W/P/QLabel#1".
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        QString name = w->objectName();
        if (name.isEmpty()) {
            // Named siblings of the same class count too. The number follows the order of the
            // parent's children, so the windows compared must create them in the same order.
            int index = 0;
            if (const QWidget* parent = w->parentWidget()) {
                for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (sibling == w)
                        break;
                    if (QLatin1String(sibling->metaObject()->className()) ==
                        QLatin1String(w->metaObject()->className()))
                        ++index;
                }
            }
            name = QStringLiteral("%1#%2").arg(QLatin1String(w->metaObject()->className())).arg(index);
        }
        parts.prepend(name);
    }
    parts.prepend(window->objectName());
    return parts.join(QLatin1Char('/'));
}

//! Shown when its page is shown: neither it nor a parent up to the window is hidden; a tab
//! widget's pages, which its stack hides, count as shown.
bool showsWithItsPage(const QWidget* widget, const QWidget* window) {
    // isHidden is asked rather than isVisible, which would be false for everything in a window not
    // yet opened. The window itself is not tested.
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

// An empty text is not stored, so a place absent from the map means that nothing is shown there.
// emplace keeps the first text if a key comes twice.
void put(Texts& texts, const QString& where, const QString& what, const QString& text) {
    if (!text.isEmpty())
        texts.emplace(where + QLatin1Char(':') + what, text);
}

// The tests are independent, not a chain of else, because one widget can carry several texts: a
// button with a tooltip gives both a "tooltip" and a "text" entry.
void collect(Texts& texts, QWidget* widget, const QString& where) {
    put(texts, where, QStringLiteral("tooltip"), widget->toolTip());
    if (widget->isWindow())
        put(texts, where, QStringLiteral("title"), widget->windowTitle());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        put(texts, where, QStringLiteral("text"), button->text());
    // The cast to QLabel would accept a DataLabel as well, so it is excluded by name and its text
    // is not compared between languages.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !qobject_cast<grid::DataLabel*>(widget))
        put(texts, where, QStringLiteral("text"), label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        put(texts, where, QStringLiteral("text"), group->title());
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            put(texts, where, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
    }
    // Items that are data read the same in each language and would be reported as left in
    // Portuguese, hence the exclusions. Items count from 0, so "item 11" is the twelfth.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo &&
                                                        !qobject_cast<grid::LookupComboBox*>(widget) &&
                                                        !dataCombos().contains(combo->objectName())) {
        for (int i = 0; i < combo->count(); ++i)
            put(texts, where, QStringLiteral("item %1").arg(i), combo->itemText(i));
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
        const auto* plain = qobject_cast<grid::DBGrid*>(widget);
        // Views that are not a DBGrid have their headings read in any case; a DBGrid only if its
        // columns are not the default ones. Hidden columns are included, as the loop runs over the
        // model.
        if (!plain || !plain->hasDefaultColumns()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                put(texts, where, QStringLiteral("column %1").arg(c),
                    view->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    if (auto* banded = qobject_cast<grid::BandedTableView*>(widget)) {
        for (int b = 0; b < banded->bandCount(); ++b)
            put(texts, where, QStringLiteral("band %1").arg(b), banded->bandCaption(b));
    }
}

bool hasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

Texts windowTexts(QWidget* window) {
    Texts texts;
    // findChildren returns descendants at any depth but not the window itself, so its title and
    // tooltip are collected first.
    collect(texts, window, window->objectName());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Windows of their own (dialogs owned by this one) are walked on their own.
        if (widget->isWindow() || !showsWithItsPage(widget, window))
            continue;
        collect(texts, widget, pathOf(widget, window));
    }
    return texts;
}

// A name used in several bands appears once in the set; pageTexts tells its printed occurrences
// apart by number.
std::set<QString> labelItemsOf(const report::Report& report) {
    std::set<QString> names;
    for (const auto& band : report.bands()) {
        for (const auto& item : band->items()) {
            if (item->kind() == report::ReportItem::Kind::Label)
                names.insert(item->name());
        }
    }
    return names;
}

Texts pageTexts(const report::PageModel& model, const std::set<QString>& labelItems) {
    Texts texts;
    put(texts, QStringLiteral("report"), QStringLiteral("title"), model.title());
    // A report without pages gives at most its title, and page 0 is not asked for.
    if (model.pageCount() == 0)
        return texts;
    std::map<QString, int> seen;
    // Only the first page is read.
    for (const report::PageElement& element : model.page(0).elements) {
        if (element.kind != report::PageElement::Kind::Text || !labelItems.contains(element.name))
            continue;
        // A label printed twice gets the keys "name:0" and "name:1". The counter advances even
        // when put drops an empty text, so later occurrences keep the same number in each
        // language.
        put(texts, element.name, QString::number(seen[element.name]++), element.text);
    }
    return texts;
}

// Failures are recorded without stopping, so one run lists all differences of a window. A place
// found only in the other language is not reported.
void expectTranslated(const QString& what, const Texts& portuguese, const Texts& other, int language,
                      const std::vector<AllowedText>& allowed) {
    const auto isAllowed = [&allowed](const QString& text) {
        // Texts without letters, such as numbers or dates, have nothing to translate; one that
        // contains the product name in any case passes as a whole.
        if (!hasLetters(text) || text.contains(QLatin1String("KORVA"), Qt::CaseInsensitive))
            return true;
        // The match may lie anywhere in the text, so a pattern needs its own ^ and $ to stand for
        // the whole of it.
        return std::any_of(allowed.begin(), allowed.end(),
                           [&text](const AllowedText& a) { return a.pattern.match(text).hasMatch(); });
    };
    for (const auto& [where, text] : portuguese) {
        const auto found = other.find(where);
        // A text of blanks counts as none.
        if (found == other.end() || found->second.trimmed().isEmpty()) {
            ADD_FAILURE() << what.toStdString() << " in language " << language << ": no text at "
                          << where.toStdString() << " (Portuguese \"" << text.toStdString() << "\")";
            continue;
        }
        // Equal texts pass only if allowed: "Total" may stay in English, while "Filtro" fails
        // there because only the Spanish list has it.
        if (found->second == text && !isAllowed(text))
            ADD_FAILURE() << what.toStdString() << " in language " << language << ": left in Portuguese at "
                          << where.toStdString() << ": \"" << text.toStdString() << "\"";
    }
}

} // namespace korva::test
