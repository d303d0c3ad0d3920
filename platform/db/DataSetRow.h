#pragma once

#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace korva::db {

//! What the cached changes did to a row since the dataset last committed them.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

//! A row's cached change: what it is, the values the row had when read (for ":OLD_NAME" and for
//! undoing), which large objects were written, and its place in the order the changes were made.
struct RowChange {
    UpdateStatus status = UpdateStatus::Unmodified;
    std::vector<QVariant> original;
    std::vector<bool> largeObjectModified;
    quint64 sequence = 0;
};

//! One row of a dataset: its values in the fields' kinds, and its cached change when it has one.
struct DataSetRow {
    std::vector<QVariant> values;
    std::unique_ptr<RowChange> change;
};

} // namespace korva::db
