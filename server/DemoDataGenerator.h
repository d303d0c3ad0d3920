#pragma once

#include "CreateOptions.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace korva::server {

//! Fills a new stand-in database (all schemas attached, inside the caller's transaction) with
//! made-up but coherent data: head offices, an associated company and branches, a cost-object
//! tree, ledger accounts, apportionment groups, production lines and records, cost bases, ledger
//! postings, users with their rights and costing periods. The demo set is small and shows every
//! case the windows know; the large set has 20 branches of head office 1, a tree of 6,484 cost
//! objects on six levels, 50 chained apportionment groups and three months of postings. The same seed gives
//! the same rows on every machine: the random numbers come from std::mt19937 through our own distributions.
class DemoDataGenerator {
public:
    //! A costing routine that the demo runs on one of its periods after the data is in place.
    struct CostingStep {
        QString routine;
        qint64 idApuracaoCusto;
    };

    DemoDataGenerator(sqlite3* db, quint32 seed);

    void generate(DataSet data, qint64 largePostings);

    //! The runs made once the data is in place: the demo's January of head office 1 calculated and
    //! closed, its February and the associated company's January calculated; the large set's January
    //! of head office 1 calculated.
    static std::vector<CostingStep> costingSteps(DataSet data);

private:
    sqlite3* m_db;
    quint32 m_seed;
};

} // namespace korva::server
