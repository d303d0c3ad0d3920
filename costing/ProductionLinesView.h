#pragma once

#include "ResultViewParts.h"

#include <QObject>

namespace korva::costing {

//! The closing page's third result view, on a sub-page of its own: the production lines of the
//! chosen branch with their direct and indirect cost against plan, in bands; actuals past the
//! variance threshold (a setting) drawn red above plan and green below.
class ProductionLinesView : public QObject {
    Q_OBJECT
public:
    //! Adds its sub-page to the closing page's page control.
    ProductionLinesView(QObject* owner, QTabWidget* closingPages, const BranchSelection& branches);

    QWidget* const tabLinhasProducao;
    db::Query* const Q_LinhasProducao;
    db::DataSource* const DS_LinhasProducao;
    grid::BandedTableView* const cxGridLinhaProducaoDBBTV;

    //! The sub-page's caption and the grid's bands and captions in the three languages.
    void addTranslations(ui::LanguageTable& table) const;

    void Q_LinhasProducaoBeforeOpen(db::Query& DataSet);
    void Q_LinhasProducaoAfterOpen(db::Query& DataSet);

private:
    const BranchSelection& m_branches;
};

} // namespace korva::costing
