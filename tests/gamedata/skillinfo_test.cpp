/*
 * Checks that skill names and level rules are asked of the main Lua state, that a missing state or
 * a failing script yields fixed answers, and that the fixed skill lists hold the expected ids. The
 * script tests open a MainLuaScope, define small Lua functions in it and read them back through
 * the free functions and SSkillInfo. The fixture's sink collects the boxes of failed calls, so a
 * test can tell a silent fallback from a reported one. The list test needs no script.
 */
#include "gamedata/skillinfo.h"
#include "support/mainluascope.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SkillLookups : public ::testing::Test {
protected:
    // Declared before the scope that refers to it: members are built in this order and destroyed
    // in reverse.
    RecordingMessageSink m_sink;
    ScopedMessageSink m_sinkScope { m_sink };
};

} // namespace

TEST_F(SkillLookups, NamesAskTheScriptsWithTheMappedIds)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    ASSERT_EQ(lua.Run("function GetSkillName(id) return 'name' .. id end "
                      "function GetSkillIdName(id) return 'ID_' .. id end "
                      "function IsLevelUseSkill(id) return id == 7 end "
                      "function GetLevelUseSpAmount(id, level) return id * 10 + level end"),
        "");

    // 5042 is asked as 5028 and 5043 as 5036, while 5044 goes through as it is. GetSkillIdName
    // below passes 5042 unmapped.
    EXPECT_EQ(GetSkillName(5042), "name5028");
    EXPECT_EQ(GetSkillName(5043), "name5036");
    EXPECT_EQ(GetSkillName(5044), "name5044");
    // A kept buffer is replaced whole.
    std::string kept = "an earlier shout, longer than any name";
    AssignSkillName(kept, 5042);
    EXPECT_EQ(kept, "name5028");
    EXPECT_EQ(GetSkillIdName(5042), "ID_5042");
    EXPECT_TRUE(IsLevelUseSkill(7));
    EXPECT_FALSE(IsLevelUseSkill(8));

    SSkillInfo skill;
    skill.m_skillId = 5042;
    EXPECT_EQ(skill.GetSkillName(), "name5028");
    EXPECT_EQ(skill.GetSkillIdName(), "ID_5042");
    // The unmapped id reaches the script: 5042 * 10 + 3 = 50423.
    EXPECT_EQ(skill.GetLevelUseSpAmount(3), 50423);
    EXPECT_TRUE(m_sink.Boxes().empty());
}

TEST_F(SkillLookups, FailuresGiveTheFixedAnswers)
{
    SSkillInfo skill;
    EXPECT_EQ(skill.m_idName, "Unknown-Skill");
    EXPECT_EQ(GetSkillIdName(1), "Zero Skill");
    EXPECT_EQ(GetSkillName(1), "Unknown-Skill");
    std::string kept = "an earlier shout";
    AssignSkillName(kept, 1);
    EXPECT_EQ(kept, "Unknown-Skill");
    EXPECT_FALSE(IsLevelUseSkill(1));
    EXPECT_EQ(skill.GetLevelUseSpAmount(1), 0);
    EXPECT_TRUE(m_sink.Boxes().empty()) << "no state, no box";

    // The look-ups above ran before a state was open. Now GetSkillName exists but raises, and the
    // other two functions are undefined, which makes three failed calls.
    MainLuaScope lua;
    ASSERT_EQ(lua.Run("function GetSkillName(id) error('broken') end"), "");
    EXPECT_EQ(GetSkillName(1), "Unknown-Skill");
    EXPECT_EQ(GetSkillIdName(1), "Zero Skill");
    EXPECT_EQ(skill.GetLevelUseSpAmount(1), 0);
    EXPECT_EQ(m_sink.Boxes().size(), 3u) << "the bridge boxes each failed call";
}

TEST(SkillLists, HoldExactlyTheirIds)
{
    int friendly = 0;
    int shiftFriendly = 0;
    int withoutEffect = 0;
    // A bool adds 0 or 1, so the totals notice an id added or lost, and the samples below pin
    // single ids such as 460 beside 459.
    for (int id = 0; id <= 100000; ++id) {
        friendly += IsFriendTargetSkill(id);
        shiftFriendly += IsShiftFriendTargetSkill(id);
        withoutEffect += !ShowsSkillUseEffect(id);
    }
    EXPECT_EQ(friendly, 128);
    EXPECT_EQ(shiftFriendly, 60);
    EXPECT_EQ(withoutEffect, 26);

    EXPECT_FALSE(IsFriendTargetSkill(459));
    EXPECT_TRUE(IsFriendTargetSkill(460));
    EXPECT_FALSE(IsFriendTargetSkill(2044));
    EXPECT_TRUE(IsShiftFriendTargetSkill(286));
    EXPECT_FALSE(IsFriendTargetSkill(286));
    EXPECT_TRUE(ShowsSkillUseEffect(10));
    EXPECT_FALSE(ShowsSkillUseEffect(11));
    EXPECT_TRUE(ShowsSkillUseEffect(22));
    // The sign counts: 11 is in the list, -11 is not.
    EXPECT_TRUE(ShowsSkillUseEffect(-11));
}
