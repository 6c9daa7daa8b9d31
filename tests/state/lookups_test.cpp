/*
 * Checks the lookups that CClientState answers by calling Lua functions or reading Lua tables.
 * Each test first loads a small script through OpenStateLua, then compares the C++ results with
 * what that script returns, including its errors and missing answers. Scripts count or record
 * their calls in globals, which the tests read back through m_luaBridge to prove how often and
 * with what arguments they were asked. Message boxes go to a recording sink, so a reported script
 * error can be counted.
 */
#include "state/clientstate.h"
#include "support/recordingmessagesink.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A hotkey script whose page lists have the sizes below and that records every call.
constexpr const char* kHotKeyScript = R"(
Sizes = { [1] = 60, [3] = 60, [4] = 2147483647 }
Calls = {}
function GetOriginalHotKeyListSize(page) Calls[#Calls + 1] = 'size ' .. page return Sizes[page] end
function GetHotKey(page, index)
  if index == 99 then error('no such key') end
  return page * 100 + index, 7, 'name', 'text'
end
function ResetTheHotKey(page, key, x, y) Calls[#Calls + 1] = page .. ',' .. key .. ',' .. x .. ',' .. y end
)";

class LookupScripts : public ::testing::Test {
protected:
    // Joins the entries of the script's Calls table, each ended by ";". An entry that does not
    // exist reads as an empty string, which is what ends the loop, so a recorded call must never
    // be empty text.
    std::string CallLog()
    {
        std::string log;
        for (int i = 1;; ++i) {
            const std::string call = state.m_luaBridge->GetTableString("Calls", i);
            if (call.empty()) {
                return log;
            }
            log += call + ";";
        }
    }

    // The sink comes before the scope built on it, and both come before the state. Members are
    // destroyed in reverse, so the state goes first while its boxes still have somewhere to go.
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    CClientState state;
};

} // namespace

TEST_F(LookupScripts, HotKeyPagesSkipTheirReservedIndexes)
{
    ASSERT_EQ(OpenStateLua(state, kHotKeyScript), "");
    // Pages count from 0 in C++ and from 1 in the script: page 2 reads Sizes[3], which is 60, and
    // loses its 8 reserved indexes to give 52.
    EXPECT_EQ(state.GetOriginalHotKeyListSize(2), 52);
    EXPECT_EQ(state.GetOriginalHotKeyListSize(0), 60);
    EXPECT_EQ(state.GetOriginalHotKeyListSize(1), 0) << "a page without a list";
    struct Case {
        int position;
        int index;
    };
    // A position is moved up by the reserved indexes that lie below its result. Position 30 skips
    // index 30 and gives 31, and position 51 skips all 8 and gives 59. Position 52 is past the
    // last usable one and gives -1, as a negative position does.
    for (const Case& c : std::vector<Case> {
             { 0, 0 }, { 29, 29 }, { 30, 31 }, { 32, 35 }, { 33, 37 }, { 51, 59 }, { 52, -1 }, { -1, -1 } }) {
        EXPECT_EQ(state.GetHotKeyIndex(2, c.position), c.index) << c.position;
    }
    EXPECT_EQ(state.GetHotKeyIndex(0, 30), 30) << "only page 2 reserves indexes";
    // A page of the largest size the script can give is answered at once, and its count of
    // reserved indexes does not overflow.
    EXPECT_EQ(CClientState::GetHotKeyReservedCount(2, 2147483647), 8);
    // The second argument is an exclusive bound: 30 covers indexes 0 to 29 and finds none
    // reserved, while 31 also covers index 30, the first reserved one.
    EXPECT_EQ(CClientState::GetHotKeyReservedCount(2, 30), 0);
    EXPECT_EQ(CClientState::GetHotKeyReservedCount(2, 31), 1);

    const UserHotKeyInfo key = state.GetHotKey(2, 5);
    // The script gets page 3 for page 2, so it returns 3 * 100 + 5.
    EXPECT_EQ(key.m_first, 305);
    EXPECT_EQ(key.m_second, 7);
    EXPECT_EQ(key.m_firstText, "name");
    EXPECT_EQ(key.m_secondText, "text");
    const UserHotKeyInfo failed = state.GetHotKey(2, 99);
    // A script error leaves the result at its defaults, with no partly filled key.
    EXPECT_EQ(failed.m_first, 0);
    EXPECT_EQ(failed.m_firstText, "");

}

TEST_F(LookupScripts, TheTwoHotKeyResetsAreExactlyTheseCalls)
{
    ASSERT_EQ(OpenStateLua(state, kHotKeyScript), "");
    EXPECT_TRUE(state.ResetTheHotKeys());
    EXPECT_EQ(CallLog(), "2,132,192,18;2,135,36,18;");
}

TEST_F(LookupScripts, EachLookUpFallsBackWhenTheScriptHasNoAnswer)
{
    ASSERT_EQ(OpenStateLua(state, R"(
Asked = 0
function l_GetOptionValue(key, default)
  if key == 'minus' then return '-1' end
  if key == 'blank' then return '-1 ' end
  if key == 'number' then return -1 end
  return 5
end
function l_GetDefaultOptionValue(key, default) return 2.5 end
function HaveSkillEffectInfo(id) Asked = Asked + 1 return id == 7 end
function GetBeginEffectID(id) return 300 end
JobInheritTable = { [4001] = 1, [4002] = 2 }
JOB_INHERIT_LIST2 = { [1] = 77 }
function GetPetFood(id) return id + 1 end
function GetPetString(id) if id == 1 then return 'hello' end error('none') end
function GetPetIllustName_V3(id, big) if big then return 'pet' .. id .. '.bmp' end end
function GetPetJTID_by_PetEggITID(id) return 1010 end
function GetPetAccActName(id) return 'no such file.act' end
)"),
        "");
    // The text "-1" and the number -1 both mean that there is no value, so the caller's default is
    // returned. The text is compared exactly: "-1 " with a blank after it counts as a real value.
    EXPECT_EQ(state.GetOptionString("minus", "fallback"), "fallback");
    EXPECT_EQ(state.GetOptionString("blank", "fallback"), "-1 ");
    EXPECT_EQ(state.GetOptionValue("number", 9), 9);
    EXPECT_EQ(state.GetOptionValue("other", 9), 5);
    EXPECT_FLOAT_EQ(state.GetDefaultOptionFloat("any", 1.0f), 2.5f);
    // The script returns the number 2.5, and the string lookup hands it over as text.
    EXPECT_EQ(state.GetDefaultOptionString("missing function answers", "x"), "2.5");

    EXPECT_EQ(state.GetBeginEffectId(7), 300);
    EXPECT_EQ(state.GetBeginEffectId(8), -1);
    // Asked counts the calls of HaveSkillEffectInfo, one for each of the two lookups.
    // GetBeginEffectID returns 300 for any id, so the -1 for skill 8 comes from the first
    // function's refusal.
    EXPECT_EQ(state.m_luaBridge->GetGlobalNumber("Asked"), 2) << "an unknown skill asks only the first function";

    // The tables are chained: 4001 gives 1 in JobInheritTable, and that 1 is the key that finds 77
    // in JOB_INHERIT_LIST2. For 4002 the key 2 has no entry there, so the 2 itself is the answer.
    EXPECT_EQ(state.GetInheritJob(4001), 77) << "the second table wins";
    EXPECT_EQ(state.GetInheritJob(4002), 2) << "the first table when the second has nothing";
    EXPECT_EQ(state.GetInheritJob(9), -1);

    EXPECT_EQ(state.GetPetFood(1), 2);
    EXPECT_EQ(state.GetPetString(1), "hello");
    // An error in the script becomes nullopt, which a caller can tell apart from an empty text.
    EXPECT_EQ(state.GetPetString(2), std::nullopt);
    EXPECT_EQ(state.GetPetIllustName_V3(3, true), "pet3.bmp");
    EXPECT_EQ(state.GetPetJTID_by_PetEggITID(9001), 1010);
    EXPECT_EQ(state.GetPetAccActName(1), "몬스터\\chocho_방독면.act") << "the script's file does not exist";

    // No script was loaded into this state, so every lookup on it has to come back with its
    // built-in default.
    CClientState noScripts;
    EXPECT_EQ(noScripts.GetPetIllustName_V3(3, true), "UserInterface\\illust\\PET_NOIMAGE.bmp");
    EXPECT_EQ(noScripts.GetPetFood(1), -1);
    EXPECT_EQ(noScripts.GetTitleString(1), "");
}

TEST_F(LookupScripts, EmotionWordsAreLowerCasedWithoutTouchingDoubleByteCharacters)
{
    ASSERT_EQ(OpenStateLua(state, R"(
Asked = {}
function ReqEmotionByMsgStr(word) Asked[#Asked + 1] = word if word == '/heart' then return 3 end return -1 end
)"),
        "");
    EXPECT_FALSE(state.ParseEmotionText("   "));
    EXPECT_EQ(state.m_luaBridge->GetTableString("Asked", 1), "") << "blanks only: no call";
    // Only the word before the blank is asked for, so the script sees "/heart" without the "x".
    EXPECT_TRUE(state.ParseEmotionText("/Heart x"));
    EXPECT_FALSE(state.ParseEmotionText("/NO"));
    // "기" is 0xB1 0xE2 and "Z" after a lead byte is a second byte: neither changes.
    EXPECT_FALSE(state.ParseEmotionText("\xB1Z\xB1\xE2" "Ab"));
    EXPECT_EQ(state.m_luaBridge->GetTableString("Asked", 1), "/heart");
    // The literal is split before "ab" because a hex escape takes in all hex digits that follow,
    // and both letters are hex digits.
    EXPECT_EQ(state.m_luaBridge->GetTableString("Asked", 3), "\xB1Z\xB1\xE2" "ab");
}

TEST_F(LookupScripts, TitlesSortByTheirTextsAskingEachOnce)
{
    ASSERT_EQ(OpenStateLua(state, R"(
Asked = 0
Titles = { [1] = 'beta', [2] = 'alpha', [3] = 'beta', [4] = 'Zed' }
function GetTitleString(id) Asked = Asked + 1 return Titles[id] end
)"),
        "");
    std::vector<int> ids { 3, 1, 2, 5, 4 };
    state.SortTitleIdsByText(ids);
    // Title 5 has no text and sorts as empty. "Zed" precedes "alpha" because upper case letters
    // have smaller byte values. Titles 3 and 1 share "beta" and keep their input order, so the
    // sort must be stable.
    EXPECT_EQ(ids, (std::vector<int> { 5, 4, 2, 3, 1 })) << "no text first, then by bytes; equal texts stay";
    EXPECT_EQ(state.m_luaBridge->GetGlobalNumber("Asked"), 5);
    EXPECT_TRUE(state.CompareTitleStrings(2, 1));
    // Equal texts compare as not less, which an ordering used for sorting requires.
    EXPECT_FALSE(state.CompareTitleStrings(1, 3));

    CClientState broken;
    ASSERT_EQ(OpenStateLua(broken, ""), "");
    std::vector<int> unsorted { 3, 1, 2 };
    // The fixture's sink is shared by both states, so the check is on the increase and not on the
    // total.
    const std::size_t before = boxes.Boxes().size();
    broken.SortTitleIdsByText(unsorted);
    EXPECT_EQ(unsorted, (std::vector<int> { 3, 1, 2 }));
    EXPECT_EQ(boxes.Boxes().size(), before + 1) << "a missing function is reported once";
}
