#pragma once

#include "FieldSearchControls.h"
#include "LookupDialog.h"
#include "PesquisaTypes.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;

namespace korva::db {
class UpdateSql;
}
namespace korva::grid {
class TableView;
}

namespace korva {

//! The inputs of TF_PesquisaGlobal5Report::Open; reset after every use.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;     //!< 1-based data column returned; SEL is not counted
    QVariant DefaultField = 2;    //!< 1-based entry of the field list selected at opening
    QVariant DefaultOperator = 3; //!< 1-based entry of the operator list ("Contendo")
    QString nomeCampoAtivo;       //!< upper-case name of the active-flag column; empty for none
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

//! The lookup dialog that can return several rows: the caller's statement, narrowed by the search
//! panel and by active or inactive state, with a selection column SEL whose marks live only in the
//! query's cache. Open returns the texts of column ResultField of the chosen rows, or nothing when
//! the user cancelled.
//!
//! @code
//! F_PesquisaGlobal5Report->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME, ATIVO FROM T";
//! F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
//! if (const auto codes = F_PesquisaGlobal5Report->Open()) use(*codes);
//! @endcode
class TF_PesquisaGlobal5Report : public search::LookupDialog, public search::FieldSearchControls {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr, ui::Contents contents = ui::Contents::Now);
    ~TF_PesquisaGlobal5Report() override;

    ui::DeferredPart<QToolButton> B_Localizar;
    ui::DeferredPart<QFrame> pnlAtivo;
    ui::DeferredPart<QCheckBox> chkAtivos;
    ui::DeferredPart<QCheckBox> chkInativos;
    ui::DeferredPart<QFrame> pnlMultiplasSelecao;
    ui::DeferredPart<QToolButton> btnSelecionarTodos;
    ui::DeferredPart<QToolButton> btnDesmarcarTodos;
    ui::DeferredPart<QToolButton> btnInverterSelecao;
    db::UpdateSql* const UpdateSQL1;
    ui::DeferredPart<grid::TableView> cxGrid1DBTableView1;
    ui::DeferredPart<QAction> Localizar1;
    ui::DeferredPart<QAction> Localizar2;

    TParametrosPesquisa parametrosPesquisa;

    //! The texts of the chosen rows; nothing when the user cancelled or the statement failed.
    std::optional<QStringList> Open();
    static QString Predicado(const QString& operador, const QString& valor);

    void B_LocalizarClick(QObject* Sender);
    void SelecionarTodos(QObject* Sender);
    void DesmarcarTodos(QObject* Sender);
    void InverterSelecao(QObject* Sender);
    void cxGrid1DBTableView1DblClick(QObject* Sender);
    //! Ticks or clears the selection box of a row.
    void toggleMark(int row);
    //! Whether the state panel shows (the active/inactive filter applies).
    bool stateFilterShown() const { return !m_activeField.isEmpty(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void resetParameters();
    void rebuildStatement();
    void markAll(int mode);
    std::optional<QStringList> chosen();

    QString m_activeField;
    QString m_sql;
    int m_resultColumn = 0;
    bool m_multiple = false;
};

extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

} // namespace korva
