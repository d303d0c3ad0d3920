/*
 * Small database helpers that share no state: each builds its own query, sets a statement from the
 * contract, opens or executes it and reads the result. Database errors reach the caller, except
 * that LogotipoEmpresa turns them into a null image and ProximoSequencial into one fixed message.
 */
#include "U_KORVA.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlQuoting.h"
#include "statements/ServerContract.h"

namespace korva {

using db::Query;

QString UpperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        // Only a to z are shifted, by 32: 'a' (97) becomes 'A' (65), while 'ç' lies outside the
        // range and stays.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return upper;
}

QString NomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q;
    q.setStatement(contract::CompanyName);
    q.paramByName(QStringLiteral("empresa")).setNumber(codigoEmpresa);
    q.open();
    if (q.isEmpty())
        return {};
    return UpperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

QImage LogotipoEmpresa() {
    try {
        Query q;
        q.setStatement(contract::CompanyLogo);
        q.open();
        if (q.isEmpty())
            return {};
        const QByteArray bytes = q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes();
        if (bytes.isEmpty())
            return {};
        // Bytes that are no readable image give a null image too, so callers need just one check.
        return QImage::fromData(bytes);
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

QVariant EmpresaAtual() {
    Query q;
    q.setStatement(contract::CurrentCompany);
    q.open();
    const db::Field& empresa = q.fieldByName(QStringLiteral("EMPRESA"));
    // The cast makes the variant hold an int; a NULL field counts as 0.
    return QVariant(static_cast<int>(empresa.isNull() ? 0 : empresa.asInteger()));
}

double ProximoSequencial(const QString& sequenceName) {
    const QString name = sequenceName.trimmed();
    try {
        // The name goes into the building of the statement instead of being bound as a parameter,
        // so its form is checked first. The error thrown here is caught below and gets the same
        // message as a failed query.
        if (!db::SqlQuoting::isQualifiedName(name))
            throw db::DataSetError(QStringLiteral("invalid sequence name"));
        Query q;
        q.setStatement(contract::nextSequenceValue(name));
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asDouble();
    } catch (const std::exception&) {
        throw db::DatabaseError(QStringLiteral("Sequence %1 não existe!").arg(name));
    }
}

QDateTime DataHoraServidor() {
    Query q;
    q.setStatement(contract::ServerDateTime);
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(Query* query) {
    // A null query counts as unmodified.
    return query && query->isRecordModified();
}

QString LeParametrosSessao() {
    QString lines;
    {
        // The inner scope releases the reading query before the delete runs.
        Query q;
        q.setStatement(contract::SessionParameters);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString name = q.fieldByName(QStringLiteral("name")).asString();
            // Each occurrence of the mark is cut out: a row "*BDE*X" with value 5 gives the line
            // "X=5".
            name.remove(QStringLiteral("*BDE*"));
            lines += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() +
                     QLatin1Char('\n');
        }
    }
    Query remove;
    // Reached only after all rows were read; an error while reading leaves them on the server.
    remove.setStatement(contract::DeleteSessionParameters);
    remove.execSQL();
    return lines;
}

QVariant IIF(const QVariant& condition, const QVariant& value, const QVariant& otherwise) {
    // Both values are already evaluated by the caller, unlike with the ?: operator.
    return condition.toBool() ? value : otherwise;
}

} // namespace korva
