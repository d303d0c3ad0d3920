#pragma once

#include "GridExport.h"
#include "SpreadsheetWriter.h"

#include <QString>
#include <memory>

namespace korva::grid {

//! Makes the writer of a file kind. Apart from SpreadsheetWriter so that the base knows none of its
//! writers.
class KORVA_GRID_EXPORT SpreadsheetWriters {
public:
    //! A writer of the kind for the file at path; the CSV writer follows the workstation's settings.
    static std::unique_ptr<SpreadsheetWriter> create(SpreadsheetWriter::Kind kind, const QString& path);
};

} // namespace korva::grid
