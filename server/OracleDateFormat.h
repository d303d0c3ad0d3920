#pragma once

#include "SessionState.h"

#include <QDateTime>
#include <QString>

namespace korva::server {

//! Oracle's date format models as far as the module uses them: YYYY, YY, MM, MON, MONTH, DD,
//! HH24, HH, MI, SS, punctuation and "quoted text". MONTH is blank-padded to the longest month
//! name of the language, as Oracle does without FM; its letter case follows the mask's.
//!
//! @code
//! OracleDateFormat::format(march2024, "MONTHYYYY", NlsLanguage::BrazilianPortuguese) // "MARÇO    2024"
//! @endcode
class OracleDateFormat {
public:
    //! Throws DatabaseError "ORA-01821: date format not recognized" for unknown elements.
    static QString format(const QDateTime& value, const QString& mask, NlsLanguage language);
    //! Reads text by the mask. Any punctuation in the text matches any punctuation of the mask, as
    //! Oracle allows. Throws DatabaseError with Oracle's code (ORA-01858, ORA-01843, ORA-01847, ...).
    static QDateTime parse(const QString& text, const QString& mask);
    //! The language named by an NLS argument such as "NLS_LANGUAGE=BRAZILIAN PORTUGUESE".
    static NlsLanguage languageOf(const QString& nlsArgument, NlsLanguage fallback);
};

} // namespace korva::server
