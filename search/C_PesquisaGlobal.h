#pragma once

#include "platform/ui/LanguageTable.h"
#include "platform/ui/ToolBarStrip.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db
namespace korva::grid {
class DBGrid;
}
namespace korva::search {
class MenuKeys;
}

namespace korva {

//! The parameter-driven lookup dialog: the caller writes its statement into Query and sets
//! ResultField and WordSearch; with WordSearch the statement's parameter WordSearch receives an
//! upper-case LIKE pattern of the typed word. A title click orders by that column, alternating
//! ascending and descending. GetResults reads every column of the row last confirmed.
//!
//! @code
//! F_PesquisaGlobal->Query->setSql({"SELECT CODIGO, NOME FROM T WHERE UPPER(NOME) LIKE :WordSearch"});
//! F_PesquisaGlobal->ResultField = 1;
//! F_PesquisaGlobal->WordSearch = true;
//! const QVariant codigo = F_PesquisaGlobal->Open();
//! @endcode
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

private:
    const ui::ToolBarStrip m_strip;

public:
    QToolButton* const B_OK;
    QToolButton* const B_Cancela;
    QFrame* const Panel1;
    QLabel* const Label1;
    QRadioButton* const rbConteudo;
    QRadioButton* const rbIniciado;
    QRadioButton* const rbFinalizado;
    QLineEdit* const Word_Search;
    QToolButton* const B_Pesquisar;
    db::Query* const Query;
    db::DataSource* const DataSource1;
    grid::DBGrid* const DBGrid1;
    QMenu* const PopupMenu1;
    QAction* const Pesquisar1;
    QAction* const OK1;
    QAction* const Cancela1;
    QMenu* const PopupMenu2;
    QAction* const Localizar1;

    int ResultField = 1;
    bool WordSearch = false;

    //! The value of column ResultField of the row confirmed; Null when the user cancelled.
    QVariant Open();
    //! Column index (1-based) of the row confirmed by the last Open that ended with a confirmation.
    QVariant GetResults(int index) const;

    //! The pattern the parameter WordSearch receives for the word and the chosen match option.
    QString pattern(const QString& word) const;
    void B_PesquisarClick(QObject* Sender);
    //! Orders the grid's query by the column, toggling the direction; a statement that then fails
    //! is told as "Erro no filtro!" and put back.
    void SortGridByColumn(grid::DBGrid* grid, int Column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVariantList Results;
    search::MenuKeys* const m_keys;
    //! The dialog's texts in the three languages.
    ui::LanguageTable siLang_F_PesquisaGlobal;
};

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

} // namespace korva
