#pragma once

#include "platform/db/FormatSettings.h"

#include <QStringList>

namespace korva::test {

//! While it lives, the module formats as on a Brazilian workstation: '.' groups thousands, ','
//! marks decimals, '/' separates the parts of a date and the months have their Portuguese names.
//! When it goes, the settings it found are back. A fixture whose tests read formatted numbers or
//! dates holds one, so that they mean the same on a machine set up for any other country.
class BrazilianFormats {
public:
    BrazilianFormats() {
        db::FormatSettings& settings = db::FormatSettings::instance();
        settings.setDecimalSeparator(QLatin1Char(','));
        settings.setThousandSeparator(QLatin1Char('.'));
        settings.setDateSeparator(QLatin1Char('/'));
        settings.setShortDatePattern(QStringLiteral("dd/MM/yyyy"));
        settings.setLongMonthNames(
            {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
             QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
             QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
             QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")});
    }
    ~BrazilianFormats() { db::FormatSettings::instance() = m_found; }
    BrazilianFormats(const BrazilianFormats&) = delete;
    BrazilianFormats& operator=(const BrazilianFormats&) = delete;

private:
    const db::FormatSettings m_found = db::FormatSettings::instance();
};

} // namespace korva::test
