#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::test {

//! The rows of one result view as the server gave them: column names, and each row's values in
//! the same order.
struct ViewRows {
    QStringList columns;
    std::vector<QVariantList> rows;

    bool operator==(const ViewRows&) const = default;
};

//! One branch's results of a period: its key and name in the branch list, and the rows of each of
//! the editor's result views for it.
struct BranchFigures {
    QVariant branch; //!< CODIGO_EMPRESA_FILIAL of the branch list
    QString name;    //!< RAZAO_SOCIAL of the branch list
    ViewRows costObjects;
    ViewRows apportionmentGroups;
    ViewRows departmentalCost;
    ViewRows productionLines;

    bool operator==(const BranchFigures&) const = default;
};

//! A period's results for every branch of its company, read into the client: what a preview keeps
//! once its transaction is rolled back.
struct PeriodFigures {
    std::vector<BranchFigures> branches;

    //! The branch with that key, or nullptr.
    const BranchFigures* branch(double key) const {
        for (const BranchFigures& figures : branches)
            if (figures.branch.toDouble() == key)
                return &figures;
        return nullptr;
    }
    bool operator==(const PeriodFigures&) const = default;
};

} // namespace korva::test
