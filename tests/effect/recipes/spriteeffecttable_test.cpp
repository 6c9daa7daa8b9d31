// The sprite effect table: each kind of row (sprite pair, timing, flags, look, how it starts,
// where its sound plays), the late variant, the rows without a sprite, the chosen actions and
// the endless wrap.
#include "effectsprites.h"
#include "routinefixture.h"

#include "effect/recipes/spriteeffecttable.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Drives one launcher, LaunchSpriteEffect, with many variant numbers and compares the primitive it
// creates with what the variant should give. The first test reads the settings back row by row,
// the second covers launch frames, variants without a row and the wrap of the endless counter, and
// the third covers actions that depend on the camera or on a random draw. Each call goes through
// CallVariant, which returns just the primitives launched by that call, so an effect can be called
// repeatedly and still be checked frame by frame.
class SpriteEffectTableTest : public RoutineFixture {
protected:
    // The primitives one call at that frame launched.
    std::vector<CEffectPrim*> CallVariant(CQenEffect& effect, int frame, int variant)
    {
        // The launcher takes the variant as a signed byte, so -1 arrives as a real negative value
        // and can be used as a variant without a row.
        return CallAt(effect, frame, [variant](CQenEffect& e) { recipe::LaunchSpriteEffect(e, std::int8_t(variant)); });
    }
};

// Where a row's wave is expected: no wave at all, at the master's offset from the player, or at
// the zero position of the listener.
enum class SpriteSound { None, Positioned, Listener };

TEST_F(SpriteEffectTableTest, RowsSetTheSpriteTimingLookStartAndSound)
{
    // Negative so that it cannot be mistaken for a real action, since 0 is itself an action that
    // rows start.
    constexpr int kNoAction = -1;
    const struct {
        int variant;
        std::string stem; // the sprite's name without ".spr"
        int period;
        int loop;
        int renderFlags;
        std::uint32_t flags;
        float y;
        float alpha;
        float scale;
        std::array<int, 3> tint;
        int action; // kNoAction: the plain finish
        SpriteSound sound;
        std::string wave;
    } cases[] = {
        { 0, "이팩트\\캐슬링", 2, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
        { 1, "이팩트\\블러드러스트", 2, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::Positioned,
            "effect\\h_blood_lust.wav" },
        { 7, "이팩트\\m_ef01", 3, 0, 0x201, 0, 0, 220, 1, { 255, 255, 255 }, kNoAction, SpriteSound::Positioned,
            "effect\\ef_firehit.wav" },
        { 10, "이팩트\\m_ef04", 4, 1, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
        { 16, "이팩트\\다다미", 6, 0, 1, 0x200, -6, 254, 1, { 255, 255, 255 }, 0, SpriteSound::None, "" },
        { 21, "이팩트\\라이트닝스피어", 2, 1, 1, 0x200, -1, 254, 1, { 255, 255, 255 }, 0, SpriteSound::None, "" },
        { 32, "이팩트\\폭죽_러브", 4, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, 0, SpriteSound::Listener,
            "effect\\itempokjuk.wav" },
        { 36, "이팩트\\폭죽_크리스마스", 4, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, 0, SpriteSound::Listener,
            "effect\\itempokjuk.wav" },
        { 38, "이팩트\\mashofa", 4, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, 0, SpriteSound::Listener,
            "effect\\t_에너지방출.wav" },
        { 39, "이팩트\\soule", 4, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, 0, SpriteSound::Listener,
            "effect\\매직 크래쉬.wav" },
        { 54, "이팩트\\청록색트랩", 2, 1, 1, 0x200, -1, 254, 1, { 255, 255, 255 }, 0, SpriteSound::None, "" },
        { 63, "몬스터\\mavka_bullet", 6, 1, 5, 0, -1, 255, 0.7f, { 155, 255, 155 }, 5, SpriteSound::None, "" },
        { 64, "몬스터\\breeze", 3, 1, 5, 0, -1, 205, 2.5f, { 155, 155, 155 }, 0, SpriteSound::None, "" },
        { 65, "몬스터\\breeze", 2, 1, 5, 0, -1, 205, 2.5f, { 155, 155, 155 }, 4, SpriteSound::None, "" },
        { 70, "이팩트\\거스트", 2, 1, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
        { 83, "이팩트\\magma_flow", 4, 0, 0x201, 0x200, 0, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
        { 84, "이팩트\\icemine", 10, 1, 1, 0x200, -1, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
        { 85, "이팩트\\icemine_", 10, 0, 1, 0x200, -1, 254, 1, { 255, 255, 255 }, 0, SpriteSound::None, "" },
        { 91, "이팩트\\나뭇잎_완성", 4, 1, 0x201, 0x200, -4, 254, 1, { 255, 255, 255 }, kNoAction, SpriteSound::None, "" },
    };
    // The sprite files must exist before the first launch, because the checks below need a loaded
    // sprite resource. Variants 64 and 65 name the same stem, so that pair is simply written
    // twice.
    for (const auto& c : cases) {
        WriteEffectSprite(root, c.stem, 2);
    }
    // Sound positions are relative to the player, with the height left at 0, so the expected place
    // is the difference of the two positions in x and z.
    const std::array<float, 3> positioned { kMasterPos[0] - kPlayerPos[0], 0, kMasterPos[2] - kPlayerPos[2] };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ScopedEffectRandom random({ 5 });
        // A new recorder for each row keeps the wave count per row; a shared one would add up the
        // sounds of earlier variants.
        WaveRecorder waves;
        CQenEffect& effect = FreshEffect();
        const auto prims = CallVariant(effect, 0, c.variant);
        ASSERT_EQ(prims.size(), 1u);
        const CEffectPrim& prim = *prims[0];
        EXPECT_EQ(prim.m_kind, 5);
        EXPECT_NE(prim.GetSprRes(), nullptr);
        ASSERT_NE(prim.GetActName(), nullptr);
        EXPECT_EQ(std::string(prim.GetActName()), c.stem + ".act");
        EXPECT_EQ(prim.m_duration, kRoutineDuration);
        EXPECT_EQ(prim.m_frameDelay, c.period);
        EXPECT_EQ(prim.m_loopFrames, c.loop);
        EXPECT_EQ(prim.m_renderFlags, c.renderFlags);
        EXPECT_EQ(prim.m_flags, c.flags);
        EXPECT_FLOAT_EQ(prim.m_baseOffset[1], c.y);
        EXPECT_FLOAT_EQ(prim.m_alpha, c.alpha);
        EXPECT_FLOAT_EQ(prim.m_scale, c.scale);
        EXPECT_EQ((std::array<int, 3> { prim.m_red, prim.m_green, prim.m_blue }), c.tint);
        // A started action plays once from its first frame; the plain finish leaves the loop.
        EXPECT_EQ(prim.m_playMode, c.action == kNoAction ? 0 : 1);
        // Action 0 and the plain finish both read 0 here, so the play mode checked just before is
        // what tells the two apart.
        EXPECT_EQ(prim.m_curAction, c.action == kNoAction ? 0 : c.action);
        ASSERT_EQ(waves.waves.size(), c.sound == SpriteSound::None ? 0u : 1u);
        if (c.sound != SpriteSound::None) {
            EXPECT_EQ(waves.waves[0].name, c.wave);
            const std::array<float, 3> at { waves.waves[0].x, waves.waves[0].y, waves.waves[0].z };
            const std::array<float, 3> expected = c.sound == SpriteSound::Positioned ? positioned : std::array<float, 3> {};
            EXPECT_EQ(at, expected);
        }
        // The same effect is called again on frame 1 and must add nothing, which shows that each
        // listed variant launches once and not on every frame.
        EXPECT_TRUE(CallVariant(effect, 1, c.variant).empty());
    }
}

TEST_F(SpriteEffectTableTest, LateVariantRowlessVariantsAndTheEndlessWrap)
{
    // Variant 30 launches on frame 30 and no other.
    CQenEffect& late = FreshEffect();
    // Running on to frame 39 also catches a second launch after frame 30. The effect is kept,
    // because the wrap check at the end uses it again.
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(CallVariant(late, frame, 30).size(), frame == 30 ? 1u : 0u) << frame;
    }
    // A variant without a row still launches its primitive, with no sprite.
    for (const int variant : { 40, 89, 92, -1 }) {
        SCOPED_TRACE(variant);
        CQenEffect& bare = FreshEffect();
        const auto prims = CallVariant(bare, 0, variant);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_kind, 5);
        EXPECT_EQ(prims[0]->GetSprRes(), nullptr);
        // The look without a row: these flags and the delay of 2 are the same values that row 0 is
        // expected to have.
        EXPECT_EQ(prims[0]->m_renderFlags, 0x201);
        EXPECT_EQ(prims[0]->m_frameDelay, 2);
    }
    // The endless effect winds back at 99999998 and relaunches (the late variant 30 frames on).
    CQenEffect& endless = FreshEffect();
    // The wind-back and the launch happen within one call: the counter goes in as 99999998, the
    // primitive appears, and the counter comes out as 0.
    EXPECT_EQ(CallVariant(endless, 99999998, 2).size(), 1u);
    EXPECT_EQ(endless.m_frameCount, 0);
    // The wrapped call counts as frame 0, which is not variant 30's launch frame, so the list is
    // empty although the counter was still wound back.
    EXPECT_TRUE(CallVariant(late, 99999998, 30).empty());
    EXPECT_EQ(late.m_frameCount, 0);
}

TEST_F(SpriteEffectTableTest, ActionsChosenByViewDirectionAndByRand)
{
    // The effect lies along +x of the launch point (direction 0); the camera turns it.
    const struct {
        float camera;
        int variant8;
        int variant28;
    } directions[] = { { 0, 0, 0 }, { 100, 3, 6 }, { 200, 2, 4 }, { 300, 1, 2 }, { -30, 1, 2 }, { 450, 3, 6 } };
    // In every row variant 28's action is twice that of variant 8: camera 100 gives 3 and 6,
    // camera 200 gives 2 and 4. Headings outside 0 to 359 must wrap: -30 gives the same actions as
    // 300, and 450, which is 90 after one turn, the same as 100.
    for (const auto& d : directions) {
        SCOPED_TRACE(d.camera);
        host.viewAngle = d.camera;
        for (const auto& [variant, action] : { std::pair { 8, d.variant8 }, std::pair { 28, d.variant28 } }) {
            CQenEffect& effect = FreshEffect();
            // Only the x coordinate differs from the effect's position, by 10, which fixes the
            // direction at 0 and leaves the camera as the one thing that changes between rows.
            effect.m_launchVec = { kMasterPos[0] - 10, 0, kMasterPos[2] };
            EXPECT_EQ(CallVariant(effect, 0, variant).at(0)->m_curAction, action) << variant;
        }
    }
    // The last row left the camera at 450, so it is put back before the cases that should depend
    // on the draw alone.
    host.viewAngle = 0;
    // Each variant gets two neighbouring or distant rolls that must lead to different actions. For
    // variant 15 a roll of 6 gives action 4 while 7 falls to action 0, and for variant 17 the
    // change lies between 2 and 3.
    const struct {
        int variant;
        int rand;
        int action;
    } rolls[] = { { 15, 6, 4 }, { 15, 7, 0 }, { 17, 2, 2 }, { 17, 3, 0 }, { 60, 4, 0 }, { 60, 9, 7 } };
    for (const auto& r : rolls) {
        SCOPED_TRACE(r.variant);
        ScopedEffectRandom random({ r.rand });
        CQenEffect& effect = FreshEffect();
        EXPECT_EQ(CallVariant(effect, 0, r.variant).at(0)->m_curAction, r.action);
    }
    // The tree draws its period, alpha, scale and then its action (rand % 8); the fire spirit
    // takes the same look with actions from 32.
    for (const auto& [variant, firstAction] : { std::pair { 61, 0 }, std::pair { 62, 32 } }) {
        SCOPED_TRACE(variant);
        // The order of these four values matters, as each is used for a different property. They
        // give a period of 8 + 2 = 10, an alpha of 110, a scale of 0.8 and an action offset of 5,
        // so the tree plays action 5 and the fire spirit action 37.
        ScopedEffectRandom random({ 5, 40, 10, 13 });
        CQenEffect& effect = FreshEffect();
        const CEffectPrim& tree = *CallVariant(effect, 0, variant).at(0);
        EXPECT_EQ(tree.m_frameDelay, 8 + 5 % 3);
        EXPECT_FLOAT_EQ(tree.m_alpha, 70 + 40);
        EXPECT_FLOAT_EQ(tree.m_scale, 0.4f + 0.04f * 10);
        EXPECT_EQ(tree.m_curAction, firstAction + 13 % 8);
        EXPECT_EQ((std::array<int, 3> { tree.m_red, tree.m_green, tree.m_blue }), (std::array<int, 3> { 85, 255, 85 }));
    }
}

} // namespace
