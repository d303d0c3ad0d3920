#pragma once

#include <QString>
#include <QStringList>

namespace korva::search {

//! The two comment lines around which filters, searches and title sorting rewrite a statement: the
//! WHERE marker starts the filter section, the ORDER BY marker the ordering section, which runs to
//! the end of the text.
class StatementSections {
public:
    static QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }
    static QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

    //! Index of the last line that contains the marker; 0 when there is none. A marker on the very
    //! first line therefore counts as absent.
    static qsizetype lastLineWith(const QStringList& lines, const QString& marker);
};

} // namespace korva::search
