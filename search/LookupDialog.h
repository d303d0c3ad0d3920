#pragma once

#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"

#include <QDialog>
#include <QList>

class QAction;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::search {

class MenuKeys;

//! The frame every lookup dialog is built on: the caption "Pesquisa ", the tool bar with "&OK" and
//! "&Cancela", the search panel Panel1 with the word box, the query Query on "Data_Base" with its
//! data source, the grid menu PopupMenu1 (a search entry on F3, "OK" on Enter, "Cancela" on Esc)
//! and the search menu PopupMenu2 (one entry on Enter), whose keys MenuKeys looks up. Each member
//! names the two search entries, adds its own controls to the panel and lays out its grid.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    //! The design name and caption of a menu entry.
    struct Entry {
        QString name;
        QString caption;
    };

    LookupDialog(QWidget* parent, const Entry& searchEntry, const Entry& wordEntry);
    ~LookupDialog() override;

protected:
    const ui::ToolBarStrip m_strip;

public:
    QToolButton* const B_OK;
    QToolButton* const B_Cancela;
    QFrame* const Panel1;
    QLineEdit* const Word_Search;
    db::Query* const Query;
    db::DataSource* const DataSource1;
    QMenu* const PopupMenu1;

protected:
    //! The grid menu's F3 entry and the search menu's Enter entry; the members expose them under
    //! their design names.
    QAction* const m_searchEntry;

public:
    QAction* const OK1;
    QAction* const Cancela1;
    QMenu* const PopupMenu2;

protected:
    QAction* const m_wordEntry;
    MenuKeys* const m_keys;
    //! The dialog's texts in the three languages; each member adds its own and the shared ones
    //! (addSearchDialogTranslations) once its controls exist.
    ui::LanguageTable siLang_Pesquisa;

    //! The row of the search panel, for the member's controls.
    QHBoxLayout* panelRow() const { return m_panelRow; }
    //! The tool bar, then the rows in order; the grid takes the height left.
    void layOut(const QList<QWidget*>& rows, QWidget* grid);
    //! Lets the query read, when it opens, the rows the grid can show and no more: a large result
    //! shows at once, and the grid reads the others as the user scrolls to them.
    void readScreenfulOnOpen(const QTableView* grid);
    //! The single-row rule of a search: exactly one row confirms the dialog at once; two or more
    //! leave the cursor on the first and end the action silently (db::Abort), stepping no further
    //! than the second row; none leaves the dialog as it is.
    void confirmSingleRow();

private:
    QHBoxLayout* const m_panelRow;
};

} // namespace korva::search
