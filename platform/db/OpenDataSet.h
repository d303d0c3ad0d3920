#pragma once

#include "DbExport.h"

namespace korva::db {

//! A dataset open on a database object, as the database sees it: closed when the database
//! closes, detaches or is destroyed.
class KORVA_DB_EXPORT OpenDataSet {
public:
    virtual void close() = 0;

protected:
    OpenDataSet() = default;
    OpenDataSet(const OpenDataSet&) = default;
    OpenDataSet& operator=(const OpenDataSet&) = default;
    ~OpenDataSet() = default;
};

} // namespace korva::db
