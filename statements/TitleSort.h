#pragma once

#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace korva::grid {

//! Rewrites a list query's statement so that it orders by one column, the way a click on a column
//! title asks. The statement's ordering section (db::StatementSections) is the only part this
//! class replaces.
//!
//! @code
//! const db::Statement sorted = TitleSort::rewrite(query.statement(),
//!     TitleSort::orderByLine("DATA_INICIAL"), TitleSort::WhereRule::WhenTextHasNone);
//! @endcode
class TitleSort {
public:
    //! When a WHERE marker line is appended before the new ordering part.
    enum class WhereRule {
        WhenTextHasNone,    //!< the record list: when the text holds no WHERE marker anywhere
        WhenNoOrderByMarker //!< the record detail: when no ORDER BY marker line was found
    };

    //! "ORDER BY " and the field as a quoted identifier, then a space and the direction if one is given.
    static QString orderByLine(const QString& fieldName, const QString& direction = {});
    //! The direction a title click on a table view asks: "DESC" after an ascending column, else "ASC".
    static QString toggledDirection(std::optional<bool> currentlyAscending);
    //! The direction the ordering part of the lines gives the field: true for the ORDER BY line that
    //! orderByLine(fieldName, "ASC") writes, false for "DESC", nothing when the text is not ordered
    //! by that field alone or has no ordering part.
    static std::optional<bool> currentDirection(const QStringList& lines, const QString& fieldName);

    //! The lines with their ordering part replaced: the last line but the first that holds the ORDER
    //! BY marker and every line after it are removed, then the markers and the ORDER BY line appended.
    static QStringList rewrite(const QStringList& lines, const QString& orderByLine, WhereRule rule);
    //! Both dialects' texts rewritten; the declared column kinds stay.
    static db::Statement rewrite(const db::Statement& statement, const QString& orderByLine, WhereRule rule);
};

} // namespace korva::grid
