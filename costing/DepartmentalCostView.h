#pragma once

#include "ResultViewParts.h"

#include <QObject>

namespace korva::costing {

//! The closing page's second result view, on a sub-page of its own: the departmental cost of each
//! cost object (direct, indirect and their total) for the chosen branch, and the button that opens
//! the movements of the current cost object.
class DepartmentalCostView : public QObject {
    Q_OBJECT
public:
    //! Adds its sub-page to the closing page's page control.
    DepartmentalCostView(QObject* owner, QTabWidget* closingPages, const BranchSelection& branches,
                         const ResultDrillDown& drillDown);

    QWidget* const tabCustoDepartamental;
    db::Query* const Q_CustoDepartamental;
    db::DataSource* const DS_CustoDepartamental;
    grid::TableView* const cxGridCustoDepartamentalDBTV;
    QToolButton* const btnDetalhesCustoDepartamental;

    //! The sub-page's caption, the grid's captions and the button's hint in the three languages.
    void addTranslations(ui::LanguageTable& table) const;

    void Q_CustoDepartamentalBeforeOpen(db::Query& DataSet);
    void Q_CustoDepartamentalAfterOpen(db::Query& DataSet);
    void btnDetalhesCustoDepartamentalClick(QObject* Sender);

private:
    const BranchSelection& m_branches;
    const ResultDrillDown& m_drillDown;
};

} // namespace korva::costing
