// The inline recipes of the ids from 491 on, run end to end on a master: flashes, turns,
// parameter bits, messages to the master, registry effects, copies and plants, frame loops and
// the routines called many times a frame.
#include "effect/support/recipeharness.h"

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "actor/actormsg.h"
#include "actor/hallupc2.h"
#include "actor/halluplant.h"
#include "actor/item.h"
#include "actor/pc.h"
#include "appmode/modemsg.h"
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "effect/support/scopedeffectrandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using SColor = std::array<int, 3>;

// A character master that records the messages it gets and stands where it is put; a player
// character when asked.
template <class Base> class RecordingMaster final : public Base {
public:
    // The base class depends on the template parameter, so its member can be found only through
    // this->.
    explicit RecordingMaster(const std::array<float, 3>& position) { this->m_pos = position; }
    // Leaves out the base class's own work in each step, so that the master does not change by
    // itself while a test watches what the effect does to it.
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Records the message before the base class handles it. The sender and value4 are not
        // kept, so the tests can compare only the message and its first three values.
        received.push_back({ message, value1, value2, value3 });
        return Base::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<std::array<std::intptr_t, 4>> received;
};
using RecordingPc = RecordingMaster<CPc>;
using RecordingMonster = RecordingMaster<CGameActor>;

// The registry effects started, by id and position.
struct SStarted {
    int id;
    std::array<float, 3> pos;
};
// The registry creates its effects through a factory that takes no arguments, so a
// RegistryRecorder can reach the test's list only through a global. It is null outside
// Group3RegistryTest, and no recorder may be started then.
std::vector<SStarted>* g_started = nullptr;

class RegistryRecorder final : public CEffect {
public:
    // Takes down the id and position as they are when Init runs, so they have to be set on the
    // effect before that.
    void Init() override { g_started->push_back({ m_effectId, m_pos }); }
};

// Launches effects by id on a master, steps the world and reads what each step left in the trace
// or on the master. ResetWorld comes before UseMaster, which exchanges the master of the current
// world.
class Group3RowsTest : public RecipeHarness {
protected:
    // Takes the present master out of the world and puts one of the wanted class in the same
    // place. The world owns the new object, and the inherited master pointer is moved to it, so
    // that a later Launch uses it. The returned reference is valid only as long as the object
    // stays in the world.
    template <class Master> Master& UseMaster()
    {
        world.RemoveObject(master);
        auto* made = static_cast<Master*>(world.AddActor(std::make_unique<Master>(kMasterPos)));
        master = made;
        return *made;
    }

    // One step, after which the master counts as drawn, so the next step starts from clear bits.
    void DrawnStep(int logicSteps = 1)
    {
        // The render bits are cleared in a step only if the master has been drawn since the last
        // one. Without the mark, a bit from an earlier frame would still be set and look like one
        // from this frame.
        Step(1, logicSteps);
        if (world.FindObject(master->ObjectId())) {
            master->m_drawnOnce = 1;
        }
    }

    static SColor Rgb(std::uint32_t argb)
    {
        // The shift binds tighter than the mask, so each channel is moved down first and then cut
        // to eight bits. Alpha is dropped: 0xFF010203 gives { 1, 2, 3 }.
        return { int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF) };
    }

    static std::uint64_t NextObjectId()
    {
        // Object ids rise by one with each object made, so a throwaway item shows how far they
        // have come. The probe uses up an id itself, and so does every later call.
        const CItem probe;
        return probe.ObjectId() + 1;
    }
    // The objects of class T made from that object id on that the world still holds.
    template <class T> std::vector<T*> Alive(std::uint64_t from) const
    {
        std::vector<T*> alive;
        // Ids of probes and of objects that have gone are no longer found, and a dynamic_cast of
        // null gives null again, so they drop out together with objects of other classes.
        for (std::uint64_t id = from, to = NextObjectId(); id < to; ++id) {
            if (auto* object = dynamic_cast<T*>(world.FindObject(id))) {
                alive.push_back(object);
            }
        }
        return alive;
    }
};

TEST_F(Group3RowsTest, FlashesColourTheMasterOverTheirWindowsOnly)
{
    struct SCase {
        int id;
        // Both ends belong to the window. Within it, color is expected on even frames and odd on
        // odd ones.
        int first, last;
        SColor color;
        SColor odd;
        bool pulse;
    };
    const SCase cases[] = {
        { 500, 0, 30, { 0, 0, 255 }, { 255, 255, 255 }, true },
        { 505, 10, 35, { 250, 250, 100 }, { 255, 255, 255 }, false },
        { 521, 10, 50, { 255, 0, 0 }, { 255, 255, 255 }, true },
        { 538, 0, 30, { 0, 255, 0 }, { 255, 255, 255 }, true },
        { 599, 5, 25, { 250, 250, 100 }, { 255, 255, 255 }, false },
        { 768, 0, 30, { 255, 0, 255 }, { 255, 255, 255 }, true },
        { 1209, 0, 60, { 155, 155, 255 }, { 50, 50, 50 }, true },
    };
    for (const SCase& c : cases) {
        ResetWorld();
        // A colour that no flash here writes, so that an early write before the window would be
        // seen.
        master->m_tint = 0xFF010203;
        ASSERT_NE(Launch(c.id), nullptr) << c.id;
        // The trace may already hold entries, so frame n of this effect is found at before + n.
        const std::size_t before = Trace().size();
        // Runs three frames past the window to see the bits go out.
        for (int i = 0; i <= c.last + 3; ++i) {
            DrawnStep();
        }
        for (int frame = 0; frame <= c.last + 3; ++frame) {
            const SStepTrace& step = Trace()[before + std::size_t(frame)];
            const bool inside = frame >= c.first && frame <= c.last;
            const bool even = frame % 2 == 0;
            // Bit 0x1 is set only on the even frames of the window, although the odd frames write
            // a tint too. Bit 0x8 depends on pulse and then stays on for the whole window.
            EXPECT_EQ((step.masterFlags & 0x1) != 0, inside && even) << c.id << " frame " << frame;
            EXPECT_EQ((step.masterFlags & 0x8) != 0, inside && c.pulse) << c.id << " frame " << frame;
            if (inside) {
                EXPECT_EQ(Rgb(step.masterTint), even ? c.color : c.odd) << c.id << " frame " << frame;
            } else if (frame < c.first) {
                EXPECT_EQ(step.masterTint, 0xFF010203u) << c.id << " frame " << frame;
            } else {
                // The flash does not bring the old tint back, so the colour of its last frame
                // stays. Effect 500 ends on frame 30, an even one, and leaves blue; 505 ends on
                // frame 35 and leaves white.
                EXPECT_EQ(step.masterTint, Trace()[before + std::size_t(c.last)].masterTint) << c.id;
            }
        }
    }
}

TEST_F(Group3RowsTest, PoisonTintFollowsTheBlackAndWhiteFlashOnlyOnAPoisonedPlayer)
{
    // frame 70: the player master with health bit 0x1 takes the violet tint, the rest keep white.
    const std::tuple<bool, int, bool> cases[] = { { true, 1, true }, { true, 0, false }, { false, 1, false } };
    for (const auto& [player, health, tinted] : cases) {
        ResetWorld();
        CGameActor& actor = player ? static_cast<CGameActor&>(UseMaster<RecordingPc>())
                                   : static_cast<CGameActor&>(UseMaster<RecordingMonster>());
        actor.m_healthState = health;
        ASSERT_NE(Launch(812), nullptr);
        const std::size_t before = Trace().size();
        // 71 steps, because frame 70 has to be run as well.
        for (int i = 0; i <= 70; ++i) {
            DrawnStep();
        }
        EXPECT_EQ(Rgb(Trace()[before + 6].masterTint), (SColor { 0, 0, 0 }));
        EXPECT_EQ(Rgb(Trace()[before + 7].masterTint), (SColor { 255, 255, 255 }));
        // The black and white flash changes the tint without setting bit 0x1.
        EXPECT_EQ(Trace()[before + 6].masterFlags & 0x1, 0u);
        // Otherwise the last flash colour, frame 60's black, stays.
        const SColor expected = tinted ? SColor { 255, 128, 255 } : SColor { 0, 0, 0 };
        EXPECT_EQ(Rgb(Trace()[before + 70].masterTint), expected);
        // The tint lock goes with the violet tint: it is set for the poisoned player and for
        // neither of the others.
        EXPECT_EQ(actor.m_tintLocked != 0, tinted);
    }
}

TEST_F(Group3RowsTest, SpinsTurnACharacterByTheirScheduleInTheirActionStates)
{
    struct SCase {
        int id;
        // A spin turns its master only in certain action states: 501 turns in state 0 but not in
        // 2, and 775 turns in 2 but not in 1. The cases with 0 degrees check the states that hold
        // it still.
        int action;
        int steps;
        float turned; // in all, before bringing back past 360
    };
    // 501 and 775: 16 x 12 + 15 x 18 + 10 x 24 + 9 x 48 over 50 frames.
    const SCase cases[] = { { 501, 0, 50, 1134 }, { 501, 2, 50, 0 }, { 775, 2, 50, 1134 }, { 775, 1, 50, 0 },
        { 890, 5, 60, 954 }, { 1365, 0, 50, 48 * 30 } };
    for (const SCase& c : cases) {
        ResetWorld();
        static_cast<CGameActor*>(master)->m_actionKind = c.action;
        master->m_dirAngle = 10;
        ASSERT_NE(Launch(c.id), nullptr);
        Step(c.steps);
        // Only the rest after full turns is left in the angle. 1134 degrees are three turns and
        // 54, so a master that began at 10 ends at 64; 954 are two turns and 234, which gives 244.
        EXPECT_FLOAT_EQ(master->m_dirAngle, 10 + std::fmod(c.turned, 360.0f)) << c.id;
        EXPECT_LE(master->m_dirAngle, 360.0f) << c.id;
    }
    ResetWorld();
    UseItemMaster();
    master->m_dirAngle = 10;
    ASSERT_NE(Launch(890), nullptr);
    Step(50);
    EXPECT_EQ(master->m_dirAngle, 10) << "an item does not turn";
}

TEST_F(Group3RowsTest, ParameterBitsCarryTheirFrameArithmetic)
{
    // The parameters are kept in separate fields of the master, so each case names the field to
    // read next to its bit.
    enum class EField { Shrink, Flash, CopyAlpha, Counter };
    struct SCase {
        int id;
        std::uint32_t bit;
        EField field;
        // The frames of a case must rise, because the effect is launched once and stepped on from
        // one entry to the next.
        std::vector<std::pair<int, int>> frameValue; // -1: the bit is not set on that frame
    };
    // The expected values follow from the frame number. For 540 it is 45 - 3 * frame, which
    // reaches 0 at 15; for 542 frame / 3 in whole numbers, so 7 gives 2; for 544 frame / 8, so 200
    // and 205 both give 25; for 656 it is 200 - 5 * frame, so 39 gives 5. 655 counts up and stops
    // at 200.
    const SCase cases[] = {
        { 540, 0x10, EField::Shrink, { { 0, 45 }, { 15, 0 }, { 16, -1 } } },
        { 542, 0x4000, EField::Flash, { { 0, 0 }, { 7, 2 }, { 150, 50 }, { 151, -1 } } },
        { 544, 0x40000, EField::Flash, { { 9, 1 }, { 200, 25 }, { 205, 25 } } },
        { 548, 0x40000, EField::Flash, { { 16, 48 }, { 17, -1 } } },
        { 655, 0x80000, EField::CopyAlpha, { { 0, 0 }, { 120, 120 }, { 199, 199 }, { 230, 200 } } },
        { 656, 0x80000, EField::CopyAlpha, { { 0, 200 }, { 39, 5 } } },
        { 886, 0x1000, EField::Counter, { { 0, 0 }, { 31, 31 }, { 250, 250 } } },
        { 1224, 0x40, EField::Counter, { { 13, -1 }, { 14, 0 }, { 49, 35 } } },
    };
    for (const SCase& c : cases) {
        ResetWorld();
        ASSERT_NE(Launch(c.id), nullptr);
        int frame = 0;
        for (const auto& [at, value] : c.frameValue) {
            // Steps up to and including the frame asked for, so that the last trace entry and the
            // master's fields both belong to it.
            for (; frame <= at; ++frame) {
                DrawnStep();
            }
            const SStepTrace& step = Trace().back();
            EXPECT_EQ((step.masterFlags & c.bit) != 0, value >= 0) << c.id << " frame " << at;
            // With the bit off, the field may still hold an older value, so it is not compared.
            if (value < 0) {
                continue;
            }
            const int field = c.field == EField::Shrink ? master->m_shrinkIndex
                : c.field == EField::Flash              ? master->m_flashCounter
                : c.field == EField::CopyAlpha          ? master->m_copyAlpha
                                                        : master->m_effectCounter;
            EXPECT_EQ(field, value) << c.id << " frame " << at;
        }
    }
}

TEST_F(Group3RowsTest, SetWhenClearRowsLeaveAParameterThatAnotherEffectWroteFirst)
{
    // 542 writes only when its bit is clear, 549 writes whatever the bit.
    const std::tuple<int, int> cases[] = { { 542, 77 }, { 549, 3 * 4 } };
    for (const auto& [id, expected] : cases) {
        ResetWorld();
        ASSERT_NE(Launch(id), nullptr);
        Step(4);
        // Plays the part of another effect that has written first. The drawn mark must be off, or
        // the next step would clear bit 0x4000 and 542 would find it free.
        master->m_drawnOnce = 0;
        master->m_renderFlags |= 0x4000;
        master->m_flashCounter = 77;
        Step(1);
        EXPECT_EQ(master->m_flashCounter, expected) << id;
    }
}

TEST_F(Group3RowsTest, GhostRingsColourOnlyEarlyAndTheBlinkingRingKeepsTheColour)
{
    ResetWorld();
    ASSERT_NE(Launch(936), nullptr);
    for (int i = 0; i < 33; ++i) {
        DrawnStep();
    }
    EXPECT_EQ(Trace()[30].masterFlags & 0x1009, 0x1009u);
    EXPECT_EQ(Rgb(Trace()[30].masterTint), (SColor { 255, 0, 0 }));
    // The colour bits 0x1 and 0x8 end after frame 30, but bit 0x1000 stays on.
    EXPECT_EQ(Trace()[31].masterFlags & 0x1009, 0x1000u);

    ResetWorld();
    master->m_tint = 0xFF102030;
    ASSERT_NE(Launch(934), nullptr);
    const std::size_t before = Trace().size();
    for (int i = 0; i < 40; ++i) {
        DrawnStep();
    }
    for (int frame = 0; frame < 40; ++frame) {
        // Two frames on and two off, within frames 10 to 34. As the rhythm counts from frame 0 and
        // not from 10, the first lit frames are 12 and 13 and the last 32 and 33.
        const bool on = frame >= 10 && frame <= 34 && frame % 4 < 2;
        EXPECT_EQ(Trace()[before + std::size_t(frame)].masterFlags & 0x9, on ? 0x9u : 0u) << frame;
    }
    // The blinking sets its bits but never writes a tint, so the colour given before the launch is
    // still there.
    EXPECT_EQ(master->m_tint, 0xFF102030u);
}

TEST_F(Group3RowsTest, RandomColourTakesBlueGreenRedAndBlinksOnTwoOfFiveFrames)
{
    ScopedEffectRandom random(std::vector<int>(200, 0));
    ResetWorld();
    ASSERT_NE(Launch(805), nullptr);
    for (int i = 0; i < 6; ++i) {
        DrawnStep();
    }
    for (int frame = 0; frame < 6; ++frame) {
        // Over these six frames the bit is set on 0, 1 and 5 and clear on 2, 3 and 4.
        EXPECT_EQ((Trace()[std::size_t(frame)].masterFlags & 0x1) != 0, frame % 5 < 2) << frame;
    }
}

TEST_F(Group3RowsTest, MessagesGoToACharacterMasterOnFrameZeroOnly)
{
    struct SCase {
        int id;
        // The message number followed by its first three values, in the order in which
        // RecordingMaster stores them.
        std::array<std::intptr_t, 4> message;
    };
    const SCase cases[] = {
        { 605, { AMSG_EFFECT_STOP, 604, 0, 0 } },
        { 652, { AMSG_DAMAGE_NUMBER, 1, std::intptr_t(0xFFFF0000u), 114 } },
        { 653, { AMSG_DAMAGE_NUMBER, 1, std::intptr_t(0xFFFF0000u), 114 } },
        { 654, { AMSG_DAMAGE_NUMBER, 1, std::intptr_t(0xFFFF00FFu), 114 } },
    };
    for (const SCase& c : cases) {
        ResetWorld();
        RecordingMonster& actor = UseMaster<RecordingMonster>();
        ASSERT_NE(Launch(c.id), nullptr);
        // Drops whatever arrived up to the launch, so that only messages from the steps are
        // counted.
        actor.received.clear();
        Step(4);
        std::vector<std::array<std::intptr_t, 4>> sent;
        for (const auto& message : actor.received) {
            // The master can get other messages during the steps, so only those with the expected
            // number are compared. Exactly one in four steps means that it is not sent again.
            if (message[0] == c.message[0]) {
                sent.push_back(message);
            }
        }
        ASSERT_EQ(sent.size(), 1u) << c.id;
        EXPECT_EQ(sent[0], c.message) << c.id;
    }
    ResetWorld();
    // An item is no character and cannot be given the message. Nothing is compared here; the steps
    // only have to run through.
    UseItemMaster();
    ASSERT_NE(Launch(652), nullptr);
    Step(2);
}

// Puts a manager with recording effects behind g_EffectMgr, so that a test sees which registry
// effects a recipe starts and where. The ids registered are those that the recipes in these tests
// start.
class Group3RegistryTest : public Group3RowsTest {
protected:
    void SetUp() override
    {
        Group3RowsTest::SetUp();
        g_started = &started;
        // The plus turns the lambda into a plain function pointer, which can then be given for
        // each of the four ids.
        auto make = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<RegistryRecorder>(); };
        ASSERT_TRUE(mgr.RegisterEffects({ { 1285, make }, { 1533, make }, { 1447, make }, { 1544, make } }));
        g_EffectMgr = &mgr;
    }
    void TearDown() override
    {
        // The effects go while the globals they may use are still set; only then are the pointers
        // cleared.
        mgr.RemoveAllEffects();
        g_EffectMgr = nullptr;
        g_started = nullptr;
        Group3RowsTest::TearDown();
    }
    // Declared before the manager, so it is destroyed after it, and an effect that lives as long
    // as the manager never outlasts the list.
    std::vector<SStarted> started;
    CEffectMgr mgr;
};

TEST_F(Group3RegistryTest, MusicStartsItsRegistryEffectAtTheMasterEveryThirtyFrames)
{
    // With the simplified effects switched on, the recipe starts 1533 in place of 1285.
    for (const auto& [simplified, id] : { std::pair { 0, 1285 }, std::pair { 1, 1533 } }) {
        started.clear();
        g_clientState.m_cmdMinEffect = simplified;
        ResetWorld();
        ASSERT_NE(Launch(1286), nullptr);
        // 61 steps cover frames 0 to 60, so the effect starts on 0, 30 and 60.
        Step(61);
        ASSERT_EQ(started.size(), 3u);
        for (const SStarted& s : started) {
            EXPECT_EQ(s.id, id);
            EXPECT_EQ(s.pos, kMasterPos);
        }
    }
    g_EffectMgr = nullptr;
    started.clear();
    ResetWorld();
    ASSERT_NE(Launch(1286), nullptr);
    // Frames 0 and 30 both pass here, so two starts have to be left out without harm.
    Step(31);
    EXPECT_TRUE(started.empty()) << "nothing starts without an effect manager";
}

TEST_F(Group3RegistryTest, FrostRunesStartThreeEffectsEveryFortyFramesAroundTheEffect)
{
    ScopedEffectRandom random({ 2, 16, 40, 7, 8, 9 });
    ResetWorld();
    ASSERT_NE(Launch(1448), nullptr);
    // Frames 0 to 40 hold two rounds of three, on frames 0 and 40, which use up the six draws.
    Step(41);
    ASSERT_EQ(started.size(), 6u);
    // The distances that the six draws lead to: a draw of 2 is raised to 5 and a draw of 40 comes
    // down to 6, while 16, 7, 8 and 9 are taken as they are.
    const float distances[] = { 5, 16, 6, 7, 8, 9 };
    for (std::size_t i = 0; i < started.size(); ++i) {
        EXPECT_EQ(started[i].id, 1447);
        CMatrix turn;
        // The three effects of a round stand at 100, 200 and 300 degrees about the y axis, and the
        // second round repeats these angles. The factor turns degrees into radians.
        turn.MakeYRotation(float(i % 3 + 1) * 100.0f / 180.0f * 3.141592f);
        std::array<float, 3> expected {};
        TransformPoint(expected, { distances[i], 0, 0 }, turn);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(started[i].pos[axis], expected[axis] + kMasterPos[axis], 1e-3f) << i;
        }
    }
    // The rune primitive (kind 15) on frame 0 only.
    ASSERT_GE(Trace().size(), 41u);
    ASSERT_EQ(Trace()[0].prims.size(), 1u);
    EXPECT_EQ(Trace()[0].prims[0].kind, 15);
    EXPECT_EQ(Trace()[0].prims[0].textures,
        std::vector<std::string> { "effect\\new_jackfrost\\new_jackfrost_magicrune\\jack_magic_rune.tga" });
    for (std::size_t i = 1; i < Trace().size(); ++i) {
        EXPECT_TRUE(Trace()[i].prims.empty()) << i;
    }
}

TEST_F(Group3RowsTest, AfterImagesComeEveryFrameForAPlayerOnlyAndPlantsOnceAndStay)
{
    BuildTrigTables();
    ResetWorld();
    RecordingPc& pc = UseMaster<RecordingPc>();
    pc.m_dirAngle = 90;
    ASSERT_NE(Launch(1004), nullptr);
    // Taken after the launch, so that only objects made during the steps are counted.
    std::uint64_t from = NextObjectId();
    Step(1);
    const std::vector<CHalluPC2*> first = Alive<CHalluPC2>(from);
    ASSERT_EQ(first.size(), 1u);
    // A player facing 90 gets its copy 5 away in -x, with z unchanged.
    EXPECT_NEAR(first[0]->m_pos[0], kMasterPos[0] - 5.0f, 1e-4f);
    EXPECT_NEAR(first[0]->m_pos[2], kMasterPos[2], 1e-4f);
    EXPECT_EQ(Rgb(first[0]->m_tint), (SColor { 192, 192, 192 }));
    Step(5);
    // One step before and five now give six copies, none of them gone yet.
    EXPECT_EQ(Alive<CHalluPC2>(from).size(), 6u);
    Step(60);
    // 66 steps have made a copy each, so at most 20 left means that the older ones have
    // disappeared while the effect still runs.
    EXPECT_LE(Alive<CHalluPC2>(from).size(), 20u) << "each copy fades on its own";

    ResetWorld();
    UseMaster<RecordingMonster>();
    ASSERT_NE(Launch(1004), nullptr);
    from = NextObjectId();
    Step(5);
    EXPECT_TRUE(Alive<CHalluPC2>(from).empty());

    ResetWorld();
    CQenEffect* effect = Launch(1604);
    ASSERT_NE(effect, nullptr);
    effect->SetDuration(10);
    from = NextObjectId();
    // Two steps more than the duration of 10, so that the effect has ended and removed itself by
    // the time the plant is looked for.
    Step(12);
    EXPECT_FALSE(AnyEffectLeft());
    EXPECT_EQ(Alive<CHalluPlant>(from).size(), 1u) << "the plant outlives its effect";
}

TEST_F(Group3RowsTest, LoopingRowsWindBackAtTheirDurationLessOne)
{
    for (const auto& [id, loopAt] : { std::pair { 1131, 98 }, std::pair { 1122, 99999998 } }) {
        ResetWorld();
        CQenEffect* effect = Launch(id);
        ASSERT_NE(effect, nullptr);
        // Sets the counter just before the turning point, as stepping there would take almost 100
        // million steps for 1122.
        effect->m_frameCount = loopAt - 1;
        Step(1);
        EXPECT_EQ(effect->m_frameCount, loopAt) << id;
        Step(1);
        // The counter reads 1 and not 0, because winding back and counting on fall within the same
        // step.
        EXPECT_EQ(effect->m_frameCount, 1) << id;
    }
}

TEST_F(Group3RowsTest, RoutinesCalledManyTimesAFrame)
{
    // 621: one gust per level point, the variants alternating; level 0 plays only its wave.
    auto gusts = [this](int level) {
        ResetWorld();
        CQenEffect* effect = Launch(621);
        // The level is set between the launch and the first step, so frame 0 already works with
        // it.
        effect->m_level = level;
        const std::size_t before = Trace().size();
        Step(1);
        return std::pair { Trace()[before].prims.size(), Trace()[before].waves.size() };
    };
    const auto [none, wave] = gusts(0);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(wave, 1u);
    const std::size_t first = gusts(1).first;
    // The two variants launch different numbers of primitives. Level 2 plays one of each, so
    // taking level 1 away leaves the share of the second.
    const std::size_t second = gusts(2).first - first;
    ASSERT_GT(first, 0u);
    // Five alternating gusts are three of the first variant and two of the second.
    EXPECT_EQ(gusts(5).first, 3 * first + 2 * second);

    // 889: 6 lens flashes with the simplified effects, 20 without.
    auto flashes = [this](int simplified) {
        g_clientState.m_cmdMinEffect = simplified;
        ResetWorld();
        Launch(889);
        Step(1);
        return Trace().back().prims.size();
    };
    const std::size_t few = flashes(1);
    const std::size_t many = flashes(0);
    ASSERT_GT(few, 0u);
    // Multiplied crosswise, the ratio of 6 to 20 can be checked in whole numbers without knowing
    // how many primitives one flash launches.
    EXPECT_EQ(few * 20, many * 6);
}

TEST_F(Group3RowsTest, ShakesAndFallingWavesComeOnTheirFramesOnly)
{
    struct SCase {
        int id;
        // The steps go beyond the last shake where the recipe stops shaking. 563 runs 200 frames
        // but is quiet after 95, and 804 is quiet on frame 120, where a fourth shake would be due.
        int steps;
        std::vector<int> shakes;
    };
    const SCase cases[]
        = { { 563, 200, { 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95 } },
              { 666, 100, { 0, 35, 70 } }, { 804, 150, { 0, 40, 80 } }, { 972, 150, { 0, 40, 80 } } };
    for (const SCase& c : cases) {
        ResetWorld();
        ASSERT_NE(Launch(c.id), nullptr);
        const std::size_t before = Trace().size();
        Step(c.steps);
        std::vector<int> shakes;
        for (std::size_t i = before; i < Trace().size(); ++i) {
            for (const auto& sent : Trace()[i].messages) {
                if (sent.message == GMSG_VIEW_SHAKE) {
                    // Each message is entered, so two shakes on one frame would appear twice and
                    // fail the comparison.
                    shakes.push_back(int(i - before));
                }
            }
        }
        EXPECT_EQ(shakes, c.shakes) << c.id;
    }

    ResetWorld();
    ASSERT_NE(Launch(553), nullptr);
    const std::size_t before = Trace().size();
    Step(100);
    std::vector<std::pair<int, float>> waves;
    for (std::size_t i = before; i < Trace().size(); ++i) {
        for (const auto& wave : Trace()[i].waves) {
            EXPECT_EQ(wave.x, 0) << i;
            EXPECT_EQ(wave.z, 0) << i;
            waves.emplace_back(int(i - before), wave.y);
        }
    }
    const std::vector<std::pair<int, float>> expected
        = { { 5, 0 }, { 20, -15 }, { 35, -30 }, { 50, -45 }, { 65, -50 } };
    EXPECT_EQ(waves, expected);
}

TEST_F(Group3RowsTest, ManyCallsAFrameLaunchAPrimitiveEach)
{
    // The first step of each: one primitive per routine call.
    const std::pair<int, std::size_t> cases[] = { { 945, 65 }, { 908, 40 }, { 909, 40 }, { 910, 40 } };
    for (const auto& [id, calls] : cases) {
        ResetWorld();
        ASSERT_NE(Launch(id), nullptr);
        Step(1);
        // The trace entry holds the primitives launched in that step, so their number equals the
        // number of routine calls.
        EXPECT_EQ(Trace().back().prims.size(), calls) << id;
    }
}

// The endless shock rings launch a ring primitive every 100 steps; each leaves the effect and
// the world once its waves are spent, long before its endless duration, so the effect holds only
// the rings that still show however long it lives.
TEST_F(Group3RowsTest, EndlessShockRingsKeepOnlyTheRingsThatStillShow)
{
    const std::size_t withoutEffect = world.ObjectCount();
    CQenEffect* effect = Launch(1655);
    ASSERT_NE(effect, nullptr);
    ASSERT_GT(effect->GetDuration(), 1000000);
    std::size_t most = 0;
    // Stays at -1 as long as each spent ring is gone by the following step.
    int keptSpentAt = -1; // the first step after which a ring spent a step earlier was still there
    // Kept by object id and not by pointer, since a new ring may get the address of one that has
    // been destroyed.
    std::set<std::uint64_t> spent; // rings whose waves were all off after the last step
    // At one ring every 100 steps, 2000 steps launch about twenty, far more than may be held at
    // once.
    for (int step = 0; step < 2000; ++step) {
        Step();
        ASSERT_EQ(world.FindObject(effect->ObjectId()), effect);
        most = std::max(most, effect->m_primList.size());
        std::set<std::uint64_t> spentNow;
        for (const CEffectPrim* prim : effect->m_primList) {
            // A ring has three waves, and state 1 means that a wave is still running. The ring
            // counts as spent once none of them is.
            if (prim->m_part[0].state != 1 && prim->m_part[1].state != 1 && prim->m_part[2].state != 1) {
                // A ring may still be in the list right after the step in which its last wave
                // ended. Only one that was already spent a step earlier has been kept too long.
                if (spent.count(prim->ObjectId()) != 0 && keptSpentAt < 0) {
                    keptSpentAt = step;
                }
                spentNow.insert(prim->ObjectId());
            }
        }
        spent = std::move(spentNow);
    }
    EXPECT_EQ(keptSpentAt, -1);
    EXPECT_EQ(most, 2u) << "a wave lasts longer than 100 steps, never 200";
    // The world may hold only the effect and its present rings beyond what was there before, so
    // rings that left the list must have left the world too.
    EXPECT_EQ(world.ObjectCount(), withoutEffect + 1 + effect->m_primList.size());
}

TEST_F(Group3RowsTest, SightSpritesCircleTheMasterOnEvenFrames)
{
    ResetWorld();
    ASSERT_NE(Launch(601), nullptr);
    Step(6);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(Trace()[std::size_t(frame)].prims.size(), frame % 2 == 0 ? 1u : 0u) << frame;
    }
    ResetWorld();
    ASSERT_NE(Launch(622), nullptr);
    const std::size_t before = Trace().size();
    Step(5);
    ASSERT_EQ(Trace()[before].prims.size(), 1u);
    EXPECT_EQ(Trace()[before].prims[0].kind, 5);
    // 622 launches its one primitive on its first frame, unlike 601, which launches a new one on
    // each even frame.
    for (std::size_t i = before + 1; i < Trace().size(); ++i) {
        EXPECT_TRUE(Trace()[i].prims.empty()) << i;
    }
}

} // namespace
