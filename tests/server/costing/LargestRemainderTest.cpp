/*
 * Checks largestRemainderShares(), which splits a whole amount of cents by weights so that the
 * shares add up to it exactly. Each share first gets the whole part of its exact portion, and the
 * cents left over go one by one to the largest fractions, the earlier share winning a tie. One
 * table of cases uses integer weights and the other floating-point ones.
 */
#include "server/costing/LargestRemainder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace korva::server::costing::test {
namespace {

struct WholeCase {
    const char* name;
    qint64 amount;
    std::vector<qint64> weights; // balances in cents
    std::vector<qint64> shares;
};

class LargestRemainderWholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(LargestRemainderWholeTest, AddUpExactlyWithTheLeftOverCentsOnTheLargestFractions) {
    const WholeCase& test = GetParam();
    const std::vector<qint64> shares = largestRemainderShares(test.amount, test.weights);
    EXPECT_EQ(shares, test.shares);
    // With no weights there is no share to carry the amount, so the sum would be 0 against the 5
    // of that case.
    if (!shares.empty()) {
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), qint64{0}), test.amount);
    }
}

// In LargestFractionNotTheLast the weights total 7, so the exact parts are four times 14.29 and
// once 42.86. The whole parts make 98; one spare cent goes to the 42.86 and the other to the first
// of the equal ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargestRemainderWholeTest,
    ::testing::Values(
        WholeCase{"Exact", 10000, {6000, 4000}, {6000, 4000}},
        WholeCase{"HalvesTieToTheEarlier", 3, {1, 1}, {2, 1}},
        WholeCase{"LargestFractionNotTheLast", 100, {1, 1, 1, 1, 3}, {15, 14, 14, 14, 43}},
        // Half of 128,244.68 over four accounts: each account's half ends in half a cent, so rounding
        // each on its own would make 64,122.36; two of the four half cents are given.
        WholeCase{"AGroupsHalfOverFourAccounts",
                  6412234,
                  {2500001, 2500001, 2500001, 5324465},
                  {1250001, 1250001, 1250000, 2662232}},
        WholeCase{"NegativeAmountSplitsAsItsTwin", -100, {1, 1, 1, 1, 3}, {-15, -14, -14, -14, -43}},
        WholeCase{"NonPositiveWeightGetsNothing", 10, {0, -5, 3, 1}, {0, 0, 8, 2}},
        WholeCase{"NoPositiveWeightAllOnTheLast", 10, {0, 0}, {0, 10}},
        WholeCase{"Nothing", 0, {1, 2}, {0, 0}}, WholeCase{"NoShares", 5, {}, {}},
        // Products past 64 bits: nine billion in cents times balances of the same size.
        WholeCase{"LargeLedger", 900000000000, {300000000001, 599999999999}, {300000000001, 599999999999}},
        WholeCase{"LargeLedgerThirds",
                  900000000001,
                  {300000000000, 300000000000, 300000000000},
                  {300000000001, 300000000000, 300000000000}}),
    [](const ::testing::TestParamInfo<WholeCase>& param) { return std::string(param.param.name); });

struct WeightCase {
    const char* name;
    qint64 amount;
    std::vector<double> weights; // as configured
    std::vector<qint64> shares;
};

class LargestRemainderWeightTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(LargestRemainderWeightTest, AddUpExactlyAndStayWithinACentOfTheExactPart) {
    const WeightCase& test = GetParam();
    const std::vector<qint64> shares = largestRemainderShares(test.amount, test.weights);
    EXPECT_EQ(shares, test.shares);
    // Negative weights count as zero here, as they earn no share.
    const double total =
        std::accumulate(test.weights.begin(), test.weights.end(), 0.0,
                        [](double sum, double weight) { return sum + std::max(weight, 0.0); });
    // Without a positive weight the exact part would be a division by zero, and the whole amount
    // lands on the last share by rule.
    if (total <= 0)
        return;
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_LT(std::fabs(static_cast<double>(shares[i]) -
                            static_cast<double>(test.amount) * std::max(test.weights[i], 0.0) / total),
                  1.0)
            << "share " << i;
}

// In Tenths the exact parts of 7 are 0.7, 1.4 and 4.9. Their whole parts make 5, and the two cents
// left go to the fractions 0.9 and 0.7, giving 1, 1 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargestRemainderWeightTest,
    ::testing::Values(WeightCase{"Thirds", 10000, {1, 1, 1}, {3334, 3333, 3333}},
                      WeightCase{"LargestFractionNotTheLast", 100, {1, 1, 1, 1, 3}, {15, 14, 14, 14, 43}},
                      WeightCase{"Tenths", 7, {0.1, 0.2, 0.7}, {1, 1, 5}},
                      WeightCase{"ByWeight", 5000, {3, 1}, {3750, 1250}},
                      WeightCase{"MoreSharesThanCents", 2, {1, 1, 1, 1}, {1, 1, 0, 0}},
                      WeightCase{"NegativeAmount", -100, {1, 1, 1, 1, 3}, {-15, -14, -14, -14, -43}},
                      WeightCase{"ZeroWeightGetsNothing", 500, {0, 3, 1}, {0, 375, 125}},
                      WeightCase{"NoWeightAllOnTheLast", 500, {0, 0}, {0, 500}}),
    [](const ::testing::TestParamInfo<WeightCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace korva::server::costing::test
