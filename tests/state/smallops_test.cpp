/*
 * Checks small operations of the client state that depend little on each other: the masked
 * character name, job and percentage tables, item view classes, the frame choice of layered
 * animations, and look-ups that must give a neutral value when nothing fits. Most are pure
 * functions tested at the borders of their ranges. The item table, the clock and the hooks are
 * shared by the process, so the tests that change them put them back before they end.
 */
#include "gamedata/itemtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An action resource as the layer animation reads it: per action a frame count and a delay;
// the motion of a frame is the frame's own number.
struct FakeAct {
    // The three getters ignore the action, so one FakeAct serves for whichever action is asked
    // for. GetMotion returns a reference into motions, so a pointer taken from it is valid while
    // the act lives. A frame outside the range throws through at() instead of reading past the
    // end.
    int frames = 0;
    float delay = 0.0f;
    std::vector<int> motions;

    int GetMotionCount(int) const { return frames; }
    float GetDelay(int) const { return delay; }
    const int& GetMotion(int, int frame) const { return motions.at(static_cast<std::size_t>(frame)); }
};

// Stores i as motion i, so the value behind a returned pointer can be compared directly with the
// frame number.
FakeAct MakeFakeAct(int frames, float delay)
{
    FakeAct act { frames, delay, {} };
    for (int i = 0; i < frames; ++i) {
        act.motions.push_back(i);
    }
    return act;
}

// Lets the plain function below reach a map that is local to a test. It has to be set before the
// hook is linked, because the look-up uses it without a check, and the hook is removed before the
// map goes out of scope.
std::map<int, SActorView>* s_smallOpsActors = nullptr;

std::optional<SActorView> FindSmallOpsActor(int aid)
{
    const auto found = s_smallOpsActors->find(aid);
    return found != s_smallOpsActors->end() ? std::optional(found->second) : std::nullopt;
}

} // namespace

TEST(SmallOperations, TheMaskedNameNeverHoldsItsPlainBytes)
{
    CClientState state;
    EXPECT_EQ(state.GetCharName(), "") << "a new state holds the empty name";
    state.SetCharName("Alice");
    const std::string first = state.GetCharName();
    // The explicit length 8 keeps the zero and "junk" inside the string. Without it the text would
    // end at "Bob" and the cut would not be tested.
    state.SetCharName(std::string("Bob\0junk", 8));
    const std::string second = state.GetCharName();
    EXPECT_EQ(first, "Alice") << "each result is the caller's own copy";
    EXPECT_EQ(second, "Bob") << "the name ends at its first zero";
    // Covers the whole buffer and not just the three letters. The rest counts as zeros, so a
    // masked byte of 0 there fails as well and the name's length can't be read off.
    for (std::size_t i = 0; i < state.m_charNameMasked.size(); ++i) {
        const char plain = i < 3 ? "Bob"[i] : '\0';
        EXPECT_NE(static_cast<char>(state.m_charNameMasked[i]), plain) << i;
    }
    // A name of 70 characters is cut to 63.
    state.SetCharName(std::string(70, 'n'));
    EXPECT_EQ(state.GetCharName(), std::string(63, 'n'));
}

TEST(SmallOperations, JobMappingsAndScales)
{
    struct RobeCase {
        int job;
        int robe;
    };
    // Job 30 stands for those without a mapping: the function returns the job it was given.
    for (const RobeCase& c : std::vector<RobeCase> { { 0, 4124 }, { 4071, 4120 }, { 4078, 4120 }, { 30, 30 },
             { 4226, 4234 }, { 4238, 4234 }, { 4242, 4248 }, { 25, 4114 } }) {
        EXPECT_EQ(CClientState::GetRobeJob(c.job), c.robe) << c.job;
    }
    int robeKeys = 0;
    for (int job = 0; job <= 25000; ++job) {
        // Counts the jobs that map to something other than themselves. The total of 129 catches an
        // entry added or lost between the sampled cases above.
        robeKeys += CClientState::GetRobeJob(job) != job ? 1 : 0;
        // Both tables list the same ranges; a slip in either one shows here.
        EXPECT_EQ(CClientState::IsScaledJob(job), CClientState::GetJobScale(job) != 1.0f) << job;
    }
    EXPECT_EQ(robeKeys, 129);
    struct ScaleCase {
        int job;
        float scale;
    };
    for (const ScaleCase& c : std::vector<ScaleCase> {
             { 4220, 0.8f }, { 4023, 0.75f }, { 4191, 0.75f }, { 4030, 0.82f }, { 4022, 1.0f }, { 4248, 0.82f } }) {
        EXPECT_FLOAT_EQ(CClientState::GetJobScale(c.job), c.scale) << c.job;
    }
    // The second argument narrows the set: 4104 belongs with false but not with true, while 20
    // belongs even with true.
    EXPECT_TRUE(CClientState::IsJobSet19or20(4104, false));
    EXPECT_FALSE(CClientState::IsJobSet19or20(4104, true));
    EXPECT_TRUE(CClientState::IsJobSet19or20(20, true));
}

TEST(SmallOperations, BandsAndWords)
{
    struct BandCase {
        int value;
        int band;
    };
    // The borders are inclusive at the top: 10 is band 0, 11 and 25 are band 1, and 26 starts band
    // 2. Values outside 0 to 100, such as 101 and -1, fall back to band 0.
    for (const BandCase& c : std::vector<BandCase> {
             { 10, 0 }, { 11, 1 }, { 25, 1 }, { 26, 2 }, { 76, 3 }, { 91, 4 }, { 100, 4 }, { 101, 0 }, { -1, 0 } }) {
        EXPECT_EQ(CClientState::GetPercentBand(c.value), c.band) << c.value;
    }
    EXPECT_EQ(CClientState::GetPercentBandOf1000(760), 3);
    // The value is divided by ten without rounding: 755 becomes 75, which is still band 2, while
    // 760 becomes 76 and reaches band 3.
    EXPECT_EQ(CClientState::GetPercentBandOf1000(755), 2);
    EXPECT_EQ(CClientState::GetLevelBand(9), 1);
    EXPECT_EQ(CClientState::GetLevelBand(20), 2);
    EXPECT_EQ(CClientState::GetLevelBand(40), 3);
    EXPECT_EQ(CClientState::GetLevelBand(41), 4);
    EXPECT_EQ(CClientState::GetHungerWord(-1), "몰라요.");
    EXPECT_EQ(CClientState::GetHungerWord(100), "아주 배부름");
    EXPECT_EQ(CClientState::GetIntimacyWord(250), "어색함");
    EXPECT_EQ(CClientState::GetIntimacyWord(1001), "저는 모릅니다아아아.");
}

TEST(SmallOperations, ItemViewClassesHideTheListedIds)
{
    // The item table is global, so rows of other tests are removed first and the two rows made
    // here are removed at the end.
    ClearItemTables();
    GetItemTable()[2100].m_viewClass = 6;
    GetItemTable()[2150].m_viewClass = 7;
    EXPECT_EQ(CClientState::GetItemViewClass(2100), 6);
    // 2150 has a row with class 7 but is on the hidden list, so the filtered call gives -1 and the
    // raw call still gives 7.
    EXPECT_EQ(CClientState::GetItemViewClass(2150), -1);
    EXPECT_EQ(CClientState::GetItemViewClassRaw(2150), 7);
    EXPECT_EQ(CClientState::GetItemViewClass(465000), -1);
    ClearItemTables();
}

TEST(SmallOperations, LayerAnimationFrames)
{
    ManualClock clock { 1000 };
    ScopedClock scoped { clock };
    const FakeAct base = MakeFakeAct(8, 2.0f);
    const FakeAct layer = MakeFakeAct(24, 2.0f);
    CClientState state;
    int frame = -1;
    clock.SetMs(1000 + 96);
    // 24 layer frames over 8 base frames make three per group, so group 3 owns frames 9 to 11.
    // After 96 ms at delay 2 the animation has reached the third of them, 11.
    const int* motion = state.StartItemAnimation(base, layer, 0, 3, 1000, frame);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(frame, 11);
    EXPECT_EQ(*motion, 11);
    // Started 96 ms before the millisecond clock wraps.
    clock.SetMs(0);
    // Reset so that the 11 left by the first call can't satisfy the check below. The start time is
    // 96 below 2^32, so unsigned subtraction from 0 gives 96 ms again.
    frame = -1;
    EXPECT_NE(state.StartItemAnimation(base, layer, 0, 3, 0xFFFFFFFFu - 95, frame), nullptr);
    EXPECT_EQ(frame, 11);

    struct Case {
        int baseFrames;
        int layerFrames;
        float delay;
        int group;
        std::optional<int> frame;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // No frame results when the layer count is no multiple of the base count (20 over 8), when
    // there is just one layer frame per base frame, when the base is empty, or when the group is
    // outside 0 to 7. A delay of 0, NaN or below zero is replaced by a usable one, which gives
    // frame 10.
    for (const Case& c : std::vector<Case> { { 8, 20, 2, 3, std::nullopt }, { 8, 8, 2, 0, std::nullopt },
             { 0, 8, 2, 0, std::nullopt }, { 8, 24, 0, 3, 10 }, { 8, 24, nan, 3, 10 }, { 8, 24, -5, 3, 10 },
             { 8, 24, 2, 8, std::nullopt }, { 8, 24, 2, -1, std::nullopt } }) {
        EXPECT_EQ(CClientState::ItemAnimationFrame(c.baseFrames, c.layerFrames, c.delay, c.group, 96), c.frame)
            << c.baseFrames << "/" << c.layerFrames << " delay " << c.delay << " group " << c.group;
    }
}

TEST(SmallOperations, ActorsAndSelections)
{
    CClientState state;
    EXPECT_FALSE(state.GetActorByAid(10)) << "no game mode";

    std::map<int, SActorView> actors;
    actors[20].aid = 20;
    s_smallOpsActors = &actors;
    SClientStateHooks hooks;
    hooks.findActor = &FindSmallOpsActor;
    SetClientStateHooks(hooks);
    ASSERT_TRUE(state.GetActorByAid(20));
    EXPECT_EQ(state.GetActorByAid(20)->aid, 20);
    EXPECT_FALSE(state.GetActorByAid(10));
    SetClientStateHooks({});

    // The selection is the last entry that isn't -1: 3 for { 1, 2, 3 }, then 2 once the third
    // entry is cleared, and -1 when nothing is left.
    state.m_buyingStore.selection = { 1, 2, 3 };
    EXPECT_EQ(state.GetBuyingStoreSelection(), 3);
    state.ClearBuyingStoreSelection(1, 0, 0);
    EXPECT_EQ(state.m_buyingStore.selection, (std::array<int, 3> { 1, 2, -1 }));
    EXPECT_EQ(state.GetBuyingStoreSelection(), 2);
    state.ClearBuyingStoreSelection(0, 1, 1);
    EXPECT_EQ(state.GetBuyingStoreSelection(), -1);

    // Key 5 occurs twice and the first pair wins, so the result is 50 and not 70. A missing key
    // gives -1.
    state.m_actorDurations = { { 5, 50 }, { 6, 60 }, { 5, 70 } };
    EXPECT_EQ(state.FindPairValue(5), 50);
    EXPECT_EQ(state.FindPairValue(7), -1);

    state.m_spareShortcuts[1] = { 1, 2036, 5 };
    state.ClearByteBlock14();
    EXPECT_EQ(state.m_spareShortcuts[1].id, 0u);
    state.m_petStateIds = { 3, 4 };
    state.ResetTargetIds();
    EXPECT_EQ(state.m_petStateIds, (std::array<int, 2> { -1, -1 }));

    state.m_sex = 1;
    // Reading the sex also stores it in m_sexCached, so the getter has a side effect.
    EXPECT_EQ(state.GetCharSex(), 1);
    EXPECT_EQ(state.m_sexCached, 1);
}

TEST(SmallOperations, NameTablesAndPathsOutsideTheirRanges)
{
    CClientState state;
    state.m_shieldNames[2] = "buckler";
    state.m_accessoryNames = { "", "ribbon" };
    EXPECT_EQ(state.GetNameTableEntry(CClientState::ENameTable::Shield, 2), "buckler");
    EXPECT_EQ(state.GetNameTableEntry(CClientState::ENameTable::Accessory, 1), "ribbon");
    // The table has two entries, so index 2 is the first one past the end. Like -1 below it gives
    // an empty name.
    EXPECT_EQ(state.GetNameTableEntry(CClientState::ENameTable::Accessory, 2), "");
    EXPECT_EQ(state.GetNameTableEntry(CClientState::ENameTable::Sex, -1), "");
    EXPECT_EQ(state.GetRobeSprName(0, 1, 3, true), "") << "no UI resource manager";
    EXPECT_EQ(state.GetMonsterActName(1002), "");
}
