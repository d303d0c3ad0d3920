/*
 * Builds quoted identifiers and literals for statement text, and tests text against strict
 * patterns where it is to stand unquoted.
 */
#include "SqlQuoting.h"

#include "DatabaseError.h"

#include <QRegularExpression>

namespace korva::db {

QString SqlQuoting::identifier(const QString& name) {
    QString quoted = name;
    // The name a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString SqlQuoting::textLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool SqlQuoting::isNumberLiteral(const QString& text) {
    // "-12.5" and "+3" match; "1e3", ".5", "5." and "1,5" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString SqlQuoting::numberLiteral(const QString& text) {
    if (!isNumberLiteral(text))
        throw DataSetError(QStringLiteral("'%1' is not a number").arg(text));
    return text;
}

QString SqlQuoting::dateLiteral(const QDate& date) {
    // The slashes differ from the mask's hyphens; Oracle accepts other punctuation in the text
    // than in the mask.
    return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')").arg(date.toString(QStringLiteral("dd/MM/yyyy")));
}

bool SqlQuoting::isQualifiedName(const QString& name) {
    // One dot at most, so A.B.C is refused; $ and # are allowed after a part's first letter.
    static const QRegularExpression qualified(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*(\\.[A-Za-z][A-Za-z0-9_$#]*)?$"));
    return qualified.match(name).hasMatch();
}

} // namespace korva::db
