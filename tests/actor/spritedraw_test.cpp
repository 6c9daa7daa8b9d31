/*
 * Checks how an actor's sprite clip becomes a screen quad: its place, depth, colour, turn and
 * render list, and the box it files for mouse picking. Some tests call RenderBody, DrawSpriteQuad
 * or RegisterPickBox directly with made-up input; others run a whole Render and read back the
 * queued quads. The queued quads and the pick records outlive a single draw, so tests reset the
 * render lists or clear g_ActorPickNode between cases. Expected values are for a 640 x 480 screen,
 * with an actor at the origin drawn at (320, 240).
 */
#include "actorfixture.h"

#include "actor/actorrandom.h"

#include "3dlib/actres.h"
#include "3dlib/renderlist.h"
#include "3dlib/screenscales.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "state/clientstatehooks.h"
#include "world/actorpicknode.h"

#include <cmath>
#include <optional>

namespace {

// Depth steps used by the expected values: kC per layer step, kK per unit of screen scale, and
// kSlant per pixel above or below the anchor.
constexpr float kC = 9e-6f;
constexpr float kK = 3.6e-5f;
constexpr float kSlant = 0.16f; // 0.16 / (480 / 480)

// A 10 x 20 palette image; `halfWidth` stores it at 5 pixels wide.
struct SDrawImage {
    // The half-width image stores 5 pixels per row but must still be drawn 10 wide, so both forms
    // should give the same quad.
    explicit SDrawImage(bool halfWidth)
    {
        image.image.width = std::int16_t(halfWidth ? 5 : 10);
        image.image.height = 20;
        image.halfWidth = halfWidth ? 1 : 0;
    }
    CSprImg image;
};

class SpriteDrawTest : public ActorFixture {
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        // The actor is created after the base fixture is set up and destroyed before that fixture
        // is torn down, so it never outlives the world it uses.
        m_made.emplace();
        // A fixed seed makes the random squash jitter repeat from run to run.
        SeedActorRandom(7);
        // body.spr: image 0 of 10 x 20 palette pixels; body.act: action 0 with one clip at
        // (-5, -20), action 1 with a clip of image 5 (past the sprite) and one of kind 2.
        WriteSprite("body.spr", RowSprite(10, 20));
        ActWriter act(0x205);
        ActWriter::SMotion motion;
        motion.clips = { ActWriter::SClip { -5, -20 } };
        act.AddAction({ motion });
        ActWriter::SMotion broken;
        ActWriter::SClip past { -5, -20, 5 };
        ActWriter::SClip kind { -5, -20 };
        kind.kind = 2;
        broken.clips = { past, kind };
        act.AddAction({ broken });
        WriteSprite("body.act", act.Build());
        m_made->SetSprName("body.spr");
        m_made->SetActName("body.act");
        m_made->m_job = 0;
    }

    void TearDown() override
    {
        // The actor goes first; the hooks and the pick node are process-wide and would otherwise
        // carry over into the next test.
        m_made.reset();
        SetClientStateHooks({});
        g_ActorPickNode.Clear();
        ActorFixture::TearDown();
    }

    // Runs the placement step alone, without queuing anything. The result tells whether the clip
    // is on screen; callers read `quad` only when it is true.
    bool Place(const CSprClip& clip, const CSprImg& image, SBodyAnchor anchor, SSpriteQuad& quad, int layer = 0)
    {
        SClipRect rect;
        return m_made->RenderBody(layer, 1.0f, clip, image, anchor, 0, 0, false, quad, rect);
    }

    void Draw() { m_made->Render(LookAtOrigin(0, 100)); }

    std::optional<TestActor> m_made;
};

TEST_F(SpriteDrawTest, ClipPlacementAndOffScreenEdges)
{
    const SDrawImage full(false);
    const SDrawImage half(true);
    struct SCase {
        const char* name;
        CSprClip clip;
        const CSprImg* image;
        float sx, sy;
        bool drawn;
        float top, left, bottom, right;
    };
    CSprClip plain;
    // The offsets centre the 10 x 20 image on its anchor. The far edges get one extra pixel: at
    // (100, 200) the quad runs from 95 to 95 + 10 + 1 = 106 and from 190 to 190 + 20 + 1 = 211.
    plain.x = -5;
    plain.y = -10;
    plain.imageIndex = 0;
    CSprClip mirrored = plain;
    // Mirroring starts at 100 + 5 = 105 and runs left to 105 - 10 + 1 = 96. The left edge then
    // lies right of the right one, which flips the picture, and the extra pixel keeps its sign.
    mirrored.mirror = 1;
    CSprClip origin = plain;
    origin.x = origin.y = 0;
    CSprClip above = origin;
    // With the extra pixel the image is 21 high, so -21 puts its bottom exactly on the anchor: at
    // y = 0 it is rejected, at y = 1 it just shows. The -11 below does the same for the width.
    above.y = -21;
    CSprClip leftOf = origin;
    leftOf.x = -11;
    // An edge that only touches the border counts as off screen: top at 480, left at 640, bottom
    // or right at 0.
    const SCase cases[] = {
        { "plain", plain, &full.image, 100, 200, true, 190, 95, 211, 106 },
        { "mirrored", mirrored, &full.image, 100, 200, true, 190, 105, 211, 96 },
        { "half width", plain, &half.image, 100, 200, true, 190, 95, 211, 106 },
        { "top at H", origin, &full.image, 100, 480, false, 0, 0, 0, 0 },
        { "bottom at 0", above, &full.image, 100, 0, false, 0, 0, 0, 0 },
        { "left at W", origin, &full.image, 640, 100, false, 0, 0, 0, 0 },
        { "right at 0", leftOf, &full.image, 0, 100, false, 0, 0, 0, 0 },
        { "just inside", above, &full.image, 100, 1, true, -20, 100, 1, 111 },
    };
    for (const auto& c : cases) {
        SSpriteQuad quad;
        ASSERT_EQ(Place(c.clip, *c.image, SBodyAnchor { c.sx, c.sy, 0.01f, 100, 0 }, quad), c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(quad.top, c.top) << c.name;
            EXPECT_FLOAT_EQ(quad.left, c.left) << c.name;
            EXPECT_FLOAT_EQ(quad.bottom, c.bottom) << c.name;
            EXPECT_FLOAT_EQ(quad.right, c.right) << c.name;
        }
    }
}

TEST_F(SpriteDrawTest, DepthFormsAndPlacementFlags)
{
    const SDrawImage full(false);
    CSprClip clip;
    clip.x = -5;
    clip.y = -10;
    const SBodyAnchor anchor { 100, 200, 0.01f, 100, 0 };
    SSpriteQuad quad;
    ASSERT_TRUE(Place(clip, full.image, anchor, quad, 2));
    // Here depthBias is 0 and the layer n is 2, which gives 5 steps of kC, with a screen scale of
    // 1.
    const float bias = 5 * kC + kK; // (depthBias + 3 + n) c + screenScale k
    // The quad reaches 11 pixels below the anchor and 10 above it. The slant makes the distance
    // 101.76 at the bottom and 98.4 at the top, so the two ends get different depths.
    EXPECT_FLOAT_EQ(quad.wBottom, 1.0f / (100 + 11 * kSlant) + bias);
    EXPECT_FLOAT_EQ(quad.wTop, 1.0f / (100 - 10 * kSlant) + bias);
    m_made->m_lyingFlat = 1;
    ASSERT_TRUE(Place(clip, full.image, anchor, quad, 2));
    // Lying flat reverses the slant: the bottom edge now has the distance 100 - 1.76 = 98.24.
    EXPECT_FLOAT_EQ(quad.wBottom, 1.0f / (100 - 11 * kSlant) + bias);
    m_made->m_screenDepth = 1;
    ASSERT_TRUE(Place(clip, full.image, anchor, quad, 2));
    // Screen depth ignores distance and slant, so both ends are equal. It is set while m_lyingFlat
    // is still on and takes precedence over it.
    EXPECT_FLOAT_EQ(quad.wBottom, 2 * kC + 0.1f - 20 * kC);
    EXPECT_EQ(quad.wBottom, quad.wTop);

    // Back to the plain form, so that the cases below show the effect of the render flags alone.
    m_made->m_screenDepth = m_made->m_lyingFlat = 0;
    struct SFlagCase {
        std::uint32_t flags;
        int counter;
        float top, bottom, angle;
    };
    // Shifts are fractions of the 21-pixel drawn height. The hop moves both edges: 21 x 0.15 =
    // 3.15 pixels up at counter 6. The squash moves only the top, so the feet stay put: at f = 0.6
    // the top drops by 21 x 0.4 = 8.4. The turn uses 5 degrees per count, so counter 18 gives 180
    // - cos(90) x 180 = 180. Each effect is over by its last listed counter.
    const SFlagCase cases[] = {
        { 0x80, 6, 190 - 21 * 0.15f, 211 - 21 * 0.15f, 0 }, // hop: sin(30) x 0.3
        { 0x80, 20, 190 - 21 * 0.3f, 211 - 21 * 0.3f, 0 },
        { 0x80, 30, 190, 211, 0 },
        { 0x20, 2, 190 + 21 * 0.4f, 211, 0 }, // squash: f = 0.6
        { 0x20, 40, 190, 211, 0 },
        { 0x40, 36, 190, 211, 0 }, // rotation: 180 - cos(180) x 180 = 360 -> 0
        { 0x40, 18, 190, 211, 180 },
        { 0x40, 37, 190, 211, 0 },
    };
    for (const auto& c : cases) {
        m_made->m_renderFlags = c.flags;
        m_made->m_effectCounter = std::int16_t(c.counter);
        ASSERT_TRUE(Place(clip, full.image, anchor, quad));
        EXPECT_NEAR(quad.top, c.top, 1e-3) << c.flags << " at " << c.counter;
        EXPECT_NEAR(quad.bottom, c.bottom, 1e-3) << c.flags << " at " << c.counter;
        EXPECT_NEAR(quad.angle, c.angle, 1e-3) << c.flags << " at " << c.counter;
    }
    // The squash jitter: f = 0.4 - r/100 for r in 0..5.
    m_made->m_renderFlags = 0x20;
    m_made->m_effectCounter = 10;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Place(clip, full.image, anchor, quad));
        // Recovers f from the lowered top edge: f = 0.4 puts the top at 202.6 and f = 0.35 at
        // 203.65. Twenty draws sample the random part.
        const float f = 1 - (quad.top - 190) / 21;
        EXPECT_GE(f, 0.35f - 1e-4f);
        EXPECT_LE(f, 0.4f + 1e-4f);
    }
}

TEST_F(SpriteDrawTest, ClipColourFromTintLightAndHighlight)
{
    const SDrawImage full(false);
    CSprClip clip;
    const SBodyAnchor anchor { 100, 200, 0.01f, 100, 0 };
    struct SCase {
        std::uint32_t tint;
        bool lit;
        float light;
        std::uint8_t highlighted;
        std::uint32_t highlight;
        std::uint32_t color;
    };
    // Light scales the colour channels and leaves alpha alone: 255 x 0.5 = 127.5 is cut to 0x7F. A
    // light of 3 gives 765, which must stop at 255 and not spill into the next channel.
    const SCase cases[] = {
        { 0x80FF8040, false, 1, 0, 0xFFFF0000, 0x80FF8040 },
        { 0xFFFFFFFF, true, 0.5f, 0, 0xFFFF0000, 0xFF7F7F7F },
        { 0xFFFFFFFF, true, 3.0f, 0, 0xFFFF0000, 0xFFFFFFFF }, // clamped, not wrapped
        { 0xFFFFFFFF, false, 1, 1, 0xFFFF0000, 0xFFFFFFFF }, // the "no highlight" colour
        { 0xFFFFFFFF, false, 1, 1, 0xFF00FF00, 0xFF00FF00 },
    };
    for (const auto& c : cases) {
        m_made->m_tint = c.tint;
        m_host.hasLight = c.lit;
        m_host.light = { c.light, c.light, c.light };
        m_made->m_highlighted = c.highlighted;
        m_made->m_highlightColor = c.highlight;
        SSpriteQuad quad;
        ASSERT_TRUE(Place(clip, full.image, anchor, quad));
        EXPECT_EQ(quad.color, c.color) << std::hex << c.tint;
    }
}

TEST_F(SpriteDrawTest, BodyDrawQueuesWithFlagsAndFilesAPickBox)
{
    m_made->m_pickable = 1;
    m_made->m_gid = 42;
    m_made->m_entryState = 9;
    m_made->m_shadowVisible = 1;
    Draw();
    auto quads = Quads();
    // Both quads are drawn in one call, and the shadow shares the blend mode and the list of the
    // opaque body.
    ASSERT_EQ(quads.size(), 2u); // shadow and body
    for (const auto& q : quads) {
        EXPECT_EQ(q.list, ChooseRenderList(257));
        EXPECT_EQ(q.prim->destBlend, std::uint32_t(plat::BlendFactor::InvSrcAlpha));
    }
    EXPECT_EQ(m_made->m_screenX, 320);
    EXPECT_EQ(m_made->m_screenY, 240);
    ASSERT_EQ(g_ActorPickNode.RecordCount(), 1u);
    const SPickRecord* record = g_ActorPickNode.Pick(320, 240);
    // Guards the reads below, since a pick that hits no box returns null.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->objectId, 42);
    EXPECT_EQ(record->extra, 9);
    // A 10 x 20 sprite is widened to the 40-pixel minimum.
    EXPECT_GE(record->right - record->left, 40.0f - 1);
    EXPECT_GE(record->bottom - record->top, 40.0f - 1);

    // Translucent, additive and list flags.
    m_renderer->ResetLists();
    m_made->m_shadowVisible = 0;
    m_made->m_tint = 0x80FFFFFF;
    Draw();
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // A tint with alpha below 255 loses the 256 part of the list flags: 257 becomes 1.
    EXPECT_EQ(quads[0].list, ChooseRenderList(1));
    m_renderer->ResetLists();
    // The tint is still translucent here, so the additive flag adds 4 to the translucent flags: 1
    // + 4 = 5.
    m_made->m_renderFlags = 0x1;
    Draw();
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].prim->destBlend, std::uint32_t(plat::BlendFactor::One));
    EXPECT_EQ(quads[0].list, ChooseRenderList(5));
    m_renderer->ResetLists();
    m_made->m_renderFlags = 0;
    m_made->m_tint = 0xFFFFFFFF;
    m_made->m_renderListFlags = 0x800;
    Draw();
    // The actor's own list flags are added to the opaque 257 and do not replace it.
    EXPECT_EQ(Quads().at(0).list, ChooseRenderList(257 | 0x800));
}

TEST_F(SpriteDrawTest, PaletteMarkNarrowsTheTextureRectangle)
{
    // A palette image of the sprite cache, and an image with a texture of its own.
    CSprImg own;
    own.image.width = own.image.height = 16;
    own.texture = std::make_unique<CTexture>(16u, 16u, kTexFormat8888);
    const CSprImg* cached = m_made->GetSprRes()->GetImage(0, 0);
    ASSERT_NE(cached, nullptr);
    // The cast gives both entries the same pointer type, which the braced list needs to deduce its
    // element type.
    for (const CSprImg* image : { cached, static_cast<const CSprImg*>(&own) }) {
        SCOPED_TRACE(image == cached ? "cached" : "own texture");
        SSpriteQuad quad;
        quad.top = quad.left = 10;
        quad.bottom = quad.right = 20;
        quad.wTop = quad.wBottom = 0.01f;
        quad.image = image;
        m_renderer->ResetLists();
        // The first draw uses a palette without the mark and is the reference for the second,
        // which differs only in entry 0.
        std::array<std::uint32_t, 256> palette {};
        m_made->DrawSpriteQuad(quad, palette.data(), 257, 0, 0);
        palette[0] = 55163;
        m_made->DrawSpriteQuad(quad, palette.data(), 257, 0, 0);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 2u);
        // The mark pulls the right edge of the texture rectangle in by 0.002, and the next check
        // shows that the left edge stays where it was.
        EXPECT_NEAR(quads[0].prim->quad[1].u - quads[1].prim->quad[1].u, 0.002f, 1e-6);
        EXPECT_EQ(quads[0].prim->quad[0].u, quads[1].prim->quad[0].u);
    }
}

TEST_F(SpriteDrawTest, Job565SinksAndHasNoShadowAndSpecialModeTurnsQuads)
{
    m_made->m_shadowVisible = 1;
    Draw();
    // The body is queued after its shadow, so back() is the body's quad.
    const float rhw = Quads().back().RhwTop();
    const auto bodyList = ChooseRenderList(257);
    m_renderer->ResetLists();
    m_made->m_spriteJob = 565;
    Draw();
    auto quads = Quads();
    // A single quad although m_shadowVisible is still set: job 565 suppresses the shadow by
    // itself.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].list, bodyList);
    // The body keeps its list but its depth value drops by 3e-7, so the tolerance has to be well
    // below that step.
    EXPECT_NEAR(quads[0].RhwTop(), rhw - 3e-7f, 2e-8);

    m_renderer->ResetLists();
    m_made->m_spriteJob = 0;
    m_made->m_shadowVisible = 0;
    Draw();
    std::array<D3DTLVERTEX, 4> straight {};
    // The vertices are copied out because the next reset discards the queued quad. The begin and
    // end iterators come from two Quads() calls, which works because `prim` points to the same
    // queued quad both times.
    std::copy(std::begin(Quads().at(0).prim->quad), std::end(Quads().at(0).prim->quad), straight.begin());
    m_renderer->ResetLists();
    SClientStateHooks hooks;
    hooks.specialServerMode = [] { return true; };
    SetClientStateHooks(hooks);
    Draw();
    // The reference stays good after the temporary list is gone, because the quad itself belongs
    // to the render list until the next reset.
    const SQuadPrim& turned = *Quads().at(0).prim;
    // Turned by 180 degrees about the anchor (320.5, 240.5 after the half-pixel shift).
    for (int i = 0; i < 4; ++i) {
        // A half turn about (320.5, 240.5) maps x to 2 x 320.5 - x = 641 - x and y to 481 - y.
        EXPECT_NEAR(turned.quad[i].x, 641 - straight[std::size_t(i)].x, 0.01) << i;
        EXPECT_NEAR(turned.quad[i].y, 481 - straight[std::size_t(i)].y, 0.01) << i;
    }
}

TEST_F(SpriteDrawTest, TheSixtyDegreeTurnStartsFromTheClipsOwnTurn)
{
    // The angle of the drawn quad's upper edge, in degrees within [0, 360).
    auto drawnTurn = [&] {
        m_renderer->ResetLists();
        Draw();
        const SQuadPrim& prim = *Quads().at(0).prim;
        const double a = std::atan2(prim.quad[1].y - prim.quad[0].y, prim.quad[1].x - prim.quad[0].x) * 180 / M_PI;
        // The margin of half a degree keeps an angle that rounding made slightly negative near 0
        // and does not send it to nearly 360.
        return a < -0.5 ? a + 360 : a;
    };
    struct SCase {
        const char* name;
        std::uint32_t flags;
        int effectCounter;
        int spriteRotation;
        double want;
    };
    // The turn adds 60 to the clip's rotation: 310 + 60 = 370, which wraps to 10. The third case
    // has a spin of 180 degrees under way, yet the result is 60 and not 240, so the turn replaces
    // the spin.
    const SCase cases[] = {
        { "turned alone", 0x100000, 0, 0, 60 },
        { "past 300 wraps", 0x100000, 0, 310, 10 },
        { "over a spin half-way", 0x100000 | 0x40, 18, 0, 60 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_made->m_renderFlags = c.flags;
        m_made->m_effectCounter = c.effectCounter;
        m_made->m_spriteRotation = c.spriteRotation;
        EXPECT_NEAR(drawnTurn(), c.want, 1.0);
    }
}

TEST_F(SpriteDrawTest, PickDepthBonusFollowsJobGuildAndShift)
{
    // Static, so the captureless hook can read it while each case changes it.
    static bool s_worldFlag;
    SClientStateHooks hooks;
    hooks.worldFlag = [](int) { return s_worldFlag; };
    // Own guild 5: with the world flag set, guild 5 gets the bonus 100 and guild 6 gets 400,
    // whatever Shift and the option say.
    hooks.ownPlayerGuildId = []() -> std::optional<int> { return 5; };
    SetClientStateHooks(hooks);
    struct SCase {
        int job;
        int objectType;
        bool worldFlag;
        int guild;
        bool shiftHeld;
        bool option;
        float bonus;
        int kind;
    };
    // Without Shift at the game mode's pick the preference is the opposite of the option.
    const SCase cases[] = {
        { 0, 4, false, 0, false, false, 100, 0 },
        { 0, 4, false, 0, true, false, 400, 0 },
        { 0, 4, true, 5, false, false, 100, 0 },
        { 0, 4, true, 6, false, false, 400, 0 },
        { 0, 4, true, 6, true, true, 400, 0 },
        { 100, 4, false, 0, false, false, 200, 0 },
        { 100, 4, false, 0, false, true, 100, 0 },
        { 1002, 7, false, 0, false, false, 50, 3 },
        { 1002, 4, false, 0, false, false, 400, 0 },
        { 1002, 4, false, 0, false, true, 200, 0 },
        { 6001, 4, false, 0, false, false, 200, 4 },
        { 31, 9, false, 0, false, false, 0, 4 },
    };
    for (const auto& c : cases) {
        g_ActorPickNode.Clear();
        m_made->m_job = c.job;
        m_made->m_objectType = std::uint8_t(c.objectType);
        m_made->m_guildId = c.guild;
        s_worldFlag = c.worldFlag;
        m_host.shiftAtPick = c.shiftHeld;
        m_host.pickOption = c.option;
        // The actor is not pickable yet: the call must still store the screen position but file no
        // record. The same call is repeated below with m_pickable set.
        m_made->RegisterPickBox(SScreenBox { 10, 10, 60, 60, 0.5f }, 1, 2);
        EXPECT_EQ(m_made->m_screenX, 1);
        m_made->m_screenX = 0;
        ASSERT_EQ(g_ActorPickNode.RecordCount(), 0u) << "not pickable";
        m_made->m_pickable = 1;
        m_made->RegisterPickBox(SScreenBox { 10, 10, 60, 60, 0.5f }, 1, 2);
        m_made->m_pickable = 0;
        const SPickRecord* record = g_ActorPickNode.Pick(30, 30);
        ASSERT_NE(record, nullptr) << c.job;
        // The bonus is added to the box's own depth: 0.5 + 100 = 100.5 for the first case.
        EXPECT_FLOAT_EQ(record->nearDepth, 0.5f + c.bonus) << c.job << " option " << c.option;
        EXPECT_EQ(record->kind, c.kind) << c.job;
    }
    g_ActorPickNode.Clear();
    m_made->m_pickable = 1;
    // m_noPickBox wins over m_pickable, so no box is filed although the actor is pickable.
    m_made->m_noPickBox = 1;
    m_made->RegisterPickBox(SScreenBox { 10, 10, 60, 60, 0.5f }, 1, 2);
    EXPECT_EQ(g_ActorPickNode.RecordCount(), 0u);
}

TEST_F(SpriteDrawTest, MalformedFramesDrawNothingButMoveTheAnchor)
{
    m_made->m_pickable = 1;
    for (const int action : { 1, 40 }) { // clips past the sprite or of kind 2; an action past the file
        m_made->m_curAction = action;
        // Cleared so that the check below proves that this draw stored the anchor, even though it
        // queued no quad and filed no pick box.
        m_made->m_screenX = 0;
        Draw();
        EXPECT_TRUE(Quads().empty()) << action;
        EXPECT_EQ(g_ActorPickNode.RecordCount(), 0u);
        EXPECT_EQ(m_made->m_screenX, 320);
    }
    // A palette file that does not exist: the sprite's own palette.
    m_made->m_curAction = 0;
    m_made->m_usePalette = 1;
    m_made->m_paletteName = "missing.pal";
    Draw();
    EXPECT_EQ(Quads().size(), 1u);
    // A projection that is not finite gives no quad.
    m_renderer->ResetLists();
    // A NaN position makes the projection not finite. The action and the palette still work, so
    // the empty result comes from the position alone.
    m_made->m_pos = { std::nanf(""), 0, 0 };
    Draw();
    EXPECT_TRUE(Quads().empty());
}

} // namespace
