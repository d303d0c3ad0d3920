// The XLSX writer library's one entry point, which the grid layer looks up when it loads the
// library on the first XLSX export (platform/grid/XlsxWriterLibrary). Everything else stays hidden.

#include "XlsxWriter.h"
#include "platform/grid/XlsxWriterLibrary.h"

#include <type_traits>

//! A new writer of the workbook at path, owned by the caller. Errors leave as ExportError: the
//! library and its caller share the C++ runtime and the grid library that defines the error.
extern "C" __attribute__((visibility("default"))) korva::grid::SpreadsheetWriter*
korva_create_xlsx_writer(const QString& path, const korva::db::FormatSettings& settings) {
    return new korva::grid::XlsxWriter(path, settings);
}

// The entry point has the type the grid layer resolves it as.
static_assert(std::is_same_v<decltype(&korva_create_xlsx_writer), korva::grid::XlsxWriterLibrary::Factory>);
