#pragma once

#include <QtGlobal>

namespace korva::server {

//! What a new stand-in database holds besides its schema: nothing, the demo set that fills every
//! window, or a large set for benchmarks (same shape, largePostings ledger postings).
enum class DataSet { Empty, Demo, Large };

struct CreateOptions {
    DataSet data = DataSet::Empty;
    quint32 seed = 1; // the same seed gives the same data on every machine
    qint64 largePostings = 1000000;
};

} // namespace korva::server
