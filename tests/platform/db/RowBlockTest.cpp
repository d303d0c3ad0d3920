#include "platform/db/RowBlock.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using korva::db::RowBlock;

namespace {

// Every kind of value a decoded row can hold, and the odd ones it may hold before its kinds are
// known: each must come back as the very QVariant that went in.
std::vector<QVariant> samples() {
    return {QVariant(),
            QVariant(0.0),
            QVariant(-0.0),
            QVariant(1.25),
            QVariant(-123456789.125),
            QVariant(1e300),
            QVariant(QString()),
            QVariant(QString(QLatin1String(""))),
            QVariant(QStringLiteral("Linha 1")),
            QVariant(QStringLiteral("Apuração \u00e7 \U0001F600 fim")),
            QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))),
            QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), QTimeZone::utc())),
            QVariant(QByteArray("\0\1binary", 8)),
            QVariant(true),
            QVariant(qlonglong(7)),
            QVariant(QMetaType::fromType<QString>())};
}

void expectSame(const QVariant& got, const QVariant& want, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(got.isValid(), want.isValid());
    EXPECT_EQ(got.isNull(), want.isNull());
    EXPECT_EQ(got.metaType(), want.metaType());
    EXPECT_EQ(got, want);
    if (want.metaType().id() == QMetaType::Double) {
        EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble()));
    }
    if (want.metaType().id() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull());
    }
    if (want.metaType().id() == QMetaType::QDateTime) {
        EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
    }
}

} // namespace

TEST(RowBlockTest, EveryValueComesBackExactlyInEveryColumnAndRow) {
    const std::vector<QVariant> values = samples();
    const int columns = static_cast<int>(values.size());
    RowBlock block(columns);
    // Each row holds the samples shifted by its number, so each kind meets every column and the
    // texts of one row sit between those of others in the shared buffer.
    const int rows = 40;
    for (int r = 0; r < rows; ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(values[static_cast<size_t>((r + c) % columns)]);
        block.append(row);
    }
    block.seal();
    ASSERT_EQ(block.count(), rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            expectSame(block.value(r, c), values[static_cast<size_t>((r + c) % columns)],
                       "row " + std::to_string(r) + " column " + std::to_string(c));
    }
}

TEST(RowBlockTest, ARowOfTheWrongWidthIsRefusedAndLeavesTheBlockAsItWas) {
    RowBlock block(2);
    block.append({QVariant(1.0), QVariant(QStringLiteral("a"))});
    EXPECT_THROW(block.append({QVariant(2.0)}), std::invalid_argument);
    EXPECT_THROW(block.append({QVariant(2.0), QVariant(), QVariant()}), std::invalid_argument);
    ASSERT_EQ(block.count(), 1);
    EXPECT_EQ(block.value(0, 1), QVariant(QStringLiteral("a")));
}
