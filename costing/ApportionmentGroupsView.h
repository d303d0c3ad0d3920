#pragma once

#include "ResultViewParts.h"

#include <QObject>

namespace korva::costing {

//! The closing page's first result view, on a sub-page of its own: the apportionment groups in
//! calculation order with their direct, indirect, apportioned and transferred costs for the chosen
//! branch, and the button that opens the movements of the current group.
class ApportionmentGroupsView : public QObject {
    Q_OBJECT
public:
    //! Adds its sub-page to the closing page's page control.
    ApportionmentGroupsView(QObject* owner, QTabWidget* closingPages, const BranchSelection& branches,
                            const ResultDrillDown& drillDown);

    QWidget* const tabRateios;
    db::Query* const Q_Rateio;
    db::DataSource* const DS_Rateio;
    grid::TableView* const cxGridRateioDBTV;
    QToolButton* const btnDetalhesRateio;

    //! The sub-page's caption, the grid's captions and the button's hint in the three languages.
    void addTranslations(ui::LanguageTable& table) const;

    void Q_RateioBeforeOpen(db::Query& DataSet);
    void Q_RateioAfterOpen(db::Query& DataSet);
    void btnDetalhesRateioClick(QObject* Sender);

private:
    const BranchSelection& m_branches;
    const ResultDrillDown& m_drillDown;
};

} // namespace korva::costing
