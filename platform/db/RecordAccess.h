#pragma once

#include "DbExport.h"

#include <QVariant>

namespace korva::db {

//! The current record of a dataset as its fields see it: the value each column holds (the edit
//! buffer while editing or inserting), the value it had when read, and writing a new value.
class KORVA_DB_EXPORT RecordAccess {
public:
    virtual QVariant currentValue(int column) const = 0;
    virtual QVariant originalValue(int column) const = 0;
    virtual void setCurrentValue(int column, const QVariant& value) = 0;
    virtual bool isLargeObjectModified(int column) const = 0;

protected:
    RecordAccess() = default;
    RecordAccess(const RecordAccess&) = default;
    RecordAccess& operator=(const RecordAccess&) = default;
    ~RecordAccess() = default;
};

} // namespace korva::db
