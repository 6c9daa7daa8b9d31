/*
 * Pins down what the script-fed table managers answer to their Lua scripts, word for word. An
 * STableKind describes one manager: its script path, its box caption, a loader and the wording of
 * a failure. Most checks write a one-line script whose main returns a row function's own results,
 * load it into a new manager and read the answer out of the resulting message box. The map
 * information manager loads whatever main returns, so its answers are carried out through a table
 * row instead. Further tests cover creating the single instances twice and the boxes of scripts
 * that fail.
 */
#include "gamedata/achievementmgr.h"
#include "gamedata/championmonstermgr.h"
#include "gamedata/checkattendancemgr.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/petevolutionmgr.h"
#include "gamedata/privateairplanemgr.h"
#include "gamedata/tipboxmgr.h"
#include "gamedata/towninfomgr.h"
#include "tablemgrtest.h"

#include <string>

namespace {

// Loads a script into a manager of its own, as its Init does at start-up.
template <class Manager> bool LoadInto()
{
    // The manager dies on return, so a row from one case cannot influence the next. Only the
    // result of Init and the boxes it showed are left to check.
    Manager manager;
    return manager.Init();
}

// One table manager as the tests see it. The function pointer hides the manager's type, so
// managers of different classes fit in one array.
struct STableKind {
    // Has to name the script that the manager's Init opens, since the tests write their source to
    // this path.
    const char* file;
    // Compared with the caption of the boxes, so it must match the manager's text exactly.
    const char* caption;
    bool (*load)();
    const char* falsePrefix; // how a false "main" is worded
};

// The trailing blank matters in the prefixes: "error found :" has none, "error : " ends in one,
// and Answer cuts off exactly that many characters.
const STableKind kTipBox { "System/tipbox.lua", "TipBox", &LoadInto<CTipBoxMgr>, "error found :" };
const STableKind kChampion { "System/monster_size_effect_new.lub", "ChampionMonsterMgr",
    &LoadInto<CChampionMonsterMgr>, "error found :" };
// Has no prefix because a false result of main does not fail this load. Answer must therefore not
// be used with it.
const STableKind kMapInfo { "system/mapInfo_true.lub", "CMapInfoMgr", &LoadInto<CMapInfoMgr>, nullptr };
const STableKind kAirplane { "System/PrivateAirplane_True.lub", "CPrivateAirplaneMgr",
    &LoadInto<CPrivateAirplaneMgr>, "error : " };
const STableKind kAchievement { "system/Achievement_list.lub", "CAchievementMgr", &LoadInto<CAchievementMgr>,
    "error : " };
const STableKind kAttendance { "System/CheckAttendance.lub", "CCheckAttendanceMgr", &LoadInto<CCheckAttendanceMgr>,
    "error : " };
const STableKind kPetEvolution { "system/PetEvolutionCln_true.lub", "CPetEvolutionMgr",
    &LoadInto<CPetEvolutionMgr>, "error : " };
const STableKind kTownInfo { "System/Towninfo.lub", "CTownInfoMgr", &LoadInto<CTownInfoMgr>, "error found :" };

// Turns a single row call into a text that can be compared, using the install root and script
// writer of TableMgrTest.
class TableRowMessages : public TableMgrTest {
protected:
    // What the script learns from one call: the row's message, or "good" when it was taken.
    std::string Answer(const STableKind& table, const std::string& call)
    {
        // A sink of its own for this call lets the box count start at zero, however many cases ran
        // before.
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        // A row function returns a success flag and a text. Returning both from main makes them
        // the verdict of the whole load, so a refused row becomes a failed load whose box carries
        // the row's message.
        WriteScript(table.file, "function main() return " + call + " end");
        const bool loaded = table.load();
        if (loaded) {
            EXPECT_TRUE(caseSink.Boxes().empty());
            return "good";
        }
        // A refused row has to show one box, no more. The checks below cope with an empty list, so
        // that a missing box is reported as a failed expectation before anything is read from it.
        EXPECT_EQ(caseSink.Boxes().size(), 1u) << call;
        const std::string text = caseSink.Boxes().empty() ? "" : caseSink.Boxes().back().text;
        EXPECT_EQ(caseSink.Boxes().empty() ? "" : caseSink.Boxes().back().caption, table.caption);
        // With a start position of 0, rfind can match only at the front, which makes this a
        // "starts with" test.
        EXPECT_EQ(text.rfind(table.falsePrefix, 0), 0u) << text;
        // For the tip box, "error found :1st argment is must number" becomes "1st argment is must
        // number".
        return text.substr(std::string_view(table.falsePrefix).size());
    }
};

// The odd spelling and ordinals are part of the expected texts, so correcting one in a manager
// fails its case. Where a call has several wrong arguments, the expected message also fixes which
// check comes first: AddTip(1, {}, 'x', {}) reports the 4th, while InsertAchieveInfo with a bad
// 1st and 5th argument reports the 1st.
TEST_F(TableRowMessages, EachRowAnswersItsOwnTextsForWrongArguments)
{
    struct SCase {
        const STableKind* table;
        const char* call;
        const char* message;
    };
    // Several rows probe limits from both sides. Egg ids 9001 and 9499 are taken while 9000 and
    // 9500 are refused, and a town value of 10 or -1 is out of range while the text '3' passes as
    // a number. 'apple' is a valid string argument but converts to item id 0, which is then
    // refused. Achievement 7 "cannot be find" because the new manager holds no achievements.
    const SCase cases[] = {
        { &kTipBox, "AddTip(0, 't', 1, 'img')", "1st argment is must number" },
        { &kTipBox, "AddTip(1, 't', 'x', 'img')", "3nd argment is must number" },
        { &kTipBox, "AddTip(1, {}, 'x', {})", "4th argment is must string" },
        { &kTipBox, "AddTip(1, {}, 1, 'img')", "2st argment is must string" },
        { &kTipBox, "AddImgcoord(1, 'x', 100)", "2nd argment is must number" },
        { &kTipBox, "AddPageEx(1, 2, 3, 4, 5, 6, 'x', 1)", "7nd argment is must number" },
        { &kTipBox, "AddPageEx({}, 2, 3, 4, 5, 6, 7, 1)", "1st argment is must number" },
        { &kTipBox, "AddPageEx(1, -1, 3, 4, 5, 6, 7, 1)", "good" },
        { &kTipBox, "AddPageEx(0, 2, 3, 4, 5, 6, 7, 1)", "good" },
        { &kTipBox, "AddPage(1, 2)", "good" },
        { &kTipBox, "AddPage('x', 'y')", "2st argment is must number" },
        { &kTipBox, "AddPage(1, {})", "1th argment is must string" },
        { &kChampion, "AddItem(1001, 'x')", "2nd argment is must number" },
        { &kChampion, "AddEffect({}, 3)", "1st argment is must number" },
        { &kChampion, "AddEffect(1001, 3)", "good" },
        { &kAirplane, "InsertNeedItem(501, {})", "[InsertNeedItem] argument 1st is must string" },
        { &kAirplane, "InsertStartableMap({})", "[InsertStartableMap] argument 1st is must string" },
        { &kAirplane, "InsertEndableMap(7)", "good" },
        { &kAchievement, "InsertAchieveInfo(7, 'n', 's', 'd', 'x')", "argment 5th is must number" },
        { &kAchievement, "InsertAchieveInfo('x', 'n', 's', 'd', 'x')", "argment 1nd is must number" },
        { &kAchievement, "InsertAchieveResource(7, {}, 1, 2)", "argment 2th is must string" },
        { &kAchievement, "InsertAchieveResource(7, 'c', 1, 2)", "InsertAchieveResource : achievement info [7] cannot be find" },
        { &kAchievement, "InsertAchieveRewardTitle(7, 'x')", "argment 2th is must number" },
        { &kAchievement, "InsertAchieveRewardBuff(7, 1)", "InsertAchieveRewardBuff : achievement info [7] cannot be find" },
        { &kAchievement, "InsertAchieveUIType(7, 1, {})", "argment 3th is must string" },
        { &kAchievement, "SetAchieveIDByTab('x', 1, 2)", "argment 1nd is must number" },
        { &kAchievement, "SetAchieveIDByTab(7, 1, 2)", "good" },
        { &kAchievement, "SetAchieveIDByTab(7, 300000000, 2)",
            "SetAchieveTab : achievement tab number of [7] is out of range" },
        { &kAttendance, "InsertCheckAttendanceConfig(20240101, 'x')",
            "[InsertCheckAttendanceConfig] argument 2nd is must number" },
        { &kAttendance, "InsertCheckAttendanceReward(1, {}, 1)",
            "[InsertCheckAttendanceReward] argument 2nd is must string" },
        { &kAttendance, "InsertCheckAttendanceReward(1, 501, 'x')",
            "[InsertCheckAttendanceReward] argument 3rd is must number" },
        { &kAttendance, "InsertCheckAttendanceReward(1, 'apple', 1)", "[InsertCheckAttendanceReward] Check ItemID : 0" },
        { &kAttendance, "InsertCheckAttendanceReward(1, '501', 0)", "[InsertCheckAttendanceReward] Check ItemCnt : [501] 0" },
        { &kAttendance, "InsertCheckAttendanceReward(1, 501, -1)", "[InsertCheckAttendanceReward] Check ItemCnt : [501] -1" },
        { &kPetEvolution, "InsertEvolutionRecipeLGU(9001, 9002, 'x', 1)", "argment 3th is must number" },
        { &kPetEvolution, "InsertEvolutionRecipeLGU(9000, 9002, 501, 1)", "PetEgg Item 9000 not found or not petegg" },
        { &kPetEvolution, "InsertEvolutionRecipeLGU(9001, 9500, 501, 1)",
            "Revolutuion PetEgg Item 9500 not found or not petegg" },
        { &kPetEvolution, "InsertEvolutionRecipeLGU(9499, 9001, 501, 0)", "Material Item Cnt 0 Error" },
        { &kPetEvolution, "InsertEvolutionRecipeLGU(9499, 9001, 501, 1)", "good" },
        { &kPetEvolution, "InsertPetAutoFeeding(9500)", "PetEgg Item 9500 not found or not petegg" },
        { &kPetEvolution, "InsertPetAutoFeeding('x')", "argment 1st is must number" },
        { &kTownInfo, "AddTownInfo('prontera', 'Tool', 1, 'y', 'k')", "5th argment is must number" },
        { &kTownInfo, "AddTownInfo('prontera', {}, 1, 2, 3)", "2nd argment is must string" },
        { &kTownInfo, "AddTownInfo('prontera', 'Tool', 1, 2, 10)", "5th argment is out of range" },
        { &kTownInfo, "AddTownInfo('prontera', 'Tool', 1, 2, -1)", "5th argment is out of range" },
        { &kTownInfo, "AddTownInfo('prontera', 'Tool', 1, 2, '3')", "good" },
    };
    // The call is attached to the failure, as the expected message alone may belong to several
    // rows.
    for (const SCase& c : cases) {
        EXPECT_EQ(Answer(*c.table, c.call), c.message) << c.call;
    }
}

// Init succeeds here even though main returns nothing, so the box route of Answer would learn
// nothing about a refused row.
TEST_F(TableRowMessages, MapInformationRowsAnswerTheScript)
{
    struct SCase {
        const char* call;
        const char* answer;
    };
    // The first word is the success flag and the rest is the row's text. A number passes for a
    // string, so the name 12 is taken, but the number 1 does not pass for a boolean.
    const SCase cases[] = {
        { "AddMapDisplayName('a.rsw', 'A', 1)", "false argument 3th is must boolean" },
        { "AddMapDisplayName('a.rsw', 12, true)", "true good" },
        { "AddMapDisplayName({}, 'A', true)", "false argument 1st is must string" },
        { "AddMapSignName('a.rsw', 'x', {})", "false argument 3st is must string" },
        { "AddMapBackgroundBmp({}, 'x')", "false argument 1nd is must string" },
        { "AddMapBackgroundBmp('a.rsw', {})", "false argument 2st is must string" },
    };
    for (const SCase& c : cases) {
        CMapInfoMgr manager;
        // The script catches both results of the call and files them as the sign text of a map
        // called "answer". The refused AddMapDisplayName, for instance, is stored as "false
        // argument 3th is must boolean" and read back through FindMapInfo.
        WriteScript(kMapInfo.file, std::string("answer = nil function main() local ok, text = ") + c.call
                + " AddMapSignName('answer', tostring(ok) .. ' ' .. text, '') end");
        ASSERT_TRUE(manager.Init()) << c.call;
        const SMapInfo* answer = manager.FindMapInfo("answer");
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->signText1, c.answer) << c.call;
    }
}

// The first create loads the script and returns true; a second one while the instance exists
// returns false.
TEST_F(TableRowMessages, ASecondCreateKeepsTheInstance)
{
    struct SCase {
        bool (*create)();
        void (*destroy)();
        const STableKind* table;
        const char* source;
    };
    // No rows are needed: a main that reports success is enough for each of these managers to
    // load.
    const char* good = "function main() return true, 'good' end";
    const SCase cases[] = {
        { &CTipBoxMgr::CreateInstance, &CTipBoxMgr::DestroyInstance, &kTipBox, good },
        { &CChampionMonsterMgr::CreateInstance, &CChampionMonsterMgr::DestroyInstance, &kChampion, good },
        { &CMapInfoMgr::CreateInstance, &CMapInfoMgr::DestroyInstance, &kMapInfo, good },
        { &CPrivateAirplaneMgr::CreateInstance, &CPrivateAirplaneMgr::DestroyInstance, &kAirplane, good },
        { &CAchievementMgr::CreateInstance, &CAchievementMgr::DestroyInstance, &kAchievement, good },
        { &CCheckAttendanceMgr::CreateInstance, &CCheckAttendanceMgr::DestroyInstance, &kAttendance, good },
        { &CPetEvolutionMgr::CreateInstance, &CPetEvolutionMgr::DestroyInstance, &kPetEvolution, good },
        { &CTownInfoMgr::CreateInstance, &CTownInfoMgr::DestroyInstance, &kTownInfo, good },
    };
    for (const SCase& c : cases) {
        // The script must be in place before create, which runs the load.
        WriteScript(c.table->file, c.source);
        EXPECT_TRUE(c.create()) << c.table->caption;
        EXPECT_FALSE(c.create()) << c.table->caption;
        // The instance is shared by the whole process, so leaving it would make a later create
        // return false.
        c.destroy();
    }
    // Refusing the second create is silent; it is not treated as a failed load.
    EXPECT_TRUE(sink.Boxes().empty());
}

// Both a script that does not compile and a main without a message text must fail visibly under
// the manager's own caption.
TEST_F(TableRowMessages, FailedLoadsShowOneBoxWithTheManagersCaption)
{
    const STableKind* tables[] = { &kTipBox, &kChampion, &kMapInfo, &kAirplane, &kAchievement, &kAttendance,
        &kPetEvolution, &kTownInfo };
    for (const STableKind* table : tables) {
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        // The tip box has a compiled script to fall back on, which is absent here, and still shows
        // one box for the two attempts.
        WriteScript(table->file, "this is not lua");
        EXPECT_FALSE(table->load()) << table->caption;
        ASSERT_EQ(caseSink.Boxes().size(), 1u) << table->caption;
        EXPECT_EQ(caseSink.Boxes()[0].caption, table->caption);
        // The map information manager is left out, as it does not judge what main returns.
        if (table->falsePrefix) {
            WriteScript(table->file, "function main() return true end");
            EXPECT_FALSE(table->load()) << table->caption;
            // The sink still holds the box of the broken script, so the newest one is read.
            EXPECT_EQ(caseSink.Boxes().back().text, "second return value is not string...");
        }
    }
}

} // namespace
