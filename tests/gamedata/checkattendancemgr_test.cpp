/*
 * Tests the attendance table that a Lua script fills with a start date, an end date and one
 * reward, a pair of numbers, per day. The script asserts the results of its own calls, then the
 * C++ side reads the table back.
 */
#include "gamedata/checkattendancemgr.h"
#include "tablemgrtest.h"

#include <string>
#include <utility>

namespace {

class CheckAttendanceMgr : public TableMgrTest {
protected:
    bool Load(std::string_view rows) { return LoadRows(attendance, "System/CheckAttendance.lub", rows); }

    CCheckAttendanceMgr attendance;
};

TEST_F(CheckAttendanceMgr, RewardsAndPeriod)
{
    // Fractions are cut, so 2.7 is read back as 2, and the string '502' counts as a number.
    ASSERT_TRUE(Load(R"(
        assert(InsertCheckAttendanceConfig(20240101, 20240131.5))
        assert(InsertCheckAttendanceReward(1, 501, 2.7))
        assert(InsertCheckAttendanceReward(3, '502', 1))
        local ok, text = InsertCheckAttendanceReward(3, 503, 4)
        assert(not ok and text == '[InsertCheckAttendanceReward] Day 3 already exists : 503, 4', text))"));
    EXPECT_EQ(attendance.StartDate(), 20240101);
    EXPECT_EQ(attendance.EndDate(), 20240131);
    EXPECT_EQ(attendance.GetReward(1), std::pair(501, 2));
    EXPECT_EQ(attendance.GetReward(3), std::pair(502, 1)) << "a day keeps its first reward";
    EXPECT_EQ(attendance.GetReward(2), std::pair(0, 0));
}

TEST_F(CheckAttendanceMgr, WithoutAConfigTheDatesStayZero)
{
    ASSERT_TRUE(Load("InsertCheckAttendanceReward(1, 501, 1)"));
    EXPECT_EQ(attendance.StartDate(), 0);
    EXPECT_EQ(attendance.EndDate(), 0);
}

} // namespace
