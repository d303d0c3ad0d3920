#pragma once

#include "platform/ui/DeferredContents.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"

#include <QDialog>
#include <QList>
#include <memory>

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
//!
//! The controls are built at once, or, for the module's shared dialogs made hidden at load, the
//! first time one of them is read or the dialog is shown (ui::Contents): a member gives the
//! builder (buildFrame(), then its own controls) and builds at once when asked to. The query, its
//! data source, the caption and the texts' table exist from the start.
class LookupDialog : public QDialog {
    Q_OBJECT
protected:
    ui::DeferredContents m_contents;

public:
    //! The design name and caption of a menu entry.
    struct Entry {
        QString name;
        QString caption;
    };

    LookupDialog(QWidget* parent, const Entry& searchEntry, const Entry& wordEntry);
    ~LookupDialog() override;

    //! Builds the controls first when they are not yet.
    void setVisible(bool visible) override;

protected:
    std::unique_ptr<const ui::ToolBarStrip> m_strip;

public:
    ui::DeferredPart<QToolButton> B_OK;
    ui::DeferredPart<QToolButton> B_Cancela;
    ui::DeferredPart<QFrame> Panel1;
    ui::DeferredPart<QLineEdit> Word_Search;
    db::Query* const Query;
    db::DataSource* const DataSource1;
    ui::DeferredPart<QMenu> PopupMenu1;

protected:
    //! The grid menu's F3 entry and the search menu's Enter entry; the members expose them under
    //! their design names.
    ui::DeferredPart<QAction> m_searchEntry;

public:
    ui::DeferredPart<QAction> OK1;
    ui::DeferredPart<QAction> Cancela1;
    ui::DeferredPart<QMenu> PopupMenu2;

protected:
    ui::DeferredPart<QAction> m_wordEntry;
    MenuKeys* const m_keys;
    //! The dialog's texts in the three languages; each member adds its own and the shared ones
    //! (addSearchDialogTranslations) once its controls exist. The caption's is there from the start.
    ui::LanguageTable siLang_Pesquisa;

    //! The member's builder: the frame first, then its own controls.
    void setBuilder(std::function<void()> buildControls, ui::Contents contents);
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
    void buildFrame();

    const Entry m_searchEntryDesign;
    const Entry m_wordEntryDesign;
    QHBoxLayout* m_panelRow = nullptr;
};

} // namespace korva::search
