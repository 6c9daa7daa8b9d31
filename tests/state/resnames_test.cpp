/*
 * Checks what CClientState answers for job names, map keys, hit sounds, item pictures and sprite
 * paths when its fields are set by hand. The tests write a job, effect bits or a small table
 * straight into the state and compare the strings and numbers that come back. Several first ask
 * with neither a Lua script nor hooks, which pins the fallback, then install one and ask again.
 * Hooks are set through a free function and not on the state, so the fixture empties them after
 * each test.
 */
#include "gamedata/luabridge.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

// The install root and the message sink are declared before the state, so they are built first and
// still exist when the state and its Lua bridge are destroyed.
class ResNames : public ::testing::Test {
protected:
    void TearDown() override { SetClientStateHooks({}); }

    // Gives the state a main Lua state that ran `script`.
    void RunScript(const std::string& script)
    {
        state.m_luaBridge = std::make_unique<CLuaBridge>();
        // A failed ASSERT returns from this helper only; the calling test goes on and reports its
        // own failures as well.
        ASSERT_TRUE(state.m_luaBridge->Open());
        // The script has to be on disk before LoadFile, which is given the name without its
        // extension.
        root.WriteFile("Script.lua", script);
        ASSERT_TRUE(state.m_luaBridge->LoadFile("Script", false, true));
    }

    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    CClientState state;
};

TEST_F(ResNames, DisplayJobSubstitutesMounts)
{
    struct Case {
        int job;
        int effect;
        int shown;
    };
    // Where two bits are set, the rows fix which one wins: job 4054 shows 4094 for 0x4000000
    // alone, but 4088 once 0x800000 is added, and 4080 when 0x800000 comes with 0x80000. The last
    // two rows show that a bit does nothing for a job without a substitute: 0x20 turns 7 into 13
    // but leaves 4096 and 1 alone.
    const Case cases[] = { { 7, 0x20, 13 }, { 7, 0, 7 }, { 4047, 0x8000, 4048 }, { 4054, 0x80000 | 0x800000, 4080 },
        { 4054, 0x800000 | 0x4000000, 4088 }, { 4054, 0x4000000, 4094 }, { 4060, 0x2000000, 4093 },
        { 4098, 0x200000, 4111 }, { 4100, 0x400000, 4112 }, { 4241, 0x8000, 4244 }, { 4096, 0x20, 4096 },
        { 1, 0x20, 1 } };
    for (const Case& c : cases) {
        state.m_job = c.job;
        state.m_effectState = c.effect;
        EXPECT_EQ(state.GetDisplayJob(), c.shown) << c.job << " " << c.effect;
    }
}

TEST_F(ResNames, JobNamesFallBackToTheVector)
{
    state.LoadJobNameTable();
    EXPECT_EQ(state.GetJobName(4001, 99), "Novice High");
    EXPECT_EQ(state.GetJobName(4047, 99), state.m_jobNamesAlt.at(4047));
    EXPECT_EQ(state.GetJobName(4050, 0), "Munak");
    state.m_sex = 0;
    EXPECT_EQ(state.GetJobName(4050, -1), "Munak");
    state.m_sex = 1;
    EXPECT_EQ(state.GetJobName(4050, -1), "Munak"); // the vector's name is the same
    EXPECT_EQ(state.GetJobName(4046, 1), "태권소년");
    // Ids below and above the known jobs give an empty string, not a failure.
    EXPECT_EQ(state.GetJobName(-1, 1), "");
    EXPECT_EQ(state.GetJobName(32001, 1), "");
    EXPECT_FLOAT_EQ(CClientState::GetJobMotionValue(5, 0, 0, 0), 5.85f);
    // Only the last argument differs between this call and the next, and 1 halves the value from
    // 6.0 to 3.0.
    EXPECT_FLOAT_EQ(CClientState::GetJobMotionValue(4013, 0, 27, 1), 3.0f);
    EXPECT_FLOAT_EQ(CClientState::GetJobMotionValue(4013, 0, 27, 0), 6.0f);
}

TEST_F(ResNames, MapNamesAndTheAtKey)
{
    EXPECT_EQ(CClientState::MakeRswName("abcd.gat"), "abcd.rsw");
    EXPECT_EQ(CClientState::MakeRswName("a.gt"), "a.gt");
    // Three characters go, from the fourth before the '@' to the second before it: "arena.gat@2"
    // loses ".ga" and keeps the "t". With fewer than four characters before the '@', as in
    // "abc@x", or with no '@' at all, the name stays whole.
    EXPECT_EQ(CClientState::MakeMapKey("arena.gat@2"), "arenat@2");
    EXPECT_EQ(CClientState::MakeMapKey("abc@x"), "abc@x");
    EXPECT_EQ(CClientState::MakeMapKey("abcd@x"), "d@x");
    EXPECT_EQ(CClientState::MakeMapKey("harbor.rsw"), "harbor.rsw");

    // The first key is already in the shortened form: "arena.rsw@2" loses ".rs" and is looked up
    // as "arenaw@2". A name without an entry, even one letter short like "harbor.rs", gets the
    // default track.
    state.m_mp3NameTable = { { "arenaw@2", "bgm\\22.mp3" }, { "harbor.rsw", "bgm\\08.mp3" } };
    EXPECT_EQ(state.GetMusicFileName("harbor.rsw"), "bgm\\08.mp3");
    EXPECT_EQ(state.GetMusicFileName("arena.rsw@2"), "bgm\\22.mp3");
    EXPECT_EQ(state.GetMusicFileName("harbor.rs"), "bgm\\01.mp3");
    EXPECT_EQ(state.GetMusicFileName("unknown.rsw"), "bgm\\01.mp3");

    state.m_fogParameterTable = { { "a.rsw", { "1", "2", "3", "4" } } };
    bool found = false;
    EXPECT_EQ(state.GetFogParameter("a.rsw", found).values[3], "4");
    EXPECT_TRUE(found);
    // found is still true from the fog look-up, so this also shows that a miss writes false. The
    // record that comes back on a miss still carries nine values, so a caller can index it.
    const SMapValueRecord& fallback = state.GetViewPoint("a.rsw", found);
    EXPECT_FALSE(found);
    EXPECT_EQ(fallback.values.size(), 9u);
}

TEST_F(ResNames, HitSounds)
{
    state.LoadHitWaveNames();
    // Set after the load, so that loading cannot overwrite the marker that job 4000 must find.
    state.m_hitWaveNames[50] = "entry50.wav";
    EXPECT_STREQ(state.GetHitWaveName(4000), "entry50.wav");
    EXPECT_STREQ(state.GetHitWaveName(1), "player_metal.wav");
    EXPECT_STREQ(state.GetHitWaveName(40000), "player_clothes.wav");
    // A monster without a weapon script: one of the four normal hits.
    const std::string monster = state.GetHitWaveName(1002);
    // rfind with position 0 matches at the start only, so this is a prefix test. The rest of the
    // name varies between the normal hits.
    EXPECT_EQ(monster.rfind("_enemy_hit_normal", 0), 0u) << monster;

    RunScript("function GetRealWeaponId(id) if id == -1 then return 0 end return id end\n");
    // 105 entries make 0 to 104 the valid indexes, so 7 finds a name and 105, one past the end,
    // gives a null pointer. A negative id gives an enemy hit sound instead.
    state.m_weaponHitWaveNames.assign(105, "_hit_mace.wav");
    state.m_weaponHitWaveNames[0] = "bare.wav";
    state.m_job = 1;
    // The same monster id now answers by the player's job: job 1 gets a fist sound although entry
    // 0 is filled, while job 4046 gets entry 0 itself.
    EXPECT_EQ(std::string(state.GetHitWaveName(1002)).rfind("_hit_fist", 0), 0u);
    state.m_job = 4046;
    EXPECT_STREQ(state.GetHitWaveName(1002), "bare.wav");
    EXPECT_STREQ(state.GetWeaponHitWaveName(7), "_hit_mace.wav");
    EXPECT_EQ(state.GetWeaponHitWaveName(105), nullptr);
    EXPECT_EQ(std::string(state.GetWeaponHitWaveName(-9)).rfind("_enemy_hit_normal", 0), 0u);
    EXPECT_EQ(std::string(CClientState::GetEnemyHitWaveName(3)).rfind("_enemy_hit_fire", 0), 0u);
    EXPECT_EQ(std::string(CClientState::GetEnemyHitWaveName(4)).rfind("_enemy_hit_wind", 0), 0u);
}

TEST_F(ResNames, ScriptLookUpsAndTheirFallbacks)
{
    state.m_shadowFactors[1002] = 2.5f;
    EXPECT_FLOAT_EQ(state.GetNpcLocationRadius(1002, 0), 2.5f);
    EXPECT_FLOAT_EQ(state.GetNpcLocationRadius(1003, 0), 1.0f);
    EXPECT_TRUE(state.DrawOnTop(1, 2, 0));
    EXPECT_EQ(state.GetRealWeaponId(12), 12);

    RunScript("function GetNpcLocationRadius(job) if job == 1002 then return 3 end return 0 end\n"
              "function DrawOnTop(robe, sex, job, action, frame) return action ~= 1 end\n"
              "function _New_DrawOnTop(robe, sex, job, action, frame) return job == 4119, 0 end\n"
              "function ReqWeaponNameByClassNum(c) return 'class' .. c end\n");
    // The script's 3 comes back as 7 and its 0 as 1, which fits 2 * 3 + 1 and 2 * 0 + 1. The
    // shadow factor of 2.5 no longer counts once the script answers.
    EXPECT_FLOAT_EQ(state.GetNpcLocationRadius(1002, 0), 7.0f);
    EXPECT_FLOAT_EQ(state.GetNpcLocationRadius(1003, 0), 1.0f);
    EXPECT_FALSE(state.DrawOnTop(1, 0, 0));
    EXPECT_TRUE(state.DrawOnTop(2, 0, 0));

    SClientStateHooks hooks;
    hooks.itemViewClass = [](int itemId) { return itemId == 1101 ? 2 : 0; };
    SetClientStateHooks(hooks);
    state.m_useNewDrawOrder = 1;
    state.m_job = 5;
    // This call and the next differ only in the last argument, and the answer flips with it.
    EXPECT_TRUE(state.DrawOnTop(1, 0, 1));
    EXPECT_FALSE(state.DrawOnTop(1, 0, 0));
    // Two steps are chained: the hook turns item 1101 into class 2, and the script turns class 2
    // into "class2".
    EXPECT_EQ(state.GetWeaponNameByItem(1101), "class2");
    EXPECT_EQ(state.GetRealWeaponId(12), 12); // no such function: the id itself
    // One box for the whole test, although several look-ups fell back.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(ResNames, ItemPicturesAndActions)
{
    EXPECT_EQ(state.GetItemResName("501", true), "아이템\\사과");
    SClientStateHooks hooks;
    hooks.itemResourceName = [](std::string_view id, bool identified) {
        return id == "501" ? std::string(identified ? "빨간포션" : "포션") : std::string();
    };
    SetClientStateHooks(hooks);
    EXPECT_EQ(state.GetItemResName("501", true), "아이템\\빨간포션");
    EXPECT_EQ(state.GetItemIconPath("501", false), "유저인터페이스\\item\\포션.bmp");
    EXPECT_EQ(CClientState::GetItemIconPathByName("x"), "유저인터페이스\\item\\x.bmp");

    InstanceCResMgr().RegisterType("act", "sprite\\", nullptr);
    // The type's folder and extension complete the name, so "아이템\sword" is found as this file. No
    // file is written for "shield", which therefore gets the substitute action.
    root.WriteFile(u8"data/sprite/아이템/sword.act", "x");
    EXPECT_EQ(CClientState::GetItemActionName("sword"), "아이템\\sword");
    EXPECT_EQ(CClientState::GetItemActionName("shield"), "아이템\\am_berserkpitcher");
}

TEST_F(ResNames, SpritePathsPassTheirValuesOn)
{
    EXPECT_EQ(state.GetBodySprName(1, 0, 0, 0), "");
    SClientStateHooks hooks;
    // Writes its arguments out as the path, so the expected strings show which values reached the
    // hook.
    hooks.headPath = [](int kind, int job, int sex, int* head) {
        return std::to_string(kind) + "/" + std::to_string(job) + "/" + std::to_string(sex) + "/"
            + std::to_string(*head);
    };
    hooks.bodyPath = [](int kind, int job, int, int, int) { return std::to_string(kind) + ":" + std::to_string(job); };
    SetClientStateHooks(hooks);
    state.m_job = 7;
    state.m_effectState = 0x20;
    state.m_sex = 1;
    state.m_head = 12;
    // Job 7 with effect bit 0x20 is shown as 13, and that shown job reaches the head hook. The
    // body name passes on the job it was given, 4001, untouched.
    EXPECT_EQ(state.GetOwnHeadActName(), "0/13/1/12");
    EXPECT_EQ(state.GetOwnHeadSprName(), "1/13/1/12");
    EXPECT_EQ(state.GetBodySprName(4001, 0, 0, 0), "1:4001");
}

TEST_F(ResNames, SpriteJobLookUps)
{
    const std::pair<int, int> originals[] = { { 4117, 4049 }, { 4183, 4001 }, { 4184, 4002 }, { 4185, 4003 },
        { 4186, 4005 }, { 4187, 4005 }, { 4188, 4006 }, { 4189, 4007 }, { 4200, 4008 }, { 4190, 4190 }, { 7, 7 } };
    for (const auto& [job, original] : originals) {
        EXPECT_EQ(CClientState::GetOriginalJob(job), original) << job;
    }
    // The four calls test both sides of each end of the range, 4217 to 4221 inclusive.
    EXPECT_FALSE(CClientState::IsDoramJob(4216));
    EXPECT_TRUE(CClientState::IsDoramJob(4217));
    EXPECT_TRUE(CClientState::IsDoramJob(4221));
    EXPECT_FALSE(CClientState::IsDoramJob(4222));
    EXPECT_EQ(CClientState::DefaultHairStyle(1), 2);
    EXPECT_EQ(CClientState::DefaultHairStyle(6), 7);
    EXPECT_EQ(CClientState::DefaultHairStyle(7), 1);
    EXPECT_EQ(CClientState::DefaultHairStyle(0), 1);
}

} // namespace
