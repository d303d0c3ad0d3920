/*
 * Maps a file kind to a concrete writer, which the caller owns; any kind other than Csv goes to
 * the workbook library, and both get the same format settings.
 */
#include "SpreadsheetWriters.h"

#include "CsvWriter.h"
#include "XlsxWriterLibrary.h"
#include "platform/db/FormatSettings.h"

namespace korva::grid {

std::unique_ptr<SpreadsheetWriter> SpreadsheetWriters::create(SpreadsheetWriter::Kind kind,
                                                              const QString& path) {
    if (kind == SpreadsheetWriter::Kind::Csv)
        return std::make_unique<CsvWriter>(path, db::FormatSettings::instance());
    return XlsxWriterLibrary::create(path, db::FormatSettings::instance());
}

} // namespace korva::grid
