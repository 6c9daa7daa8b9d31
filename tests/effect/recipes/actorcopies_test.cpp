// After-images and hallucination copies: the master's colour, the copies' schedule and class,
// the colour codes, a tinted master and a master that is no character.
#include "effect/support/recipeharness.h"

#include "actor/actormsg.h"
#include "actor/blurpc.h"
#include "actor/hallunpc.h"
#include "actor/hallupc.h"
#include "actor/hallupc2.h"
#include "actor/pc.h"
#include "effect/recipes/actorcopies.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <vector>

namespace {

using CopyRoutine = void (*)(CQenEffect&);

class ActorCopiesTest : public RecipeHarness {
protected:
    // Processing does nothing but report true, so the position and the action kind stay as the
    // test set them and only the routine under test changes the master.
    class StandingPc final : public CPc {
    public:
        explicit StandingPc(const std::array<float, 3>& position) { m_pos = position; }
        bool OnProcess() override { return true; }
    };

    // Swaps the harness's master for a player character. Call it before Run, and again after
    // ResetWorld if the test still needs a player master.
    void UsePcMaster()
    {
        // The old master has to go before the pointer is overwritten on the next line, as the
        // pointer is what names it.
        world.RemoveObject(master);
        master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<StandingPc>(kMasterPos)));
    }

    // Runs the routine on an effect of that duration whose position words hold the colour;
    // the copies of class T each step made.
    template <class T>
    std::vector<std::vector<T*>> Run(CopyRoutine routine, int duration, const std::array<float, 3>& color, int steps,
        const std::function<void(int)>& beforeStep = {})
    {
        // One routine at a time: the previous run's effect leaves (found by its id: a reset
        // world has already deleted it).
        if (CGameObject* previous = m_effectId != 0 ? world.FindObject(m_effectId) : nullptr) {
            world.RemoveObject(previous);
        }
        UseRecipe([routine](CQenEffect& e) {
            routine(e);
            return true;
        });
        CQenEffect* effect = Launch(kRoutineId);
        // Run returns a value, so gtest's ASSERT macros cannot be used here; the failure is
        // recorded by hand and the caller gets an empty list.
        if (!effect) {
            ADD_FAILURE() << "no effect";
            return {};
        }
        // Duration and colour are set after the launch but before the first step, so the routine
        // sees them from frame 0.
        effect->SetDuration(duration);
        effect->m_pos = color;
        m_effect = effect;
        // The id outlives the pointer: the next Run looks the effect up by id, which yields
        // nothing if a reset has deleted it.
        m_effectId = effect->ObjectId();
        std::vector<std::vector<T*>> copies;
        for (int i = 0; i < steps; ++i) {
            if (beforeStep) {
                beforeStep(i);
            }
            // Copies are found by the ids handed out during the step. If the probe here takes id
            // 40, the scan starts at 41; a copy made in the step takes 41, the second probe 42,
            // and the scan covers 41 and 42. The probe's own id finds nothing, as it never joined
            // the world.
            const std::uint64_t from = NextObjectId();
            Step();
            // A list is added even for a step without copies, so that the index in the result is
            // the step number.
            copies.emplace_back();
            const std::uint64_t to = NextObjectId();
            for (std::uint64_t id = from; id < to; ++id) {
                // The class filter skips other objects made in the same step and also ids that
                // find no object, since casting a null pointer gives null.
                if (auto* copy = dynamic_cast<T*>(world.FindObject(id))) {
                    copies.back().push_back(copy);
                }
            }
        }
        return copies;
    }

    // Learns the counter's position by using up one id on a temporary item, so every call moves
    // the counter on by one.
    static std::uint64_t NextObjectId()
    {
        const CItem probe;
        return probe.ObjectId() + 1;
    }
    // Returns the numbers of the steps that made copies, and checks on the way that none of them
    // made more than one.
    template <class T> static std::vector<int> StepsWithCopies(const std::vector<std::vector<T*>>& copies)
    {
        std::vector<int> steps;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!copies[i].empty()) {
                EXPECT_EQ(copies[i].size(), 1u) << "step " << i;
                steps.push_back(int(i));
            }
        }
        return steps;
    }
    static std::uint32_t Rgb(const CRenderObject& object) { return object.m_tint & 0xFFFFFF; }
    // Packs without clamping, so a negative channel must be cut to its low byte by the caller or
    // it would spill into the others.
    static std::uint32_t Rgb(int r, int g, int b) { return std::uint32_t(r << 16 | g << 8 | b); }

    // Lets a beforeStep callback reach the effect of the current run; the next Run replaces it.
    CQenEffect* m_effect = nullptr;
    std::uint64_t m_effectId = 0;
};

TEST_F(ActorCopiesTest, AfterImagesEveryFifthFrameOutsideStillActions)
{
    UsePcMaster();
    // Moving on frames 0..11, standing (action 0) from frame 12.
    const auto copies = Run<CBlurPC>(recipe::ProcessAfterImage, 9999, { 100, 150, 200 }, 21,
        [this](int step) { master->m_actionKind = step < 12 ? 1 : 0; });
    // Steps 15 and 20 would also fall on the five-frame beat, but the master stands still by then,
    // so they make no copy. The tint below is expected on those steps all the same.
    EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 5, 10 }));
    for (const SStepTrace& step : Trace()) {
        EXPECT_EQ(step.masterTint & 0xFFFFFF, Rgb(100, 150, 200));
    }
    const CBlurPC& copy = *copies[5][0];
    EXPECT_EQ(Rgb(copy), Rgb(100, 150, 200));
}

TEST_F(ActorCopiesTest, ThirtyFrameAfterImagesCopyEveryFrameWhateverTheAction)
{
    UsePcMaster();
    // These include action 0, which stops the copies in the test above; a duration of 30 lifts
    // both that rule and the five-frame spacing.
    for (const int action : { 0, 6, 10, 11, 13 }) {
        SCOPED_TRACE(action);
        master->m_actionKind = action;
        const auto copies = Run<CBlurPC>(recipe::ProcessAfterImage, 30, { 10, 20, 30 }, 3);
        EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 1, 2 }));
    }
}

TEST_F(ActorCopiesTest, ColourCodesOnlyColourTheMaster)
{
    UsePcMaster();
    master->m_actionKind = 1;
    {
        // One number is drawn per step. The draw of 0 gives 250, 250, 250, while 5 and 13 both
        // give 250, 200, 200.
        ScopedEffectRandom random({ 0, 5, 13 });
        const auto copies = Run<CBlurPC>(recipe::ProcessAfterImage, 9999, { -1, -1, -1 }, 3);
        EXPECT_TRUE(StepsWithCopies(copies).empty());
        EXPECT_EQ(Trace()[0].masterTint & 0xFFFFFF, Rgb(250, 250, 250));
        EXPECT_EQ(Trace()[1].masterTint & 0xFFFFFF, Rgb(250, 200, 200));
        EXPECT_EQ(Trace()[2].masterTint & 0xFFFFFF, Rgb(250, 200, 200));
    }
    // The code -2 gives one fixed colour and needs no scripted random numbers. Six steps take in
    // frame 5, where an ordinary colour would have made a second copy.
    const auto copies = Run<CBlurPC>(recipe::ProcessAfterImage, 9999, { -2, -2, -2 }, 6);
    EXPECT_TRUE(StepsWithCopies(copies).empty());
    EXPECT_EQ(Trace().back().masterTint & 0xFFFFFF, Rgb(250, 250, 200));
}

TEST_F(ActorCopiesTest, TintedMasterBlendsAndIgnoresCodesAndActions)
{
    UsePcMaster();
    master->m_actionKind = 0;
    // With a colour already set on the master, -1 and -2 are plain numbers to average rather than
    // codes, and the still action no longer holds back the copies.
    master->SendMsg(nullptr, AMSG_COLOR_SET, 101, 52, 1, 0);
    const auto copies = Run<CBlurPC>(recipe::ProcessAfterImage, 9999, { -1, -2, -1 }, 6);
    EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 5 }));
    // (101 - 1) / 2, (52 - 2) / 2, (1 - 1) / 2
    EXPECT_EQ(Trace()[3].masterTint & 0xFFFFFF, Rgb(50, 25, 0));
    EXPECT_EQ(Rgb(*copies[0][0]), Rgb(50, 25, 0));
    // Odd sums round down, also below 0.
    const auto odd = Run<CBlurPC>(recipe::ProcessAfterImage, 9999, { 0, -56, -102 }, 1);
    // The sums are 101, -4 and -101, giving 50, -2 and -51, where plain integer division would
    // give -50 for the last. The low bytes are 254 and 205. The average starts again from the 101,
    // 52, 1 that was set, not from the blend the previous run left.
    EXPECT_EQ(Trace().back().masterTint & 0xFFFFFF, Rgb(50, 0xFF & -2, 0xFF & -51));
}

TEST_F(ActorCopiesTest, HallucinationsBySchedule)
{
    UsePcMaster();
    master->m_actionKind = 1;
    {
        const auto copies = Run<CHalluPC>(recipe::ProcessHallucinationClone, 9999, { 10, 20, 30 }, 4,
            [this](int step) {
                // Jumping to frame 9998 of 9999 brings on the closing copy without running the
                // whole duration; step 1 shows that no copy is made in between.
                if (step == 2) {
                    m_effect->m_frameCount = 9998;
                }
            });
        EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 2 }));
        EXPECT_EQ(Rgb(*copies[0][0]), Rgb(10, 20, 30));
    }
    {
        const auto copies = Run<CHalluPC>(recipe::ProcessIllusionClones, 9999, { 10, 20, 30 }, 41);
        EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 20, 40 }));
    }
    {
        const auto copies = Run<CHalluPC2>(recipe::ProcessHallucinationTrail, 9999, { 10, 20, 30 }, 11);
        EXPECT_EQ(StepsWithCopies(copies), (std::vector<int> { 0, 5, 10 }));
        // As with the after-images, a duration of 30 makes a copy on every frame instead of every
        // fifth.
        const auto every = Run<CHalluPC2>(recipe::ProcessHallucinationTrail, 30, { 10, 20, 30 }, 3);
        EXPECT_EQ(StepsWithCopies(every), (std::vector<int> { 0, 1, 2 }));
    }
    // A master that is a character but no player character gets the NPC copy.
    ResetWorld();
    // UsePcMaster is not called after the reset, so this runs on the harness's own master.
    const auto npc = Run<CHalluNPC>(recipe::ProcessIllusionClones, 9999, { 10, 20, 30 }, 1);
    EXPECT_EQ(StepsWithCopies(npc), (std::vector<int> { 0 }));
}

TEST_F(ActorCopiesTest, DisguisedPlayerKeepsThePlayerCopyOnlyInTheSingleHallucination)
{
    // A player character shown in a monster's job, each effect started by its id.
    const std::pair<int, bool> cases[] = { { 824, true }, { 792, false } };
    for (const auto& [effectId, playerCopy] : cases) {
        SCOPED_TRACE(effectId);
        ResetWorld();
        UsePcMaster();
        master->m_actionKind = 1;
        // The object stays a CPc and only its job number changes, which tells apart routines that
        // go by class from those that go by job.
        dynamic_cast<CGameActor&>(*master).m_job = 1002;
        ASSERT_NE(Launch(effectId), nullptr);
        // Taken after the launch, so only objects made during the single step are counted.
        const std::uint64_t from = NextObjectId();
        Step();
        const std::uint64_t to = NextObjectId();
        int players = 0;
        int npcs = 0;
        for (std::uint64_t id = from; id < to; ++id) {
            const CGameObject* object = world.FindObject(id);
            // Each cast adds 1 if the object has that class and 0 otherwise, including for ids
            // that find no object.
            players += dynamic_cast<const CHalluPC*>(object) != nullptr;
            npcs += dynamic_cast<const CHalluNPC*>(object) != nullptr;
        }
        EXPECT_EQ(players, playerCopy ? 1 : 0);
        EXPECT_EQ(npcs, playerCopy ? 0 : 1);
    }
}

TEST_F(ActorCopiesTest, MasterThatIsNoCharacterGetsNoCopyAndNoTint)
{
    UseItemMaster();
    master->m_tintLocked = 1;
    // Whether the routine colours an untinted master.
    const std::pair<CopyRoutine, bool> routines[] = { { recipe::ProcessAfterImage, true },
        { recipe::ProcessHallucinationClone, true }, { recipe::ProcessHallucinationTrail, false },
        { recipe::ProcessIllusionClones, true } };
    for (const auto& [routine, colours] : routines) {
        // Puts the colour back to 1, 2, 3 before each routine; otherwise the 10, 20, 30 left by
        // the one before would hide whether this one colours the master.
        master->SetColor(-1, 1, 2, 3);
        // Searching for the broad class CGameActor rather than one kind of copy lets the same
        // check serve all four routines.
        const auto copies = Run<CGameActor>(routine, 30, { 10, 20, 30 }, 25);
        EXPECT_TRUE(StepsWithCopies(copies).empty());
        EXPECT_EQ(Trace().back().masterTint & 0xFFFFFF, colours ? Rgb(10, 20, 30) : Rgb(1, 2, 3));
    }
}

} // namespace
