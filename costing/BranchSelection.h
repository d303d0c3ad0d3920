#pragma once

#include "ResultViewParts.h"

#include <QObject>
#include <QVariant>
#include <functional>

namespace korva::costing {

//! The branch the result views show: the company's branch list (Q_Filial, "<Matriz>" first) and
//! its two selectors, one on the calculation page and one on the closing page, which share one
//! current branch, Q_Filial's current row. What a choice reloads is the result views' business.
class BranchSelection : public QObject {
    Q_OBJECT
public:
    //! The editor's period record (the list's MainTable).
    using PeriodRecord = std::function<db::Query&()>;

    //! The calculation page's selector goes on calculationBox, the closing page's on closingPage.
    BranchSelection(QObject* owner, QWidget* calculationBox, QWidget* closingPage, PeriodRecord period);

    db::Query* const Q_Filial;
    db::DataSource* const DS_Filial;
    QLabel* const lblFilialApuracao;
    grid::LookupComboBox* const cmbFilialApuracao;
    QLabel* const lblFilialFechamento;
    grid::LookupComboBox* const cmbFilialFechamento;

    //! Reads the branch list of the period's company again and puts both selectors on its first
    //! row, "<Matriz>".
    void reopenAtHeadOffice();
    //! The branch filter: CODIGO_EMPRESA_FILIAL of Q_Filial's current row.
    double branchFilter() const;
    //! The chosen branch's key, null while the list is closed or has no current row.
    QVariant chosenBranch() const;
    //! Binds a result view's scope: the period (ID_APURACAO_CUSTO) and the chosen branch
    //! (CODIGO_EMPRESA).
    void bindResultParams(db::Query& view) const;

    //! The selectors' labels in the three languages, added to the editor's translation table.
    void addTranslations(ui::LanguageTable& table) const;

    void Q_FilialBeforeOpen(db::Query& DataSet);

private:
    const PeriodRecord m_period;
};

} // namespace korva::costing
