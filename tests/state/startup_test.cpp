/*
 * Checks the client state's start in its stages: Init sets start values and registry entries,
 * LoadTables fills the tables and opens Lua, and InitAfterAudio runs the remaining loaders. The
 * fixture replaces the registry file, the clock, the message boxes and the loaders, so the tests
 * work in an empty temporary folder and can read back what was stored, shown and called. The
 * loaders add a line to a shared log, which gives the order of the calls. The last test covers the
 * resets that return the play lists and the own character to their start values.
 */
#include "appbase/embedfont.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "platform/executable.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/mappropertymgr.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The hooks' lambdas capture nothing and read these variables, so a test can change an answer
// after SetUp has linked the hooks. They outlive a test, which is why SetUp sets them again.
int s_hookServerType = 0;
int s_hookServiceType = 3;
bool s_setupWindowOpen = false;
std::vector<std::string>* s_log = nullptr;

void Log(const std::string& line)
{
    // The pointer is null outside a running test, and a line that arrives then is dropped.
    if (s_log) {
        s_log->push_back(line);
    }
}

// Holds what the start needs and undoes its process-wide changes in TearDown. The defaults stand
// for a service other than the Korean one, so fonts aren't needed unless a test asks for them.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_hookServerType = 0;
        s_hookServiceType = 3;
        s_setupWindowOpen = false;
        s_log = &log;
        // Sends registry writes to a file in the temporary folder, so a test neither sees nor
        // changes the user's stored values.
        plat::UseRegistryFile(root.Path() / "registry.json");
        SGameDataHooks dataHooks;
        dataHooks.serviceType = [] { return s_hookServiceType; };
        SetGameDataHooks(dataHooks);
        SClientStateHooks hooks;
        hooks.serverType = [] { return s_hookServerType; };
        hooks.findTopLevelWindow
            = [](std::string_view title) { return s_setupWindowOpen && title == "Quenmark Setup"; };
        // Closing also clears the flag, so a later search finds no window and the start can go on.
        hooks.closeTopLevelWindow = [](std::string_view title) {
            Log("close " + std::string(title));
            s_setupWindowOpen = false;
        };
        // This loader and the tip box one report failure, which is what makes InitAfterAudio show
        // its two error boxes.
        hooks.loadItemInfo = [] {
            Log("item info");
            return false;
        };
        hooks.loadTipBox = [] {
            Log("tip box");
            return false;
        };
        hooks.loadMannerWords = [](const char* file) { Log(std::string("manner ") + file); };
        hooks.loadItemTables = [] { Log("item tables"); };
        hooks.loadMapInfo = [] { Log("map info"); };
        SetClientStateHooks(hooks);
    }
    void TearDown() override
    {
        SetClientStateHooks({});
        SetGameDataHooks({});
        // The Korean service's test leaves the font object behind, and a later test expects
        // g_EmbedFont to be null.
        CEmbedFont::DestroyInstance();
        plat::UseRegistryFile(plat::DefaultRegistryFile());
        // The log is a member of the fixture and goes away with it, so the pointer must not
        // outlast it.
        s_log = nullptr;
    }

    // Joins caption and text in the order the boxes were shown, so a test can compare both at
    // once.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            texts.push_back(box.caption + "|" + box.text);
        }
        return texts;
    }

    // The order matters: the clock and the sink come before the scoped objects that refer to them,
    // and the state comes last so that it is destroyed first, while both are still in place.
    TempInstallRoot root;
    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    std::vector<std::string> log;
    CClientState state;
};

TEST_F(Startup, InitRecordsTheInstallFolderUnderTheServerKindsName)
{
    std::string folder = plat::ExecutableFolder().string() + "/";
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    // Puts a property in place so that the check after the loop can show that Init removed it.
    g_MapPropertyMgr->SetProperty(3, 40, 1);
    // Kind 1 alone uses "PelumePath" here. Kind 5 stands for the remaining kinds, which share the
    // name used for 0.
    for (const auto& [kind, value, other] : { std::tuple { 1, "PelumePath", "QenPath" },
             std::tuple { 0, "QenPath", "PelumePath" }, std::tuple { 5, "QenPath", "PelumePath" } }) {
        // Each round gets a registry file of its own. In a shared one the name written by the
        // round before would still be there and the last check of the loop would fail.
        plat::UseRegistryFile(root.Path() / ("registry" + std::to_string(kind) + ".json"));
        s_hookServerType = kind;
        state.Init();
        const auto stored
            = plat::Registry().QueryValue(plat::RegRoot::User, "Software\\Holvane\\QuenmarkOnline", value);
        ASSERT_TRUE(stored.has_value()) << kind;
        EXPECT_EQ(stored->type, plat::RegType::Text);
        EXPECT_EQ(stored->data, folder);
        EXPECT_FALSE(plat::Registry().QueryValue(plat::RegRoot::User, "Software\\Holvane\\QuenmarkOnline", other));
    }
    EXPECT_EQ(state.m_initTime, 5000);
    EXPECT_EQ(state.m_buyingStore.selection[2], -1);
    // Init doesn't open Lua; that is left to LoadTables.
    EXPECT_FALSE(state.m_luaBridge);
    EXPECT_EQ(g_MapPropertyMgr->FindProperty(3, 40), nullptr) << "the start empties the map properties";
    CMapPropertyMgr::DestroyInstance();
    EXPECT_EQ(state.GetCubeTableValue(0, 0, 0), 322); // the pet emotion table is filled
}

TEST_F(Startup, InitAndTheOwnCharactersResetGiveTheStartValues)
{
    clock.SetUnixTime(1'700'000'000, 250); // 2023-11-14 22:13:20.250 UTC
    state.Init();
    EXPECT_EQ(state.m_isEffectOn, 1) << "effects show where no option script names the switch";
    for (const int flag : { state.m_bShowSkillDescript, int(state.m_noWarningPriceCheck),
             int(state.m_noSoundEffectInItemSellWnd), int(state.m_bGuildMemberListSort), int(state.m_bShowMenuIcon) }) {
        EXPECT_EQ(flag, 1);
    }
    EXPECT_EQ(state.m_mercInfo.name.Get(), "용병");
    // The same moment as the Unix time set above, split into its fields. The 5000 is the fixture's
    // millisecond clock.
    const CClientState::SUtcTime utc { 2023, 11, 14, 22, 13, 20, 250 };
    EXPECT_EQ(state.m_clockBase, CClientState::ComputeClockBase(utc, 5000));

    // These three get the opposite of their start values first, so the checks show that the reset
    // wrote them.
    state.m_bMakeMissEffect = 0;
    state.m_monsterSnapOn_Skill = 0;
    state.m_isItemSnap = 1;
    state.ResetOwnCharacterState();
    EXPECT_EQ(state.m_bMakeMissEffect, 1);
    EXPECT_EQ(state.m_monsterSnapOn_Skill, 1);
    EXPECT_EQ(state.m_isMonsterSnapNoSkill, 1);
    EXPECT_EQ(state.m_bShowBattleFieldIcon, 1);
    EXPECT_EQ(state.m_isItemSnap, 0);
    EXPECT_EQ(state.m_own.m_attackRange, 20) << "the own player's reach before the server names it";
}

// The switch that opens the graphic settings on a machine with little memory is the install's
// registry value of that name; an install that never set it has it on.
TEST_F(Startup, InitReadsTheLowMemorySettingsSwitchFromTheRegistry)
{
    constexpr const char* key = "Software\\Holvane Soft\\Quenmark";
    // Starts at 0, so the 1 after Init must come from the default for a missing registry value and
    // not from what the field held.
    state.m_bAutoOpenDetailWindowIfLowMemory = 0;
    state.Init();
    EXPECT_EQ(state.m_bAutoOpenDetailWindowIfLowMemory, 1);
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, key));
    // 0 comes first because it differs from the default and proves that the stored value is read.
    // The 1 then shows that a later Init reads it again.
    for (const std::uint32_t stored : { 0u, 1u }) {
        ASSERT_TRUE(
            plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "m_bAutoOpenDetailWindowIfLowMemory", stored));
        state.Init();
        EXPECT_EQ(state.m_bAutoOpenDetailWindowIfLowMemory, stored);
    }
}

TEST_F(Startup, ClockBaseCountsThirtyOneDayMonthsInKoreanTime)
{
    CClientState::SUtcTime april { 2024, 4, 30, 23, 59, 59, 999 };
    CClientState::SUtcTime may { 2024, 5, 1, 0, 0, 0, 0 };
    const auto a = static_cast<std::uint32_t>(CClientState::ComputeClockBase(april, 777));
    const auto b = static_cast<std::uint32_t>(CClientState::ComputeClockBase(may, 777));
    // Months count as 31 days, so April 30 is day 4*31+30 = 154 and May 1 is day 5*31+1 = 156. Two
    // days less 86399999 ms is 86400001, although the real gap is 1 ms. The unsigned subtraction
    // keeps this right across a wrap.
    EXPECT_EQ(b - a, 86400001u);
    // The formula evaluated by hand for a date whose value passes 2^31: year 255 (low byte).
    CClientState::SUtcTime late { 2047, 12, 31, 23, 59, 59, 999 };
    // A year counts as 12*31 = 372 days, which makes 95263 days here. The next line adds 9 hours
    // for Korean time, subtracts the clock value 10 and keeps the low 32 bits, as the result is a
    // 32-bit number.
    const std::uint64_t days = 255ULL * 372 + 12 * 31 + 31;
    const std::uint64_t expected = ((((days * 24 + 23 + 9) * 60 + 59) * 60 + 59) * 1000 + 999 - 10) & 0xFFFFFFFFULL;
    EXPECT_EQ(static_cast<std::uint32_t>(CClientState::ComputeClockBase(late, 10)), expected);
}

TEST_F(Startup, TablesLoadInAnEmptyFolderWithTheBuiltInNames)
{
    s_setupWindowOpen = true;
    // The failure is reported at the end and doesn't undo the earlier work, so the names, the
    // commands and the Lua state checked below are in place.
    EXPECT_FALSE(state.LoadTables()); // the last table's file is missing
    EXPECT_EQ(state.m_jobNames.at(4001), "Novice High");
    EXPECT_EQ(state.m_jobNames.at(500), "Ravazi");
    EXPECT_EQ(state.m_hitWaveNames.at(51), "player_clothes.wav");
    EXPECT_EQ(state.m_weaponHitWaveNames.at(0), "_hit_mace.wav");
    EXPECT_TRUE(state.m_shadowFactors.empty());
    EXPECT_TRUE(state.m_luaBridge && state.m_luaBridge->IsOpen());
    EXPECT_FALSE(state.m_chatCommands.empty());
    EXPECT_EQ(state.m_mapPosGroupCount, -1);
    EXPECT_GE(state.m_own.m_money, 1);
    // The whole log is compared, so this also shows that the item info, tip box and map info
    // loaders aren't part of this stage.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "manner manner.txt", "item tables", "close Quenmark Setup" }));
    EXPECT_EQ(state.GetSkillEffectA(7), 16);
    EXPECT_EQ(state.m_emotionShortcutTexts[9], GetMsgString(554));
    const auto texts = BoxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Error|") + GetMsgString(3194)), 1);
    // The missing bulk functions: one box each, not one per call.
    const auto shown = boxes.Boxes();
    // The box's caption is the name of the missing Lua function, so counting captions gives the
    // number of boxes per function.
    for (const char* function :
        { "ReqWeaponHitWaveName", "ReqAccName", "ReqWeaponName", "ReqJobName", "ReqshadowFactor" }) {
        EXPECT_EQ(
            std::count_if(shown.begin(), shown.end(), [&](const auto& box) { return box.caption == function; }), 1)
            << function;
    }
    EXPECT_LT(texts.size(), 100u); // not one per call of the tens of thousands
}

TEST_F(Startup, InitAfterAudioReportsFailedManagersAndGoesOn)
{
    // Both loaders return false, yet the result is true: their failure is shown in a box and the
    // start carries on as far as the map info.
    EXPECT_TRUE(state.InitAfterAudio());
    const auto texts = BoxTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Error|ItemInfo file Init");
    EXPECT_EQ(texts[1], "Error|TipBox file Init");
    EXPECT_EQ(log.front(), "item info");
    EXPECT_EQ(log.back(), "map info");
    EXPECT_EQ(g_EmbedFont, nullptr); // not the Korean service: no fonts, no font files needed
}

TEST_F(Startup, TheKoreanServiceNeedsItsFonts)
{
    s_hookServiceType = 0;
    // The temporary folder has no font files, so this stage fails here, unlike the failed loaders
    // above. The font object exists all the same, and the last box names a font file.
    EXPECT_FALSE(state.InitAfterAudio());
    ASSERT_NE(g_EmbedFont, nullptr);
    EXPECT_NE(BoxTexts().back().find("RixSquirrel_10.eot"), std::string::npos);
}

TEST_F(Startup, ResetsOfThePlayListsAndTheOwnCharacter)
{
    SMemberInfo member;
    member.m_aid = 9;
    state.AddPartyMember(member);
    state.m_partyName = "party";
    state.m_isPartyLeader = 1;
    state.m_sellList.emplace_back();
    state.m_tradeMyDazo = 100;
    state.m_tradeYourSlots[3].m_count = 2;
    state.m_friendList.emplace_back();
    // Needs no actor look-up to clear the lists, so it has to work with the findActor hook unset.
    state.ResetPlayLists(); // no game mode: no actor is looked for
    EXPECT_TRUE(state.m_partyList.empty());
    EXPECT_EQ(state.m_partyName, "");
    EXPECT_EQ(state.m_isPartyLeader, 0);
    EXPECT_TRUE(state.m_sellList.empty());
    EXPECT_EQ(state.m_tradeMyDazo, 0);
    EXPECT_EQ(state.m_tradeYourSlots[3].m_count, 0);
    EXPECT_TRUE(state.m_friendList.empty());

    // Fixes the random sequence, but the numbers of std::rand differ between libraries, so the
    // checks below use the range 1 to 1024 and not an exact value.
    std::srand(42);
    state.m_own.m_statBonuses = { 4, 0, 0, 0, 0, 9 };
    state.m_own.m_baseStatCosts = { 5, 5, 5, 5, 5, 5 };
    state.ResetOwnCharacterState();
    EXPECT_EQ(state.m_own.m_statBonuses, (std::array<int, 6> {}));
    EXPECT_EQ(state.m_own.m_baseStatCosts, (std::array<int, 6> { 2, 2, 2, 2, 2, 2 }));
    EXPECT_GE(state.m_own.m_money, 1);
    EXPECT_LE(state.m_own.m_money, 1024);
    // Health and maximum health repeat the random start amount of the money, so the three must
    // stay equal.
    EXPECT_EQ(state.m_own.m_hp, state.m_own.m_money);
    EXPECT_EQ(state.m_own.m_maxHp, state.m_own.m_money);
    EXPECT_FLOAT_EQ(state.m_statusScale * state.m_statusScale, 50.0f);

    state.m_recentSamples = { 1, 2 };
    state.m_itemList.emplace_back();
    state.m_equipSlots[2].m_count = 1;
    state.ClearInventoryAndEquipment();
    EXPECT_TRUE(state.m_recentSamples.empty());
    EXPECT_TRUE(state.m_itemList.empty());
    EXPECT_EQ(state.m_equipSlots[2].m_count, 0);

    // Both flags start at 0, so the 1 found under key 7 comes from the call.
    state.m_skillRangeFlags = { { 5, 0 }, { 7, 0 } };
    state.SetAllSkillRangeFlags();
    EXPECT_EQ(state.m_skillRangeFlags.at(7), 1);
}

} // namespace
