/*
 * Asks the database session which of inserting, updating and deleting are withheld: read() runs
 * the shared statement through a local query, and withheld() turns each of the three returned
 * columns into a flag.
 */
#include "UserRights.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <cmath>

namespace korva::framework {

const db::Statement& UserRights::statement() {
    static const db::Statement rights{
        {QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
                        "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
                        "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL")},
        {QStringLiteral("SELECT NVL(PKG_KORVA_GET_NO_INSERT(),0) NO_INSERT, "
                        "NVL(PKG_KORVA_GET_NO_UPDATE(),0) NO_UPDATE, "
                        "NVL(PKG_KORVA_GET_NO_DELETE(),0) NO_DELETE from DUAL")},
        {{QStringLiteral("NO_INSERT"), db::FieldKind::Number},
         {QStringLiteral("NO_UPDATE"), db::FieldKind::Number},
         {QStringLiteral("NO_DELETE"), db::FieldKind::Number}}};
    return rights;
}

bool UserRights::withheld(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return false;
    // A value that is no number leaves ok false and withholds nothing, as a null does. The number
    // is rounded before it is compared, so 0.6 and 1.2 both count as 1, while 1.5 rounds to 2 and
    // leaves the right granted.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::llround(number) == 1;
}

UserRights UserRights::read() {
    db::Query query;
    query.setObjectName(QStringLiteral("Q_Direitos"));
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setStatement(statement());
    query.open();
    UserRights rights;
    rights.NO_Insert = withheld(query.fieldByName(QStringLiteral("NO_INSERT")).value());
    rights.NO_Update = withheld(query.fieldByName(QStringLiteral("NO_UPDATE")).value());
    rights.NO_Delete = withheld(query.fieldByName(QStringLiteral("NO_DELETE")).value());
    return rights;
}

} // namespace korva::framework
