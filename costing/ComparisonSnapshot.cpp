/*
 * Reads a period's figures into memory and joins two such readings into comparison rows. read()
 * keeps the side rows per dimension; compareSnapshots() pairs them by branch and key, lets
 * compareFigure() work out each figure, and sorts the result. Labels and figures are matched by
 * position, so both snapshots must follow the same dimension definition. After read() returns, no
 * step touches the database again.
 */
#include "ComparisonSnapshot.h"

#include "platform/db/Query.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korva::costing {

namespace {

// A text such as "10" also converts to a double, so the type check is what keeps it ordered as
// text.
bool isNumber(const QVariant& value) {
    bool ok = false;
    value.toDouble(&ok);
    return ok && value.typeId() != QMetaType::QString;
}

//! The order of the comparison statement's ORDER BY: numbers by value, texts as texts, an empty
//! order first.
bool orderLess(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    return a.toString() < b.toString();
}

// Equality follows from the order itself, so two empty orders are equal and the sort moves on to
// the key.
bool orderEqual(const QVariant& a, const QVariant& b) {
    return !orderLess(a, b) && !orderLess(b, a);
}

} // namespace

ComparisonSnapshot ComparisonSnapshot::read(double period) {
    ComparisonSnapshot snapshot;
    snapshot.m_period = period;
    for (const ComparisonKind kind : comparisonKinds()) {
        const ComparisonDimension& dimension = comparisonDimension(kind);
        db::Query side;
        side.setStatement(dimension.side);
        side.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
        side.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(0);
        side.open();
        std::vector<ComparisonSideRow>& rows = snapshot.m_rows[kind];
        for (side.first(); !side.eof(); side.next()) {
            ComparisonSideRow row;
            row.branch = side.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble();
            row.key = side.fieldByName(QStringLiteral("CHAVE")).asDouble();
            row.order = side.fieldByName(QStringLiteral("ORDEM")).value();
            for (const QString& label : dimension.labels)
                row.labels.push_back(side.fieldByName(label).value());
            for (const QString& figure : dimension.figures)
                row.figures.push_back(side.fieldByName(figure).value());
            rows.push_back(std::move(row));
        }
    }
    return snapshot;
}

const std::vector<ComparisonSideRow>& ComparisonSnapshot::rows(ComparisonKind kind) const {
    // A default-constructed snapshot holds no dimension; the shared empty list gives the returned
    // reference something lasting to point to.
    static const std::vector<ComparisonSideRow> none;
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? none : found->second;
}

ComparisonRow::Figure compareFigure(const QVariant& thisPeriod, const QVariant& otherPeriod) {
    ComparisonRow::Figure figure{thisPeriod, otherPeriod, {}, {}};
    // An empty side counts as zero: 80 against empty gives a difference of 80, and two empty sides
    // give 0, not null.
    const double mine = thisPeriod.isNull() ? 0.0 : thisPeriod.toDouble();
    const double other = otherPeriod.isNull() ? 0.0 : otherPeriod.toDouble();
    figure.difference = mine - other;
    // The percent stays null when the other side is empty or zero. Dividing by the absolute value
    // keeps the sign of the difference: 150 against -200 gives 350 * 100 / 200 = 175.
    if (!otherPeriod.isNull() && other != 0.0)
        figure.percent = (mine - other) * 100 / std::abs(other);
    return figure;
}

std::vector<ComparisonRow> compareSnapshots(const ComparisonSnapshot& thisPeriod,
                                            const ComparisonSnapshot& otherPeriod, ComparisonKind kind,
                                            double branch) {
    const std::size_t figureCount = comparisonDimension(kind).figures.size();
    using Key = std::pair<double, double>; // branch, key
    // The map points into the snapshots' own rows, so neither snapshot may change until the result
    // is built.
    std::map<Key, std::pair<const ComparisonSideRow*, const ComparisonSideRow*>> joined;
    const auto take = [branch, kind, &joined](const ComparisonSnapshot& snapshot, bool mine) {
        for (const ComparisonSideRow& row : snapshot.rows(kind)) {
            if (branch != 0 && row.branch != branch)
                continue;
            // The branch is part of the key, so one key in two branches gives two rows. Should a
            // snapshot repeat a pair, its later row replaces the earlier.
            auto& sides = joined[{row.branch, row.key}];
            (mine ? sides.first : sides.second) = &row;
        }
    };
    take(thisPeriod, true);
    take(otherPeriod, false);

    std::vector<ComparisonRow> rows;
    rows.reserve(joined.size());
    for (const auto& [key, sides] : joined) {
        const ComparisonSideRow& named = sides.first ? *sides.first : *sides.second;
        ComparisonRow row;
        row.branch = key.first;
        row.key = key.second;
        row.order = named.order;
        row.labels = named.labels;
        for (std::size_t i = 0; i < figureCount; ++i)
            row.figures.push_back(compareFigure(sides.first ? sides.first->figures[i] : QVariant(),
                                                sides.second ? sides.second->figures[i] : QVariant()));
        rows.push_back(std::move(row));
    }
    // The rows arrive in branch and key order from the map; the stable sort therefore leaves equal
    // order and key in ascending branch order.
    std::stable_sort(rows.begin(), rows.end(), [](const ComparisonRow& a, const ComparisonRow& b) {
        if (!orderEqual(a.order, b.order))
            return orderLess(a.order, b.order);
        return a.key < b.key;
    });
    return rows;
}

} // namespace korva::costing
