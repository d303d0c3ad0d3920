/*
 * Creates and checks salted password hashes kept as one text of three parts joined by "$". Both
 * directions go through the same digest helper, so they must feed it the salt in the same form.
 */
#include "RolePassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace korva::server {

namespace {
// The salt is hashed as its hex text, not as the raw bytes; stored hashes match only while both
// callers keep to that.
QByteArray digestOf(const QByteArray& salt, const QString& password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256).toHex();
}
} // namespace

QString RolePassword::hash(const QString& password) {
    // The 16 bytes start without content and are filled as four 32-bit numbers.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray saltHex = salt.toHex();
    return QStringLiteral("sha256$%1$%2")
        .arg(QString::fromLatin1(saltHex), QString::fromLatin1(digestOf(saltHex, password)));
}

bool RolePassword::matches(const QString& password, const QString& storedHash) {
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 3 || parts.at(0) != QStringLiteral("sha256") || parts.at(2).isEmpty())
        return false;
    const QByteArray expected = parts.at(2).toLatin1();
    const QByteArray actual = digestOf(parts.at(1).toLatin1(), password);
    // Compare every byte so that the time taken tells nothing about the password.
    if (expected.size() != actual.size())
        return false;
    char difference = 0;
    for (qsizetype at = 0; at < actual.size(); ++at)
        difference = static_cast<char>(difference | (expected.at(at) ^ actual.at(at)));
    return difference == 0;
}

} // namespace korva::server
