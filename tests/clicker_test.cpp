// The clicker's pure part: the report gate that keeps a repeating error from piling up boxes, and the
// wording of the elapsed display.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "clicker/clicker.h"
#include "clicker/report_gate.h"

namespace {

TEST(ReportGate, HoldsBackOnlyTheSameReportOfTheSameSourceWhileItIsOpen) {
    clicker::ReportGate gate;
    const std::string badN = "'2147483648' is not a valid integer value";
    const std::string badM = "'x' is not a valid integer value";
    ASSERT_TRUE(gate.open("tmr3", badN));
    EXPECT_FALSE(gate.open("tmr3", badN)) << "the same report while its box is open";
    EXPECT_TRUE(gate.open("tmr5", badN)) << "another source";
    EXPECT_TRUE(gate.open("tmr3", badM)) << "another message";
    EXPECT_FALSE(gate.open("tmr5", badN));

    gate.close("tmr3", badN);
    EXPECT_TRUE(gate.open("tmr3", badN)) << "shown again once its box is closed";
    EXPECT_FALSE(gate.open("tmr5", badN)) << "closing one report leaves the others open";
    EXPECT_FALSE(gate.open("tmr3", badM));
}

TEST(ElapsedCaption, EachStateHasItsWordingAndTheFirstNone) {
    using clicker::ElapsedWording;
    EXPECT_EQ(clicker::elapsedCaption(ElapsedWording::Crafting, 7),
              std::optional<std::string>("计时器-已经开始制造时间：7"));
    EXPECT_EQ(clicker::elapsedCaption(ElapsedWording::Idle, -2147483647 - 1),
              std::optional<std::string>(
                  "未制造>>看来巷主是比较懒<<\n计时器【方便统计消耗\n20耐久工具时间】：-2147483648"));
    EXPECT_EQ(clicker::elapsedCaption(ElapsedWording::NotYetSet, 1), std::nullopt);
}

}  // namespace
