#pragma once

#include "ReportExport.h"

#include <QFont>
#include <QStringList>

namespace korva::report {

//! How a report's texts fit their items: broken into lines at words, or cut to one line.
class KORVA_REPORT_EXPORT TextLines {
public:
    //! A text broken into lines no wider than width: at word boundaries only (a word longer than
    //! the width keeps its own line), every line break of the text kept, empty lines included.
    static QStringList wrapLines(const QString& text, const QFont& font, double width);
    //! The longest start of a one-line text that fits the width.
    static QString fitLine(const QString& text, const QFont& font, double width);
};

} // namespace korva::report
