#pragma once

#include "GridExport.h"

#include <QString>
#include <stdexcept>

namespace korva::grid {

//! A spreadsheet file could not be written; the text says why (the system's or the library's
//! reason).
class KORVA_GRID_EXPORT ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& reason)
        : std::runtime_error(reason.toStdString()) {}

    QString reason() const { return QString::fromStdString(what()); }
};

} // namespace korva::grid
