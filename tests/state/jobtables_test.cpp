/*
 * Checks the name tables that a CClientState builds per job: sprite, palette, sound and display
 * names. The loaders fill in built-in defaults and then let Lua functions override entries, so the
 * fixture supplies a small script, a temporary install root to load it from and a sink that
 * collects message boxes. The service type is read through a hook and changes some names, so it
 * has to be set before a loader runs. Further tests cover broken scripts, a state without Lua and
 * the lifetime of the returned texts.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Read by the hook at the moment of each call, so a test may change it after SetUp; SetUp puts it
// back to 0 for the next test.
int s_serviceType = 0;

// The name scripts in small: every call is counted by id, monsters get "mob<id>", accessory
// 5 and weapon 3 have names, the rest answer nil and keep their defaults.
constexpr const char* kNameScripts = "JobCalls = {}\n"
                                     "JobCallCount = 0\n"
                                     "function ReqJobName(id)\n"
                                     "  JobCalls[id] = true\n"
                                     "  JobCallCount = JobCallCount + 1\n"
                                     "  return 'mob' .. id\n"
                                     "end\n"
                                     "function ReqAccName(id) if id == 5 then return '_hat' end end\n"
                                     "function ReqWeaponName(t) if t == 3 then return '_axe' end end\n";

class JobTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_serviceType = 0;
        SGameDataHooks hooks;
        hooks.serviceType = [] { return s_serviceType; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
    }
    void TearDown() override { SetGameDataHooks({}); }

    // Opens Lua and loads the given script but fills no table, so a test can still choose the
    // service type and the loaders it runs. The checks are EXPECT because ASSERT can return from
    // void functions only.
    std::unique_ptr<CClientState> MakeState(const std::string& scripts)
    {
        auto state = std::make_unique<CClientState>();
        state->m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(state->m_luaBridge->Open());
        root.WriteFile("Names.lua", scripts);
        EXPECT_TRUE(state->m_luaBridge->LoadFile("Names", false, true));
        return state;
    }

    // Translates the job id into a table position first. The checked at() makes a table that is
    // too short throw instead of reading past its end.
    static std::string Index(const std::vector<std::string>& table, int job)
    {
        return table.at(static_cast<std::size_t>(CClientState::JobIndex(job)));
    }

    // The order of these members matters: the scoped sink refers to the recording one, so it comes
    // later and is destroyed first.
    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
};

TEST_F(JobTables, SpriteTablesByJobIndexWithTheirDefaults)
{
    auto state = MakeState(kNameScripts);
    state->LoadHitWaveNames();
    state->LoadJobNameTableKr();

    // High job ids are moved down by 3950 to keep the tables short: 4001 - 3950 = 51 and 32000 -
    // 3950 = 28050. The id 3950 itself is not moved.
    EXPECT_EQ(CClientState::JobIndex(4001), 51);
    EXPECT_EQ(CClientState::JobIndex(32000), 28050);
    EXPECT_EQ(CClientState::JobIndex(3950), 3950);
    // One row gives the expected entry of five tables for the same job, so a table that is shifted
    // against the others is noticed.
    struct Case {
        int job;
        const char* body;
        const char* resource;
        const char* weaponFolder;
        const char* palette;
        const char* hit;
    };
    // Advanced jobs have their own body and palette names but borrow resource and weapon folder
    // from an older job, as the rows 4060 and 4077 show. Job 4219 differs in having another name
    // in front of the weapon folder's separator. Job 32000 has no names of its own and shows the
    // defaults.
    const Case cases[] = {
        { 4001, "초보자", "초보자", "초보자\\초보자", "초보자", "player_clothes.wav" },
        { 4060, "룬나이트", "기사", "기사\\기사", "룬나이트", "player_metal.wav" },
        { 4077, "슈라", "몽크", "몽크\\몽크", "슈라", "player_metal.wav" },
        { 3, "궁수", "궁수", "궁수\\궁수", "궁수", "player_wooden_male.wav" },
        { 23, "슈퍼노비스", "초보자", "초보자\\초보자", "슈퍼노비스", "player_clothes.wav" },
        { 4219, "cart_summoner", "cart_summoner", "summoner\\cart_summoner", "고양이카트", "player_clothes.wav" },
        { 4262, "인퀴지터", "몽크", "몽크\\몽크", "인퀴지터", "player_metal.wav" },
        { 32000, "초보자", "초보자", "초보자\\초보자", "초보자", "player_clothes.wav" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        EXPECT_EQ(Index(state->m_jobSpriteNames, c.job), c.body);
        EXPECT_EQ(Index(state->m_jobSpriteNamesAlt, c.job), c.resource);
        EXPECT_EQ(Index(state->m_jobWeaponFolderNames, c.job), c.weaponFolder);
        EXPECT_EQ(Index(state->m_jobPaletteNames, c.job), c.palette);
        EXPECT_EQ(Index(state->m_hitWaveNames, c.job), c.hit);
    }
    EXPECT_EQ(state->m_sexFolderNames[0], "여");
    // The hair tables are not a plain count. Number "1" sits at position 2 for male and 4 for
    // female, positions 13 and 31 hold their own number, and from the checked position 32 the
    // answer is "2".
    EXPECT_EQ(state->m_hairNumberMale[2], "1");
    EXPECT_EQ(state->m_hairNumberFemale[4], "1");
    EXPECT_EQ(state->m_hairNumberMale[13], "13");
    EXPECT_EQ(state->m_hairNumberMale[31], "31");
    EXPECT_EQ(state->m_hairNumberMale[32], "2");
    EXPECT_EQ(state->m_hairNumberExtraFemale[0], "1");
    EXPECT_EQ(state->m_hairNumberExtraFemale[10], "10");
    ASSERT_EQ(state->m_accessoryNames.size(), 2000u);
    // Entry 0 stays empty, entry 5 comes from the script and entry 1999 keeps the default, because
    // the script answered nil for it.
    EXPECT_EQ(state->m_accessoryNames[0], "");
    EXPECT_EQ(state->m_accessoryNames[5], "_hat");
    EXPECT_EQ(state->m_accessoryNames[1999], "_병아리모자");
    ASSERT_EQ(state->m_weaponSpriteNames.size(), 105u);
    EXPECT_EQ(state->m_weaponSpriteNames[3], "_axe");
    // For weapons the default behind a nil answer is empty text, unlike the accessories, which
    // fall back to a visible name.
    EXPECT_EQ(state->m_weaponSpriteNames[4], "");
    EXPECT_EQ(state->m_shieldNames[4], "_미러쉴드");
    // A nil answer is a normal result and not a script error, so it must not raise a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(JobTables, PalettesOutsideTheKoreanServiceTakeTheBaseJobs)
{
    s_serviceType = 1;
    auto state = MakeState(kNameScripts);
    state->LoadJobNameTableKr();
    // The service type is 1 here. Under type 0 the advanced jobs above had palettes of their own.
    EXPECT_EQ(Index(state->m_jobPaletteNames, 14), "기사");
    EXPECT_EQ(state->m_jobPaletteNames[24], "초보자");
    // These are table positions and not job ids: 99 and 100 belong to jobs 4049 and 4050 after the
    // shift by 3950.
    EXPECT_EQ(state->m_jobPaletteNames[99], "태권소년");
    EXPECT_EQ(state->m_jobPaletteNames[100], "성직자");
}

TEST_F(JobTables, DisplayNamesByServiceAndFromLua)
{
    struct Case {
        int service;
        int job;
        std::string name;
        // Empty means that the row makes no claim about a female name, and the loop then skips
        // that check.
        std::string female;
    };
    const Case cases[] = {
        { 0, 4001, "Novice High", "" },
        { 1, 4001, "High Novice", "" },
        { 3, 4001, "Novice High", "" },
        { 0, 4046, "태권소년", "태권소녀" },
        { 2, 4046, "TaeKwon Boy", "TaeKwon Girl" },
        { 0, 4047, "\xCF\xEB\xE1\xA1", "" },
        { 6, 21, "Defender", "" },
        { 0, 6017, "여\\활용병", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // Set before the load, since the names are chosen while the table is filled. Each row also
        // gets a fresh state, so names from the previous service cannot remain.
        s_serviceType = c.service;
        auto state = MakeState(kNameScripts);
        state->LoadJobNameTable();
        // Display names are indexed by the job id itself, without the shift that the sprite tables
        // use.
        EXPECT_EQ(state->m_jobNames.at(static_cast<std::size_t>(c.job)), c.name);
        if (!c.female.empty()) {
            EXPECT_EQ(state->m_jobNamesFemale.at(c.job), c.female);
        }
    }
}

TEST_F(JobTables, OnlyTheFiveRangesAskLuaAndTheTextsAreOwned)
{
    auto state = MakeState(kNameScripts);
    state->LoadJobNameTable();
    // The script adds one per call, so this is the number of ids asked over all ranges. Moving a
    // range edge by a single id changes it.
    EXPECT_EQ(state->m_luaBridge->GetGlobalNumber("JobCallCount"), 25657);
    for (int job : { 0, 44, 126, 300, 399, 1000, 3999, 20000, 32000 }) {
        SCOPED_TRACE(job);
        EXPECT_EQ(state->m_luaBridge->GetTableNumber("JobCalls", job), -1);
    }
    // The script would have answered "mob126", so the built-in name shows that this id was not
    // asked for.
    EXPECT_EQ(state->m_jobNames[126], "Ravazi");
    EXPECT_EQ(state->m_jobNames[4050], "Munak");
    EXPECT_EQ(state->m_jobNamesAlt.at(23), GetMsgString(1682));
    EXPECT_EQ(state->m_skillUseLevels.size(), 5253u);
    EXPECT_EQ(state->m_skillUseLevels8000.size(), 45u);

    // The returned texts must outlive the Lua strings: churn the Lua heap, then read them.
    std::string ignored;
    // Creates a thousand new strings so that Lua has reason to collect old ones. Closing the state
    // then frees the rest, and a table that kept pointers into Lua would now read freed memory.
    for (int i = 0; i < 1000; ++i) {
        state->m_luaBridge->Call("ReqJobName", "d>s", 100000 + i, &ignored);
    }
    state->m_luaBridge->Close();
    EXPECT_EQ(state->m_jobNames[45], "mob45");
    EXPECT_EQ(state->m_jobNames[31999], "mob31999");
}

TEST_F(JobTables, BrokenNameFunctionsShowOneBoxEach)
{
    // ReqJobName is missing and ReqAccName fails on every call: one box each, and the
    // entries keep their defaults.
    auto state = MakeState("AccCalls = 0\n"
                           "function ReqAccName(id) AccCalls = AccCalls + 1; error('broken') end\n");
    // The order of the two loaders sets the order of the boxes: accessories and weapons come from
    // the first, job names from the second. ReqWeaponName is missing from this script as well,
    // hence three boxes.
    state->LoadJobNameTableKr();
    state->LoadJobNameTable();
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "ReqAccName");
    EXPECT_EQ(shown[1].caption, "ReqWeaponName");
    EXPECT_EQ(shown[2].caption, "ReqJobName");
    // The loader keeps calling after a failure, 1999 times for a table of 2000 entries, and yet
    // shows one box. The script counts before it raises the error, so failed calls are included.
    EXPECT_EQ(state->m_luaBridge->GetGlobalNumber("AccCalls"), 1999);
    EXPECT_EQ(state->m_accessoryNames[7], "_병아리모자");
    EXPECT_EQ(state->m_jobNames[45], "Ravazi");
}

TEST_F(JobTables, WithoutALuaStateTheDefaultsStayAndNothingIsShown)
{
    // Built without MakeState, so there is no Lua bridge at all. Unlike a missing function in an
    // open script, this case stays silent.
    CClientState state;
    state.LoadJobNameTableKr();
    state.LoadJobNameTable();
    EXPECT_EQ(state.m_jobNames[500], "Ravazi");
    EXPECT_EQ(state.m_accessoryNames[10], "_병아리모자");
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
