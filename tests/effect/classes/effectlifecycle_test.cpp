// The life of every registry effect from creation to deletion: when it ends, which particles it
// takes from the pools, that the pools are whole again after the flush, and that nothing it
// queues for drawing holds a NaN. One row per registered id.
#include "effectsprites.h"
#include "effecttestscene.h"
#include "runningclip.h"

#include "3dlib/renderprim.h"
#include "3dlib/trigtables.h"
#include "effect/classes/electriceffect.h"
#include "effect/classes/energyorbeffect.h"
#include "effect/classes/ez2streffect.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/classes/flowercastingeffect.h"
#include "effect/classes/fortunekiss.h"
#include "effect/classes/hitlineeffect.h"
#include "effect/classes/mapmagiczoneeffect.h"
#include "effect/classes/multitexparticle.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/classes/pokjukeffect.h"
#include "effect/classes/rainboweffect.h"
#include "effect/classes/redlineeffect.h"
#include "effect/classes/richmankim.h"
#include "effect/classes/rotatebgeffect.h"
#include "effect/classes/spriteeffect.h"
#include "effect/classes/spriteparticle.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effectmemorymgr.h"

#include "effect/support/scopedeffectrandom.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The row's effect lives while its owner exists and ends on the step after the owner goes.
constexpr int kWhileOwner = -1;
// The row's effect lives until it is removed.
constexpr int kUntilRemoved = -2;
// The row's effect lives while its owner exists and ends within kFinishSteps steps after the
// owner goes, once its parts have played out.
constexpr int kFinishesAfterOwner = -3;
constexpr int kFinishSteps = 200;
constexpr int kLifeSteps = 1000;
constexpr std::uint32_t kOwnerId = 5;
constexpr std::uint32_t kTargetId = 6;

// Particles of kinds 0 (plain), 1 (sprite), 2 (clip) and 3 (cell).
using ParticleCounts = std::array<std::size_t, CEffectMemoryMgr::kKindCount>;

// Every pool is primed with as many free particles as it keeps, so a row's takings show as a
// drop.
constexpr ParticleCounts kPrimed { CEffectMemoryPool<CParticle>::kMaxFree, CEffectMemoryPool<CSpriteParticle>::kMaxFree,
    CEffectMemoryPool<CEZ2STRParticle>::kMaxFree, CEffectMemoryPool<CMultiTexParticle>::kMaxFree };

struct SLifecycleRow {
    int effectId;
    // The step in which the effect is gone, or kWhileOwner / kUntilRemoved.
    int endStep;
    ParticleCounts particles;
    // What the creator does right after making it (the actor's orb count, say).
    void (*prepare)(CEffect& effect) = nullptr;
    // The creation parameter (the skill level, a side length) and whether the effect is made
    // without an owner.
    int param = -1;
    bool ownerless = false;
};

// Clip effects play a clip of 10 frames: a bounded one ends after 12 steps (the frames, the
// step that notices the end, the life check).
constexpr int kClipFrames = 10;
constexpr int kClipEnd = kClipFrames + 2;
constexpr ParticleCounts kOneClip { 0, 0, 1, 0 };
constexpr int kSpriteFrames = 3;

// The clip ids whose lives the clip effect's id sets decide.
std::vector<SLifecycleRow> ClipRows()
{
    std::vector<SLifecycleRow> rows;
    for (const SEffectRegistryRow& registered : EffectRegistryRows()) {
        const int id = registered.effectId;
        if (!dynamic_cast<CEZ2STREffect*>(registered.create().get())) {
            continue;
        }
        int end = kClipEnd;
        if (CEZ2STREffect::IsOwnerBound(id)) {
            end = kWhileOwner;
        } else if (CEZ2STREffect::IsEndless(id)) {
            end = kUntilRemoved;
        }
        rows.push_back({ id, end, kOneClip });
    }
    return rows;
}

class EffectLifecycleTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        PrimePools();
        WriteClipsOfEveryName();
    }

    void PrimePools()
    {
        for (std::uint32_t kind = 0; kind < CEffectMemoryMgr::kKindCount; ++kind) {
            std::vector<CParticle*> taken;
            for (std::size_t i = 0; i < kPrimed[kind]; ++i) {
                taken.push_back(g_EffectMemoryMgr->Alloc(kind));
            }
            for (CParticle* particle : taken) {
                g_EffectMemoryMgr->Free(kind, particle);
            }
        }
    }

    void WriteClipsOfEveryName()
    {
        const StrWriter clip = RunningClip(kClipFrames);
        std::vector<std::string> names { "빨간포션.str", "tetravortex\\tetra_ball_01_fire\\tetra_01_fire.str",
            "tetravortex\\tetra_ball_04_water\\tetra_04_water.str", "tetravortex\\tetra_ball_02_wind\\tetra_02_wind.str",
            "tetravortex\\tetra_ball_03_earth\\tetra_03_earth.str", "RL_fallen_angel\\Penne.str",
            "WL_TELEKINESIS_INTENSE.str", "new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str",
            "new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str" };
        for (int n = 1; n <= 3; ++n) {
            names.push_back("Pneuma" + std::to_string(n) + ".str");
            names.push_back("MeteorStorm\\meteor" + std::to_string(n) + ".str");
        }
        for (int n = 0; n <= 9; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "test_effect\\%02d\\%02d.str", n, n);
            names.push_back(name);
        }
        for (int id = 0; id <= CEZ2STREffect::kHatIdBase; ++id) {
            if (const char* name = CEZ2STREffect::FixedClipName(id)) {
                names.push_back(name);
            }
        }
        for (const std::string& name : names) {
            WriteClip(name, clip);
        }
        for (int id = 0; id <= CEZ2STREffect::kHatIdBase; ++id) {
            if (const std::string stem = CSpriteEffect::SpriteFileStem(id); !stem.empty()) {
                WriteEffectSprite(root, stem, kSpriteFrames);
            }
        }
    }

    static ParticleCounts Taken()
    {
        ParticleCounts taken {};
        for (std::uint32_t kind = 0; kind < CEffectMemoryMgr::kKindCount; ++kind) {
            taken[kind] = kPrimed[kind] - g_EffectMemoryMgr->FreeCount(kind);
        }
        return taken;
    }

    // Draws a frame and counts the queued vertices with a coordinate that is not a number.
    std::size_t DrawAndCountNaN()
    {
        mgr.RenderEffects();
        return CountQueuedNaN();
    }

    // Counts the queued vertices with a coordinate that is not a number, then resets the lists.
    static std::size_t CountQueuedNaN()
    {
        std::size_t bad = 0;
        for (int l = 0; l < int(RenderList::Count); ++l) {
            const auto list = RenderList(l);
            if (list == RenderList::GroundMultiTexture || list == RenderList::GroundMultiTextureSpare
                || list == RenderList::MultiTexture || list == RenderList::Mesh || list == RenderList::MeshLate
                || list == RenderList::MeshSpare) {
                continue;
            }
            for (std::size_t i = 0; i < g_Renderer->QueuedCount(list); ++i) {
                const auto* prim = static_cast<const SRenderPrim*>(g_Renderer->QueuedEntry(list, i));
                for (std::int32_t v = 0; prim->vertices && v < prim->vertexCount; ++v) {
                    const D3DTLVERTEX& vertex = prim->vertices[v];
                    bad += std::isnan(vertex.x) || std::isnan(vertex.y) || std::isnan(vertex.z)
                        || std::isnan(vertex.rhw);
                }
            }
        }
        g_Renderer->ResetLists();
        return bad;
    }

    // Steps and draws until the serial no longer resolves; the step it went in, or 0 when it
    // lived through `limit` steps.
    int LiveAndDraw(std::uint64_t serial, int limit, std::size_t& nanVertices)
    {
        for (int step = 1; step <= limit; ++step) {
            Step();
            nanVertices += DrawAndCountNaN();
            if (!mgr.Resolve(serial)) {
                return step;
            }
        }
        return 0;
    }

    void RunRow(const SLifecycleRow& row)
    {
        SCOPED_TRACE(row.effectId);
        SceneActor* owner = AddActor(kOwnerId, { 3, 0, 4 });
        AddActor(kTargetId, { -5, 0, 2 });
        CEffect* effect = mgr.CreateEffect(
            row.ownerless ? 0 : std::int32_t(kOwnerId), row.effectId, 3, 0, 4, std::int32_t(kTargetId), row.param);
        ASSERT_NE(effect, nullptr);
        const std::uint64_t serial = effect->m_serial;
        if (row.prepare) {
            row.prepare(*effect);
        }
        EXPECT_EQ(Taken(), row.particles);
        std::size_t nanVertices = 0;
        const int limit = row.endStep > 0 ? row.endStep : kLifeSteps;
        const int ended = LiveAndDraw(serial, limit, nanVertices);
        if (row.endStep > 0) {
            EXPECT_EQ(ended, row.endStep);
        } else {
            EXPECT_EQ(ended, 0) << "ended by itself";
            world.RemoveObject(owner);
            if (row.endStep == kFinishesAfterOwner) {
                EXPECT_GT(LiveAndDraw(serial, kFinishSteps, nanVertices), 0);
            } else {
                EXPECT_EQ(LiveAndDraw(serial, 1, nanVertices), row.endStep == kWhileOwner ? 1 : 0);
            }
        }
        EXPECT_EQ(nanVertices, 0u);
        mgr.RemoveAllEffects();
        EXPECT_EQ(Taken(), ParticleCounts {}) << "every particle is back in its pool";
        world.ClearObjects();
        world.CreatePlayer();
    }

    // The same life for a class no registry id makes: constructed directly with an owner, its
    // frames run by hand.
    template <class TRow> void RunDirectRow(const TRow& row)
    {
        SCOPED_TRACE(row.className);
        SceneActor* owner = AddActor(kOwnerId, { 3, 0, 4 });
        std::unique_ptr<CEffect> effect = row.make();
        effect->SetOwner(std::int32_t(kOwnerId));
        effect->m_pos = { 3, 0, 4 };
        effect->Init();
        effect->InitSound();
        EXPECT_EQ(Taken(), row.particles);
        EXPECT_EQ(effect->m_timedEvents.empty() ? std::string() : effect->m_timedEvents[0].fileName,
            std::string(row.wave));
        std::size_t nanVertices = 0;
        int ended = 0;
        for (int step = 1; step <= kLifeSteps && ended == 0; ++step) {
            if (!effect->IsAlive()) {
                ended = step;
                break;
            }
            effect->ProcessFrame(std::int32_t(kOwnerId));
            effect->Render();
            nanVertices += CountQueuedNaN();
        }
        if (row.endStep > 0) {
            EXPECT_EQ(ended, row.endStep);
        } else {
            EXPECT_EQ(ended, 0) << "ended by itself";
            world.RemoveObject(owner);
            EXPECT_FALSE(effect->IsAlive()) << "ends with its owner";
        }
        EXPECT_EQ(nanVertices, 0u);
        effect->Release();
        EXPECT_EQ(Taken(), ParticleCounts {}) << "every particle is back in its pool";
        world.ClearObjects();
        world.CreatePlayer();
    }
};

TEST_F(EffectLifecycleTest, NamedClipRowsEndAsTheirIdSays)
{
    const SLifecycleRow rows[] = {
        { 999, kClipEnd, kOneClip }, // plays its clip once
        { 1163, kClipEnd, kOneClip }, // one of three numbered clips
        { 1062, kClipEnd, kOneClip },
        { 141, kWhileOwner, kOneClip }, // bound to its owner, clip or not
        { 998, kWhileOwner, kOneClip }, // endless and bound to its owner
        { 1300, kWhileOwner, kOneClip },
        { 1412, kUntilRemoved, kOneClip }, // endless, outlives its owner
        { 1250, kUntilRemoved, kOneClip },
    };
    ScopedEffectRandom random(std::vector<int>(64, 1));
    for (const SLifecycleRow& row : rows) {
        RunRow(row);
    }
}

constexpr ParticleCounts kOneSprite { 0, 1, 0, 0 };
// The step in which a play-once burst of three frames goes, by its frame delay n: each frame
// shows n steps from the first, the draw that moves past the last marks the end, the next step
// ends it.
constexpr int kBurstEnd4 = kSpriteFrames * 4 + 1;
constexpr int kBurstEnd8 = kSpriteFrames * 8 + 1;

// Orb effects are made without orbs; the actor sets the count afterwards.
void ThreeOrbs(CEffect& effect)
{
    dynamic_cast<CEnergyOrbEffect&>(effect).SetOrbCount(3);
}

void TenOrbs(CEffect& effect)
{
    dynamic_cast<CEnergyOrbEffect&>(effect).SetOrbCount(10);
}

// Counts as the coin and soul packet hands them over.
void EightCoins(CEffect& effect)
{
    ApplyEffectCount(effect, 8);
}

void SevenSouls(CEffect& effect)
{
    ApplyEffectCount(effect, 7);
}

// A warning area whose end the packet has not set yet.
void TwoWarningPlanes(CEffect& effect)
{
    auto& area = dynamic_cast<CWarningPlaneEffect&>(effect);
    area.AddPlane({ 0, 0, 0 });
    area.AddPlane({ 5, 0, 0 });
}

// The ids of the other classes, one row per id.
const SLifecycleRow kClassRows[] = {
    { 974, kWhileOwner, { 40, 0, 0, 0 } },
    { 1073, kWhileOwner, { 4, 0, 0, 0 } },
    { 228, kWhileOwner, { 6, 0, 0, 0 }, &ThreeOrbs },
    { 735, kWhileOwner, { 6, 0, 0, 0 }, &ThreeOrbs },
    { 736, kWhileOwner, { 6, 0, 0, 0 }, &ThreeOrbs },
    { 737, kWhileOwner, { 6, 0, 0, 0 }, &ThreeOrbs },
    { 738, kWhileOwner, { 6, 0, 0, 0 }, &ThreeOrbs },
    { 1005, kWhileOwner, { 20, 0, 0, 0 }, &TenOrbs },
    // Sprites of three frames; a play-once burst ends the step after its last frame was shown.
    { 990, 101, kOneSprite },
    { 1130, kWhileOwner, kOneSprite },
    { 1147, kBurstEnd8, kOneSprite },
    { 1151, kWhileOwner, kOneSprite },
    { 1152, kWhileOwner, kOneSprite },
    { 1153, kWhileOwner, kOneSprite },
    { 1154, kWhileOwner, kOneSprite },
    { 1155, kWhileOwner, kOneSprite },
    { 1156, kWhileOwner, kOneSprite },
    { 1157, kWhileOwner, kOneSprite },
    { 1158, kWhileOwner, kOneSprite },
    { 1159, kWhileOwner, kOneSprite },
    { 1160, kWhileOwner, kOneSprite },
    { 1184, 1, kOneSprite }, // no sprite: nothing to play
    { 1192, 1, kOneSprite }, // its owner is no dropped item
    { 1211, kWhileOwner, kOneSprite },
    { 1212, kWhileOwner, kOneSprite },
    { 1213, kWhileOwner, kOneSprite },
    { 1231, kBurstEnd4, kOneSprite },
    { 1232, kBurstEnd4, kOneSprite },
    { 1233, kBurstEnd4, kOneSprite },
    { 1234, kBurstEnd4, kOneSprite },
    { 1235, kBurstEnd4, kOneSprite },
    { 1236, kBurstEnd4, kOneSprite },
    { 1237, kBurstEnd4, kOneSprite },
    { 1242, kBurstEnd4, kOneSprite },
    { 1419, kWhileOwner, kOneSprite },
    { 1617, kWhileOwner, kOneSprite },
    { 1618, kWhileOwner, kOneSprite },
    { 1619, kWhileOwner, kOneSprite },
    { 1262, kWhileOwner, kOneClip },
    { 1263, kWhileOwner, kOneClip },
    { 1264, kWhileOwner, kOneClip },
    { 1265, kWhileOwner, kOneClip },
    { 1140, kClipEnd, kOneClip },
    { 1201, kWhileOwner, kOneClip },
    // 241 steps counted 0..240, the life check of the next ends it; no drop at creation.
    { 1276, 242, {} },
    // The target 8.2 units away: 40 / 8.2 makes the last flown counter 1.
    { 1324, 3, kOneClip },
    { 200, kWhileOwner, { 68, 0, 0, 0 } },
    { 976, kWhileOwner, { 16, 0, 0, 0 } },
    { 977, kWhileOwner, { 16, 0, 0, 0 } },
    // Two crowns of 88 band segments and four shock rings; eight shock quads.
    { 978, kWhileOwner, { 180, 0, 0, 0 } },
    { 1022, kWhileOwner, { 180, 0, 0, 0 } },
    { 1226, kWhileOwner, { 180, 0, 0, 0 } },
    { 979, kWhileOwner, { 8, 0, 0, 0 } },
    { 1023, kWhileOwner, { 8, 0, 0, 0 } },
    { 1227, kWhileOwner, { 8, 0, 0, 0 } },
    // Thrown at the target actor: 200 or 300 frames by id, ended in the next step.
    { 298, 301, { 4, 0, 0, 0 } },
    { 299, 301, { 4, 0, 0, 0 } },
    { 308, 301, { 4, 0, 0, 0 } },
    { 539, 301, { 4, 0, 0, 0 } },
    { 541, 301, { 4, 0, 0, 0 } },
    { 600, 201, { 4, 0, 0, 0 } },
    { 613, 201, { 4, 0, 0, 0 } },
    { 614, 201, { 4, 0, 0, 0 } },
    { 615, 201, { 4, 0, 0, 0 } },
    { 616, 201, { 4, 0, 0, 0 } },
    { 914, 301, { 4, 0, 0, 0 } },
    { 980, 301, { 4, 0, 0, 0 } },
    { 981, 201, { 32, 0, 0, 0 } },
    { 982, 201, { 40, 0, 0, 0 } },
    { 983, 201, { 4, 0, 0, 0 } },
    { 989, 61, {} }, // the owner has no orbs: nothing set up, the base life of 60 frames
    { 984, 61, { 4, 0, 0, 0 } },
    // 100 frames; every part comes from the steps.
    { 253, 101, {} },
    { 312, 101, {} },
    { 313, 101, {} },
    { 320, 101, {} },
    { 325, 101, {} },
    { 1113, 101, {} },
    { 1143, 101, {} },
    { 1144, 101, {} },
    // 72 sphere patches and 10 ring segments for 30 or 60 frames.
    { 1202, 31, { 82, 0, 0, 0 } },
    { 1203, 61, { 82, 0, 0, 0 } },
    // Status sprites stay with their owner; flights last 28 and 16 updates.
    { 1110, kWhileOwner, { 0, 1, 0, 0 } },
    { 1096, kWhileOwner, { 0, 3, 0, 0 } },
    { 1097, kWhileOwner, { 0, 1, 0, 0 } },
    { 1100, 29, { 0, 4, 0, 0 } },
    { 1128, 17, { 0, 1, 0, 0 } },
    // Five coins and three lights; the newest five soul pairs.
    { 1135, kWhileOwner, { 8, 0, 0, 0 }, &EightCoins },
    { 1225, kWhileOwner, { 10, 0, 0, 0 }, &SevenSouls },
    { 1222, kWhileOwner, { 1, 0, 0, 0 } },
    { 1214, kWhileOwner, { 3, 0, 0, 0 } },
    { 1215, kWhileOwner, { 3, 0, 0, 0 } },
    { 1216, kWhileOwner, { 3, 0, 0, 0 } },
    { 1217, kWhileOwner, { 3, 0, 0, 0 } },
    { 1114, kWhileOwner, { 2, 0, 0, 0 }, &TwoWarningPlanes },
    { 1200, kWhileOwner, { 1, 0, 0, 0 } },
    // The owner is an actor, not a dropped item: the glow ends at its first life check.
    { 1186, 1, { 66, 0, 0, 0 } },
    { 1187, 1, { 66, 0, 0, 0 } },
    { 1188, 1, { 66, 0, 0, 0 } },
    { 1189, 1, { 66, 0, 0, 0 } },
    { 1190, 1, { 66, 0, 0, 0 } },
    { 1191, 1, { 66, 0, 0, 0 } },
    { 1196, kWhileOwner, { 162, 0, 0, 0 } },
    // The owner is no ground skill: range 0, one marker.
    { 1007, kWhileOwner, { 1, 0, 0, 0 } },
    { 991, 301, { 1, 0, 0, 0 } },
    { 1013, kWhileOwner, { 16, 0, 0, 0 } },
    // Ten storm rings and two sets of four strands of 21 segments; one set for 986 and 1000.
    { 435, 101, { 178, 0, 0, 0 } },
    { 1223, 61, { 168, 0, 0, 0 } },
    { 986, 61, { 84, 0, 0, 0 } },
    { 1000, 61, { 84, 0, 0, 0 } },
    { 1002, 301, { 0, 50, 0, 0 } },
    { 44, kWhileOwner, { 0, 4, 0, 0 } },
};

TEST_F(EffectLifecycleTest, EveryOtherClassIdLivesAsItsClassSays)
{
    for (const SLifecycleRow& row : kClassRows) {
        RunRow(row);
    }
}

std::unique_ptr<CEffect> MakeLifecycleElectric()
{
    return std::make_unique<CElectricEffect>();
}

// No id makes the lightning effect; the test files it under an id no row uses.
TEST_F(EffectLifecycleTest, TheUnregisteredLightningLives300StepsAndGivesItsBoltsBack)
{
    constexpr int kElectricTestId = 60000;
    ASSERT_TRUE(mgr.RegisterEffects({ { kElectricTestId, &MakeLifecycleElectric } }));
    RunRow({ kElectricTestId, CElectricEffect::kLifeSteps + 1, {} });
}

TEST_F(EffectLifecycleTest, EveryClipIdLivesAndGivesItsParticleBack)
{
    ScopedEffectRandom random(std::vector<int>(64, 1));
    const std::vector<SLifecycleRow> rows = ClipRows();
    EXPECT_EQ(rows.size(), 403u);
    for (const SLifecycleRow& row : rows) {
        RunRow(row);
    }
}

// The placed decorations, ground quads, paw, song and fence, showers, shots, grass, smoke and
// clouds, with the files they play.
void HoldTwoHundredMs(CEffect& effect)
{
    effect.SetStartDelay(200);
}

// Far into the ownerless poison cloud's 9999 steps.
void NearTheCloudsEnd(CEffect& effect)
{
    effect.m_frameCount = 9900;
}

const SLifecycleRow kDecorationRows[] = {
    // Dark after the step at age 554, whatever the owner does.
    { 1197, 556, { 644, 0, 0, 0 } },
    { 1198, 556, { 644, 0, 0, 0 } },
    { 1199, 556, { 644, 0, 0, 0 } },
    { 1024, kWhileOwner, { 1260, 0, 0, 0 } },
    { 1025, kWhileOwner, { 174, 0, 0, 0 } },
    { 1069, kWhileOwner, { 1, 0, 0, 0 } },
    { 1070, kWhileOwner, { 1, 0, 0, 0 } },
    { 1071, kWhileOwner, { 1, 0, 0, 0 } },
    { 1056, kWhileOwner, { 2, 0, 0, 0 } },
    { 1555, kWhileOwner, { 0, 0, 0, 16 }, nullptr, 4 },
    { 1555, kWhileOwner, {}, nullptr, -1 },
    { 1039, kUntilRemoved, { 1, 0, 0, 0 } },
    { 1059, 351, { 22, 0, 0, 0 } },
    { 1088, kWhileOwner, { 45, 0, 0, 0 } },
    // 13 steps of delay, then counters 0..2 of a shot of 8.2 units, the life check ends it.
    { 1357, 17, kOneClip, &HoldTwoHundredMs },
    { 1125, kWhileOwner, { 0, 0, 49, 0 }, nullptr, 4 },
    { 1080, 100, {}, &NearTheCloudsEnd, -1, true },
    { 1104, kFinishesAfterOwner, { 9, 9, 0, 0 }, nullptr, 1 },
    { 1146, kWhileOwner, { 1, 0, 0, 0 } },
    // The last of ten carrots starts 90 steps after the first and plays its three frames.
    { 1099, 103, { 0, 10, 0, 0 }, nullptr, 3, true },
    { 1111, 65, { 0, 2, 0, 0 }, nullptr, -1, true },
    { 1106, kBurstEnd4, kOneSprite, nullptr, -1, true },
    { 1112, kBurstEnd4, kOneSprite, nullptr, -1, true },
};

TEST_F(EffectLifecycleTest, EveryDecorationQuadAndShowerIdLivesAsItsClassSays)
{
    for (const char* clip : { "new_cart_cannon\\new_cart_cannon\\new_cart_cannon.str", "su_nyanggrass\\su_nyanggrass.str" }) {
        WriteClip(clip, RunningClip(kClipFrames));
    }
    for (const char* stem : { "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat", "이팩트\\su_cn_meteor\\su_cn_meteor",
             "이팩트\\particle2", "이팩트\\particle3" }) {
        WriteEffectSprite(root, stem, kSpriteFrames);
    }
    for (const SLifecycleRow& row : kDecorationRows) {
        RunRow(row);
    }
}

// The classes of the same families that no registry id makes.
struct SDirectRow {
    const char* className;
    std::unique_ptr<CEffect> (*make)();
    // The step at whose life check it ends, or kWhileOwner.
    int endStep;
    ParticleCounts particles;
    // The sound it plays when made; empty for none.
    const char* wave;
};

template <class T> std::unique_ptr<CEffect> MakeDirect()
{
    return std::make_unique<T>();
}

const SDirectRow kDirectRows[] = {
    { "CFortuneKiss", &MakeDirect<CFortuneKiss>, kWhileOwner, { 1, 0, 0, 0 }, "" },
    { "CRichManKim", &MakeDirect<CRichManKim>, kWhileOwner, { 1, 0, 0, 0 }, "" },
    { "CHitLineEffect", &MakeDirect<CHitLineEffect>, 201, { 320, 0, 0, 0 }, "" },
    { "CFlowerCastingEffect", &MakeDirect<CFlowerCastingEffect>, 401, { 168, 0, 0, 0 }, "effect\\T_안락한마법.wav" },
    { "CMapMagicZoneEffect", &MakeDirect<CMapMagicZoneEffect>, kWhileOwner, { 67, 0, 0, 0 }, "" },
    { "CPokJukEffect", &MakeDirect<CPokJukEffect>, kWhileOwner, { 640, 0, 0, 0 }, "" },
    { "CRainbowEffect", &MakeDirect<CRainbowEffect>, 301, { 147, 0, 0, 0 }, "" },
    { "CRedLineEffect", &MakeDirect<CRedLineEffect>, 76, { 8, 0, 0, 0 }, "" },
    { "CRotateBgEffect", &MakeDirect<CRotateBgEffect>, 61, { 104, 0, 0, 0 }, "" },
};

TEST_F(EffectLifecycleTest, ClassesNoIdMakesLiveAsTheirFamilySays)
{
    for (const SDirectRow& row : kDirectRows) {
        RunDirectRow(row);
    }
}

} // namespace
