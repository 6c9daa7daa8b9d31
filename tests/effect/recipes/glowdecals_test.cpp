// The glows, discs and decals: the glow billboard's variants, the sprite-standing glow, the
// torch sets, the pictures placed from the launch vector and the waves of the guards.
#include "routinefixture.h"

#include "3dlib/actres.h"
#include "actor/dummyeffectlauncher.h"
#include "actor/item.h"
#include "effect/recipes/glowdecals.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"
#include "support/actwriter.h"

#include <string>
#include <vector>

namespace {

// Launches the glow, disc and decal recipes on fresh effects and reads the launched primitives'
// fields back as exact numbers. Random draws are scripted by a ScopedEffectRandom that has to
// exist before the launch, so a value taken from a draw can be written down in advance. OneGlow
// covers the glow billboard, while the other tests call a recipe at a chosen frame and read the
// primitives that call launched. The master is shared by the whole test, so the action file
// GiveMasterClipAt puts on it stays for later launches. Up is negative y throughout.
class GlowDecalsTest : public RoutineFixture {
protected:
    // The master's action file: one action of one motion whose first clip stands at height y.
    // Each height gets its own file: the resource manager keeps what it loaded.
    void GiveMasterClipAt(std::int32_t y)
    {
        // The height is part of the name, so 100 gives glowmaster100.tact and 0 gives
        // glowmaster0.tact.
        const std::string name = "glowmaster" + std::to_string(y) + ".tact";
        // Ties the extension to the action resource type and to the sprite folder. The name given
        // to the master carries no folder, while the file itself is written under data/sprite.
        InstanceCResMgr().RegisterType("tact", "sprite\\", PrototypeOf<CActRes>());
        ActWriter act(0x205);
        ActWriter::SMotion motion;
        motion.clips = { ActWriter::SClip { 0, y } };
        act.AddAction({ motion });
        // Has to be on disk before GetActRes asks for it below.
        root.WriteFile("data/sprite/" + name, act.BuildString());
        master->SetActName(name);
        // A failed ASSERT returns from this helper alone, which is why the helper returns void;
        // the calling test carries on after it.
        ASSERT_NE(master->GetActRes(), nullptr);
    }

    // The message size has to be in the effect before the routine runs, since the recipe reads it
    // while launching. A wrong count is recorded as a failure, and at(0) then throws for an empty
    // result instead of reading past it. The reference stays good after the local vector is gone
    // because the vector holds pointers, not primitives.
    CEffectPrim& OneGlow(int variant, float messageSize)
    {
        CQenEffect& effect = FreshEffect();
        effect.m_msgParam[0] = messageSize;
        const auto prims = CallAt(effect, 0, [variant](CQenEffect& e) {
            recipe::LaunchGlowBillboard(e, "effect\\glow01.bmp", std::uint8_t(variant));
        });
        EXPECT_EQ(prims.size(), 1u);
        return *prims.at(0);
    }
};

// The message size replaces a variant's own size when it is positive: variant 10 stands at 70 for
// 0 and for -5, but at 35 for 50, and variant 13 goes from 300 to 60 for 20. Variant 99 shares its
// size, height, flag and arc with variant 0 and keeps size 5 although 40 is sent.
TEST_F(GlowDecalsTest, GlowBillboardVariants)
{
    // Marks rows whose arc comes from the second draw. It cannot be mistaken for a fixed arc,
    // since those in the table are 120 and 135.
    constexpr int kRandom = -1;
    const struct {
        int variant;
        float message;
        float size;
        float y;
        int flag;
        int arc;
        // Expected value of the part's params[10]; variant 1 is the one row where it is not zero.
        float spokeTen;
        int mode;
    } cases[] = {
        { 1, 0, 8, -30, 0, 120, 1.0f, 1 },
        { 4, 0, 6, -30, 0, 135, 0, 1 },
        { 10, 0, 70, 0, 10, kRandom, 0, 10 },
        { 10, -5, 70, 0, 10, kRandom, 0, 10 },
        { 10, 50, 35, 0, 10, kRandom, 0, 10 },
        { 13, 0, 300, 0, 12, kRandom, 0, 13 },
        { 13, 20, 60, 0, 12, kRandom, 0, 13 },
        { 16, 0, 9.5f, 0, 5, kRandom, 0, 16 },
        { 17, 0, 9.5f * 0.85f, 0, 5, kRandom, 0, 17 },
        { 17, 10, 9 * 0.85f, 0, 5, kRandom, 0, 17 },
        { 20, 0, 2.4f, -27, 0, 135, 0, 20 },
        { 0, 0, 5, -10, 2, 135, 0, 0 },
        { 99, 40, 5, -10, 2, 135, 0, 99 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        // Made anew for each row, so every glow starts again with 371 and then 725. Both lie above
        // 360 to show the wrap into one turn: 371 becomes 11 and 725 becomes 5.
        ScopedEffectRandom random({ 371, 725 });
        CEffectPrim& glow = OneGlow(c.variant, c.message);
        EXPECT_EQ(glow.m_kind, 82);
        EXPECT_EQ(glow.m_renderFlags, 5);
        EXPECT_FLOAT_EQ(glow.m_scale, 0);
        EXPECT_EQ(glow.TextureAt(0)->Name(), "effect\\glow01.bmp");
        const SPrimPart& part = glow.m_part[0];
        EXPECT_EQ(part.state, 1);
        // The glow uses a single part; the next one stays off.
        EXPECT_EQ(glow.m_part[1].state, 0);
        EXPECT_FLOAT_EQ(part.param, c.size);
        // Heights are offsets from the master, so -30 stands above it and 0 level with it.
        EXPECT_FLOAT_EQ(part.quad.p[2][1], kMasterPos[1] + c.y);
        EXPECT_FLOAT_EQ(part.quad.p[0][0], kMasterPos[0]);
        EXPECT_FLOAT_EQ(part.quad.p[0][2], kMasterPos[2]);
        EXPECT_EQ(part.bytes[2], c.flag);
        EXPECT_EQ(part.bytes[4], c.mode);
        EXPECT_EQ(part.index, 371 % 360);
        // Rows marked kRandom expect 5 here; the others keep their fixed arc whatever the second
        // draw is.
        EXPECT_EQ(part.spin, c.arc == kRandom ? 725 % 360 : c.arc);
        EXPECT_FLOAT_EQ(part.params[10], c.spokeTen);
    }
}

TEST_F(GlowDecalsTest, SpriteStandingGlowTakesTheMastersFirstClip)
{
    ScopedEffectRandom random(std::vector<int>(4, 0));
    // No action file on the master: the fixed height.
    EXPECT_FLOAT_EQ(OneGlow(22, 0).m_part[0].quad.p[2][1], -30);
    // The case without an action file has to run before this, because the master keeps the file it
    // is given here.
    GiveMasterClipAt(100);
    // A clip height of 100 puts the point at 25. The tolerance leaves room for rounding in the
    // conversion, which the fixed height does not need.
    EXPECT_NEAR(OneGlow(22, 0).m_part[0].quad.p[2][1], 25, 1e-4);
    // A clip at height 0 counts as none.
    GiveMasterClipAt(0);
    // The file is loaded this time, so the return to -30 comes from the clip's height and not from
    // a missing resource.
    EXPECT_FLOAT_EQ(OneGlow(22, 0).m_part[0].quad.p[2][1], -30);
}

// Runs each routine on frames 0 and 1 of the same effect. Frame 0 has to give one primitive with
// the listed kind, textures and wave, and frame 1 nothing.
TEST_F(GlowDecalsTest, EveryPictureLaunchesOnceOnFrameZero)
{
    const struct {
        const char* name;
        // A std::function takes both the lambdas that bind extra arguments and recipes such as
        // LaunchHealSparkle that need none.
        std::function<void(CQenEffect&)> routine;
        int kind;
        // Holds the first and last texture, not the whole list: the dust row names pictures 01 and
        // 09 and leaves those between unchecked. With one entry, front and back are the same name,
        // so the primitive's first and last texture both have to match it.
        std::vector<std::string> textures;
        // Empty means the routine has to stay silent.
        std::string wave;
    } cases[] = {
        { "dust", [](CQenEffect& e) { recipe::LaunchTorchAnimation(e, 0); }, 128,
            { "effect\\dust01.bmp", "effect\\dust09.bmp" }, "" },
        { "violet torch", [](CQenEffect& e) { recipe::LaunchTorchAnimation(e, 3); }, 128,
            { "effect\\torch_violet01.bmp", "effect\\torch_violet13.bmp" }, "" },
        { "staff", [](CQenEffect& e) { recipe::LaunchTorchAnimation(e, 4); }, 128,
            { "effect\\lord_stick_a.bmp", "effect\\lord_blast_stick_a.bmp" }, "" },
        { "red torch", [](CQenEffect& e) { recipe::LaunchRedTorchTowardTarget(e, 0); }, 133,
            { "effect\\torch_red01.bmp", "effect\\torch_red13.bmp" }, "" },
        { "heal sparkle", recipe::LaunchHealSparkle, 58, { "effect\\pikapika2.bmp" }, "_heal_effect.wav" },
        { "footprint", [](CQenEffect& e) { recipe::LaunchFootprint(e, "effect\\foot_l_b.tga", 0); }, 67,
            { "effect\\foot_l_b.tga" }, "" },
        { "cloud", [](CQenEffect& e) { recipe::LaunchCloudBurst(e, "effect\\cloud11.tga", 0); }, 66,
            { "effect\\cloud11.tga" }, "" },
        { "flash", [](CQenEffect& e) { recipe::LaunchFlashBillboard(e, "effect\\bbbb.bmp", -16, 1); }, 88,
            { "effect\\bbbb.bmp" }, "" },
        { "power sword", [](CQenEffect& e) { recipe::LaunchPowerSwordGuard(e, "effect\\a01.bmp"); }, 61,
            { "effect\\a01.bmp", "effect\\a01.bmp" }, "effect\\black_maximize_power_sword_bic.wav" },
        { "kyrie", [](CQenEffect& e) { recipe::LaunchKyrieGuard(e, "effect\\guardK.tga", 3); }, 61,
            { "effect\\guardK.tga", "effect\\guardK2.tga" }, "effect\\kyrie_guard.wav" },
        { "white disc", [](CQenEffect& e) { recipe::LaunchWhiteDisc(e, "effect\\white02.bmp"); }, 104,
            { "effect\\white02.bmp" }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(8, 1));
        // A new recorder per row starts with no waves, so the count below belongs to this row
        // alone.
        WaveRecorder waves;
        CQenEffect& effect = FreshEffect();
        const auto first = CallAt(effect, 0, c.routine);
        // Stops the test before first[0] is read from an empty result.
        ASSERT_EQ(first.size(), 1u);
        const CEffectPrim& prim = *first[0];
        EXPECT_EQ(prim.m_kind, c.kind);
        EXPECT_EQ(prim.m_duration, kRoutineDuration);
        EXPECT_EQ(prim.TextureAt(0)->Name(), c.textures.front());
        // The primitive's frame count is its number of textures here, so the last one sits at that
        // count minus one.
        EXPECT_EQ(prim.TextureAt(prim.m_frameCount - 1)->Name(), c.textures.back());
        ASSERT_EQ(waves.waves.size(), c.wave.empty() ? 0u : 1u);
        if (!c.wave.empty()) {
            EXPECT_EQ(waves.waves[0].name, c.wave);
        }
        // Uses the same effect as the frame 0 call, so a routine that launched on every call would
        // show up here.
        EXPECT_TRUE(CallAt(effect, 1, c.routine).empty());
    }
    // No texture set past the staff: nothing is launched.
    CQenEffect& effect = FreshEffect();
    EXPECT_TRUE(CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchTorchAnimation(e, 5); }).empty());
}

// The footprint and the red torch share one effect, and the launch vector is overwritten between
// them; the cloud burst gets a fresh effect per variant because it changes that vector itself.
TEST_F(GlowDecalsTest, PicturesPlacedFromTheLaunchVector)
{
    ScopedEffectRandom random(std::vector<int>(8, 2));
    CQenEffect& effect = FreshEffect();
    // The footprint's angle arrives as the vector's first float.
    effect.m_launchVec = { 217.6f, 0, 0 };
    const CEffectPrim& foot = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchFootprint(e, "f.tga", 1); }).at(0);
    // The fraction is dropped, not rounded: 217.6 becomes 217, where rounding would give 218.
    EXPECT_EQ(foot.m_part[0].index, 217);
    EXPECT_FLOAT_EQ(foot.m_part[0].param, 6);
    EXPECT_FLOAT_EQ(foot.m_scale, 100);
    EXPECT_EQ(foot.m_renderFlags, 1);

    // The red torch stands at the launch point, turned away from the effect: the effect lies
    // along +x of it (direction 0), so the torch faces 180.
    effect.m_launchVec = { kMasterPos[0] - 50, 0, kMasterPos[2] };
    const CEffectPrim& torch = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchRedTorchTowardTarget(e, 0); }).at(0);
    // The launch vector is kept whole as the primitive's offset, and the part's corner carries the
    // launch point's x as well.
    EXPECT_EQ(torch.m_offset, effect.m_launchVec);
    EXPECT_EQ(torch.m_part[0].shortParam, 180);
    EXPECT_FLOAT_EQ(torch.m_part[0].quad.p[0][0], kMasterPos[0] - 50);
    // The torch stands 12 above the master's height.
    EXPECT_FLOAT_EQ(torch.m_part[0].quad.p[0][1], kMasterPos[1] - 12);

    // The cloud burst moves the effect's launch vector up and behind it, for later routines.
    for (const auto& [variant, back] : { std::pair { 10, std::array<float, 3> { 15, 60, 15 } },
             std::pair { 0, std::array<float, 3> { 70, 300, 70 } } }) {
        CQenEffect& cloudy = FreshEffect();
        // The variant is copied into v because a structured binding cannot be captured directly
        // before C++20.
        const CEffectPrim& cloud = *CallAt(cloudy, 0, [v = variant](CQenEffect& e) {
            recipe::LaunchCloudBurst(e, "effect\\cloud11.tga", std::uint8_t(v));
        }).at(0);
        // Variant 10 moves the point by 15, 60 and 15, variant 0 by 70, 300 and 70. Subtracting
        // moves it up in y.
        const std::array<float, 3> expected { kMasterPos[0] - back[0], kMasterPos[1] - back[1], kMasterPos[2] - back[2] };
        EXPECT_EQ(cloudy.m_launchVec, expected);
        for (const SPrimPart& part : cloud.m_part) {
            EXPECT_EQ(part.state, 1);
            // Every part is on and starts from the moved point, so the vector is changed before
            // the parts are filled.
            EXPECT_EQ(part.quad.p[3], expected);
        }
        EXPECT_EQ(cloud.m_part[3].age, 180);
    }
}

TEST_F(GlowDecalsTest, FlashDiscWaitsItsDelayAndTakesItsScheme)
{
    ScopedEffectRandom random({ 4 });
    CQenEffect& effect = FreshEffect();
    const CEffectPrim& flash = *CallAt(effect, 0, [](CQenEffect& e) {
        recipe::LaunchFlashBillboard(e, "effect\\thunder_ball_0001.bmp", -10, 3);
    }).at(0);
    EXPECT_FLOAT_EQ(flash.m_scale, 111);
    // The delay is stored unchanged as the part's starting age, so a delay of -10 starts the age
    // ten below zero.
    EXPECT_EQ(flash.m_part[0].age, -10);
    EXPECT_FLOAT_EQ(flash.m_part[0].param, 13);
    EXPECT_FLOAT_EQ(flash.m_part[0].params[0], -9);
}

TEST_F(GlowDecalsTest, FootprintAngleTravelsThroughTheDummyLauncher)
{
    // The game mode's dummy launch with an angle: lifetime 333 and the angle as the value, which
    // the launcher hands on to the footprint effect as the first float of its launch vector.
    const std::uint64_t from = CItem().ObjectId() + 1;
    const std::uint64_t launcher = ::LaunchDummyEffect(world, { 40, 0, 60 }, 326, 333, 217);
    ASSERT_NE(launcher, 0u);
    const std::uint64_t to = CItem().ObjectId();
    const CQenEffect* footprint = nullptr;
    for (std::uint64_t id = from; id < to; ++id) {
        // The cast gives null for an object of another type and for an id that is no longer found,
        // so such ids are passed over.
        if (const auto* effect = dynamic_cast<const CQenEffect*>(world.FindObject(id)); effect && effect->m_effectId == 326) {
            footprint = effect;
        }
    }
    ASSERT_NE(footprint, nullptr);
    // The whole number 217 given to the launcher arrives as a float in the vector's first place.
    EXPECT_FLOAT_EQ(footprint->m_launchVec[0], 217);
}

} // namespace
