/*
 * Checks a mixed group of CClientState operations: job limits, adoption, warnings, key release,
 * name requests, feeding settings, rankings and map names. The fixture owns a small world of
 * actors, names and window state, and its hooks read from that world and write log lines and
 * packets back into it. A test sets up the world, calls the state and compares the result with
 * what was recorded. Time comes from a manual clock, so intervals can be stepped through exactly.
 * Tests that need other hooks copy the installed set and change single entries.
 */
#include "appbase/schedule.h"
#include "appbase/timescheduler.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What the late operations told their neighbours, in order.
struct SLateOpsWorld {
    std::vector<std::string> log;
    std::vector<std::vector<std::uint8_t>> packets;
    std::map<int, SActorView> actors;
    std::map<int, std::string> names;
    // The answer for every packet id the state asks about. Ten bytes is the size of the feeding
    // setting packet, so the default lets it through unpadded.
    int packetLength = 10;
    bool chatWnd = true;
    std::vector<std::int64_t> rankingStarts;
};

// Lets the hooks reach the running test's world without captures. It is valid between SetUp and
// TearDown.
SLateOpsWorld* s_lateOps = nullptr;

class LateOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_lateOps = &world;
        SClientStateHooks hooks;
        // Copies the bytes, because a span does not own them and the sender's buffer may be gone
        // by the time a test compares.
        hooks.sendPacket = [](std::span<const std::uint8_t> bytes) {
            s_lateOps->packets.emplace_back(bytes.begin(), bytes.end());
        };
        hooks.packetLength = [](int) { return s_lateOps->packetLength; };
        hooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
            s_lateOps->log.push_back(
                "chat " + std::to_string(kind) + " " + std::to_string(color) + " " + std::string(text));
        };
        hooks.hasChatWnd = [] { return s_lateOps->chatWnd; };
        hooks.sendChatWndTextMsg = [](int message, std::string_view text) {
            s_lateOps->log.push_back("chatwnd " + std::to_string(message) + " " + std::string(text));
        };
        hooks.sendWindowMgrTextMsg = [](int message, std::string_view text) {
            s_lateOps->log.push_back("mgr " + std::to_string(message) + " " + std::string(text));
        };
        // Answers a copy of the stored view, so a test can change the world between calls without
        // touching what the state already received.
        hooks.findActor = [](int aid) -> std::optional<SActorView> {
            const auto found = s_lateOps->actors.find(aid);
            return found != s_lateOps->actors.end() ? std::optional(found->second) : std::nullopt;
        };
        hooks.actorName = [](int aid) {
            const auto found = s_lateOps->names.find(aid);
            return found != s_lateOps->names.end() ? found->second : std::string();
        };
        hooks.notifyWindow = [](EStateWindow window, int message, int value) {
            s_lateOps->log.push_back("notify " + std::to_string(static_cast<int>(window)) + " "
                + std::to_string(message) + " " + std::to_string(value));
        };
        hooks.basicInfoWndOpen = [] { return true; };
        hooks.invalidateBasicInfoWnd = [] { s_lateOps->log.push_back("basicinfo"); };
        // The span type fixes the record at 88 bytes, so logging bytes 0 and 87 checks both ends.
        // It returns a real schedule with an id of its own, because the scheduler has to store it
        // and find it again.
        hooks.makeRankingSchedule
            = [](std::int64_t nowSec, std::span<const std::uint8_t, 88> record) -> std::unique_ptr<CSchedule> {
            s_lateOps->rankingStarts.push_back(nowSec);
            s_lateOps->log.push_back("ranking " + std::to_string(record[0]) + " " + std::to_string(record[87]));
            return std::make_unique<CSchedule>(
                g_schedulerIdAlocator.NextId(), nowSec, 1, CSchedule::REPEAT_INTERVAL);
        };
        SetClientStateHooks(hooks);
    }

    // Removes the hooks before clearing the pointer, so no installed hook can run into a null
    // world.
    void TearDown() override
    {
        SetClientStateHooks({});
        s_lateOps = nullptr;
    }

    SLateOpsWorld world;
    CClientState state;
};

SItemInfo LateOpsItem(int index, const char* id)
{
    SItemInfo item;
    item.m_index = index;
    item.m_itemId = id;
    item.m_count = 1;
    return item;
}

} // namespace

TEST(LateJobMaps, BaseJobsDoramJobsAndHeadViews)
{
    // A job without a base of its own is returned unchanged, as 4001 is, and so is an id outside
    // the table such as -1.
    const std::vector<std::pair<int, int>> baseJobs
        = { { 4124, 0 }, { 4080, 4054 }, { 4202, 4054 }, { 4001, 4001 }, { 13, 7 }, { 4248, 4242 }, { -1, -1 } };
    for (const auto& [job, base] : baseJobs) {
        EXPECT_EQ(CClientState::GetBaseJob(job), base) << job;
    }
    // Counts the jobs that map to something else over the whole range, negative ids included. A
    // mapping added or lost by mistake changes the total even if the job is not listed above.
    int varied = 0;
    for (int job = -100; job < CClientState::kJobIdCount; ++job) {
        varied += CClientState::GetBaseJob(job) != job ? 1 : 0;
    }
    EXPECT_EQ(varied, 138);

    // The accepted range is 4217 to 4221; the rows test each edge and its outer neighbour.
    for (const auto& [job, doram] : std::vector<std::pair<int, bool>> {
             { 4216, false }, { 4217, true }, { 4221, true }, { 4222, false } }) {
        EXPECT_EQ(CClientState::IsDoramJob(job), doram) << job;
    }
    EXPECT_TRUE(CClientState::IsSpecialHeadView(0, 0, 1931));
    EXPECT_TRUE(CClientState::IsSpecialHeadView(5, 6, 331));
    // The values 331 and 1931 count in the third place but not in the first two.
    EXPECT_FALSE(CClientState::IsSpecialHeadView(331, 1931, 332));
}

TEST(LateJobMaps, MaxLevelsFollowTheFirstMatchingJobSet)
{
    CClientState state;
    // Each limit gets a different number, so a wrong result tells which field was read by mistake.
    // The 99 is expected nowhere: jobs 4190 and 4191 take their base level limit from the extended
    // set but their job level limit, 16, from the upper one.
    state.m_maxBaseLevel = 1;
    state.m_maxBaseLevel3rd = 2;
    state.m_maxBaseLevelExtend2 = 3;
    state.m_maxBaseLevelUpperJob = 4;
    state.m_maxBaseLevelDoram = 5;
    state.m_maxJobLevelNovice = 11;
    state.m_maxJobLevelSuperNovice = 12;
    state.m_maxJobLevelBase = 13;
    state.m_maxJobLevel2nd = 14;
    state.m_maxJobLevel3rd = 15;
    state.m_maxJobLevelUpperJob = 16;
    state.m_maxJobLevelDoram = 17;
    state.m_maxJobLevelExtend2 = 99;
    const std::vector<std::array<int, 3>> cases = {
        // job, base level limit, job level limit
        { 23, 1, 12 }, { 4222, 1, 14 }, { 4023, 1, 11 }, { 0, 1, 11 }, { 4191, 3, 16 }, { 4054, 2, 15 },
        { 4211, 4, 16 }, { 4218, 5, 17 }, { 4008, 1, 14 }, { 1, 1, 13 }, { 4190, 3, 16 },
    };
    for (const auto& [job, base, jobLevel] : cases) {
        EXPECT_EQ(state.GetMaxBaseLevel(job), base) << job;
        EXPECT_EQ(state.GetMaxJobLevel(job), jobLevel) << job;
    }
}

TEST_F(LateOps, NpcKindActorsByObjectKindThenByJob)
{
    world.actors[5] = SActorView { .aid = 5, .objectKind = 6 };
    world.actors[6] = SActorView { .aid = 6, .objectKind = 0 };
    // Object kind 6 decides alone, although job 1 is no NPC job. Kind 0 leaves the decision to the
    // job, and so does an actor that cannot be found, as with 7 below.
    EXPECT_TRUE(state.IsNpcKindActor(5, 1));
    EXPECT_FALSE(state.IsNpcKindActor(6, 1));
    EXPECT_EQ(state.IsNpcKindActor(6, 100), CClientState::IsNpcJob(100));
    EXPECT_EQ(state.IsNpcKindActor(7, 1), CClientState::IsNpcJob(1));
}

TEST_F(LateOps, AdoptionNeedsEveryConditionInTurn)
{
    // Rebuilds the complete valid situation. It runs before each break, so a single condition
    // fails at a time and an earlier break cannot hide a later one.
    const auto allMet = [this] {
        state.m_baseLevel = 70;
        state.m_job = 1;
        state.m_effectState = 0;
        state.m_dispatcherValue = 1;
        world.actors = { { 9, SActorView { .aid = 9, .baseLevel = 50, .job = 1 } } };
        world.names = { { 9, "Kid" } };
        state.m_partyList.clear();
        SMemberInfo member;
        member.m_valid = 1;
        member.m_name = "Kid";
        state.m_partyList.push_back(member);
    };
    allMet();
    // The starting point has to pass, otherwise the failures below would prove nothing. Levels 70
    // and 50 are right at the edge, as 69 or 51 alone turns the answer.
    EXPECT_TRUE(state.CanAdopt(9));

    const std::vector<std::pair<const char*, std::function<void()>>> breaks = {
        { "own level 69", [this] { state.m_baseLevel = 69; } },
        { "own scaled job", [this] { state.m_job = 4023; } },
        { "adoption value 0", [this] { state.m_dispatcherValue = 0; } },
        { "no actor", [this] { world.actors.clear(); } },
        { "not in the party", [this] { world.names[9] = "Stranger"; } },
        { "actor level 51", [this] { world.actors[9].baseLevel = 51; } },
        { "actor first job", [this] { world.actors[9].job = 4001; } },
        { "actor scaled job", [this] { world.actors[9].job = 4191; } },
    };
    for (const auto& [name, breakIt] : breaks) {
        allMet();
        breakIt();
        EXPECT_FALSE(state.CanAdopt(9)) << name;
    }
}

TEST_F(LateOps, LowHpWarningAtMostEveryFiveSecondsAcrossTheWrap)
{
    // Starts 4096 ms before the 32-bit counter wraps. After 4999 ms it reads 903, which is smaller
    // than the start, so the elapsed time must come from an unsigned difference and not from
    // comparing the two times.
    ManualClock clock(0xFFFFF000u);
    ScopedClock scoped(clock);
    EXPECT_TRUE(state.IsLowHpWarningDue());
    clock.AdvanceMs(4999);
    // A refusal must not restart the interval, or the call one millisecond later would be refused
    // too.
    EXPECT_FALSE(state.IsLowHpWarningDue());
    clock.AdvanceMs(1);
    EXPECT_TRUE(state.IsLowHpWarningDue());
    // A warning that was granted restarts the interval at once, so asking again at the same time
    // is refused.
    EXPECT_FALSE(state.IsLowHpWarningDue());
}

TEST_F(LateOps, ReleasingTheHeldKeyTellsTheServerOnlyWhileItHoldsASkill)
{
    // A key code alone is not enough: with no keyed value set, nothing is sent and the code is
    // kept.
    state.m_heldKeyCode = 65;
    state.ReleaseHeldHotkey();
    EXPECT_TRUE(world.packets.empty());
    EXPECT_EQ(state.m_heldKeyCode, 65);

    state.SetKeyedValue(2, 3);
    state.ReleaseHeldHotkey();
    ASSERT_EQ(world.packets.size(), 1u);
    EXPECT_EQ(world.packets[0], (std::vector<std::uint8_t> { 0x11, 0x0B, 0xF4, 0x07 }));
    // Sending clears both the key code and keyed value 2, so a second release has nothing left to
    // report.
    EXPECT_EQ(state.m_heldKeyCode, 0);
    EXPECT_EQ(state.GetKeyedValue(2), 0);
}

TEST_F(LateOps, ResolvedNamesAreAnnouncedOnce)
{
    // Nobody asked for this id, so its name must not be announced.
    state.ResolvePendingName(7, "Never");
    // The id has its top bit set, which checks that it is not mangled by a signed conversion on
    // the way.
    state.AddPendingNameRequest(0x80000001u);
    // An empty name is no answer, so the request stays open.
    state.ResolvePendingName(0x80000001u, "");
    world.chatWnd = false;
    // Without a chat window the name cannot be shown, and the request has to survive for a later
    // answer.
    state.ResolvePendingName(0x80000001u, "Smith");
    EXPECT_TRUE(world.log.empty());
    EXPECT_TRUE(state.IsPendingName(0x80000001u));

    world.chatWnd = true;
    state.ResolvePendingName(0x80000001u, "Smith");
    state.ResolvePendingName(0x80000001u, "Smith");
    // Two identical answers give one announcement, the chat window first and the window manager
    // second, because the first one closes the request.
    EXPECT_EQ(world.log, (std::vector<std::string> { "chatwnd 154 Smith", "mgr 154 Smith" }));
    EXPECT_FALSE(state.IsPendingName(0x80000001u));
}

TEST_F(LateOps, FeedingSwitchesAndTheirSettingPacket)
{
    const std::string color = std::to_string(0x64FFFF);
    state.SetHomunAutoFeed(1);
    EXPECT_EQ(state.m_homunAutoFeed, 1);
    // A value other than 0 or 1 is not stored: 2 switches feeding off and prints the same message
    // an off switch would.
    state.SetHomunAutoFeed(2);
    EXPECT_EQ(state.m_homunAutoFeed, 0);
    state.SetPetAutoFeed(1);
    EXPECT_EQ(state.m_petAutoFeed, 1);
    state.SetPetAutoFeed(0);
    EXPECT_EQ(state.m_petAutoFeed, 0);
    EXPECT_EQ(world.log,
        (std::vector<std::string> { "chat 1 " + color + " " + GetMsgString(3282),
            "chat 1 " + color + " " + GetMsgString(3283), "chat 1 " + color + " " + GetMsgString(2579),
            "chat 1 " + color + " " + GetMsgString(2580) }));

    // The packet is a two-byte id, the setting as four bytes and its value as four bytes, low byte
    // first. Setting 3 is sent for the homunculus and 2 for the pet.
    state.SendHomunAutoFeed(1);
    world.packetLength = 12; // padded with zeros, never longer than asked
    state.SendPetAutoFeedSetting(0);
    world.packetLength = -1; // a variable or short length is not trusted
    state.SendPetAutoFeedSetting(1);
    // The content needs 2 + 4 + 4 = 10 bytes, so a length of 6 would cut it. Four sends therefore
    // leave two packets, one of 10 bytes and one padded to 12.
    world.packetLength = 6;
    state.SendPetAutoFeedSetting(1);
    EXPECT_EQ(world.packets,
        (std::vector<std::vector<std::uint8_t>> { { 0xD8, 0x02, 3, 0, 0, 0, 1, 0, 0, 0 },
            { 0xD8, 0x02, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 } }));
}

TEST_F(LateOps, OwnJobRefreshesItsWindows)
{
    state.SetOwnJob(4054);
    EXPECT_EQ(state.m_job, 4054);
    // The skill list is told first and the basic information window is redrawn after it.
    EXPECT_EQ(world.log,
        (std::vector<std::string> {
            "notify " + std::to_string(static_cast<int>(EStateWindow::SkillList)) + " 60 0", "basicinfo" }));
}

// A change of the own hit or spell points redraws the basic information window and the game
// mode's displays of them (the gauge under the character), only while both values are within
// their maximums and a game mode runs.
TEST_F(LateOps, HitAndSpellPointsRefreshTheWindowAndTheGameModesGauges)
{
    // Begins with the hooks the fixture installed, so notifyWindow still writes to the log while
    // two entries change.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.refreshGauges = [] { s_lateOps->log.push_back("gauges"); };
    // Static so that the hook can read it without a capture; the loop sets it for each case.
    static bool s_gameMode = true;
    hooks.hasGameMode = [] { return s_gameMode; };
    SetClientStateHooks(hooks);
    const std::string basicInfo = "notify " + std::to_string(static_cast<int>(EStateWindow::BasicInfo)) + " "
        + std::to_string(kStateWindowInvalidate) + " 0";
    struct SCase {
        int hp, maxHp, sp, maxSp;
        bool gameMode;
        std::vector<std::string> log;
    };
    // Zero hit points are still within range and refresh. One point over either maximum, 201 of
    // 200 or 12 of 11, holds back both lines and not just the one for that value.
    const std::vector<SCase> cases = {
        { 30, 200, 11, 11, true, { basicInfo, "gauges" } },
        { 0, 200, 0, 11, true, { basicInfo, "gauges" } },
        { 201, 200, 11, 11, true, {} },
        { 30, 200, 12, 11, true, {} },
        { 30, 200, 11, 11, false, {} },
    };
    for (const SCase& c : cases) {
        world.log.clear();
        state.m_own.m_hp = c.hp;
        state.m_own.m_maxHp = c.maxHp;
        state.m_own.m_sp = c.sp;
        state.m_own.m_maxSp = c.maxSp;
        s_gameMode = c.gameMode;
        state.OnHpSpChanged();
        EXPECT_EQ(world.log, c.log) << c.hp << "/" << c.maxHp << " " << c.sp << "/" << c.maxSp << " " << c.gameMode;
    }
}

TEST_F(LateOps, OneRankingDisplayWaitsAtATime)
{
    ManualClock clock;
    clock.SetUnixTime(5000);
    ScopedClock scoped(clock);
    // Ties the scheduler instance to this scope, so it is destroyed even when an ASSERT leaves the
    // test early. It is declared after the clock and therefore goes away first.
    struct SSchedulerScope {
        SSchedulerScope() { CTimeScheduler::CreateInstance(); }
        ~SSchedulerScope() { CTimeScheduler::DestroyInstance(); }
    } scheduler;
    ASSERT_NE(g_TimeScheduler, nullptr);
    std::array<std::uint8_t, CClientState::kRankingRecordBytes> record {};
    // Marks the first and the last byte, so the logged "1 9" shows that the record arrived at its
    // full length.
    record[0] = 1;
    record[87] = 9;
    state.SetRankingSchedule(0, record); // nothing waits yet
    state.SetRankingSchedule(1, record);
    state.SetRankingSchedule(1, record);
    // The second request is ignored while the first still waits: one start at the clock's 5000
    // seconds and one schedule in the scheduler.
    EXPECT_EQ(world.rankingStarts, (std::vector<std::int64_t> { 5000 }));
    EXPECT_EQ(world.log, (std::vector<std::string> { "ranking 1 9" }));
    ASSERT_EQ(g_TimeScheduler->Count(), 1u);
    // The state remembers the id and the scheduler owns the object, so this pointer is borrowed.
    const CSchedule* waiting = g_TimeScheduler->FindSchedule(state.m_rankingScheduleId);
    ASSERT_NE(waiting, nullptr);

    state.SetRankingSchedule(0, record);
    // Cancelling marks the waiting schedule as inactive, so the change can be read through the
    // pointer taken before.
    EXPECT_FALSE(waiting->IsActive());
}

TEST_F(LateOps, MirrorListCopiesInventoryItemsInOrder)
{
    state.m_itemList = { LateOpsItem(3, "501"), LateOpsItem(4, "502"), LateOpsItem(5, "503") };
    state.m_mirrorItemList = { LateOpsItem(8, "old") };
    // The result follows the order of this request and not that of the inventory. Index 99 has no
    // item and is skipped without leaving a gap, and the old entry in the mirror list is replaced.
    const std::uint16_t indexes[] = { 4, 99, 3 };
    state.SetMirrorItemList(indexes);
    ASSERT_EQ(state.GetMirrorItemCount(), 2);
    EXPECT_EQ(state.GetMirrorItemAt(0).m_itemId, "502");
    EXPECT_EQ(state.GetMirrorItemAt(1).m_itemId, "501");
}

TEST_F(LateOps, CurrentMapNameWithoutATerminatingZero)
{
    // Fills the array up to its last byte, so there is no zero to stop at. The name has to be read
    // by the array's size; otherwise the lookup would run on into the next member.
    std::memcpy(state.m_mapName.data(), "abcdefghijklmnop", state.m_mapName.size());
    std::string asked;
    SClientStateHooks hooks = ClientStateHooks();
    // Gives the hook a way to the local string without a capture. It is set back to null at the
    // end, since the string dies with the test while the static stays.
    static std::string* s_asked = nullptr;
    s_asked = &asked;
    hooks.mapDisplayName = [](std::string_view name) {
        *s_asked = std::string(name);
        return std::string("Shown");
    };
    SetClientStateHooks(hooks);
    EXPECT_EQ(state.GetCurrentMapDisplayName(), "Shown");
    EXPECT_EQ(asked, "abcdefghijklmnop.rsw");
    s_asked = nullptr;
}

TEST_F(LateOps, ScriptPredicatesAndTheOwnLookValue)
{
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    // Without a loaded script the answer is a plain false.
    EXPECT_FALSE(state.IsTopLayer(1)); // no script yet
    // The helper returns an error text, so an empty result means that the script was loaded.
    ASSERT_EQ(OpenStateLua(state, R"(
function IsTopLayer(v) return v == 77 end
function IsPetAccessory(id) return id == 10013 end
)"),
        "");
    state.m_robe = 77;
    // -1 asks about the character's own value, here the 77 in m_robe, so the script sees 77 and
    // not -1.
    EXPECT_TRUE(state.IsTopLayer(-1));
    EXPECT_TRUE(state.IsTopLayer(77));
    EXPECT_FALSE(state.IsTopLayer(76));
    EXPECT_TRUE(state.IsPetAccessory(10013));
    EXPECT_FALSE(state.IsPetAccessory(10014));
}
