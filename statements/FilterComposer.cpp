/*
 * Turns selection criteria into SQL lines that fit between a list statement's base and its
 * ordering. Each criterion becomes one line: its field and operator are looked up, and its values
 * are written as literals of the field's kind. A refused value travels back as a status, and a
 * refused section carries no lines. An instance holds only the fields that criteria may name;
 * splitting a statement and adding the check condition need none and are static.
 */
#include "FilterComposer.h"

#include "TypedDate.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/StatementSections.h"

#include <algorithm>

namespace korva::search {

namespace {

struct Operator {
    const char* shown;
    const char* written;
};

// Alphabetical, as the operator list shows them.
constexpr Operator Operators[] = {
    {"CONTENDO", "LIKE"},   {"DENTRO", "IN"}, {"DIFERENTE", "<>"},   {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="},   {"INICIADO", "LIKE"},  {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},  {"MENOR", "<"},   {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"},
};

// The match is exact, case included. The result points into the constant table, so it stays valid;
// nullptr means an unknown name.
const Operator* operatorNamed(const QString& name) {
    const auto found = std::find_if(std::begin(Operators), std::end(Operators),
                                    [&](const Operator& op) { return name == QLatin1String(op.shown); });
    return found == std::end(Operators) ? nullptr : found;
}

} // namespace

FilterComposer::FilterComposer(std::vector<FilterField> fields)
    : m_fields(std::move(fields)) {}

const QStringList& FilterComposer::operatorNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Operator& op : Operators)
            list << QLatin1String(op.shown);
        return list;
    }();
    return names;
}

QString FilterComposer::invalidDateMessage() {
    return QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
}

QString FilterComposer::invalidCriterionMessage() {
    return QStringLiteral("Erro no Critério de Seleção!");
}

FilterComposer::Split FilterComposer::split(const QStringList& lines) {
    const db::StatementSections sections(lines);
    return {sections.base(), sections.ordering()};
}

QStringList FilterComposer::checkLines(const QStringList& composed, bool anyCriterion) {
    QStringList lines = composed;
    // Without criteria no filter section has opened a WHERE, so the condition opens one itself;
    // otherwise it continues the section's last line.
    lines << (anyCriterion ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
    return lines;
}

FilterComposer::Value FilterComposer::valueText(db::FieldKind kind, const QString& text,
                                                QString& written) const {
    switch (kind) {
    case db::FieldKind::Text:
        written = db::SqlQuoting::textLiteral(text);
        return Value::Ok;
    case db::FieldKind::DateTime: {
        const QDate date = TypedDate::parse(text);
        if (!date.isValid())
            return Value::InvalidDate;
        written = db::SqlQuoting::dateLiteral(date);
        return Value::Ok;
    }
    // Both kinds leave the switch and must pass the plain-number test below, because their text is
    // written without quotes.
    case db::FieldKind::Number:
    case db::FieldKind::LargeObject:
        break;
    }
    if (!db::SqlQuoting::isNumberLiteral(text))
        return Value::Invalid;
    written = text;
    return Value::Ok;
}

FilterComposer::Value FilterComposer::criterionLine(const FilterCriterion& criterion, bool first,
                                                    QString& line) const {
    const QString name = criterion.campo.trimmed();
    const auto field =
        std::find_if(m_fields.begin(), m_fields.end(), [&](const FilterField& f) { return f.name == name; });
    const Operator* const op = operatorNamed(criterion.operador.trimmed());
    // Returns before any value is looked at, so an unknown operator on a date field gives Invalid
    // even when the date is wrong too.
    if (field == m_fields.end() || !op || name.isEmpty())
        return Value::Invalid;

    QString connector;
    if (!first) {
        const QString c = criterion.conector.trimmed();
        if (c == QLatin1String("E"))
            connector = QStringLiteral("AND");
        else if (c == QLatin1String("OU"))
            connector = QStringLiteral("OR");
        else
            return Value::Invalid;
    }

    const QString shown = QLatin1String(op->shown);
    const QString v1 = criterion.valor1.trimmed();
    QString value;
    Value status = Value::Ok;
    // ENTRE and DENTRO call this more than once, so the refusal is kept in status: a later good
    // value does not clear it.
    const auto write = [&](const QString& text) {
        QString out;
        const Value v = valueText(field->kind, text, out);
        // An invalid date ends the whole operation, whatever else is wrong.
        if (v == Value::InvalidDate || (v == Value::Invalid && status == Value::Ok))
            status = v;
        return out;
    };
    // The wildcards are added before quoting and so end up inside the literal: AB on a text field
    // gives '%AB%', '%AB' or 'AB%'.
    if (shown == QLatin1String("CONTENDO"))
        value = write(QLatin1Char('%') + v1 + QLatin1Char('%'));
    else if (shown == QLatin1String("FINALIZADO"))
        value = write(QLatin1Char('%') + v1);
    else if (shown == QLatin1String("INICIADO"))
        value = write(v1 + QLatin1Char('%'));
    else if (shown == QLatin1String("DENTRO")) {
        QStringList items;
        // A comma always separates items, and each is trimmed and written on its own: A, B on a
        // text field gives ('A','B').
        for (const QString& item : v1.split(QLatin1Char(',')))
            items << write(item.trimmed());
        value = QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (shown == QLatin1String("ENTRE"))
        value = write(v1) + QStringLiteral(" AND ") + write(criterion.valor2.trimmed());
    else if (shown != QLatin1String("NULO"))
        value = write(v1);

    // For NULO the value is still empty and no literal was written, so that test suits a field of
    // any kind. A second criterion E, CODIGO_EMPRESA, IGUAL, 1 on a number field gives AND
    // "CODIGO_EMPRESA" = 1.
    line = connector + QStringLiteral("  ") + db::SqlQuoting::identifier(name) + QLatin1Char(' ') +
           QLatin1String(op->written) + QLatin1Char(' ') + value;
    return status;
}

FilterComposer::Result FilterComposer::filterSection(const std::vector<FilterCriterion>& criteria) const {
    Result result;
    bool invalid = false;
    for (std::size_t i = 0; i < criteria.size(); ++i) {
        // The marker goes in front so that a later split can find this section and drop it.
        if (i == 0)
            result.lines << db::StatementSections::whereMarker() << QStringLiteral("WHERE ");
        QString line;
        const Value status = criterionLine(criteria[i], i == 0, line);
        if (status == Value::InvalidDate)
            return {Outcome::InvalidDate, {}};
        // The loop goes on after a refused criterion because an invalid date further down takes
        // precedence: Invalid followed by InvalidDate returns InvalidDate.
        invalid = invalid || status == Value::Invalid;
        result.lines << line;
    }
    if (invalid)
        return {Outcome::InvalidCriterion, {}};
    return result;
}

} // namespace korva::search
