/*
 * Checks how withheld rights and the presence of rows decide which of four list buttons are
 * enabled, and which stored value withholds a right. One parameterised test runs a table of cases;
 * those without hidden buttons start from a state that differs from the expected one, so a rule
 * that changed nothing would fail.
 */
#include "framework/ButtonRules.h"

#include "statements/UserRights.h"

#include <gtest/gtest.h>

namespace korva::framework {
namespace {

// A true flag in the rights withholds that right: {true, false, false} takes away inserting, and
// {} takes away nothing.
struct Case {
    const char* name;
    UserRights rights;
    bool hasRows;
    ButtonRules::Hidden hidden;
    ButtonRules::Buttons current;
    ButtonRules::Buttons expected;
};

class ButtonRulesCases : public ::testing::TestWithParam<Case> {};

TEST_P(ButtonRulesCases, EnableByRightsAndRows) {
    const Case& c = GetParam();
    EXPECT_EQ(ButtonRules::apply(c.current, c.hidden, c.rights, c.hasRows), c.expected);
}

constexpr ButtonRules::Buttons all{true, true, true, true};
constexpr ButtonRules::Buttons none{false, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Rules, ButtonRulesCases,
    ::testing::Values(
        Case{"AllGrantedWithRows", {}, true, {}, none, all},
        Case{"EmptyList", {}, false, {}, all, {true, false, false, false}},
        Case{"NoInsert", {true, false, false}, true, {}, all, {false, true, true, true}},
        Case{"NoDelete", {false, false, true}, true, {}, all, {true, true, false, true}},
        Case{"NoUpdateStillOpensTheRecord", {false, true, false}, true, {}, none, all},
        Case{"HiddenDeleteKeepsItsState", {false, false, true}, true, {false, true, false}, all, all},
        Case{"HiddenButtonsKeepTheirStateWhenEmpty", {}, false, {true, true, true}, all, all}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// An integer 1 and a 1.0 count alike, while 2 and a null value leave the right granted.
TEST(UserRights, OnlyTheValueOneWithholdsARight) {
    EXPECT_TRUE(UserRights::withheld(1));
    EXPECT_TRUE(UserRights::withheld(1.0));
    EXPECT_FALSE(UserRights::withheld(0));
    EXPECT_FALSE(UserRights::withheld(2));
    EXPECT_FALSE(UserRights::withheld(QVariant()));
}

} // namespace
} // namespace korva::framework
