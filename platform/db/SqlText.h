#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>

namespace korva::db {

//! Reads statement text the way the server does: string literals, quoted identifiers and comments
//! are skipped, so that ":NAME" inside them is not a parameter and ";" inside them ends nothing.
class KORVA_DB_EXPORT SqlText {
public:
    //! The distinct parameter names (without the colon) in order of first appearance.
    static QStringList parameterNames(const QString& text);
    //! Splits a script at the semicolons that end statements; empty statements are dropped.
    static QStringList splitStatements(const QString& text);
};

} // namespace korva::db
