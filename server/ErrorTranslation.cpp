/*
 * Takes the first ORA code found in a message and returns the stored text for it in place of the
 * whole message.
 */
#include "ErrorTranslation.h"

#include "SqliteStatement.h"

#include <QRegularExpression>

namespace korva::server {

QString ErrorTranslation::translate(const QString& message) const {
    static const QRegularExpression code(QStringLiteral("ORA-(\\d{5})(: ?)?"));
    const QRegularExpressionMatch match = code.match(message);
    if (!match.hasMatch())
        return message;
    SqliteStatement select(m_db,
                           QStringLiteral("SELECT MENSAGEM FROM KORVA.ERRO_MENSAGEM WHERE CODIGO_ERRO = ?"));
    select.bindText(1, QStringLiteral("ORA-") + match.captured(1));
    if (select.step())
        return select.text(0);
    // Only that first code is cut out; text before it and any later codes stay.
    return QString(message).remove(match.capturedStart(), match.capturedLength());
}

} // namespace korva::server
