/*
 * Builds the SQL text of a lookup search as lists of lines and runs none of it. A caller first
 * wraps its own statement, which places marker lines after the derived table, and later searches
 * and sorts rewrite the sections at those markers. A search condition passes through the predicate
 * builder, which doubles quotes and rejects unknown operators by throwing. The methods are static
 * and keep no state beyond two constant operator lists, so the line list itself carries the
 * current filter and order.
 */
#include "LookupStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/StatementSections.h"
#include "statements/TitleSort.h"

namespace korva::search {

namespace {

QString literalBody(const QString& text) {
    QString body = text;
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    return body;
}

} // namespace

const QStringList& LookupStatement::operators5() {
    // The order matters: Predicado skips the first three entries, the LIKE words, and accepts the
    // rest as comparison operators. A new LIKE word placed elsewhere would shift that cut.
    static const QStringList list{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return list;
}

const QStringList& LookupStatement::operators2() {
    // Only the order of the three LIKE words differs from operators5, so Predicado's check against
    // that list covers these operators too.
    static const QStringList list{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return list;
}

QStringList LookupStatement::wrapped(const QString& sql, const QString& orderField) {
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"),
                      db::StatementSections::whereMarker(), db::StatementSections::orderByMarker()};
    // A blank order field leaves the order marker as the last line, with no ORDER BY after it.
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + db::SqlQuoting::identifier(orderField.trimmed());
    return lines;
}

QStringList LookupStatement::reportWrapped(const QString& sql) {
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
            db::StatementSections::whereMarker(), db::StatementSections::orderByMarker()};
}

QString LookupStatement::Predicado(const QString& operador, const QString& valor) {
    const QString v = literalBody(valor.trimmed());
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    // Only the comparisons of the operator lists reach the statement.
    if (!operators5().mid(3).contains(operador))
        throw db::DataSetError(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    // The value is quoted even for comparisons, so <= with 10 gives <= '10'.
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString LookupStatement::whereLine(const QString& fieldName, const QString& operador, const QString& word,
                                   CaseOption option) {
    const QString name = db::SqlQuoting::identifier(fieldName);
    QString column;
    QString value;
    // Column and word are folded the same way, or they would not meet: "ana" with Iniciado and
    // Maiusculas compares Upper(column) with LIKE 'ANA%'.
    switch (option) {
    case CaseOption::Maiusculas:
        column = QStringLiteral("Upper(") + name + QLatin1Char(')');
        value = word.toUpper();
        break;
    case CaseOption::Minusculas:
        column = QStringLiteral("Lower(") + name + QLatin1Char(')');
        value = word.toLower();
        break;
    case CaseOption::Identico:
        column = name;
        value = word;
        break;
    }
    return QStringLiteral("WHERE ") + column + QLatin1Char(' ') + Predicado(operador, value);
}

QStringList LookupStatement::withSearch(const QStringList& lines, const QString& whereLine) {
    db::StatementSections sections(lines);
    // The marker is written back along with the new line, so a later search can replace this one.
    sections.setFilter({db::StatementSections::whereMarker(), whereLine});
    return sections.lines();
}

QStringList LookupStatement::withOrder(const QStringList& lines, const QString& fieldName) {
    return grid::TitleSort::rewrite(lines, grid::TitleSort::orderByLine(fieldName),
                                    grid::TitleSort::WhereRule::WhenNoOrderByMarker);
}

std::optional<QString> LookupStatement::stateLine(const QString& activeField, bool ativos, bool inativos) {
    // No value and an empty line are different answers, so callers must test the optional before
    // the text.
    if (!ativos && !inativos)
        return std::nullopt;
    if (ativos && inativos)
        return QString();
    // Starts with AND, so it has to follow an existing WHERE condition.
    return QStringLiteral(" AND ") + db::SqlQuoting::identifier(activeField) +
           (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

QString LookupStatement::activeField(const QString& given, const QString& sql) {
    // Upper-casing makes the test ignore case; without a match the empty name is returned.
    if (given.isEmpty() && sql.toUpper().contains(QLatin1String("ATIVO")))
        return QStringLiteral("ATIVO");
    return given;
}

} // namespace korva::search
