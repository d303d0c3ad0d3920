#pragma once

#include "DbExport.h"

#include <QDate>
#include <QString>

namespace korva::db {

//! The only ways text becomes part of a statement: identifiers double-quoted with quotes doubled,
//! and literals of a column's kind. Everything else a user types is bound as a parameter.
class KORVA_DB_EXPORT SqlQuoting {
public:
    static QString identifier(const QString& name);
    //! 'text' with every single quote doubled.
    static QString textLiteral(const QString& text);
    //! The text unchanged when it is a plain number (optional sign, digits, optional decimal point
    //! and digits); otherwise throws DataSetError.
    static QString numberLiteral(const QString& text);
    static bool isNumberLiteral(const QString& text);
    //! TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY'), understood by both dialects.
    static QString dateLiteral(const QDate& date);
    //! True for SCHEMA.NAME made of letters, digits and underscores, each part starting with a letter.
    static bool isQualifiedName(const QString& name);
};

} // namespace korva::db
