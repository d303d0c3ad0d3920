#pragma once

#include "LookupDialog.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QRadioButton;

namespace korva::grid {
class DBGrid;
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
class TF_PesquisaGlobal : public search::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr, ui::Contents contents = ui::Contents::Now);
    ~TF_PesquisaGlobal() override;

    ui::DeferredPart<QLabel> Label1;
    ui::DeferredPart<QRadioButton> rbConteudo;
    ui::DeferredPart<QRadioButton> rbIniciado;
    ui::DeferredPart<QRadioButton> rbFinalizado;
    ui::DeferredPart<QToolButton> B_Pesquisar;
    ui::DeferredPart<grid::DBGrid> DBGrid1;
    ui::DeferredPart<QAction> Pesquisar1;
    ui::DeferredPart<QAction> Localizar1;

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
    void buildControls();

    QVariantList Results;
};

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

} // namespace korva
