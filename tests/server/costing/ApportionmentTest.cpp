/*
 * Exercises the apportionment arithmetic in memory, on integer cents and without a database. Each
 * test builds rules from groups, their weighted targets and a map of member to group, then passes
 * balances keyed by company, cost object and account to distribute(). The returned movements are
 * summed by sign: negative rows leave a member, positive rows reach a target. The sums show where
 * rounding cents go and that nothing is lost between the two sides.
 */
#include "server/costing/Apportionment.h"

#include <gtest/gtest.h>

namespace korva::server::costing::test {
namespace {

struct SharingCase {
    const char* name;
    qint64 balance; // cents of the only member, 1
    double percent;
    std::vector<double> weights;  // of the targets 11, 12, ...
    qint64 transferred;           // cents leaving the member
    std::vector<qint64> received; // cents per target, in target order; zero shares write no row
};

class ApportionmentSharingTest : public ::testing::TestWithParam<SharingCase> {};

TEST_P(ApportionmentSharingTest, RoundsToTheCentAndKeepsWhatIsTransferred) {
    const SharingCase& sharing = GetParam();
    ApportionmentGroup group{7, sharing.percent, {}};
    // Targets are numbered from 11 in weight order, so the checks below get the index back as
    // costObject - 11.
    for (std::size_t i = 0; i < sharing.weights.size(); ++i)
        group.targets.push_back({static_cast<qint64>(11 + i), sharing.weights[i]});
    const ApportionmentRules rules({group}, {{1, 7}});

    const std::vector<ApportionmentMovement> movements =
        Apportionment(rules).distribute({{CostKey{1, 1, 10}, sharing.balance}});

    qint64 transferred = 0;
    std::vector<qint64> received(sharing.weights.size(), 0);
    for (const ApportionmentMovement& movement : movements) {
        if (movement.cents < 0) {
            EXPECT_EQ(movement.key.costObject, 1);
            EXPECT_EQ(movement.group, 7);
            transferred -= movement.cents;
        } else {
            // Negative rows went to the other branch, so only a row of exactly zero cents fails
            // here.
            EXPECT_GT(movement.cents, 0) << "a zero share writes no row";
            EXPECT_EQ(movement.fromCostObject, 1);
            // The group is carried by the leaving row alone; a receiving row names the member it
            // came from instead.
            EXPECT_EQ(movement.group, std::nullopt);
            received.at(static_cast<std::size_t>(movement.key.costObject - 11)) += movement.cents;
        }
    }
    EXPECT_EQ(transferred, sharing.transferred);
    EXPECT_EQ(received, sharing.received);
}

// The transfer is rounded first, then split: shares are cut to whole cents and the leftover cents
// go to the largest fractions, earlier targets first on a tie. For 100 cents over weights 1, 1, 1,
// 1, 3 the exact shares are 14.29 four times and 42.86. Cut down they make 98, so one cent goes to
// the last target and one to the first. In PercentRoundsToTheCent, 500.5 becomes 501.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApportionmentSharingTest,
    ::testing::Values(
        SharingCase{
            "ThirdsRemainderToTheEarlierOnEqualFractions", 10000, 100, {1, 1, 1}, 10000, {3334, 3333, 3333}},
        SharingCase{"RemainderToTheLargestFraction", 100, 100, {1, 1, 1, 1, 3}, 100, {15, 14, 14, 14, 43}},
        SharingCase{"HalfByWeight", 10000, 50, {3, 1}, 5000, {3750, 1250}},
        SharingCase{"PercentRoundsToTheCent", 1001, 50, {1}, 501, {501}},
        SharingCase{"MoreTargetsThanCents", 2, 100, {1, 1, 1, 1}, 2, {1, 1, 0, 0}},
        SharingCase{"LessThanHalfACent", 1, 33.3, {1}, 0, {0}},
        SharingCase{"NegativeBalanceStays", -5000, 100, {1}, 0, {0}},
        SharingCase{"NoPercentage", 5000, 0, {1}, 0, {0}}),
    [](const ::testing::TestParamInfo<SharingCase>& param) { return std::string(param.param.name); });

// Rounding each account of company 1 by itself would transfer 6,412,236 cents, two too many.
// Instead the total is rounded and spread back: the halves cut to whole cents make 6,412,232, and
// the two missing cents go to the first two accounts, as all four fractions are equal.
TEST(ApportionmentTest, AGroupTransfersItsPercentageOfItsTotalRoundedOnce) {
    // Member 1 holds 128,244.68 over four accounts in company 1 and 0.03 in company 2; member 2 owes
    // in company 1, which transfers nothing. Half of each account alone ends in half a cent.
    const ApportionmentRules rules({ApportionmentGroup{7, 50, {{11, 1}, {12, 1}}}}, {{1, 7}, {2, 7}});
    // The -700 of member 2 must not be netted against the positive balances; that would lower the
    // transfer to 6,411,884.
    const std::map<CostKey, qint64> balances{{CostKey{1, 1, 10}, 2500001}, {CostKey{1, 1, 11}, 2500001},
                                             {CostKey{1, 1, 12}, 2500001}, {CostKey{1, 1, 20}, 5324465},
                                             {CostKey{1, 2, 10}, -700},    {CostKey{2, 1, 10}, 3}};

    const std::vector<ApportionmentMovement> movements = Apportionment(rules).distribute(balances);

    std::map<CostKey, qint64> left;                               // per member balance
    std::map<std::pair<CostKey, qint64>, qint64> receivedFrom;    // per member balance and target
    std::map<std::pair<qint64, qint64>, qint64> receivedByTarget; // per company and target
    for (const ApportionmentMovement& movement : movements) {
        if (movement.cents < 0) {
            left[movement.key] -= movement.cents;
            continue;
        }
        // A receiving row keeps the payer's company and account but carries the target as its cost
        // object, so the payer's key is rebuilt with fromCostObject.
        const CostKey from{movement.key.empresa, *movement.fromCostObject, movement.key.account};
        receivedFrom[{from, movement.key.costObject}] += movement.cents;
        receivedByTarget[{movement.key.empresa, movement.key.costObject}] += movement.cents;
    }
    // 6,412,234 cents in company 1 (half of 12,824,468), 2 in company 2 (1.5 rounded once).
    EXPECT_EQ(left, (std::map<CostKey, qint64>{{CostKey{1, 1, 10}, 1250001},
                                               {CostKey{1, 1, 11}, 1250001},
                                               {CostKey{1, 1, 12}, 1250000},
                                               {CostKey{1, 1, 20}, 2662232},
                                               {CostKey{2, 1, 10}, 2}}));
    using ByTarget = std::map<std::pair<qint64, qint64>, qint64>;
    // Every account's transfer is split on its own, so odd cents pile up on target 11: 1,250,001
    // gives 625,001 and 625,000, and this happens for two accounts, hence the difference of 2.
    EXPECT_EQ(receivedByTarget,
              (ByTarget{{{1, 11}, 3206118}, {{1, 12}, 3206116}, {{2, 11}, 1}, {{2, 12}, 1}}));
    for (const auto& [key, cents] : left)
        EXPECT_EQ((receivedFrom[{key, 11}] + receivedFrom[{key, 12}]), cents)
            << "what leaves account " << key.account << " of company " << key.empresa << " is received";
}

// Member 1 sends 500 to each target and member 2 sends 200 to each, itself included. Were the 500
// received passed on within the group, 900 would leave member 2.
TEST(ApportionmentTest, ASameGroupTargetKeepsWhatItReceives) {
    // 2 is both a member and a target of group 7; 3 a target only.
    const ApportionmentRules rules({ApportionmentGroup{7, 100, {{2, 1}, {3, 1}}}}, {{1, 7}, {2, 7}});

    const std::vector<ApportionmentMovement> movements =
        Apportionment(rules).distribute({{CostKey{1, 1, 10}, 1000}, {CostKey{1, 2, 10}, 400}});

    qint64 leftMember2 = 0;
    qint64 reached3 = 0;
    for (const ApportionmentMovement& movement : movements) {
        // Member 2 also has positive rows as a target, so the sign test keeps its receipts out of
        // this sum.
        if (movement.key.costObject == 2 && movement.cents < 0)
            leftMember2 -= movement.cents;
        if (movement.key.costObject == 3)
            reached3 += movement.cents;
    }
    EXPECT_EQ(leftMember2, 400) << "only its own balance at the start of the group";
    EXPECT_EQ(reached3, 500 + 200);
}

} // namespace
} // namespace korva::server::costing::test
