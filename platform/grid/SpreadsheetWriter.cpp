/*
 * Chooses the file kind by what follows the last dot of the name, so "a.xlsx.CSV" counts as Csv.
 */
#include "SpreadsheetWriter.h"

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

} // namespace korva::grid
