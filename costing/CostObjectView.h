#pragma once

#include "ResultViewParts.h"

#include <QObject>

namespace korva::costing {

//! The calculation page's result view: the period's direct and indirect cost by cost object for the
//! chosen branch, the cost objects in their tree, with footer sums. Its grid goes in the calculation
//! page's group box, below the branch selector that the result views place there.
class CostObjectView : public QObject {
    Q_OBJECT
public:
    CostObjectView(QObject* owner, QWidget* box, const BranchSelection& branches);

    db::Query* const Q_Apuracao;
    db::DataSource* const DS_Apuracao;
    grid::TableView* const cxGridApuracaoDBTV;

    //! The grid's captions in the three languages, added to the editor's translation table.
    void addTranslations(ui::LanguageTable& table) const;

    void Q_ApuracaoBeforeOpen(db::Query& DataSet);
    void Q_ApuracaoAfterOpen(db::Query& DataSet);

private:
    const BranchSelection& m_branches;
};

} // namespace korva::costing
