#pragma once

#include <QDateTime>
#include <QString>

namespace korva::grid {

//! What a cell of an exported grid holds: nothing, a number, a date (with its time) or a text.
enum class CellKind { Empty, Number, DateTime, Text };

//! One cell of an exported grid, as a value of its kind with the format the grid shows it in.
struct ExportCell {
    CellKind kind = CellKind::Empty;
    double number = 0;
    QDateTime dateTime;
    QString text;
    //! For a number, a display format as DisplayFormat reads it ("#,##0.00"); for a date, a date
    //! pattern in Qt's notation. Empty: the module's plain number or short date.
    QString format;
};

//! A column of an exported grid: its caption and its width in the grid, in pixels.
struct ExportColumn {
    QString caption;
    int width = 0;
};

//! A band of an exported grid: its caption over a run of exported columns.
struct ExportBand {
    QString caption;
    int firstColumn = 0;
    int columnCount = 0;
};

} // namespace korva::grid
