/*
 * Sets up the common part of the lookup dialogs in two stages. The constructor makes the query,
 * its data source and the caption. setBuilder() then stores a function that runs buildFrame() and
 * the derived dialog's own builder, either at once or when the controls are first needed. The
 * derived builder fills the row from panelRow() and then calls layOut(), which needs the tool bar
 * and row that buildFrame() made. Around a search, readScreenfulOnOpen() goes before the query
 * opens and confirmSingleRow() after it.
 */
#include "LookupDialog.h"

#include "MenuKeys.h"
#include "SearchTexts.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korva::search {

namespace {

using ui::named;

QAction* entry(QMenu* menu, const LookupDialog::Entry& e, const QKeySequence& key) {
    auto* action = named(new QAction(e.caption, menu), e.name);
    action->setShortcut(key);
    menu->addAction(action);
    return action;
}

} // namespace

// No control is made here: the derived dialog's parts, which its builder fills, do not exist until
// this constructor has returned. The two entries are kept because buildFrame() may need them much
// later.
LookupDialog::LookupDialog(QWidget* parent, const Entry& searchEntry, const Entry& wordEntry)
    : QDialog(parent)
    , B_OK(m_contents)
    , B_Cancela(m_contents)
    , Panel1(m_contents)
    , Word_Search(m_contents)
    , Query(named(new db::Query(this), QStringLiteral("Query")))
    , DataSource1(named(new db::DataSource(this), QStringLiteral("DataSource1")))
    , PopupMenu1(m_contents)
    , m_searchEntry(m_contents)
    , OK1(m_contents)
    , Cancela1(m_contents)
    , PopupMenu2(m_contents)
    , m_wordEntry(m_contents)
    , m_keys(new MenuKeys(this))
    , siLang_Pesquisa(this)
    , m_searchEntryDesign(searchEntry)
    , m_wordEntryDesign(wordEntry) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    // The caption follows the session's language before the controls exist.
    addSearchDialogTitle(siLang_Pesquisa);
    ui::WindowLook::applyDesignFont(this);
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1->setDataSet(Query);
}

void LookupDialog::setBuilder(std::function<void()> buildControls, ui::Contents contents) {
    m_contents.setBuilder([this, buildControls = std::move(buildControls)] {
        buildFrame();
        buildControls();
    });
    // With Contents::Now the builder runs inside this call, so a derived constructor must call
    // setBuilder() last, when its own parts exist.
    if (contents == ui::Contents::Now)
        m_contents.ensure();
}

void LookupDialog::buildFrame() {
    m_strip = std::make_unique<const ui::ToolBarStrip>(this);
    B_OK.set(m_strip->addSpeedButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString()));
    B_Cancela.set(
        m_strip->addSpeedButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString()));
    QFrame* const panel = Panel1.set(named(new QFrame(this), QStringLiteral("Panel1")));
    Word_Search.set(named(new QLineEdit(panel), QStringLiteral("Word_Search")));
    QMenu* const gridMenu = PopupMenu1.set(named(new QMenu(this), QStringLiteral("PopupMenu1")));
    m_searchEntry.set(entry(gridMenu, m_searchEntryDesign, QKeySequence(Qt::Key_F3)));
    gridMenu->addSeparator();
    OK1.set(entry(gridMenu, {QStringLiteral("OK1"), QStringLiteral("OK")}, QKeySequence(Qt::Key_Return)));
    Cancela1.set(entry(gridMenu, {QStringLiteral("Cancela1"), QStringLiteral("Cancela")},
                       QKeySequence(Qt::Key_Escape)));
    QMenu* const searchMenu = PopupMenu2.set(named(new QMenu(this), QStringLiteral("PopupMenu2")));
    m_wordEntry.set(entry(searchMenu, m_wordEntryDesign, QKeySequence(Qt::Key_Return)));
    m_panelRow = new QHBoxLayout(panel);
    m_panelRow->setContentsMargins(6, 4, 6, 4);
}

void LookupDialog::setVisible(bool visible) {
    // The controls must be in place before QDialog shows the window, because a derived showEvent()
    // may already use them to set the focus.
    if (visible)
        m_contents.ensure();
    QDialog::setVisible(visible);
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::layOut(const QList<QWidget*>& rows, QWidget* grid) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip->Panel_ToolBar);
    for (QWidget* row : rows)
        layout->addWidget(row, row == grid ? 1 : 0);
    // The word box is made first, but the tab key follows the panel from left to right.
    QWidget* previous = nullptr;
    // Items without a widget, such as spacers, are skipped while previous keeps the last widget:
    // box, spacer, button links box to button.
    for (int i = 0; i < m_panelRow->count(); ++i) {
        QWidget* const w = m_panelRow->itemAt(i)->widget();
        if (w && previous)
            setTabOrder(previous, w);
        if (w)
            previous = w;
    }
}

void LookupDialog::readScreenfulOnOpen(const QTableView* grid) {
    // The window may grow up to the screen before the user scrolls: a screen's height of rows,
    // and one more so that the grid knows there are others.
    const QScreen* const screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int height = std::max(this->height(), screen ? screen->availableGeometry().height() : 0);
    // The floor of 1 keeps the division below valid. With a height of 1050 and rows of 30 the
    // query fetches 1050 / 30 + 1 = 36 rows.
    const int row = std::max(1, grid->verticalHeader()->defaultSectionSize());
    Query->setOpenFetchCount(height / row + 1);
}

void LookupDialog::confirmSingleRow() {
    if (!Query->isActive() || Query->fetchedCount() == 0)
        return;
    // With one row, next() runs past it and eof() is true, so the cursor goes back and the dialog
    // is accepted. With 500 rows, next() lands on the second, and the abort also skips whatever
    // the caller had left to do.
    Query->first();
    Query->next();
    if (!Query->eof()) {
        Query->first();
        throw db::Abort();
    }
    Query->first();
    accept();
}

} // namespace korva::search
