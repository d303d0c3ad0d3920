#pragma once

#include "GridExport.h"
#include "GridExportCell.h"

#include <QString>
#include <memory>
#include <vector>

namespace korva::grid {

//! Writes a grid to a spreadsheet file, a row at a time: the header (band captions over their
//! columns, then the column captions), the rows, then the footer. Nothing is kept of a row once it
//! is written, so a grid of any size streams through. finish() completes the file; a writer
//! destroyed without it leaves no file behind. Failures throw ExportError.
class KORVA_GRID_EXPORT SpreadsheetWriter {
public:
    //! The file kinds a grid is exported to.
    enum class Kind { Xlsx, Csv };

    virtual ~SpreadsheetWriter() = default;

    //! Bands are empty for a grid without bands.
    virtual void writeHeader(const std::vector<ExportColumn>& columns,
                             const std::vector<ExportBand>& bands) = 0;
    virtual void writeRow(const std::vector<ExportCell>& cells) = 0;
    virtual void writeFooter(const std::vector<ExportCell>& cells) = 0;
    virtual void finish() = 0;

    //! The kind a file name asks for: ".csv" a CSV file, ".xlsx" a workbook (letter case ignored),
    //! any other name the fallback.
    static Kind kindOf(const QString& path, Kind fallback);
};

} // namespace korva::grid
