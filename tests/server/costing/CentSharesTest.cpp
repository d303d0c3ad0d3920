/*
 * Table test of centShares, which splits an amount in whole cents by weight and returns one share
 * per weight, in the same order.
 */
#include "server/costing/CentShares.h"

#include <gtest/gtest.h>

namespace korva::server::costing::test {
namespace {

struct SharesCase {
    const char* name;
    qint64 amount;
    std::vector<double> weights;
    std::vector<qint64> shares;
};

class CentSharesTest : public ::testing::TestWithParam<SharesCase> {};

TEST_P(CentSharesTest, AddUpToTheAmountWithTheRemainderOnTheLast) {
    const SharesCase& test = GetParam();
    EXPECT_EQ(centShares(test.amount, test.weights), test.shares);
}

// Shares before the last are rounded to the nearest cent, capped by what is left, and the last
// takes the rest. For 3002 over 2, 1, 1 that is 1501, then 750.5 up to 751, then 750. For 2 over
// four equal weights, 0.5 rounds up twice and nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentSharesTest,
    ::testing::Values(SharesCase{"Thirds", 10000, {1, 1, 1}, {3333, 3333, 3334}},
                      SharesCase{"HalfCentRoundsUp", 3002, {2, 1, 1}, {1501, 751, 750}},
                      SharesCase{"NegativeAmountSplitsAsItsTwin", -3002, {2, 1, 1}, {-1501, -751, -750}},
                      SharesCase{"NeverPastTheAmount", 2, {1, 1, 1, 1}, {1, 1, 0, 0}},
                      SharesCase{"ZeroWeightGetsNothing", 500, {0, 3, 1}, {0, 375, 125}},
                      SharesCase{"NoWeightAllOnTheLast", 500, {0, 0}, {0, 500}},
                      SharesCase{"NegativeWeightGetsNothing", 500, {-1, 2}, {0, 500}},
                      SharesCase{"Nothing", 0, {5, 7}, {0, 0}}, SharesCase{"NoShares", 500, {}, {}}),
    [](const ::testing::TestParamInfo<SharesCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace korva::server::costing::test
