// The effect classes that no effect id creates, made directly: when they end, what they take
// from the pools and give back, and that nothing they draw holds a NaN.
#include "effecttestscene.h"

#include "3dlib/renderprim.h"
#include "3dlib/trigtables.h"
#include "effect/classes/unlistedbursteffects.h"
#include "effect/classes/unlistedswirleffects.h"
#include "effect/effectmemorymgr.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kUnlistedOwnerId = 5;
// The row's effect lives while its owner exists.
constexpr int kWithOwner = -1;
// Rows without a fixed end run for this many steps, and IsAlive has to hold through the whole run.
constexpr int kUnlistedSteps = 1000;
// Must exceed the largest draw in the table, 420 quads, and it is also the baseline that Taken
// subtracts from.
constexpr std::size_t kUnlistedPrimed = 512;

// One effect class with the life and the particle counts expected of it. Counts are those held
// right after Init, before any step.
struct SUnlistedRow {
    const char* name;
    std::function<std::unique_ptr<CEffect>()> make;
    // The step after which IsAlive turns false, kWithOwner, or 0 for one that outlives the test.
    int endStep;
    std::size_t quads;
    std::size_t sprites;
};

// Gives the classes one factory signature, so that a table row can hold a pointer to it.
template <class T> std::unique_ptr<CEffect> MakeUnlisted()
{
    return std::make_unique<T>();
}

// Effects are built here without the manager, so the fixture prepares what they lean on: the
// trigonometry tables and two particle pools with a known number of free entries. Pool 0 is
// compared with a row's quads and pool 1 with its sprites.
class UnlistedEffectsTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        for (std::uint32_t kind = 0; kind < 2; ++kind) {
            std::vector<CParticle*> taken;
            // The particles are all held before the first is freed. Freeing inside this loop could
            // let the pool hand the same particle out again, and the free list would not grow to
            // 512.
            for (std::size_t i = 0; i < kUnlistedPrimed; ++i) {
                taken.push_back(g_EffectMemoryMgr->Alloc(kind));
            }
            for (CParticle* particle : taken) {
                g_EffectMemoryMgr->Free(kind, particle);
            }
        }
    }

    // With 512 free at the start, an effect that holds 20 leaves 492 and the result is 20. The
    // subtraction is unsigned, so a free list longer than 512 would give a huge number, not a
    // negative one.
    static std::size_t Taken(std::uint32_t kind) { return kUnlistedPrimed - g_EffectMemoryMgr->FreeCount(kind); }

    // Reads the entries still queued in the renderer, so it has to run after the effect renders
    // and before ResetLists. The last list, AdditiveOverlay, is included.
    static std::size_t NaNVertices()
    {
        std::size_t bad = 0;
        for (int l = 0; l <= int(RenderList::AdditiveOverlay); ++l) {
            const auto list = RenderList(l);
            for (std::size_t i = 0; i < g_Renderer->QueuedCount(list); ++i) {
                const auto* prim = static_cast<const SRenderPrim*>(g_Renderer->QueuedEntry(list, i));
                // The null test sits in the loop condition, so a primitive without vertices is
                // passed over.
                for (std::int32_t v = 0; prim->vertices && v < prim->vertexCount; ++v) {
                    // The two tests are joined with a logical or, so a vertex adds at most 1 even
                    // when both x and y are NaN.
                    bad += std::isnan(prim->vertices[v].x) || std::isnan(prim->vertices[v].y);
                }
            }
        }
        return bad;
    }
};

TEST_F(UnlistedEffectsTest, EachLivesAsItsLookSaysAndGivesItsParticlesBack)
{
    const SUnlistedRow rows[] = {
        { "CBash", &MakeUnlisted<CBash>, 40, 20, 0 },
        { "CGlassWall", &MakeUnlisted<CGlassWall>, 0, 4, 0 },
        { "CHealSp", &MakeUnlisted<CHealSp>, 100, 33, 10 },
        { "CMagnumBreak", &MakeUnlisted<CMagnumBreak>, 30, 92, 0 },
        { "CMappillarEffect", &MakeUnlisted<CMappillarEffect>, kWithOwner, 88, 0 },
        { "CSteal", &MakeUnlisted<CSteal>, 50, 0, 10 },
        { "CSaintCastingEffect", &MakeUnlisted<CSaintCastingEffect>, 60, 168, 0 },
        { "CSphereWind2Effect", &MakeUnlisted<CSphereWind2Effect>, 200, 420, 0 },
        { "CSphereWindEffect", &MakeUnlisted<CSphereWindEffect>, kWithOwner, 420, 0 },
        { "CStarEffect", &MakeUnlisted<CStarEffect>, kWithOwner, 260, 0 },
        { "CStormGustEffect", &MakeUnlisted<CStormGustEffect>, kWithOwner, 2, 0 },
        { "CVolcanoEffect", &MakeUnlisted<CVolcanoEffect>, 85, 88, 0 },
    };
    for (const SUnlistedRow& row : rows) {
        SCOPED_TRACE(row.name);
        SceneActor* owner = AddActor(kUnlistedOwnerId, { 3, 0, 4 });
        std::unique_ptr<CEffect> effect = row.make();
        // Owner and position are set before Init, so that whatever Init builds can already use
        // them.
        effect->SetOwner(std::int32_t(kUnlistedOwnerId));
        effect->m_pos = owner->m_pos;
        effect->Init();
        effect->InitSound();
        // Measured before the first step, so the number is what Init and InitSound took and
        // nothing drawn later.
        EXPECT_EQ(Taken(0), row.quads);
        EXPECT_EQ(Taken(1), row.sprites);
        std::size_t nan = 0;
        int ended = 0;
        // A row with a fixed end gets one step more than it should need. For CBash that is 41: an
        // end one step late is reported as 41, while no end at all leaves 0.
        const int limit = row.endStep > 0 ? row.endStep + 1 : kUnlistedSteps;
        for (int step = 1; step <= limit && ended == 0; ++step) {
            effect->ProcessFrame(std::int32_t(kUnlistedOwnerId));
            effect->RenderIfVisible();
            nan += NaNVertices();
            // Empties the lists so that the next step's NaN count doesn't include this step's
            // vertices again.
            g_Renderer->ResetLists();
            // Asked after both the step and the drawing, so an end step of 40 means the effect was
            // still drawn in step 40.
            ended = effect->IsAlive() ? 0 : step;
        }
        if (row.endStep > 0) {
            EXPECT_EQ(ended, row.endStep);
        } else {
            // Covers both the rows that outlive the test and those tied to an owner, which is
            // still in the world here.
            EXPECT_EQ(ended, 0);
        }
        if (row.endStep == kWithOwner) {
            // IsAlive must turn false from the owner's absence alone, with no further step.
            world.RemoveObject(owner);
            EXPECT_FALSE(effect->IsAlive()) << "ends with its owner";
        }
        EXPECT_EQ(nan, 0u);
        // The destructor has to return the particles. A leak would also spoil the counts of the
        // following row, as the pools are shared.
        effect.reset();
        EXPECT_EQ(Taken(0), 0u) << "every quad is back in its pool";
        EXPECT_EQ(Taken(1), 0u);
        // Removes this row's owner, because the next row adds an actor with the same id, and then
        // puts a player back.
        world.ClearObjects();
        world.CreatePlayer();
    }
}

TEST_F(UnlistedEffectsTest, TheBashFlashLiesFlatOnTheScreenAroundTheEffectsProjectedPoint)
{
    SceneActor* owner = AddActor(kUnlistedOwnerId, { 3, 0, 4 });
    CBash bash;
    bash.SetOwner(std::int32_t(kUnlistedOwnerId));
    bash.Init();
    // Twelve steps stay well within the 40 that CBash lives.
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        bash.ProcessFrame(std::int32_t(kUnlistedOwnerId));
        bash.RenderIfVisible();
        D3DTLVERTEX centre;
        g_Renderer->ProjectVertex(owner->m_pos.data(), view.ViewMatrix(), centre);
        std::vector<const SRenderPrim*> quads;
        // Collects across the lists in list order, then in queue order; the check below relies on
        // the first ten quads being the ring.
        for (int l = 0; l < int(RenderList::Count); ++l) {
            for (std::size_t i = 0; i < g_Renderer->QueuedCount(RenderList(l)); ++i) {
                quads.push_back(static_cast<const SRenderPrim*>(g_Renderer->QueuedEntry(RenderList(l), i)));
            }
        }
        ASSERT_EQ(quads.size(), 20u);
        // Every corner sits at the point's own depth; the ten wedges ring the point evenly.
        float sumX = 0;
        float sumY = 0;
        for (std::size_t q = 0; q < quads.size(); ++q) {
            for (std::int32_t v = 0; v < quads[q]->vertexCount; ++v) {
                // An equal rhw on each corner means the quads have no depth of their own: they are
                // laid out in screen space after the projection.
                EXPECT_FLOAT_EQ(quads[q]->vertices[v].rhw, centre.rhw);
                if (q < 10) {
                    sumX += quads[q]->vertices[v].x;
                    sumY += quads[q]->vertices[v].y;
                }
            }
        }
        // Ten wedges of four corners give 40 points, and the mean of an even ring is its centre. A
        // missing or shifted wedge would pull the mean away.
        EXPECT_NEAR(sumX / 40, centre.x, 0.01f);
        EXPECT_NEAR(sumY / 40, centre.y, 0.01f);
        // Without this the next step would find 40 quads instead of 20.
        g_Renderer->ResetLists();
    }
}

TEST_F(UnlistedEffectsTest, TheSpellRingsAndTheBlessingPlayTheirSoundsWhenMade)
{
    CSaintCastingEffect rings;
    // InitSound is called without Init, so the timed event must not depend on anything Init sets
    // up.
    rings.InitSound();
    CSphereWind2Effect blessing;
    blessing.InitSound();
    ASSERT_EQ(rings.m_timedEvents.size(), 1u);
    ASSERT_EQ(blessing.m_timedEvents.size(), 1u);
    EXPECT_EQ(rings.m_timedEvents[0].fileName, "effect\\EF_BeginSpell.wav");
    EXPECT_EQ(blessing.m_timedEvents[0].fileName, "effect\\EF_Blessing.wav");
    EXPECT_EQ(rings.m_timedEvents[0].frame, 0);
}

} // namespace
