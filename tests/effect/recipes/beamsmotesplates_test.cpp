// Link beams, floating motes and glow plates: beams found by exact id, the motes' variants,
// the shock rings' schedule, the plates' endless restart and the tinted glow's colour.
#include "routinefixture.h"

#include "effect/recipes/floatingmotes.h"
#include "effect/recipes/glowplates.h"
#include "effect/recipes/linkbeams.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks beams, motes, rings and plates by running each routine on chosen frames and reading the
// parts of the launched primitives. Beams depend on shared state beyond the effect: the actors in
// the world and the global account id, which marks the player's own character. Tests with many
// launches replay a schedule frame by frame, and those for endless effects jump straight to the
// frame near the end of the counter.
class BeamsMotesPlatesTest : public RoutineFixture {
protected:
    void TearDown() override
    {
        // The client state is global, so an account id left behind would make a later test take an
        // unrelated id for the player's own.
        g_clientState.m_accountId = 0;
        RoutineFixture::TearDown();
    }
    CGameObject* AddActorWithAid(std::uint32_t aid, const std::array<float, 3>& at)
    {
        auto actor = std::make_unique<StandingActor>(at);
        // The id is set before the world takes ownership, so the actor can be found by it from the
        // start; the returned pointer does not own it.
        actor->m_gid = std::int32_t(aid);
        return world.AddActor(std::move(actor));
    }
};

TEST_F(BeamsMotesPlatesTest, LinkBeamsFindTheirTargetByExactId)
{
    // Two monsters whose ids a float cannot tell apart: 2^24 + 1 reads back as 2^24.
    constexpr std::uint32_t kFar = (1u << 24) + 1;
    AddActorWithAid(kFar - 1, { 1, 0, 1 });
    AddActorWithAid(kFar, { 2, 0, 2 });
    AddActorWithAid(77, { 3, 0, 3 });
    // Set without adding an actor of that id: the own id has to resolve to the player, whose
    // position is the expected end.
    g_clientState.m_accountId = 4242;
    const struct {
        const char* name;
        // The same target is given twice, as a float in the launch vector and as an integer in the
        // launch ids. With the integer at 0 the float decides, and 77.4 finds actor 77; with the
        // integer set it wins, even when the float is 0.
        float idAsFloat;
        std::uint32_t exactId;
        bool on;
        std::array<float, 3> end;
    } cases[] = {
        { "none", 0, 0, false, {} },
        { "negative", -5, 0, false, {} },
        { "own id", 4242, 0, true, kPlayerPos },
        { "own id, exact", 0, 4242, true, kPlayerPos },
        { "unknown", 555, 0, false, {} },
        { "float id", 77.4f, 0, true, { 3, 0, 3 } },
        { "large exact id", float(kFar), kFar, true, { 2, 0, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { 0, c.idAsFloat, 0 };
        effect.m_launchAid = { 0, c.exactId, 0 };
        const auto prims = CallAt(effect, 0, recipe::LaunchLinkBeam);
        // A primitive is launched even when no target is found; only the state of its first part
        // tells whether the beam is on.
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& beam = *prims[0];
        EXPECT_EQ(beam.m_kind, 38);
        const SPrimPart& part = beam.m_part[0];
        EXPECT_EQ(part.state, c.on ? 1 : 0);
        EXPECT_FLOAT_EQ(part.params[0], c.idAsFloat);
        EXPECT_EQ(part.quad.p[1], kMasterPos);
        // The end point is checked only for a beam that is on, because the other cases have no
        // target to compare with.
        if (c.on) {
            EXPECT_EQ(part.quad.p[3], c.end);
        }
        EXPECT_EQ(beam.m_part[1].state, 0);
    }
    // The part keeps the exact id, so the drawing looks up the same actor.
    CQenEffect& effect = FreshEffect();
    effect.m_launchVec = { 0, float(kFar), 0 };
    effect.m_launchAid = { 0, kFar, 0 };
    // The vector CallAt returns is temporary, but the reference stays good since it refers to the
    // primitive and not to the list. `at` throws if nothing was launched.
    const CEffectPrim& wide = *CallAt(effect, 0, recipe::LaunchWideLinkBeam).at(0);
    EXPECT_EQ(wide.PartTargetAid(0, wide.m_part[0].params[0]), kFar);
    EXPECT_FLOAT_EQ(wide.m_part[0].size, 0.7f);
    EXPECT_FLOAT_EQ(wide.m_part[0].params[4], 3);
    const CEffectPrim& cloud = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchCloudLink(e, 2); }).at(0);
    EXPECT_EQ(cloud.TextureAt(0)->Name(), "effect\\cloud11.tga");
    EXPECT_EQ(cloud.m_part[0].alpha, 45);
    EXPECT_FLOAT_EQ(cloud.m_part[0].params[4], 4);
    EXPECT_TRUE(CallAt(effect, 1, recipe::LaunchLinkBeam).empty());
}

TEST_F(BeamsMotesPlatesTest, FloatingMotesByVariant)
{
    const struct {
        int variant;
        std::string texture;
        std::array<int, 4> shown;
        float height;
        float radius;
        int code;
    } cases[] = {
        { 0, "effect\\freezing_circle.bmp", { 1, 1, 1, 1 }, 0.8f, 0.15f, 0 },
        { 3, "effect\\ghost.bmp", { 1, 0, 0, 0 }, 3.2f, 0.6f, 11 },
        { 4, "effect\\whitelight.tga", { 1, 1, 1, 1 }, 2.4f, 0.15f, 14 },
        { 7, "effect\\whitelight.tga", { 1, 1, 0, 0 }, 0.8f, 0.15f, 15 },
        { 8, "effect\\whitelight.tga", { 1, 1, 0, 0 }, 2.4f, 0.15f, 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        // Every draw is 21, so any expected value built on 21 shows that it came from a draw.
        ScopedEffectRandom random(std::vector<int>(200, 21));
        CQenEffect& effect = FreshEffect();
        const auto prims = CallAt(effect, 0, [v = c.variant](CQenEffect& e) { recipe::LaunchFloatingMotes(e, std::uint8_t(v)); });
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& motes = *prims[0];
        EXPECT_EQ(motes.m_kind, 29);
        EXPECT_EQ(motes.TextureAt(0)->Name(), c.texture);
        for (std::size_t k = 0; k < 4; ++k) {
            const SPrimPart& part = motes.m_part[k];
            EXPECT_EQ(part.state, c.shown[k]) << k;
            EXPECT_FLOAT_EQ(part.param, c.height);
            EXPECT_FLOAT_EQ(part.size, c.radius);
            EXPECT_EQ(part.bytes[0], c.code);
            // Variants 7 and 8 share code 15, so the variant itself is kept in a further byte to
            // tell them apart; for the other codes that byte stays 0.
            EXPECT_EQ(part.bytes[5], c.code == 15 ? c.variant : 0);
            // Every part is filled, shown or not: four angles per mote.
            EXPECT_FLOAT_EQ(part.params[15], 21);
        }
        const SPrimPart& first = motes.m_part[0];
        if (c.variant == 3) {
            // 21 % 15 = 6, minus 8 gives -2.
            EXPECT_FLOAT_EQ(first.quad.p[2][0], 21 % 15 - 8);
        }
        if (c.variant == 4) {
            // Motes A..D stacked at fixed heights.
            EXPECT_FLOAT_EQ(first.quad.p[2][1], -40);
            EXPECT_FLOAT_EQ(first.quad.p[0][1], -50);
            EXPECT_FLOAT_EQ(first.quad.p[3][1], -60);
            EXPECT_FLOAT_EQ(first.quad.p[1][1], -70);
        }
        if (c.variant == 8) {
            EXPECT_FLOAT_EQ(first.quad.p[2][1], 21);
        }
    }
    ScopedEffectRandom random(std::vector<int>(200, 1));
    CQenEffect& endless = FreshEffect();
    EXPECT_TRUE(CallAt(endless, 5, [](CQenEffect& e) { recipe::LaunchFloatingMotes(e, 1); }).empty());
    // The second-last value of the endless counter launches the motes again, while the effect's
    // duration stays at 99999999.
    EXPECT_EQ(CallAt(endless, 99999998, [](CQenEffect& e) { recipe::LaunchFloatingMotes(e, 1); }).size(), 1u);
    EXPECT_EQ(endless.GetDuration(), 99999999);
}

TEST_F(BeamsMotesPlatesTest, ShockRingsShrinkOverTenLaunchesWithTwoWaves)
{
    WaveRecorder waves;
    const auto routine = [](CQenEffect& e) { recipe::LaunchShockRings(e, "effect\\ring_yellow.tga"); };
    // The second run repeats everything on a new effect, so a launch count surviving from the
    // first would shorten or shift its schedule.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CQenEffect& effect = FreshEffect();
        // A stale count from elsewhere: frame 0 clears it.
        effect.m_stateFlag = 7;
        std::vector<int> launchFrames;
        std::vector<std::pair<int, std::string>> played;
        for (int frame = 0; frame < 80; ++frame) {
            // The list is cleared by hand each frame because the routine is called directly, and
            // the recorder's earlier size then separates this frame's waves from the older ones.
            effect.m_wavesThisStep.clear();
            const std::size_t before = waves.waves.size();
            for (const CEffectPrim* ring : CallAt(effect, frame, routine)) {
                launchFrames.push_back(frame);
                EXPECT_EQ(ring->m_kind, 73);
                // The values are counted from frame 25, two frames before the first launch. At
                // frame 27, d is 2: size 20 - 1.4 = 18.6, short parameter 62 - 4 = 58, index 12 +
                // 9 = 21.
                const float d = float(frame - 25);
                EXPECT_FLOAT_EQ(ring->m_part[0].size, 20 - 0.7f * d);
                EXPECT_EQ(ring->m_part[1].shortParam, int(70 - 8 - 2 * d));
                EXPECT_EQ(ring->m_part[1].index, int(6 * d + 9));
                EXPECT_EQ(ring->m_part[2].state, 0);
            }
            for (std::size_t i = before; i < waves.waves.size(); ++i) {
                played.emplace_back(frame, waves.waves[i].name);
            }
        }
        // Ten launches three frames apart, the last on 27 + 9 * 3 = 54; the remaining frames up to
        // 79 show that the count stops them.
        EXPECT_EQ(launchFrames, (std::vector<int> { 27, 30, 33, 36, 39, 42, 45, 48, 51, 54 }));
        EXPECT_EQ(played, (std::vector<std::pair<int, std::string>> { { 20, "permeter_attack.wav" },
                              { 30, "effect\\EF_MagnumBreak.wav" } }));
    }
}

TEST_F(BeamsMotesPlatesTest, PlatesGlowsSigilsAndHalos)
{
    const struct {
        int mode, red, green, blue;
        std::uint32_t color;
    } glows[] = { { 1, 255, 0, 0, 255 }, { 2, 0, 0, 255, 16711680 } };
    for (const auto& g : glows) {
        CQenEffect& effect = FreshEffect();
        const auto prims = CallAt(effect, 0, [&g](CQenEffect& e) {
            recipe::LaunchTintedGlow(e, std::uint8_t(g.mode), std::uint8_t(g.red), std::uint8_t(g.green), std::uint8_t(g.blue));
        });
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_kind, 172);
        EXPECT_EQ(prims[0]->m_color, g.color);
        EXPECT_EQ(prims[0]->m_part[0].bytes[10], g.mode);
        EXPECT_EQ(prims[0]->m_renderFlags, 0x201);
        // The routine moves the effect itself, 9 units up from the master, and not just the
        // primitive.
        EXPECT_FLOAT_EQ(effect.m_pos[1], kMasterPos[1] - 9);
    }

    // The poison plate starts over after the endless wrap with a second primitive.
    CQenEffect& plate = FreshEffect();
    const auto routine = [](CQenEffect& e) { recipe::LaunchPoisonPlate(e, 0); };
    const auto first = CallAt(plate, 0, routine);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->TextureAt(0)->Name(), "effect\\poison_f.bmp");
    EXPECT_FLOAT_EQ(first[0]->m_part[0].param, 30);
    // Between start and wrap nothing is launched; the plate from frame 0 is the only one until the
    // counter nears its end.
    EXPECT_TRUE(CallAt(plate, 1000, routine).empty());
    EXPECT_EQ(CallAt(plate, 99999998, routine).size(), 1u);
    EXPECT_EQ(plate.GetDuration(), 99999999);

    // Two sigils called with 0 and 45 interleave their arms every 45 degrees.
    CQenEffect& sigil = FreshEffect();
    std::vector<int> arms;
    for (const int base : { 0, 45 }) {
        bool result = false;
        // CallAt passes back the primitives, so the routine's own return value is carried out
        // through the captured variable.
        const auto prims = CallAt(sigil, 0, [&](CQenEffect& e) { result = recipe::LaunchBlueSigil(e, base); });
        EXPECT_TRUE(result);
        ASSERT_EQ(prims.size(), 1u);
        for (const SPrimPart& part : prims[0]->m_part) {
            arms.push_back(part.index);
        }
    }
    // The arms arrive one sigil at a time (0, 90, 180, 270, then 45 and so on), so they are sorted
    // before the comparison.
    std::sort(arms.begin(), arms.end());
    EXPECT_EQ(arms, (std::vector<int> { 0, 45, 90, 135, 180, 225, 270, 315 }));

    // The halos fill one of their two texture slots; the other reads as no texture.
    ScopedEffectRandom random(std::vector<int>(40, 1));
    CQenEffect& halo = FreshEffect();
    const CEffectPrim& halos = *CallAt(halo, 0, [](CQenEffect& e) { recipe::LaunchOrbitHalos(e, "effect\\white02.bmp"); }).at(0);
    // The count includes the slot that is left unfilled, so code walking the textures must allow
    // for a null one.
    EXPECT_EQ(halos.m_frameCount, 2);
    EXPECT_NE(halos.TextureAt(0), nullptr);
    EXPECT_EQ(halos.TextureAt(1), nullptr);
    EXPECT_FLOAT_EQ(halos.m_part[3].params[2], 225);
    EXPECT_FLOAT_EQ(halos.m_part[3].size, 2);

    CQenEffect& wings = FreshEffect();
    const CEffectPrim& wing = *CallAt(wings, 0, [](CQenEffect& e) { recipe::LaunchWingPlate(e, "effect\\wing003.bmp"); }).at(0);
    EXPECT_EQ(wing.m_part[1].alpha, 200);
    EXPECT_EQ(wing.m_part[2].state, 0);
}

} // namespace
