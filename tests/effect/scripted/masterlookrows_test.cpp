// Rows of the program's recipe table that change the master's look: effect bits with their
// parameters, tints and turns, and the pose of the flying kick.
#include "effect/support/recipeharness.h"
#include "effect/support/scopedeffectrandom.h"

#include "actor/gameactor.h"

#include <cstdint>
#include <vector>

namespace {

// The master's look after one step.
struct SLook {
    std::uint32_t flags = 0;
    int counter = 0;
    int shrink = 0;
    int grow = 0;
    int copyAlpha = 0;
    int flash = 0;
    int frameLowByte = 0;
    std::uint32_t tint = 0;
    float facing = 0;
};

// Launching first and then calling Run makes an entry's index the frame of the effect, so
// looks[30] is the look after the step of frame 30. A second Run on the same effect carries on
// where the first stopped.
class MasterLookRowsTest : public RecipeHarness {
protected:
    // Runs `steps` steps; before each the master has drawn, so the step clears its bits first.
    // `presetBits` are set (as by another effect) before the step of frame `presetFrame`.
    std::vector<SLook> Run(int steps, std::uint32_t presetBits = 0, int presetFrame = -1)
    {
        std::vector<SLook> looks;
        for (int frame = 0; frame < steps; ++frame) {
            master->m_drawnOnce = 1;
            // The default presetFrame of -1 matches no frame, so presetBits is then ignored. On a
            // preset frame m_drawnOnce goes back to 0, because the step would otherwise clear the
            // preset bits before the row could find them.
            if (frame == presetFrame) {
                master->m_renderFlags = presetBits;
                master->m_drawnOnce = 0;
            }
            Step();
            // The values fill SLook by position, so this list and the struct's fields must stay in
            // the same order. They are copies, so later steps don't alter looks already recorded.
            looks.push_back({ master->m_renderFlags, master->m_effectCounter, master->m_shrinkIndex,
                master->m_growIndex, master->m_copyAlpha, master->m_flashCounter, master->m_frameLowByte,
                master->m_tint, master->m_dirAngle });
        }
        return looks;
    }
    static std::uint32_t Rgb(int red, int green, int blue)
    {
        // Alpha is always 0xFF and the parts are not masked, so each must lie in 0 to 255.
        // Rgb(205, 205, 255) gives 0xFFCDCDFF.
        return 0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
    }
};

enum class EParam { Counter, Shrink, Grow, CopyAlpha, Flash, FrameLowByte };

int Read(const SLook& look, EParam param)
{
    switch (param) {
    case EParam::Counter:
        return look.counter;
    case EParam::Shrink:
        return look.shrink;
    case EParam::Grow:
        return look.grow;
    case EParam::CopyAlpha:
        return look.copyAlpha;
    case EParam::Flash:
        return look.flash;
    case EParam::FrameLowByte:
        return look.frameLowByte;
    }
    // Reached only by a value outside the enum. It can't pass for a real reading, since values
    // below 0 are never compared.
    return -1;
}

TEST_F(MasterLookRowsTest, FlagRowsSetTheirBitsAndParametersOnTheirFrames)
{
    struct SCheck {
        int frame;
        std::uint32_t bits; // exactly the bits shown after that frame's step
        EParam param;
        int value; // -1: not checked
    };
    struct SCase {
        int id;
        std::vector<SCheck> checks;
    };
    // The expected values trace how each parameter moves with the frame. Row 413 counts from the
    // frame its bit appears, 40 - 17 = 23, and 414 counts by two, 2 * 17 = 34, then keeps 34 once
    // the bit is gone. Row 442 shows the low byte of the frame, 300 - 256 = 44. Row 488 climbs to
    // 200 and is back at 100 by frame 300. The flags 0x20040 of row 446 are two bits at once, of
    // which 0x40 is gone at frame 25.
    const SCase cases[] = {
        { 413,
            { { 16, 0, EParam::Counter, -1 }, { 17, 0x20, EParam::Counter, 0 }, { 40, 0x20, EParam::Counter, 23 } } },
        { 414, { { 0, 0x40, EParam::Counter, 0 }, { 17, 0x40, EParam::Counter, 34 }, { 18, 0, EParam::Counter, 34 } } },
        { 415,
            { { 29, 0, EParam::Counter, -1 }, { 30, 0x80, EParam::Counter, 0 }, { 60, 0x80, EParam::Counter, 30 } } },
        { 417, { { 14, 0x100, EParam::Counter, 14 }, { 40, 0x100, EParam::Counter, 14 } } },
        { 420,
            { { 10, 0x10, EParam::Shrink, 10 }, { 45, 0x10, EParam::Shrink, 45 }, { 80, 0x10, EParam::Shrink, 45 } } },
        { 421, { { 3, 0x10, EParam::Shrink, 45 } } },
        { 422, { { 45, 0x400, EParam::Grow, 45 }, { 70, 0x400, EParam::Grow, 45 } } },
        { 424, { { 150, 0x800, EParam::CopyAlpha, 150 }, { 260, 0x800, EParam::CopyAlpha, 200 } } },
        { 427, { { 100, 0x800, EParam::Counter, 150 }, { 160, 0x800, EParam::Counter, 199 } } },
        { 442, { { 300, 0x8000, EParam::FrameLowByte, 44 } } },
        { 445, { { 35, 0, EParam::Counter, -1 }, { 36, 0x10000, EParam::Counter, 1 } } },
        { 446,
            { { 0, 0x20040, EParam::Counter, 11 }, { 24, 0x20040, EParam::Counter, 35 },
                { 25, 0x20000, EParam::Flash, 25 } } },
        { 449, { { 50, 0x4000, EParam::Flash, 50 }, { 55, 0x4000, EParam::Flash, 50 } } },
        { 466,
            { { 13, 0, EParam::Counter, -1 }, { 14, 0x40, EParam::Counter, 0 }, { 49, 0x40, EParam::Counter, 35 } } },
        { 474, { { 0, 0x2, EParam::Counter, -1 } } },
        { 488,
            { { 199, 0x800, EParam::CopyAlpha, 199 }, { 200, 0x800, EParam::CopyAlpha, 200 },
                { 300, 0x800, EParam::CopyAlpha, 100 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Each row starts on a fresh world, so bits and parameters left by the row before can't
        // satisfy its checks.
        ResetWorld();
        ASSERT_NE(Launch(c.id), nullptr);
        // The run is only as long as the latest frame checked: row 488 looks at frame 300 and so
        // takes 301 steps. This also keeps every index into looks in range.
        int last = 0;
        for (const SCheck& check : c.checks) {
            last = std::max(last, check.frame);
        }
        const std::vector<SLook> looks = Run(last + 1);
        for (const SCheck& check : c.checks) {
            SCOPED_TRACE(check.frame);
            // The whole flag word is compared, so a stray extra bit fails the check as surely as a
            // missing one.
            EXPECT_EQ(looks[std::size_t(check.frame)].flags, check.bits);
            if (check.value >= 0) {
                EXPECT_EQ(Read(looks[std::size_t(check.frame)], check.param), check.value);
            }
        }
    }
}

TEST_F(MasterLookRowsTest, ABitSetFirstByAnotherEffectKeepsItsParameterUnlessTheRowForcesIt)
{
    // 426 finds 0x2000 set and leaves the counter; 425 sets 0x1000 and its counter anyway.
    master->m_effectCounter = 77;
    ASSERT_NE(Launch(426), nullptr);
    EXPECT_EQ(Run(1, 0x2000, 0)[0].counter, 77);

    ResetWorld();
    ASSERT_NE(Launch(425), nullptr);
    // The preset goes in just before the step of frame 30, so 31 steps are needed for looks[30] to
    // exist.
    const std::vector<SLook> looks = Run(31, 0x1000, 30);
    EXPECT_EQ(looks[30].flags, 0x1000u);
    EXPECT_EQ(looks[30].counter, 0);
}

TEST_F(MasterLookRowsTest, TheSecondEffectOnABitDoesNothingInThatStep)
{
    // 421 writes 45 with bit 0x10 and 420 the frame: whichever steps first wins the step.
    ASSERT_NE(Launch(421), nullptr);
    ASSERT_NE(Launch(420), nullptr);
    // At frame 3 row 420 would write 3 and row 421 writes 45, so the value tells which effect got
    // the bit first. Here that is 421, launched first.
    EXPECT_EQ(Run(4)[3].shrink, 45);

    ResetWorld();
    ASSERT_NE(Launch(420), nullptr);
    ASSERT_NE(Launch(421), nullptr);
    // With the launches swapped, 420 steps first and its frame number stands, which shows that the
    // order of launching decides and not the row.
    EXPECT_EQ(Run(4)[3].shrink, 3);
}

TEST_F(MasterLookRowsTest, TheEndlessShrinkNeverEndsByItsDuration)
{
    CQenEffect* effect = Launch(421);
    ASSERT_NE(effect, nullptr);
    // Putting the count close to its end spares the test some hundred thousand steps.
    effect->m_frameCount = 99997;
    Run(3);
    // This has to stop the test before the next line, which reads through a pointer that is of use
    // only while the effect lives.
    ASSERT_TRUE(AnyEffectLeft());
    // Three plain steps from 99997 would give 100000. A count of 2 means it was started again on
    // the way.
    EXPECT_EQ(effect->m_frameCount, 2);
}

TEST_F(MasterLookRowsTest, TintRowsColourTheMasterFrameByFrame)
{
    ASSERT_NE(Launch(379), nullptr);
    std::vector<SLook> looks = Run(11);
    // Red and green fall from 205 to 195 over ten frames while blue stays at 255.
    EXPECT_EQ(looks[0].tint, Rgb(205, 205, 255));
    EXPECT_EQ(looks[10].tint, Rgb(195, 195, 255));

    ResetWorld();
    ASSERT_NE(Launch(392), nullptr);
    looks = Run(31);
    // The frames sampled fit a cycle of six, three dark and then three bright: 26 % 6 = 2 is dark
    // and 29 % 6 = 5 is bright. They sit at the edges of the halves, where a shift by one frame
    // would show.
    for (const int frame : { 0, 2, 6, 26 }) {
        EXPECT_EQ(looks[std::size_t(frame)].tint, Rgb(100, 100, 100)) << frame;
        EXPECT_EQ(looks[std::size_t(frame)].flags, 0x8u) << frame;
    }
    for (const int frame : { 3, 5, 29 }) {
        EXPECT_EQ(looks[std::size_t(frame)].tint, Rgb(250, 250, 250)) << frame;
    }
    EXPECT_EQ(looks[30].flags, 0u);
}

TEST_F(MasterLookRowsTest, RandomTintsDrawBlueThenGreenThenRed)
{
    for (const int id : { 380, 403 }) {
        SCOPED_TRACE(id);
        ResetWorld();
        ASSERT_NE(Launch(id), nullptr);
        // Frames 0 to 29 run before the fixed numbers are put in place, so the three draws counted
        // below belong to the step of frame 30 alone.
        Run(30);
        ScopedEffectRandom random({ 10, 20, 30 });
        const SLook look = Run(1)[0];
        // The first draw, 10, ends up in blue and the last, 30, in red. Drawing in another order
        // would swap the parts.
        EXPECT_EQ(look.tint, Rgb(30, 20, 10));
        // Both rows tint alike, but only 380 sets a render bit with it.
        EXPECT_EQ(look.flags, id == 380 ? 0x1u : 0u);
        EXPECT_EQ(random.Draws(), 3u);
    }
}

TEST_F(MasterLookRowsTest, TheSpinningRowShakesTurnsAndBlinksOnItsSchedule)
{
    // Starting at 350 makes the very first turn of 30 pass the full circle, 380 - 360 = 20, so
    // wrapping is tested at once.
    master->m_dirAngle = 350;
    ASSERT_NE(Launch(387), nullptr);
    const std::vector<SLook> looks = Run(60);
    EXPECT_EQ(looks[29].facing, 350);
    EXPECT_EQ(looks[30].facing, 20);
    // Frames 31 to 54 add 24 turns, or 720 degrees, which is two full circles, so the facing is 20
    // again.
    EXPECT_EQ(looks[54].facing, 20 + 24 * 30 - 2 * 360);
    EXPECT_EQ(looks[55].facing, looks[54].facing);
    for (int frame = 28; frame < 56; ++frame) {
        // Five frames on and five off, but only from 30 to 50: the bit shows on 30 to 34, on 40 to
        // 44 and on 50 alone.
        const bool blink = frame >= 30 && frame <= 50 && frame % 10 < 5;
        EXPECT_EQ(looks[std::size_t(frame)].flags, blink ? 0x1u : 0u) << frame;
    }
    int shakes = 0;
    for (std::size_t i = 0; i < Trace().size(); ++i) {
        for (const auto& sent : Trace()[i].messages) {
            if (sent.message == GMSG_VIEW_SHAKE) {
                // Nothing was stepped before the launch in this test, so the index into the trace
                // is also the effect's frame.
                EXPECT_EQ(i, 30u);
                ++shakes;
            }
        }
    }
    EXPECT_EQ(shakes, 1);
}

TEST_F(MasterLookRowsTest, TheFlyingKickPosesAnActorMasterAndSkipsAnItem)
{
    auto* actor = AsGameActor(master);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(Launch(457), nullptr);
    // These are frames 0 to 4, still without the pose. The single step after them is frame 5,
    // where it must appear.
    Run(5);
    EXPECT_NE(actor->m_actionKind, 27);
    Run(1);
    EXPECT_EQ(actor->m_actionKind, 27);
    const SMotionSequence& seq = actor->m_seq;
    EXPECT_EQ(seq.seqAction, 96);
    EXPECT_EQ(seq.seqIndex, 5);
    EXPECT_EQ(seq.seqLast, 5);
    EXPECT_EQ(seq.endAction, 96);
    EXPECT_EQ(seq.endMotion, 5);
    EXPECT_TRUE(seq.seqTimed);
    EXPECT_FALSE(seq.seqLoop);
    Run(30);
    // By now 36 steps have run and the pose has given way to action kind 2.
    EXPECT_EQ(actor->m_actionKind, 2);

    ResetWorld();
    UseItemMaster();
    master->m_dirAngle = 10;
    ASSERT_NE(Launch(457), nullptr);
    ASSERT_NE(Launch(435), nullptr);
    // Forty steps go past both the frame of the pose and the point where an actor has left it, so
    // neither row may touch the item's facing or action at any stage checked above.
    Run(40);
    EXPECT_EQ(master->m_dirAngle, 10);
    EXPECT_EQ(master->m_actionKind, 0);
}

} // namespace
