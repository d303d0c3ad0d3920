#pragma once

#include "FieldSearchControls.h"
#include "LookupDialog.h"
#include "PesquisaTypes.h"
#include "platform/db/Statement.h"
#include "statements/LookupStatement.h"

#include <QPointer>
#include <QVariant>
#include <functional>

namespace korva::grid {
class DBGrid;
}

namespace korva::search {

//! What TF_PesquisaGlobal2 and TF_PesquisaGlobal5 share: the caller's statement wrapped between
//! the marker lines, the search panel (field list, operator list, word, case options) whose search
//! writes one WHERE line through Predicado, ascending ordering by a clicked title, and the two
//! menus with their key lookup order. The members differ as their Variant says.
class WordSearchDialog : public LookupDialog, public FieldSearchControls {
    Q_OBJECT
public:
    enum class Variant { Global2, Global5 };

    WordSearchDialog(Variant variant, QWidget* parent, ui::Contents contents);
    ~WordSearchDialog() override;

private:
    const Variant m_variant;

public:
    //! "&Localizar" in the tool bar of TF_PesquisaGlobal5, "&Pesquisar" in the search panel of
    //! TF_PesquisaGlobal2.
    ui::DeferredPart<QToolButton> B_Localizar;
    ui::DeferredPart<grid::DBGrid> DBGrid1;
    ui::DeferredPart<QAction> Localizar1;
    ui::DeferredPart<QAction> Localizar2;

    //! The predicate text for an operator of the list and a word.
    static QString Predicado(const QString& operador, const QString& valor) {
        return LookupStatement::Predicado(operador, valor);
    }

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    //! The search: the WHERE line replaced, the query run again; TF_PesquisaGlobal5 then applies its
    //! single-row rule.
    void B_LocalizarClick(QObject* Sender);
    //! Enter in the search menu: search, then the grid takes the focus.
    void Localizar2Click(QObject* Sender);
    void DBGrid1TitleClick(int Column);

protected:
    QVariant openWith(const db::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator,
                      pgStyle Style, const QString& OrderField);
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void hideRowId();
    void setLines(const std::function<QStringList(const QStringList&)>& rewrite);
};

} // namespace korva::search
