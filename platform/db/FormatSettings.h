#pragma once

#include "DbExport.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace korva::db {

//! The module's formatting settings: separators of the workstation and the module's date patterns.
//! Display formats and the conversion of dates to text use them. The short date pattern uses '/'
//! for the date separator, which stands for the workstation's own.
class KORVA_DB_EXPORT FormatSettings {
public:
    static FormatSettings& instance();

    QChar decimalSeparator() const { return m_decimal; }
    QChar thousandSeparator() const { return m_thousand; }
    QChar dateSeparator() const { return m_dateSeparator; }
    //! Pattern in Qt's notation ("dd/MM/yyyy").
    QString shortDatePattern() const { return m_shortDate; }

    void setDecimalSeparator(QChar c) { m_decimal = c; }
    void setThousandSeparator(QChar c) { m_thousand = c; }
    void setDateSeparator(QChar c) { m_dateSeparator = c; }
    void setShortDatePattern(const QString& pattern) { m_shortDate = pattern; }
    //! Separators from the workstation's regional settings.
    void loadFromSystem();

    QString formatDate(const QDate& date) const;
    //! The date, and the time "HH:mm:ss" when it is not midnight.
    QString formatDateTime(const QDateTime& value) const;
    //! Reads a date typed in the short date pattern; invalid when it is not one.
    QDate parseDate(const QString& text) const;

    //! The long name of a month (1 to 12) in the workstation's language, as its regional settings
    //! write it ("março" in Portuguese).
    QString longMonthName(int month) const { return m_longMonthNames.value(month - 1); }
    void setLongMonthNames(const QStringList& names) { m_longMonthNames = names; }

private:
    FormatSettings();
    QChar m_decimal;
    QChar m_thousand;
    QChar m_dateSeparator;
    QString m_shortDate;
    QStringList m_longMonthNames;
};

} // namespace korva::db
