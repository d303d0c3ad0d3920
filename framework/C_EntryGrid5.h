#pragma once

#include "BaseForm.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"
#include "statements/UserRights.h"

#include <QHash>
#include <QPointer>
#include <QToolButton>

class QAction;
class QMenu;

namespace korva::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace korva::db

namespace korva::grid {
class BandedTableView;
class DBGrid;
class TableView;
} // namespace korva::grid

namespace korva {

//! The base of the windows that browse the rows of one query and let the user create, change,
//! delete, filter, sort and print them. It owns the tool bar and its context menu with their
//! shortcuts, MainTable (cached updates, update object UPD_MainTable, database "Data_Base"), the
//! user's rights, the button-enabling rules and the re-ordering of a grid's query by a column title.
//! It opens no record itself: a descendant binds B_Novo, B_Altera and B_Exclui to a record detail
//! window (TF_DetailGrid5) that works on this same MainTable.
//!
//! A descendant sets MainTable's statement and parameters and UPD_MainTable's statements, shows
//! DS_MainTable in its grid, adds its content to windowLayout() and overrides the handlers it
//! extends, calling the base handler first. MainTable's afterOpen, afterPost and afterDelete events
//! belong to this class (MainTableAfterOpen ...); a descendant hooks the others.
//! @code
//! class TF_Empresas : public TF_EntryGrid5 {
//!     void B_NovoClick(QObject* sender) override { m_detalhe->NovoRegistro(*MainTable); }
//! };
//! @endcode
class TF_EntryGrid5 : public framework::BaseForm {
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    //! The panel across the top that holds the tool-bar strip.
    QFrame* const Template_Panel1;
    QFrame* const Template_Separator1;
    QToolButton* const B_Novo;
    QToolButton* const B_Altera;
    QToolButton* const B_Exclui;
    QFrame* const Template_Separator2;
    QToolButton* const B_Localiza;
    QToolButton* const B_Pesquisa_Principal;
    QToolButton* const B_Filtro;
    QToolButton* const B_Print;
    QFrame* const Template_Separator3;
    QToolButton* const B_Sair;

    QMenu* const PopupMenu1;
    QAction* const Novo1;
    QAction* const Altera1;
    QAction* const Exclui1;
    QAction* const N1;
    QAction* const Filtro1;
    QAction* const Imprime1;
    QAction* const N2;
    QAction* const Sair1;

    db::Query* const MainTable;
    db::DataSource* const DS_MainTable;
    db::UpdateSql* const UPD_MainTable;
    db::Query* const Q_Criterio_Filtro2;
    db::UpdateSql* const Upd_Criterio;

    ui::LanguageTable siLang_F_EntryGrid5;

    //! The grid that B_Print lists: a descendant sets exactly one of the three.
    QPointer<grid::DBGrid> Grid;
    QPointer<grid::TableView> cxGridTV;
    QPointer<grid::BandedTableView> cxGridBandTV;

    //! Whether the list runs with a filter of criteria: "&Filtro" then shows pressed (and its menu
    //! item checked), so that the user knows that rows may be hidden.
    bool isFiltered() const { return m_filtered; }

    //! The user's rights, read when the window is shown; all withheld before, and after a failed
    //! read.
    const framework::UserRights& rights() const { return m_rights; }
    //! The title of this window's listing: the translated "Listagem " followed by the caption.
    QString TituloListagem() const;

    //! Enables the tool-bar buttons and their menu items by the rights and the rows of MainTable.
    virtual void Ativa_Desativa_Botoes();

    //! FormCreate has no behaviour of its own (framework::BaseForm's).
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, CloseAction& Action) override;
    //! Closes MainTable; runs once when the window is deleted, before any destructor.
    void FormDestroy(QObject* Sender) override;
    //! Enter that reaches the window itself (key preview is off): the next control, or in a data grid
    //! the next column. Key is set to the null character when the key is swallowed.
    void FormKeyPress(QObject* Sender, QChar& Key) override;

    virtual void MainTableAfterOpen(db::Query& DataSet);
    virtual void MainTableAfterPost(db::Query& DataSet);
    virtual void MainTableAfterDelete(db::Query& DataSet);

    //! Placeholders for the descendant's own handlers.
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    //! Takes the focus from every control, so that an edit in progress is finished.
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    //! Each context-menu item performs a click on its tool-bar button, so that its shortcut does
    //! whatever the button's handler does in the descendant.
    virtual void Novo1Click(QObject*) { B_Novo->click(); }
    virtual void Altera1Click(QObject*) { B_Altera->click(); }
    virtual void Exclui1Click(QObject*) { B_Exclui->click(); }
    virtual void Filtro1Click(QObject*) { B_Filtro->click(); }
    virtual void Imprime1Click(QObject*) { B_Print->click(); }

    //! Orders the grid's query by the field of the clicked column, ascending.
    virtual void CliqueTitulo(grid::TableView* grid, int Column);
    //! Orders the query of the view of this window named like pGrid by the clicked column's field,
    //! descending when the query is in ascending order of that field and ascending otherwise, and
    //! shows that order in the view.
    virtual void CliqueTituloCxGrid(grid::TableView* pGrid, int Column);

    //! Empties the target and appends a copy of every row of the source, fields matched by position.
    static void CopiaRegistros(db::Query& source, db::Query& target);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addTranslations();
    //! The captions of the fields in the grid that B_Print lists, for the filter's column list.
    QHash<QString, QString> filterCaptions() const;
    void showFilterState();

    bool m_filtered = false;

    framework::UserRights m_rights = framework::UserRights::noneGranted();
    //! The filter dialog while it is open.
    QPointer<QDialog> F_FiltroGlobal2;
};

} // namespace korva
