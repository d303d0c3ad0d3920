#include "SpreadsheetWriter.h"

#include "CsvWriter.h"
#include "XlsxWriter.h"
#include "platform/db/FormatSettings.h"

#include <QFileInfo>

namespace korva::grid {

SpreadsheetWriter::Kind SpreadsheetWriter::kindOf(const QString& path, Kind fallback) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Kind::Csv;
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return Kind::Xlsx;
    return fallback;
}

std::unique_ptr<SpreadsheetWriter> SpreadsheetWriter::create(Kind kind, const QString& path) {
    if (kind == Kind::Csv)
        return std::make_unique<CsvWriter>(path, db::FormatSettings::instance());
    return std::make_unique<XlsxWriter>(path, db::FormatSettings::instance());
}

} // namespace korva::grid
