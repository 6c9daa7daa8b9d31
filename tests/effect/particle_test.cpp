// Particles and their pools: recycling, held textures and resources, quad drawing and the
// order of shut-down.
#include "effecttestscene.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "3dlib/texmgr.h"
#include "effect/classes/ez2streffect.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/classes/multitexparticle.h"
#include "effect/classes/spriteparticle.h"

#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Tests the life of a particle from AllocParticle to FreeParticle, and what it draws in between.
// The pools, world and camera come from the scene fixture, so each test starts with empty pools
// and must give back what it takes. Drawing is checked through the particle's callback, which
// receives the finished quads. Textures, sprites and actions are followed by their use counts,
// which must fall when a particle is recycled. The picture hooks here know two names and refuse
// the rest, and the last test destroys a manager and then the pools to check the order of
// shut-down.
bool GetParticleImage(std::string_view name, STexImage& out)
{
    // Static, because the image handed out points into this buffer after the function has
    // returned. Sixteen pixels fill the 4 x 4 picture.
    static std::vector<std::uint32_t> pixels(16, 0xFF808080u);
    if (name != "held.bmp" && name != "freed.bmp") {
        return false;
    }
    out = { 4, 4, pixels.data(), false, &pixels };
    return true;
}

// Nothing to free: the pixels belong to the static buffer above.
void ReleaseParticleImage(const STexImage&)
{
}

using Quad = std::array<D3DTLVERTEX, 4>;

class ParticleTest : public EffectTestScene {
protected:
    // The textures are released while the test's hooks are still set, then the hooks are cleared,
    // so later tests do not load pictures through them.
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        EffectTestScene::TearDown();
    }

    // "spark.tspr" (one 2 x 2 palette image) and "spark.tact" (one action of `motions` motions,
    // motion i of i + 1 clips, so a drawing's quad count tells its frame; mirrored by
    // `mirror`), under types of this test's own: registering
    // "spr" and "act" in the process's manager would make every later test load sprites.
    void WriteSpark(int motions, std::uint32_t mirror)
    {
        InstanceCResMgr().RegisterType("tspr", "sprite\\", PrototypeOf<CSprRes>());
        InstanceCResMgr().RegisterType("tact", "sprite\\", PrototypeOf<CActRes>());
        SprWriter sprite(0x201);
        sprite.AddPaletteImage(2, 2, { 1, 1, 1, 1 });
        const std::vector<std::uint8_t> spriteBytes = sprite.Build();
        root.WriteFile("data/sprite/spark.tspr", std::string(spriteBytes.begin(), spriteBytes.end()));
        ActWriter action(0x205);
        std::vector<ActWriter::SMotion> list(static_cast<std::size_t>(motions));
        for (std::size_t i = 0; i < list.size(); ++i) {
            ActWriter::SClip clip;
            clip.mirror = mirror;
            clip.width = clip.height = 2;
            // Motion 0 gets one clip, motion 1 two and motion 2 three, so the number of quads
            // drawn minus one is the frame.
            list[i].clips.assign(i + 1, clip);
        }
        action.AddAction(list);
        root.WriteFile("data/sprite/spark.tact", action.BuildString());
    }

    // Draws the particle's quad through a callback; empty when nothing was drawn.
    static std::vector<Quad> Draw(CParticle& particle, const CParticle::SQuadArgs& args)
    {
        std::vector<Quad> drawn;
        particle.m_drawCallback = [&drawn](SQuadPrim* prim, std::uint32_t) {
            // The vertices are copied, since the primitive is only borrowed for the length of the
            // call.
            drawn.push_back({ prim->quad[0], prim->quad[1], prim->quad[2], prim->quad[3] });
        };
        particle.RenderQuad(args);
        // The callback refers to the local vector, so it must not stay on the particle after this
        // function returns.
        particle.m_drawCallback = nullptr;
        return drawn;
    }
};

// Dirties a particle's fields, gives it back and takes it out again. The pool holds just that one,
// so the same object returns, and each field checked shows whether recycling resets or keeps it.
TEST_F(ParticleTest, AParticleGivenBackComesOutAgainResetWithItsIndicesKept)
{
    CParticle* particle = AllocParticle<CParticle>({ 1, 2, 3 }, 5);
    ASSERT_NE(particle, nullptr);
    particle->m_effectId = 974;
    particle->m_index = 7;
    particle->SetColor(1, -1, 3);
    // A channel of -1 ends up as 255, unlike other negative values: the clamping test below finds
    // -5 stored as it was given.
    EXPECT_EQ(particle->m_green, 255);
    particle->m_alpha = 9;
    particle->m_size = 4;
    particle->m_life = 2;
    particle->m_matrix.MakeScale(2, 2, 2);
    particle->m_corners[0].x = 50;
    particle->m_depthBias = 1;
    FreeParticle(particle);
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CParticle::kKind), 1u);

    CParticle* again = AllocParticle<CParticle>({ 4, 5, 6 }, 13);
    EXPECT_EQ(again, particle);
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CParticle::kKind), 0u);
    // Effect id and index survive recycling, so code that takes a particle from the pool cannot
    // count on them being blank.
    EXPECT_EQ(again->m_effectId, 974);
    EXPECT_EQ(again->m_index, 7);
    EXPECT_EQ(again->m_pos, (std::array<float, 3> { 4, 5, 6 }));
    EXPECT_EQ(again->m_renderFlags, 13);
    // Opaque white: the alpha of 9 and the red of 1 set before are gone.
    EXPECT_EQ(again->PackedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(again->m_size, 1.0f);
    EXPECT_EQ(again->m_life, 0.0f);
    EXPECT_EQ(again->m_depthBias, 0.0f);
    EXPECT_TRUE(again->m_matrix.IsIdentity());
    EXPECT_EQ(again->m_corners[0].x, -1.0f);
    EXPECT_EQ(again->m_srcBlend, 5);
    EXPECT_EQ(again->m_destBlend, 2);
    FreeParticle(again);

    // Each kind has its own pool.
    CEZ2STRParticle* clip = AllocParticle<CEZ2STRParticle>({}, 5);
    CSpriteParticle* sprite = AllocParticle<CSpriteParticle>({}, 5);
    CMultiTexParticle* cell = AllocParticle<CMultiTexParticle>({}, 5);
    EXPECT_EQ(clip->m_kind, 2u);
    EXPECT_EQ(sprite->m_kind, 1u);
    EXPECT_EQ(cell->m_kind, 3u);
    FreeParticle(clip);
    FreeParticle(sprite);
    FreeParticle(cell);
    // One particle of each kind has been given back by now; the plain one freed before these three
    // accounts for its own pool.
    for (std::uint32_t kind = 0; kind < CEffectMemoryMgr::kKindCount; ++kind) {
        EXPECT_EQ(g_EffectMemoryMgr->FreeCount(kind), 1u) << kind;
    }
    // The kinds run from 0 to 3, so 4 is out of range and gives null.
    EXPECT_EQ(g_EffectMemoryMgr->Alloc(4), nullptr);
}

// A burst of clip effects gives back far more particles than a scene keeps in use: the pool
// keeps a megabyte of them and deletes the rest.
TEST_F(ParticleTest, APoolKeepsAMegabyteOfFreeParticles)
{
    constexpr std::size_t kept = CEffectMemoryPool<CEZ2STRParticle>::kMaxFree;
    // The cap counts particles, so it has to shrink when the particle class grows: cap times size
    // may not pass 1048576 bytes.
    ASSERT_LE(kept * sizeof(CEZ2STRParticle), std::size_t { 1 } << 20);
    std::vector<CEZ2STRParticle*> burst;
    // The whole burst is in use at once, so nothing can be recycled meanwhile. The cap limits the
    // free particles a pool keeps, not the ones in use.
    for (std::size_t n = 0; n < kept + 40; ++n) {
        burst.push_back(AllocParticle<CEZ2STRParticle>({}, 5));
        ASSERT_NE(burst.back(), nullptr);
    }
    for (CEZ2STRParticle* particle : burst) {
        FreeParticle(particle);
    }
    // The last 40 given back found the pool full and were deleted, so their pointers in burst are
    // dead. The first one was kept and may be compared below.
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CEZ2STRParticle::kKind), kept);
    CEZ2STRParticle* again = AllocParticle<CEZ2STRParticle>({}, 5);
    EXPECT_EQ(again, burst.front()) << "the oldest kept comes out first";
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CEZ2STRParticle::kKind), kept - 1);
    FreeParticle(again);
}

TEST_F(ParticleTest, ColoursClampToABytePerChannelWhenPacked)
{
    CParticle particle;
    particle.SetColor(300, 10, -5);
    EXPECT_EQ(particle.m_red, 300) << "stored as given";
    EXPECT_EQ(particle.m_blue, -5);
    // Packing clamps each channel: 300 becomes FF, 10 is 0A and -5 becomes 00, under an alpha of
    // FF.
    EXPECT_EQ(particle.PackedColor(), 0xFFFF0A00u);
}

TEST_F(ParticleTest, AHeldTextureOutlivesTheIdleUnloadAndAGivenBackOneGoes)
{
    // The hooks must be in place before SetTexture, or the names would not resolve to these
    // pictures.
    CTexMgr::SetHooks({ &GetParticleImage, &ReleaseParticleImage, nullptr });
    CParticle* holder = AllocParticle<CParticle>({}, 5);
    CParticle* leaver = AllocParticle<CParticle>({}, 5);
    holder->SetTexture("held.bmp");
    leaver->SetTexture("freed.bmp");
    CTexture* held = holder->Texture();
    CTexture* freed = leaver->Texture();
    EXPECT_EQ(held->UseCount(), 1);
    EXPECT_EQ(freed->UseCount(), 1);
    FreeParticle(leaver);
    // The texture is let go when the particle is given back, not when the particle is next taken
    // out.
    EXPECT_EQ(freed->UseCount(), 0);
    // Lets the unused texture pass its idle time without a real wait; the scene runs on a manual
    // clock.
    clock.AdvanceMs(16000);
    g_TexMgr.UnloadIdle();
    EXPECT_EQ(g_TexMgr.Find("held.bmp"), held);
    // From here on the pointer freed is stale, so the texture is looked up by name.
    EXPECT_EQ(g_TexMgr.Find("freed.bmp"), nullptr);
    holder->SetTexture("freed.bmp");
    EXPECT_EQ(held->UseCount(), 0) << "a new texture gives the old one back";
    FreeParticle(holder);
}

TEST_F(ParticleTest, ASpriteParticleGivesBackItsSpriteAndActionWhenRecycled)
{
    WriteSpark(1, 0);

    CSpriteParticle* particle = AllocParticle<CSpriteParticle>({}, 5);
    particle->SetSprite("spark.tspr");
    particle->SetAction("spark.tact");
    ASSERT_NE(particle->Sprite(), nullptr);
    ASSERT_NE(particle->Action(), nullptr);
    CSprRes* spr = particle->Sprite();
    CActRes* act = particle->Action();
    // The counts are compared with this starting point, as the test does not depend on how many
    // references exist besides the particle's.
    const int sprRefs = spr->GetRefCount();
    const int actRefs = act->GetRefCount();
    particle->SetSprite("spark.tspr");
    EXPECT_EQ(spr->GetRefCount(), sprRefs) << "replacing gives the old reference back";
    particle->m_frameDelay = 3;
    FreeParticle(particle);
    // Giving the particle back drops exactly one reference to each resource, and the next user
    // starts without a sprite.
    EXPECT_EQ(spr->GetRefCount(), sprRefs - 1);
    EXPECT_EQ(act->GetRefCount(), actRefs - 1);
    CSpriteParticle* again = AllocParticle<CSpriteParticle>({}, 5);
    EXPECT_EQ(again, particle);
    EXPECT_EQ(again->Sprite(), nullptr);
    EXPECT_EQ(again->m_frameDelay, 0.0f);
    again->SetSprite("missing.tspr");
    // A file that cannot be loaded leaves the particle without a sprite rather than failing.
    EXPECT_EQ(again->Sprite(), nullptr);
    FreeParticle(again);
}

// Renders at ages 0, 1, 2 and so on, and reads the frame from the number of quads. With delay 0
// the frame moves at each render, so the first drawing shows frame 1. With delay 2 it moves at
// ages 2, 4 and 6, and the last move wraps from frame 2 to 0.
TEST_F(ParticleTest, ASpriteAnimationAdvancesByItsDelayAndPlayMode)
{
    WriteSpark(3, 0);
    struct Case {
        const char* name;
        int playMode;
        float delay;
        std::vector<int> drawnFrames; // per render, -1 for none
        // Expected life after the last render: -1 marks an animation that has ended, as "play
        // once" does after its third frame, and 0 one that goes on.
        float life;
    };
    // The frame moves on before it is drawn, so a render shows the frame it reached.
    const Case cases[] = {
        { "play once", 1, 0, { 1, 2, -1 }, -1 },
        { "loop", 0, 0, { 1, 2, 0, 1 }, 0 },
        { "hold", 2, 0, { 1, 2, 2, 2 }, 0 },
        { "no advance", 3, 0, { 0, 0, 0, 0 }, 0 },
        { "delay 2 advances at ages 2, 4, 6", 0, 2, { 0, 0, 1, 1, 2, 2, 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSpriteParticle* particle = AllocParticle<CSpriteParticle>({ 0, 0, 10 }, 5);
        particle->SetSprite("spark.tspr");
        particle->SetAction("spark.tact");
        particle->m_playMode = c.playMode;
        particle->m_frameDelay = c.delay;
        int drawn = 0;
        particle->m_drawCallback = [&drawn](SQuadPrim*, std::uint32_t) { ++drawn; };
        for (std::size_t age = 0; age < c.drawnFrames.size(); ++age) {
            // The age is set by hand because the test calls Render alone and runs no logic steps
            // between drawings.
            particle->m_age = std::int32_t(age);
            drawn = 0;
            particle->Render();
            // Frame n draws n + 1 quads, so the subtraction gives the frame, and a render that
            // draws nothing gives the -1 of the table.
            EXPECT_EQ(drawn - 1, c.drawnFrames[age]) << age;
        }
        EXPECT_EQ(particle->m_life, c.life);
        FreeParticle(particle);
    }
}

TEST_F(ParticleTest, AMirroredSpriteClipSwapsItsTextureColumns)
{
    std::vector<Quad> quads[2];
    for (std::uint32_t mirror : { 0u, 1u }) {
        // Without this the second pass would get the cached action of the first, and the mirrored
        // file would not be read.
        InstanceCResMgr().UnloadAll();
        WriteSpark(1, mirror);
        CSpriteParticle* particle = AllocParticle<CSpriteParticle>({ 0, 0, 10 }, 5);
        particle->SetSprite("spark.tspr");
        particle->SetAction("spark.tact");
        particle->m_drawCallback = [&quads, mirror](SQuadPrim* prim, std::uint32_t) {
            quads[mirror].push_back({ prim->quad[0], prim->quad[1], prim->quad[2], prim->quad[3] });
        };
        particle->Render();
        FreeParticle(particle);
    }
    ASSERT_EQ(quads[0].size(), 1u);
    ASSERT_EQ(quads[1].size(), 1u);
    // The cache may place the image elsewhere on its page; the order of the columns tells.
    EXPECT_LT(quads[0][0][0].u, quads[0][0][1].u);
    // The first corner now has the larger u, so the picture is flipped left to right.
    EXPECT_GT(quads[1][0][0].u, quads[1][0][1].u);
    for (const D3DTLVERTEX& vertex : quads[0][0]) {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && vertex.rhw > 0);
    }
}

// Rebuilds the expected corners by hand and compares them with what RenderQuad emits, first for
// both modes, then for a turned camera, the depth switch, the depth bias and a quad without
// extent.
TEST_F(ParticleTest, RenderQuadFollowsItsModeDepthAndCorners)
{
    view.PlaceYaw(90);
    view.Update();
    CParticle particle;
    particle.m_pos = { 10, 0, 0 };
    const std::vector<Quad> billboard = Draw(particle, { 0, 0, 1, 0, 1, 0, 1 });
    ASSERT_EQ(billboard.size(), 1u);
    // Mode 1 takes m_matrix as the whole transform: the corners stand at the origin.
    const std::vector<Quad> placed = Draw(particle, { 1, 0, 1, 0, 1, 0, 1 });
    ASSERT_EQ(placed.size(), 1u);
    CMatrix turn;
    // The same 90 degrees as the camera's yaw, in radians; a billboard has to turn by this much to
    // face it.
    turn.MakeYRotation(90 * 3.141592f / 180);
    for (std::size_t i = 0; i < 4; ++i) {
        const float corner[3] = { particle.m_corners[i].x, particle.m_corners[i].y, particle.m_corners[i].z };
        D3DTLVERTEX expected;
        // Mode 1 ignores m_pos: the bare corners are projected, although the particle stands at x
        // = 10.
        g_Renderer->ProjectVertex(corner, view.ViewMatrix(), expected);
        EXPECT_FLOAT_EQ(placed[0][i].x, expected.x);
        EXPECT_FLOAT_EQ(placed[0][i].y, expected.y);
        std::array<float, 3> world = turn.Apply(corner);
        // Turn first, then move to the particle's place; the other order would swing the position
        // around the origin.
        world[0] += 10;
        g_Renderer->ProjectVertex(world.data(), view.ViewMatrix(), expected);
        EXPECT_NEAR(billboard[0][i].x, expected.x, 0.01);
        EXPECT_NEAR(billboard[0][i].y, expected.y, 0.01);
    }
    // The billboard turns with the camera: a different yaw moves its corners differently.
    view.PlaceYaw(0);
    view.Update();
    const std::vector<Quad> turned = Draw(particle, { 0, 0, 1, 0, 1, 0, 1 });
    // Compares the horizontal extent of the same edge under both yaws, so a mere shift of the quad
    // would not pass.
    EXPECT_GT(std::abs(turned[0][0].x - turned[0][1].x - (billboard[0][0].x - billboard[0][1].x)), 0.01f);

    // The last argument switches depth: 0 writes z as 0 on each vertex, 1 keeps the projected
    // depth.
    const std::vector<Quad> flat = Draw(particle, { 0, 0, 1, 0, 1, 0, 0 });
    for (const D3DTLVERTEX& vertex : flat[0]) {
        EXPECT_EQ(vertex.z, 0.0f);
    }
    particle.m_depthBias = 0.01f;
    const std::vector<Quad> biased = Draw(particle, { 0, 0, 1, 0, 1, 0, 1 });
    for (std::size_t i = 0; i < 4; ++i) {
        // The bias is added to rhw and z is worked out again from the sum. The formula gives 0 at
        // distance 10 and 1 at about 1500, so a larger rhw means nearer: rhw 0.02 gives z 0.81,
        // and 0.03 gives 0.70.
        const float rhw = turned[0][i].rhw + 0.01f;
        EXPECT_FLOAT_EQ(biased[0][i].rhw, rhw);
        EXPECT_FLOAT_EQ(biased[0][i].z, (1 / rhw - 10) * 1.0067114f * rhw);
    }
    EXPECT_EQ(turned[0][1].u, 1.0f);
    EXPECT_EQ(turned[0][2].v, 1.0f);

    for (D3DTLVERTEX& corner : particle.m_corners) {
        corner.x = corner.y = corner.z = 0;
    }
    // With its four corners on one point the quad has no area, and nothing reaches the callback.
    EXPECT_TRUE(Draw(particle, {}).empty());
}

TEST_F(ParticleTest, ACellParticleNeedsAGroundAndFourVertices)
{
    CMultiTexParticle* cell = AllocParticle<CMultiTexParticle>({}, 5);
    // Four vertices are set first, so that the missing ground is what stops the drawing.
    cell->SetVertexCount(4);
    EXPECT_EQ(cell->VertexCount(), 4);
    cell->RenderOnCell(0, 0);
    EXPECT_EQ(QueuedQuads(), 0u) << "the scene's world has no ground";
    FreeParticle(cell);
}

TEST_F(ParticleTest, EffectsAliveAtShutDownGiveTheirParticlesBackBeforeThePoolsGo)
{
    WriteClip("ez_cure.str", StrWriter().Header(60, 10));
    // A manager of its own, so that it can be destroyed in mid-test while the pools still exist.
    auto manager = std::make_unique<CEffectMgr>();
    ASSERT_TRUE(manager->RegisterEffects(EffectRegistryRows()));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(manager->CreateEffect(0, 999, 0, 0, 0), nullptr);
    }
    // The three clip particles are in use, and particles in use do not count as free.
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CEZ2STRParticle::kKind), 0u);
    manager.reset();
    // Destroying the manager released its three effects, and each gave its one particle back.
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(CEZ2STRParticle::kKind), 3u);

    // A particle that outlives its pools is deleted, not handed to a freed pool.
    CEZ2STRParticle* late = AllocParticle<CEZ2STRParticle>({}, 5);
    CEffectMemoryMgr::DestroyInstance();
    // Without pools an allocation gives null, so callers have to be ready for that.
    EXPECT_EQ(AllocParticle<CParticle>({}, 5), nullptr);
    FreeParticle(late);
    // Puts the pools back as SetUp left them, since the fixture's TearDown destroys them itself.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
}

} // namespace
