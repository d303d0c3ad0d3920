#pragma once

#include "ReportExport.h"

#include <QString>
#include <stdexcept>

namespace korva::report {

//! A report that could not be printed or written: the printer refused the job, or the file could
//! not be created. The text is for the user, in Portuguese.
class KORVA_REPORT_EXPORT ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

} // namespace korva::report
