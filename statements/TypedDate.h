#pragma once

#include <QDate>
#include <QString>

namespace korva::search {

//! A date as a user types it for a filter or search value: day, month and year in the order of the
//! module's short date pattern, with the workstation's date separator, the day and the month with
//! one digit or two ("5/3/2024" as well as "05/03/2024"), the year with four. A day that does not
//! exist (31/2/2024), a shorter year or any other text is no date.
//!
//! @code
//! const QDate date = TypedDate::parse(QStringLiteral(" 5/3/2024 ")); // 2024-03-05
//! if (date.isValid()) written = db::SqlQuoting::dateLiteral(date);
//! @endcode
class TypedDate {
public:
    //! The date the text stands for; invalid when it stands for none.
    static QDate parse(const QString& text);
    //! The pattern parse() reads with: the short date pattern with one-digit day and month allowed.
    static QString pattern();
};

} // namespace korva::search
