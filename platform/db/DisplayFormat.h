#pragma once

#include "DbExport.h"

#include <QString>

namespace korva::db {

class FormatSettings;

//! Number display formats such as "##,###,##0.00", "#,##0.00", "##,###,##0.00 %" or "Total:,0":
//! '0' is a digit always shown, '#' a digit shown when significant, any ',' turns on thousands
//! grouping, '.' places the decimal separator, and other characters are copied as they stand. The
//! separators are the workstation's. Values are never scaled ('%' is a plain character).
class KORVA_DB_EXPORT DisplayFormat {
public:
    static QString formatNumber(double value, const QString& format, const FormatSettings& settings);
};

} // namespace korva::db
