#pragma once

#include <QString>

namespace korva::server {

//! Oracle's number format models made of 0, 9, "," and "." with an optional FM prefix. Without
//! FM the result is one character wider than the mask: the sign's place, blank for positives. A
//! value with more integer digits than the mask shows the overflow marks, mask width + 1 "#".
//!
//! @code
//! OracleNumberFormat::format(5, "09")   // " 05"
//! OracleNumberFormat::format(-5, "09")  // "-05"
//! OracleNumberFormat::format(120, "09") // "###"
//! @endcode
class OracleNumberFormat {
public:
    //! True when mask is a number format model this class reads.
    static bool isNumberMask(const QString& mask);
    //! Throws DatabaseError "ORA-01481: invalid number format model" for other masks.
    static QString format(double value, const QString& mask);
};

} // namespace korva::server
