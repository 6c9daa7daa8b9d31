// The operations the kinds share: alpha steps, frame advance, directions, rotations, the quad
// emitters, the draw test and the number helpers.
#include "primfixture.h"

#include "3dlib/zbuffervalue.h"
#include "effect/effectmath.h"
#include "effect/effectsound.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <cmath>
#include <functional>


// Sets a few fields on a launched primitive by hand, runs one shared operation and compares the
// fields, triangle records or queue entries it leaves with values worked out beforehand. The
// primitives read their surroundings from the fixture's m_master and m_env, which outlive a single
// case, so a test that changes them must set them back or set them anew before the next primitive.
// Emitted quads are checked in two places: the primitive's own triangle records, which count what
// was built, and the renderer's lists, which count what was queued. The lists add up until they
// are reset, so loops that count queued triangles reset them first.
class PrimHelpers : public PrimFixture {
protected:
    void SetUp() override
    {
        PrimFixture::SetUp();
        m_texture = MakeTexture();
    }
    void TearDown() override
    {
        // The primitives were given the texture as a raw pointer, so they go before the texture,
        // and both go before the base fixture takes its environment down.
        m_prims.clear();
        m_texture.reset();
        PrimFixture::TearDown();
    }

    // The returned reference stays valid when later calls grow m_prims, because the vector moves
    // the owning pointers and not the primitives. A test can therefore hold several at once.
    CEffectPrim& Textured(int kind = 15)
    {
        m_prims.push_back(Launch(kind));
        m_prims.back()->SetTextures({ m_texture.get() });
        return *m_prims.back();
    }

    // A 2 x 2 square around the origin in the plane z = 0. The corner order matters to the tests
    // on mapping and depth: corners 0 and 1 share the upper y, corners 0 and 3 the larger x.
    static SPrimQuad UnitQuad()
    {
        SPrimQuad quad;
        quad.p = { { { 1, 1, 0 }, { -1, 1, 0 }, { -1, -1, 0 }, { 1, -1, 0 } } };
        return quad;
    }

    std::unique_ptr<CTexture> m_texture;
    std::vector<std::unique_ptr<CEffectPrim>> m_prims;
};

TEST_F(PrimHelpers, UpdateAlphaFadesPingPongsAndFollowsKeys)
{
    // The fade-out at m_fadeOutFrame: -200 / 50 per step from step 50, 0 at the end.
    auto& fading = Textured();
    fading.m_alpha = 200;
    fading.m_fadeOutFrame = 50;
    // The step at counter 50 already subtracts, so steps 50 to 99 make 50 subtractions of 4 and
    // use up the 200 exactly.
    for (fading.m_counter = 0; fading.m_counter < 100; ++fading.m_counter) {
        fading.UpdateAlpha();
        if (fading.m_counter == 50) {
            EXPECT_FLOAT_EQ(fading.m_alphaSpeed, -4.0f);
        }
    }
    EXPECT_NEAR(fading.m_alpha, 0.0f, 1e-3f);

    // A master 10 steps from its end fades a primitive with 30 steps left over those 10.
    auto& early = Textured();
    early.m_alpha = 200;
    early.m_counter = 70;
    // The shorter remainder wins: the master has 100 - 90 = 10 steps left, so the speed is -200 /
    // 10 = -20, where the primitive's own 30 steps would give about -6.7.
    m_master.duration = 100;
    m_master.frameCounter = 90;
    early.UpdateAlpha();
    EXPECT_EQ(early.m_fadingOut, 1);
    EXPECT_FLOAT_EQ(early.m_alphaSpeed, -20.0f);
    // The master is shared by the primitives below. Left 10 steps from its end, it would start
    // their fade-out as well and spoil the values they expect.
    m_master.duration = 1000000;
    m_master.frameCounter = 0;

    // A divisor of 0 (the fade starts at the last step) goes to the minimum, never NaN.
    auto& last = Textured();
    last.m_alpha = 0;
    last.m_alphaMin = 10;
    last.m_fadeOutFrame = last.m_duration;
    last.m_counter = last.m_duration;
    last.UpdateAlpha();
    EXPECT_EQ(last.m_alpha, 10.0f);
    EXPECT_FALSE(std::isnan(last.m_alphaSpeed));

    // Ping-pong turns at both bounds.
    auto& pong = Textured();
    pong.m_flags = 0x80;
    // 254 + 10 would pass the upper bound, so the speed turns to -10 before it is applied and the
    // result is 244. At 0 the same happens the other way: -10 turns to 10 and alpha becomes 10.
    pong.m_alpha = 254;
    pong.m_alphaSpeed = 10;
    pong.UpdateAlpha();
    EXPECT_EQ(pong.m_alpha, 244.0f);
    pong.m_alpha = 0;
    pong.UpdateAlpha();
    EXPECT_EQ(pong.m_alphaSpeed, 10.0f);
    EXPECT_EQ(pong.m_alpha, 10.0f);

    // Value keys win over speed keys; an index outside the lists starts over; empty lists do
    // nothing; the colour is repacked from the low bytes.
    auto& keyed = Textured();
    keyed.m_alphaValueKeys = 1;
    keyed.m_alphaSpeedKeys = 1;
    keyed.m_keyFrames = { 0, 3 };
    keyed.m_keyValues = { 100, 50 };
    keyed.m_keyValues2 = { 120, 60 };
    // Index 7 lies outside the two keys and restarts at 0, whose frame 0 matches the counter. That
    // key sets alpha 100 and maximum 120 and moves the index to 1. The speed staying 0 shows that
    // the speed keys were passed over. In the packed colour 100 is 0x64 and the red 0x112 keeps
    // only 0x12.
    keyed.m_keyIndex = 7;
    keyed.m_red = 0x112;
    keyed.UpdateAlpha();
    EXPECT_EQ(keyed.m_alpha, 100.0f);
    EXPECT_EQ(keyed.m_alphaMax, 120.0f);
    EXPECT_EQ(keyed.m_keyIndex, 1);
    EXPECT_EQ(keyed.m_alphaSpeed, 0.0f);
    EXPECT_EQ(keyed.m_color, 0x6412FFFFu);
    auto& empty = Textured();
    empty.m_alphaValueKeys = 1;
    // A key frame is due here but has no value to go with it, so alpha and the key index must both
    // stay as they were.
    empty.m_keyFrames = { 0 };
    empty.UpdateAlpha();
    EXPECT_EQ(empty.m_alpha, 254.0f);
    EXPECT_EQ(empty.m_keyIndex, 0);
}

TEST_F(PrimHelpers, TextureFramesAdvanceOnTheirDelayAndLoopOrEnd)
{
    auto& looping = Textured();
    looping.SetTextures({ m_texture.get(), m_texture.get(), m_texture.get() });
    std::vector<int> frames;
    // Counter 0 already counts as due, so the first call moves from frame 0 to 1. The next moves
    // come at 4, 8 and 12, giving 2, then 0 by wrapping over the three textures, then 1.
    for (looping.m_counter = 0; looping.m_counter <= 12; ++looping.m_counter) {
        EXPECT_TRUE(looping.AdvanceTextureFrame());
        frames.push_back(looping.m_curMotion);
    }
    EXPECT_EQ(frames, (std::vector<int> { 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 1 }));

    auto& once = Textured();
    once.SetTextures({ m_texture.get(), m_texture.get(), m_texture.get() });
    once.m_loopFrames = 0;
    std::vector<bool> results;
    // Only the due steps 0, 4 and 8 are run. They reach frames 1 and 2 and then run past the last
    // texture, which without looping is reported as false.
    for (once.m_counter = 0; once.m_counter <= 8; once.m_counter += 4) {
        results.push_back(once.AdvanceTextureFrame());
    }
    EXPECT_EQ(results, (std::vector<bool> { true, true, false }));

    auto& still = Textured();
    // A delay of 0 means the frame is never due, so it holds still and the primitive lives on
    // instead of ending or dividing by zero.
    still.m_frameDelay = 0;
    EXPECT_TRUE(still.AdvanceTextureFrame());
    EXPECT_EQ(still.m_curMotion, 0);

    // Without an action resource a sprite has one motion; flag 0x800 holds it.
    auto& sprite = Textured();
    // With a single motion and no looping, the first due step already runs off the end and returns
    // false. The motion is set back to 0 before the flag is tried, so that both checks start
    // alike.
    sprite.m_loopFrames = 0;
    EXPECT_FALSE(sprite.AdvanceSpriteFrame());
    sprite.m_curMotion = 0;
    sprite.m_flags = 0x800;
    EXPECT_TRUE(sprite.AdvanceSpriteFrame());
    EXPECT_EQ(sprite.m_curMotion, 0);
}

TEST_F(PrimHelpers, DirectionsRotationsAndPolarOffsets)
{
    struct SDir {
        float dx, dz;
        int angle;
    };
    // Angles run from +x towards +z, in degrees. A direction of no length and one with a NaN have
    // no angle of their own, and both give 180.
    const SDir dirs[] = { { 0, 0, 180 }, { 1, 0, 0 }, { 0, 1, 90 }, { 0, -1, 270 }, { -1, 0, 180 },
        { NAN, 1, 180 } };
    for (const auto& d : dirs) {
        EXPECT_EQ(GetDirAngle(d.dx, d.dz), d.angle) << d.dx << "," << d.dz;
    }

    SPrimQuad quad;
    quad.p[0] = { 0, 1, 0 };
    quad.p[1] = { 1, 0, 0 };
    // The last argument turns about the x axis and takes (0, 1, 0) to (0, 0, -1). The middle one,
    // tried next, turns about the y axis and takes (1, 0, 0) to (0, 0, 1).
    CEffectPrim::RotateQuad(quad, 0, 90);
    EXPECT_NEAR(quad.p[0][1], 0, 1e-5);
    EXPECT_NEAR(quad.p[0][2], -1, 1e-5);
    quad.p[1] = { 1, 0, 0 };
    CEffectPrim::RotateQuad(quad, 90, 0);
    EXPECT_NEAR(quad.p[1][0], 0, 1e-5);
    EXPECT_NEAR(quad.p[1][2], 1, 1e-5);

    // With these factors x is 1 - 10 * 0.8 * 0.6 = -3.8, y is 1 + 10 * 0.5 = 6 and z is 1 + 2 *
    // 0.6 = 2.2. The leading 1 in each is the base point.
    const auto offset = CEffectPrim::PolarOffset(2, 10, 0.5f, 0.8f, 0.6f, 0.0f, { 1, 1, 1 });
    EXPECT_FLOAT_EQ(offset[0], 1 + 0 - 10 * 0.8f * 0.6f);
    EXPECT_FLOAT_EQ(offset[1], 1 + 5.0f);
    EXPECT_FLOAT_EQ(offset[2], 1 + 2 * 0.6f);
}

TEST_F(PrimHelpers, EmitQuadStopsTwoRecordsShortOfTheEnd)
{
    auto& prim = Textured();
    // A quad takes two records. Starting at 509 it is still accepted and ends at 511; starting at
    // 510 it is refused whole, so the count stays and only the first quad's two triangles are in
    // the lists.
    prim.Triangles().Rewind(509);
    prim.EmitQuad(UnitQuad(), m_view, {});
    EXPECT_EQ(prim.TrianglesUsed(), 511);
    prim.Triangles().Rewind(510);
    prim.EmitQuad(UnitQuad(), m_view, {});
    EXPECT_EQ(prim.TrianglesUsed(), 510);
    EXPECT_EQ(QueuedTriangles(), 2u);

    auto& untextured = Textured();
    SQuadLook look;
    // The primitive has one texture, in slot 0, so slot 1 lies beyond its count and the quad takes
    // no records at all.
    look.textureSlot = 1;
    untextured.EmitQuad(UnitQuad(), m_view, look);
    EXPECT_EQ(untextured.TrianglesUsed(), 0);
}

// A primitive whose recipe gave it no texture still has its one slot: both emitters draw the
// quad from it untextured, in its colour; a slot beyond the primitive's count draws nothing.
TEST_F(PrimHelpers, QuadsFromAnEmptySlotDrawUntextured)
{
    // Both emitters are wrapped to the same signature so that one loop can put the same slots to
    // each. The preset emitter gets column 0 and alpha 200.
    const std::function<void(CEffectPrim&, int)> emitters[] = {
        [this](CEffectPrim& prim, int slot) {
            SQuadLook look;
            look.textureSlot = slot;
            prim.EmitQuad(UnitQuad(), m_view, look);
        },
        [this](CEffectPrim& prim, int slot) { prim.EmitPresetQuad(0, 200, UnitQuad(), m_view, slot); },
    };
    for (const auto& emit : emitters) {
        for (const int slot : { 0, 1 }) {
            SCOPED_TRACE(slot);
            // The queued count covers everything since the last reset, so without this the slot 1
            // pass would still see the two triangles of slot 0.
            m_renderer->ResetLists();
            m_prims.push_back(Launch(15));
            CEffectPrim& bare = *m_prims.back();
            emit(bare, slot);
            ASSERT_EQ(QueuedTriangles(), slot == 0 ? 2u : 0u);
            // All lists are searched, because the two emitters need not blend alike and the blend
            // can decide which list a triangle goes to.
            for (int list = 0; list < int(RenderList::Count); ++list) {
                for (std::size_t i = 0; i < m_renderer->QueuedCount(RenderList(list)); ++i) {
                    EXPECT_EQ(static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList(list), i))->texture,
                        nullptr);
                }
            }
        }
    }
}

// The kinds that build their own triangles draw from an empty slot untextured as well: screen
// quads, wedges and rings, the solids, the oriented quads, the card and the rainbow. A frame
// index beyond the primitive's slots draws nothing.
TEST_F(PrimHelpers, ShapesOfEveryKindFromAnEmptySlotDrawUntextured)
{
    // The setup gives a kind just enough size, angle or part state to build something; a shape
    // without extent could leave no triangles to check.
    struct SCase {
        int kind;
        std::function<void(CEffectPrim&)> setup;
    };
    const auto sized = [](CEffectPrim& p) { p.m_width = p.m_height = 8; };
    const SCase cases[] = {
        { 0, sized },
        { 2, sized },
        { 3, [](CEffectPrim& p) { p.m_height = 10, p.m_segmentAngle = 30; } },
        { 4, [](CEffectPrim& p) { p.m_radiusSpeed = 30, p.m_valueB = 5; } },
        { 9, [](CEffectPrim& p) { p.m_scale = 2, p.m_height = 5; } },
        { 10, [](CEffectPrim& p) { p.m_radius = 10, p.m_angleSpeed = 10, p.m_scale = 4; } },
        { 12, [](CEffectPrim& p) { p.m_radiusSpeed = 10, p.m_flags = 1; } },
        { 13, [](CEffectPrim& p) { p.m_valueB = 6, p.m_valueC = 10, p.m_heightSpeed = 20; } },
        { 14, [](CEffectPrim& p) { p.m_radiusSpeed = 10; } },
        { 15, sized },
        { 16, sized },
        { 22, sized },
        { 93,
            [](CEffectPrim& p) {
                p.m_part[0].state = 1;
                p.m_part[0].alpha = 100;
                p.m_part[0].spin = 180;
                p.m_part[0].param = 20;
            } },
    };
    m_master.screenAnchor = { 300, 200 };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        m_prims.push_back(Launch(c.kind));
        CEffectPrim& bare = *m_prims.back();
        c.setup(bare);
        // The step has to come before the drawing, as it prepares what some kinds draw. It may
        // also move the frame index on, which is why the index is put back to 0, the only slot a
        // bare primitive has.
        ASSERT_TRUE(bare.OnProcess());
        bare.m_curMotion = 0;
        bare.Render(m_view);
        // Without this check a kind that drew nothing would pass, since the loop below would have
        // no triangle to look at.
        EXPECT_GT(bare.TrianglesUsed(), 0);
        for (int i = 0; i < bare.TrianglesUsed(); ++i) {
            EXPECT_EQ(bare.Triangle(i).texture, nullptr);
        }
        if (c.kind == 0 || c.kind == 2 || c.kind == 15 || c.kind == 16 || c.kind == 22) {
            // Slot 1 does not exist here. The count is expected to be 0 although the first drawing
            // used records, so Render must also start its count afresh.
            bare.m_curMotion = 1;
            bare.Render(m_view);
            EXPECT_EQ(bare.TrianglesUsed(), 0);
        }
    }
}

// A quad beyond the screen's edge or without alpha takes its records but is not queued, so the
// records of the quads after it stay where they were.
TEST_F(PrimHelpers, EmitQuadQueuesOnlyWhatCanShow)
{
    struct SCase {
        const char* name;
        float x; // the quad's centre, 100 units in front of the eye
        int alpha;
        std::size_t queued;
    };
    // The quad reaches 1 unit to either side of its centre. At 40 it spans 39 to 41 and lies
    // wholly outside, while at -17.5 it spans -18.5 to -16.5 and crosses the edge, so a part of it
    // still shows.
    const SCase cases[] = {
        { "on the screen", 0, 255, 2 },
        { "off its right edge", 40, 255, 0 },
        { "off its left edge", -40, 255, 0 },
        { "over the left edge", -17.5f, 255, 2 },
        { "transparent", 0, 0, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_renderer->ResetLists();
        auto& prim = Textured();
        prim.m_pos = { c.x, 0, 0 };
        SQuadLook look;
        look.alpha = c.alpha;
        prim.EmitQuad(UnitQuad(), m_view, look);
        // Expected for the unqueued quads too: a caller that finds its triangles by index relies
        // on the count moving by two whatever the quad's place or alpha.
        EXPECT_EQ(prim.TrianglesUsed(), 2);
        EXPECT_EQ(QueuedTriangles(), c.queued);
    }
}

TEST_F(PrimHelpers, EmitQuadBlendsByModeAndTheMastersOverride)
{
    struct SCase {
        int mode;
        int overrideBlend;
        std::uint32_t src, dest;
    };
    // An override of -1 means none. Override 2 replaces the destination factor of mode 1, turning
    // 6 into 2, but modes 10 and 99 keep their own factors under the same override. The source
    // factor does not change with it.
    const SCase cases[] = {
        { 10, -1, 2, 1 }, { 99, -1, 5, 6 }, { 0, -1, 5, 2 }, { 1, -1, 5, 6 },
        { 1, 2, 5, 2 }, { 99, 2, 5, 6 }, { 10, 2, 2, 1 },
    };
    for (const auto& c : cases) {
        m_master.colorOverride.destBlend = c.overrideBlend;
        auto& prim = Textured();
        SQuadLook look;
        look.blendMode = c.mode;
        prim.EmitQuad(UnitQuad(), m_view, look);
        // Both halves are checked, because a quad whose triangles blended differently would show
        // its diagonal.
        for (int t = 0; t < 2; ++t) {
            EXPECT_EQ(prim.Triangle(t).srcBlend, c.src) << c.mode << " " << c.overrideBlend;
            EXPECT_EQ(prim.Triangle(t).destBlend, c.dest) << c.mode << " " << c.overrideBlend;
        }
    }
}

TEST_F(PrimHelpers, EmitQuadPlacesColoursAndMapsTheCorners)
{
    // The master's green replaces the look's 0x30, while red, blue and alpha stay the look's,
    // hence the expected 0x80201040.
    m_master.colorOverride.green = 0x10;
    auto& prim = Textured();
    prim.m_pos = { 3, 0, 0 };
    SQuadLook look;
    look.alpha = 0x80;
    look.red = 0x20;
    look.green = 0x30;
    look.blue = 0x40;
    look.u0 = 0.25f;
    look.u1 = 0.75f;
    look.vA = 0.1f;
    look.vB = 0.9f;
    const SPrimQuad quad = UnitQuad();
    prim.EmitQuad(quad, m_view, look);
    // Projects the expected world point with the same MakeVertex, so the check covers which corner
    // and which texture coordinates a vertex gets, not the projection itself.
    const auto expect = [&](int t, int v, const std::array<float, 3>& world, float u, float vv) {
        const auto golden = CEffectPrim::MakeVertex(m_view, world);
        const auto& vertex = prim.Triangle(t).vertex[v];
        EXPECT_NEAR(vertex.x, golden.x, 1e-4);
        EXPECT_NEAR(vertex.y, golden.y, 1e-4);
        EXPECT_EQ(vertex.u, u);
        EXPECT_EQ(vertex.v, vv);
        EXPECT_EQ(vertex.diffuse, 0x80201040u);
    };
    const auto moved = [&](int corner) {
        auto p = quad.p[std::size_t(corner)];
        p[0] += 3;
        return p;
    };
    // The triangles are corners 0, 1, 2 and 3, 2, 0, sharing the edge from 2 to 0. Corners 0 and 3
    // take u0, 1 and 2 take u1; the upper corners 0 and 1 take vB and the lower ones vA.
    expect(0, 0, moved(0), 0.25f, 0.9f);
    expect(0, 1, moved(1), 0.75f, 0.9f);
    expect(0, 2, moved(2), 0.75f, 0.1f);
    expect(1, 0, moved(3), 0.25f, 0.1f);
    expect(1, 1, moved(2), 0.75f, 0.1f);
    expect(1, 2, moved(0), 0.25f, 0.9f);

    auto& absolute = Textured();
    absolute.m_pos = { 3, 0, 0 };
    // An absolute quad is already in world coordinates, so m_pos is left out and corner 0 lands
    // where its own point projects, not 3 units further along x.
    look.absolute = true;
    absolute.EmitQuad(quad, m_view, look);
    EXPECT_NEAR(absolute.Triangle(0).vertex[0].x, CEffectPrim::MakeVertex(m_view, quad.p[0]).x, 1e-4);
}

TEST_F(PrimHelpers, EmitQuadDepthModes)
{
    const SPrimQuad quad = UnitQuad();
    const auto plain = CEffectPrim::MakeVertex(m_view, quad.p[0]);
    for (int mode : { 0, 1, 2, 3 }) {
        auto& prim = Textured();
        // The qualified name is needed because CEffectPrim has an m_scale of its own, which hides
        // the one in the base class.
        prim.CRenderObject::m_scale = 2.0f;
        SQuadLook look;
        look.depthMode = mode;
        prim.EmitQuad(quad, m_view, look);
        const auto& v = prim.Triangle(0).vertex[0];
        switch (mode) {
        case 0:
            EXPECT_EQ(v.rhw, plain.rhw);
            EXPECT_EQ(v.z, plain.z);
            break;
        case 1:
            // Mode 1 gives up the projected depth for fixed values but keeps the projected place
            // on the screen.
            EXPECT_EQ(v.z, 1e-9f);
            EXPECT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.y, plain.y);
            break;
        case 2:
            EXPECT_FLOAT_EQ(v.rhw, plain.rhw + 0.000045f);
            // The depth is worked out again from the shifted rhw. Shifting rhw alone would leave z
            // and rhw describing two different distances.
            EXPECT_FLOAT_EQ(v.z, GetZBufferValue(plain.rhw + 0.000045f));
            break;
        case 3: {
            // Centred on the projected position, 30 pixels up at 480 lines, times the card
            // scale 2.
            const auto centre = CEffectPrim::MakeVertex(m_view, prim.m_pos);
            const auto p1 = CEffectPrim::MakeVertex(m_view, quad.p[1]);
            // Half the projected width of the quad. The scale of 2 multiplies the lift, 30 * 2 =
            // 60 pixels, but not this width.
            const float half = (plain.x - p1.x) * 0.5f;
            EXPECT_NEAR(v.x, centre.x + half, 1e-4);
            EXPECT_NEAR(prim.Triangle(0).vertex[1].x, centre.x - half, 1e-4);
            EXPECT_NEAR(v.y, plain.y - 60.0f, 1e-4);
            EXPECT_EQ(v.rhw, 1.0f);
            break;
        }
        }
    }
}

TEST_F(PrimHelpers, EmitPresetQuadColoursByPresetAndColumn)
{
    struct SCase {
        float scale;
        int column;
        std::uint32_t color;
        std::uint32_t dest;
        float u0, u1, vMax;
    };
    // The scale acts as a preset number that picks tint, blend and height of the image, not a
    // size; 0xC8 is the alpha 200 passed in, which preset 3 lowers to 0x50. Columns 0 to 20 are
    // strips 1/21 wide, so column 20 runs from 20/21 to 1. Columns 100 to 102 are strips 0.1 wide
    // starting at 0.35, so 101 runs from 0.45 to 0.55.
    const SCase cases[] = {
        { 1.5f, 0, 0xC8FFAFAFu, 2, 0, 1.0f / 21, 1 },
        { 250.0f, 20, 0xC8FFFFFFu, 2, 20.0f / 21, 1, 1 },
        { 3.0f, 100, 0x50FFFFFFu, 6, 0.35f, 0.45f, 1 },
        { 100.0f, 101, 0xC8FAFAFFu, 6, 0.45f, 0.55f, 0.9f },
        { 0.0f, 102, 0xC8FFFFFFu, 6, 0.55f, 0.65f, 1 },
    };
    for (const auto& c : cases) {
        auto& prim = Textured();
        prim.m_scale = c.scale;
        prim.EmitPresetQuad(c.column, 200, UnitQuad(), m_view, 0);
        const auto& first = prim.Triangle(0);
        EXPECT_EQ(first.vertex[0].diffuse, c.color) << c.scale;
        EXPECT_EQ(first.srcBlend, 5u);
        EXPECT_EQ(first.destBlend, c.dest) << c.scale;
        EXPECT_FLOAT_EQ(first.vertex[0].u, c.u0) << c.column;
        EXPECT_FLOAT_EQ(first.vertex[1].u, c.u1) << c.column;
        EXPECT_FLOAT_EQ(first.vertex[0].v, c.vMax) << c.scale;
        EXPECT_FLOAT_EQ(first.vertex[2].v, 0.0f);
    }
    m_master.colorOverride.destBlend = 6;
    // A red of 0 is a real override and not the mark for none: the preset's 0xFF becomes 0x00,
    // while green and blue keep their 0xAF.
    m_master.colorOverride.red = 0;
    auto& overridden = Textured();
    overridden.m_scale = 1;
    overridden.EmitPresetQuad(0, 200, UnitQuad(), m_view, 0);
    EXPECT_EQ(overridden.Triangle(0).destBlend, 6u);
    EXPECT_EQ(overridden.Triangle(0).vertex[0].diffuse, 0xC800AFAFu);
}

TEST_F(PrimHelpers, ShouldDrawFollowsTheOptionTheOwnerAndItsVisibility)
{
    CGameObject owner;
    CGameObject other;
    m_master.owner = &owner;
    m_env.ownAid = 1;
    m_env.owners[&owner] = 50;
    m_env.owners[&other] = 1;
    // A case starts from a visible owner with id 50 and changes only what its name says, so a
    // wrong result points to a single condition. The changes capture nothing, which lets them be
    // plain function pointers.
    struct SCase {
        const char* name;
        void (*set)(FakePrimEnv&, FakeMaster&);
        bool drawn;
    };
    const SCase cases[] = {
        { "visible owner", [](FakePrimEnv&, FakeMaster&) {}, true },
        { "option off", [](FakePrimEnv& e, FakeMaster&) { e.effectsShown = false; }, false },
        { "option off, forced",
            [](FakePrimEnv& e, FakeMaster& m) {
                e.effectsShown = false;
                m.forceRender = true;
            },
            true },
        { "no owner", [](FakePrimEnv&, FakeMaster& m) { m.owner = nullptr; }, true },
        { "owner is the player", [](FakePrimEnv& e, FakeMaster&) { e.ownAid = 50; }, true },
        { "owner id 0", [](FakePrimEnv& e, FakeMaster& m) { e.owners[m.owner] = 0; }, true },
        { "actor missing", [](FakePrimEnv& e, FakeMaster&) { e.actors.erase(50); }, true },
        { "hidden", [](FakePrimEnv& e, FakeMaster&) { e.actors[50].visible = 0; }, false },
        { "body hidden", [](FakePrimEnv& e, FakeMaster&) { e.actors[50].bodyVisible = 0; }, false },
        { "no sprite, visible byte clear",
            [](FakePrimEnv& e, FakeMaster&) {
                // Without a sprite body the visible byte is not consulted. The case after it shows
                // that a hidden body still counts for such an actor.
                e.actors[50].visible = 0;
                e.actors[50].spriteBody = false;
            },
            true },
        { "no sprite, body hidden",
            [](FakePrimEnv& e, FakeMaster&) {
                e.actors[50].spriteBody = false;
                e.actors[50].bodyVisible = 0;
            },
            false },
        { "option bit 2", [](FakePrimEnv& e, FakeMaster&) { e.actors[50].option = 4; }, false },
        { "hidden, state byte set",
            [](FakePrimEnv& e, FakeMaster&) {
                e.actors[50].visible = 0;
                e.actors[50].stateByte = 1;
            },
            true },
        { "hidden party member on a party map",
            [](FakePrimEnv& e, FakeMaster&) {
                // Membership alone is not enough: the hidden owner is drawn for only when the
                // map's party rule is set too, as the next case shows by leaving it out.
                e.actors[50].visible = 0;
                e.party.insert(50);
                e.partyRuleMap = true;
            },
            true },
        { "hidden party member elsewhere",
            [](FakePrimEnv& e, FakeMaster&) {
                e.actors[50].visible = 0;
                e.party.insert(50);
            },
            false },
        { "effect 232, second actor hidden",
            [](FakePrimEnv& e, FakeMaster& m) {
                // For this effect a second actor can stop the drawing as well. Its id, 60, is read
                // from the tracked point, where it is stored as a float.
                m.effectId = 232;
                m.trackedPoint[1] = 60;
                e.AddActor(60).option = 4;
            },
            false },
        { "effect 232, exact second id wins over the float",
            [](FakePrimEnv& e, FakeMaster& m) {
                m.effectId = 232;
                m.trackedPoint[1] = 60;
                // Actor 60 would stop the drawing and actor 61 would not, so the effect being
                // drawn proves that the exact id was used.
                m.trackedIds[1] = 61;
                e.AddActor(60).option = 4;
                e.AddActor(61);
            },
            true },
        { "effect 232, second actor missing",
            [](FakePrimEnv&, FakeMaster& m) {
                m.effectId = 232;
                // No actor has id 70. A missing second actor hides nothing, just as a missing
                // owner actor does not.
                m.trackedPoint[1] = 70;
            },
            true },
    };
    for (const auto& c : cases) {
        // The environment is shared by the cases, and some of them erase actors or change the
        // owner's id, so it is built up again here before a case makes its change.
        m_env.effectsShown = true;
        m_env.ownAid = 1;
        m_env.owners[&owner] = 50;
        m_env.actors.clear();
        m_env.AddActor(50);
        m_env.party.clear();
        m_env.partyRuleMap = false;
        FakeMaster master;
        // The owner must be in place before the case is applied, since one case clears it and
        // another uses it as the key for its id.
        master.owner = &owner;
        c.set(m_env, master);
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&master, 15, 0, 0, 0);
        EXPECT_EQ(prim->ShouldDraw(), c.drawn) << c.name;
    }
}

TEST_F(PrimHelpers, SharedNumberHelpers)
{
    struct SWobble {
        float value, target, up, down;
        std::vector<int> script;
        float newValue, newTarget;
    };
    // Below its target a value rises by up, otherwise it falls by down, held within 0 to 359.
    // Passing the target picks a new one: after a rise the draw modulo the new value, after a fall
    // 359 minus that. In the last row 11 - 2 = 9 passes 10, and 25 % 9 = 7 gives the target 352. A
    // whole value of 0 leaves no range, so nothing is drawn.
    const SWobble wobbles[] = {
        { 0, 0, 3, 2, {}, 0, 359 }, // at 0 going down: the target above is 359, no draw
        { 0.5f, 0.2f, 0, 2, {}, 0, 359 },
        { 0.2f, 0.5f, 0.5f, 2, {}, 0.7f, 0 }, // crossing upward at whole 0: target 0, no draw
        { 10, 20, 3, 2, {}, 13, 20 },
        { 19, 20, 3, 2, { 7 }, 22, 7 }, // 7 % 22
        { 357, 358, 3, 2, { 5 }, 359, 5 }, // capped at 359
        { 30, 10, 3, 2, {}, 28, 10 },
        { 11, 10, 3, 2, { 25 }, 9, 359 - 25 % 9 },
    };
    for (const auto& w : wobbles) {
        ScopedEffectRandom random(w.script);
        float value = w.value;
        float target = w.target;
        CEffectPrim::StepWobble(value, target, w.up, w.down);
        EXPECT_FLOAT_EQ(value, w.newValue) << w.value << " -> " << w.target;
        EXPECT_FLOAT_EQ(target, w.newTarget) << w.value << " -> " << w.target;
        // The number of draws is part of the behaviour: an extra one would shift every later value
        // of a scripted sequence.
        EXPECT_EQ(random.Draws(), w.script.size());
    }

    // One turn at most is added or taken away, so 725 becomes 365 and not 5, and exactly 360 is
    // left as it is.
    const std::pair<int, int> wraps[] = { { 0, 0 }, { 360, 360 }, { 361, 1 }, { -1, 359 }, { 725, 365 } };
    for (const auto& [in, out] : wraps) {
        EXPECT_EQ(WrapDegrees(in), out) << in;
    }

    struct SCamera {
        float yaw, pitch;
        int facingYaw, facingPitch;
    };
    // The stored angles are 360 - yaw and 90 - pitch, wrapped: pitch 100 gives -10 and so 350. NaN
    // and 1e20 count as 0 degrees, which leaves 360 and 90.
    const SCamera cameras[] = { { 30, 45, 330, 45 }, { 30, 100, 330, 350 }, { NAN, 1e20f, 360, 90 } };
    for (const auto& c : cameras) {
        m_env.yaw = c.yaw;
        m_env.pitch = c.pitch;
        auto& prim = Textured();
        prim.StoreCameraAngles();
        EXPECT_EQ(prim.m_part[0].yaw, c.facingYaw) << c.yaw;
        // The pitch is kept in the yaw field of part 1, next to the real yaw in part 0, so both
        // parts are taken up by the camera angles.
        EXPECT_EQ(prim.m_part[1].yaw, c.facingPitch) << c.pitch;
    }

    EXPECT_EQ(WholeDegrees(NAN), 0);
    // 3e9 does not fit an int, and converting it directly would be undefined, so it yields 0 like
    // NaN. Values that fit are cut towards zero.
    EXPECT_EQ(WholeDegrees(3e9f), 0);
    EXPECT_EQ(WholeDegrees(-7.9f), -7);
    // Alpha is clamped to 0 to 255, but a colour keeps only its low byte: 400 becomes 0xFF, while
    // 0x1AB becomes 0xAB.
    EXPECT_EQ(PackArgb(400, 0x1AB, 2, 3), 0xFFAB0203u);
    EXPECT_EQ(PackArgb(-5, 1, 2, 3), 0x00010203u);
    EXPECT_FALSE(IsDue(0, 0));
    EXPECT_FALSE(IsDue(5, -1));
    EXPECT_TRUE(IsDue(10, 5));
    EXPECT_EQ(SignedByte(0xFF), -1);
    EXPECT_EQ(PosMod(-1, 360), 359);
    EXPECT_EQ(PosMod(5, 0), 0);

    auto& prim = Textured();
    // The second argument counts through the corners' coordinates in one row, three to a corner: 7
    // = 2 * 3 + 1 is the y of corner 2.
    prim.QuadValue(2, 7) = 4.5f;
    EXPECT_EQ(prim.m_part[2].quad.p[2][1], 4.5f);
    // 0x1000001 is 2^24 + 1, the first whole number a float cannot hold, so the id has to be kept
    // apart from the float. Part 2 has no exact id and falls back to the float, cut to 5, or 0 for
    // NaN.
    prim.SetPartTargetId(1, 0x1000001);
    EXPECT_EQ(prim.PartTargetAid(1, 5.0f), 0x1000001u);
    EXPECT_EQ(prim.PartTargetAid(2, 5.9f), 5u);
    EXPECT_EQ(prim.PartTargetAid(2, NAN), 0u);

    std::vector<int> edges;
    ArcWalk(10, 90, 36, [&](int a) { edges.push_back(a); });
    EXPECT_EQ(edges, (std::vector<int> { 10, 46, 82 }));
    // A step of 0 would never reach the end, so the walk makes no call and the list keeps its
    // three edges. With step 36 the walk stopped after 82 because 118 would pass the end.
    ArcWalk(10, 90, 0, [&](int a) { edges.push_back(a); });
    EXPECT_EQ(edges.size(), 3u);

    std::array<float, 3> point { 0, 0, 0 };
    MoveAlongHeading(point, 90, 2);
    EXPECT_NEAR(point[0], 0, 1e-5);
    EXPECT_NEAR(point[2], 2, 1e-5);
}

TEST_F(PrimHelpers, RandomNumbersAndSoundsGoThroughTheirReplaceableSources)
{
    {
        // The script serves three draws: EffectRand(0) takes none, 17 % 5 gives 2, the call
        // without a modulus returns 17 as it is, and -3 becomes 0. The block ends the script's
        // life before the loop below draws its own numbers.
        ScopedEffectRandom random({ 17, 17, -3 });
        EXPECT_EQ(EffectRand(0), 0); // a modulus of 0 from data draws nothing
        EXPECT_EQ(EffectRand(5), 2);
        EXPECT_EQ(EffectRand(), 17);
        EXPECT_EQ(EffectRand(4), 0); // a negative value from a source never goes below 0
        EXPECT_EQ(random.Draws(), 3u);
    }
    for (int i = 0; i < 100; ++i) {
        const int value = EffectRand(360);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 360);
    }
    // The recorder has to exist before the sound is requested, so that the request lands in its
    // list.
    WaveRecorder recorder;
    SWaveRequest request;
    request.waveName = "effect\\coin.wav";
    request.x = 4;
    EffectPlayWave(request);
    ASSERT_EQ(recorder.waves.size(), 1u);
    EXPECT_EQ(recorder.waves[0].name, "effect\\coin.wav");
    EXPECT_EQ(recorder.waves[0].x, 4.0f);
}
