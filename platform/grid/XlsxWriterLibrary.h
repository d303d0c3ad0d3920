#pragma once

#include "GridExport.h"
#include "SpreadsheetWriter.h"

#include <QString>
#include <memory>

namespace korva::db {
class FormatSettings;
}

namespace korva::grid {

//! The XLSX writer's own library, libkorva_xlsx.so, beside the grid library. It is loaded on the
//! first XLSX export, not when a program starts: libxlsxwriter pulls libcrypto and minizip in,
//! whose loading would otherwise be paid by every start, export or not. Once loaded it stays
//! loaded to the end of the process, since the writers it made run its code.
//!
//! @code
//! std::unique_ptr<SpreadsheetWriter> writer = XlsxWriterLibrary::create(path, FormatSettings::instance());
//! @endcode
class KORVA_GRID_EXPORT XlsxWriterLibrary {
public:
    //! The function the library exports under FactoryName: a new writer of the workbook at path,
    //! owned by the caller; throws ExportError when the file cannot be reserved.
    using Factory = SpreadsheetWriter* (*)(const QString& path, const db::FormatSettings& settings);
    static constexpr const char* FactoryName = "korva_create_xlsx_writer";

    //! A writer of the workbook at path, the library loaded first when it is not yet; throws
    //! ExportError naming the library when it cannot be loaded.
    static std::unique_ptr<SpreadsheetWriter> create(const QString& path, const db::FormatSettings& settings);
    //! The library's file: libkorva_xlsx.so in the folder of the grid library.
    static QString fileName();
};

} // namespace korva::grid
