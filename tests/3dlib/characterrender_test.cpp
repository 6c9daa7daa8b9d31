/*
 * Checks how a character is composed from body, head, headgear and garment layers, by reading back
 * which layers were drawn, in what order and at what depth. The fixture writes sprites whose clips
 * carry a tag in their red channel, and small Lua scripts supply the headgear priorities and
 * garment rules. The order tests write the files, set the script globals, build a composer and
 * compare the tags of one or more renders. A composer keeps state between renders, so the first
 * and second can differ. Later tests call the quad, depth bias, clip scale and item animation
 * helpers directly.
 */
#include "3dlib/characterrender.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/renderer.h"
#include "state/clientstate.h"
#include "support/characterlayerfixture.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Layer tags as the fixture writes them; the scripts order the headgear 6, 7, 5.
constexpr std::uint8_t kShadowTag = 30;
// Valid actions are 0 to 71, so the garment test can go as far as action 71 and still find frames.
constexpr int kActions = 72;

// Red sits in bits 16 to 23 of the diffuse colour, and the narrowing cast drops the alpha above
// it. A clip written with red 40 is therefore read back as tag 40.
std::uint8_t TagOf(const SQuadPrim* prim)
{
    return std::uint8_t(prim->quad[0].diffuse >> 16);
}

// The answers come from globals, so a test changes a rule by running one assignment instead of
// redefining a function. With these priorities view 6 (1) comes first, then 7 (2), then 5 (3),
// which gives the tags 13, 14, 12 for the slots filled by MakeComposer. A view absent from
// PRIORITY yields -1.
constexpr const char* kComposerScripts = R"(
ROBE_TOP = false
TOP_LAYER = false
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, layer, id) return PRIORITY[id] or -1 end
function DrawOnTop(robe, sex, job, action, motion) return ROBE_TOP end
function IsTopLayer(robe) return TOP_LAYER end
function OffsetItemPos_GetOffsetForDoram(id, dir, sex) DORAM_DIR = dir return 0, 0 end
TB_Layer_Priority = {
  IsHelmRobe = function(robe) return false end,
  IsIgnoredRidingState = function(id) return false end,
}
)";

class CharacterRenderTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come before the first RunLua call, which expects an empty string
        // when the script ran without an error.
        CharacterLayerFixture::SetUp();
        ASSERT_EQ(RunLua(kComposerScripts), "");
    }

    void WriteCharacter(int bodyPriority, int bodyMotions = 1, int headMotions = 1)
    {
        WritePlayerCharacter(kActions, bodyPriority, bodyMotions, headMotions);
    }

    // Replaces the composer with a new one, so the next render counts as a first render again.
    // Views 5, 6 and 7 go into slots 0, 1 and 2 and are drawn with tags 12, 13 and 14.
    void MakeComposer(int width = 140, int height = 224)
    {
        composer = std::make_unique<CCharacterRender>(width, height);
        composer->m_sex = 1;
        composer->m_head = 1;
        composer->m_accessory = { 5, 6, 7 };
        composer->SetRobe(17);
    }

    // Does a full render on each call and returns the tags in draw order. Calling it changes what
    // the composer remembers, so a test may call it once just to get past the first render.
    std::vector<std::uint8_t> RenderTags()
    {
        std::vector<SQuadPrim*> prims;
        composer->RenderToList(prims);
        std::vector<std::uint8_t> tags;
        for (const SQuadPrim* prim : prims) {
            tags.push_back(TagOf(prim));
        }
        return tags;
    }

    std::unique_ptr<CCharacterRender> composer;
};

using Tags = std::vector<std::uint8_t>;

TEST_F(CharacterRenderTest, DrawOrderFollowsTheFrameTableTheScriptsAndTheBodyMarker)
{
    // `first` and `second` are the tags of two successive renders by the same composer. Both are
    // needed because a garment under the body appears only from the second one on.
    struct Case {
        int bodyPriority;
        bool robeOnTop;
        bool topLayer;
        Tags first;
        Tags second;
    };
    const Case cases[] = {
        // The body marker is unset on the first render, so the garment under the body waits.
        { 1, false, false, { 10, 11, 13, 14, 12 }, { 20, 10, 11, 13, 14, 12 } },
        // Over the body, and once more on top of everything.
        { 1, true, true, { 10, 20, 11, 13, 14, 12, 20 }, { 10, 20, 11, 13, 14, 12, 20 } },
        // The head before the body: the body's slot shows the top headgear and the body moves
        // down a slot.
        { 0, false, false, { 11, 10, 13, 14, 12 }, { 20, 11, 10, 13, 14, 12 } },
    };
    for (const Case& c : cases) {
        WriteCharacter(c.bodyPriority);
        // The character files have just been rewritten under the same names. Without emptying the
        // cache, this case could be composed from the previous case's frames.
        InstanceCResMgr().UnloadAll();
        ASSERT_EQ(RunLua(std::string("ROBE_TOP = ") + (c.robeOnTop ? "true" : "false")
                      + "\nTOP_LAYER = " + (c.topLayer ? "true" : "false")),
            "");
        MakeComposer();
        EXPECT_EQ(RenderTags(), c.first) << c.bodyPriority << c.robeOnTop;
        EXPECT_EQ(RenderTags(), c.second) << c.bodyPriority << c.robeOnTop;
    }
}

TEST_F(CharacterRenderTest, HeadgearNeedsAPriorityAndTheFirstFiledKeepsIt)
{
    WriteCharacter(1);
    // View 7 has no priority; 5 and 6 share one, and 6 comes first in the slot order.
    ASSERT_EQ(RunLua("PRIORITY = { [5] = 4, [6] = 4 }"), "");
    MakeComposer();
    // Only tag 13 is left of the headgear: view 6 takes priority 4 first, view 5 then finds it
    // taken, and view 7 gets -1.
    EXPECT_EQ(RenderTags(), (Tags { 10, 11, 13 }));

    // The composer is kept and only the script table changes, so the six primitives below also
    // show that priorities are taken anew for an unchanged look.
    ASSERT_EQ(RunLua("PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }"), "");
    std::vector<SQuadPrim*> prims;
    composer->RenderToList(prims);
    ASSERT_EQ(prims.size(), 6u); // the garment under the body now, then body, head, 3 gear
    // Every headgear lies on the highest gear depth plus 10^-6 per place.
    for (std::size_t k = 4; k < prims.size(); ++k) {
        // Indices 3, 4 and 5 are the headgear, so starting at 4 compares each piece with the one
        // before it and leaves out the step from the head. The tolerance is a fifth of the step,
        // which leaves room for float rounding.
        EXPECT_NEAR(prims[k]->quad[0].rhw - prims[k - 1]->quad[0].rhw, 0.000001f, 2e-7f);
        EXPECT_NEAR(prims[k]->quad[2].rhw - prims[k - 1]->quad[2].rhw, 0.000001f, 2e-7f);
    }
}

TEST_F(CharacterRenderTest, HiddenHeadAndMissingFramesLeaveLayersOut)
{
    // The body has two motions, the head one: at motion 1 the head is left out, and with it
    // every headgear, which waits for a placed head.
    WriteCharacter(1, 2, 1);
    MakeComposer();
    // Without a garment, tag 20 cannot turn up in the lists below and the body is the only layer
    // left to expect.
    composer->m_robe = 0;
    composer->m_motion = 1;
    EXPECT_EQ(RenderTags(), (Tags { 10 }));
    // Motion 2 is the body's motion count: nothing at all.
    composer->m_motion = 2;
    EXPECT_EQ(RenderTags(), Tags {});

    // The bottom headgear 331 hides the head, which still counts as placed for the gear.
    composer->m_motion = 0;
    composer->m_accessory[0] = 331;
    ASSERT_EQ(RunLua("PRIORITY = { [331] = 3, [6] = 1, [7] = 2 }"), "");
    const Tags tags = RenderTags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), kHeadTag), 0);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), kBodyTag), 1);
    // The body and the gear in the other two slots already make three, so the check holds whether
    // or not view 331 adds a picture of its own.
    EXPECT_GE(tags.size(), 3u);
}

TEST_F(CharacterRenderTest, KeptLayersFollowTheLookTheResourceCacheAndTheClock)
{
    WriteCharacter(1);
    ManualClock clock(1000);
    ScopedClock scope(clock);
    MakeComposer();
    // The result is dropped on purpose. This render sets the body marker, so that the next one
    // includes the garment, tag 20.
    RenderTags();
    EXPECT_EQ(RenderTags(), (Tags { 20, 10, 11, 13, 14, 12 }));

    // Zero empties the third slot, so tag 14 has to vanish on the very next render even though the
    // other layers are kept.
    composer->m_accessory[2] = 0;
    EXPECT_EQ(RenderTags(), (Tags { 20, 10, 11, 13, 12 })) << "a changed look is fetched again";

    // Drawn on every frame, the kept layers count as used and outlive the idle sweeps.
    for (int second = 0; second < 30; ++second) {
        // The clock stands still during the 60 renders and then jumps a whole second before the
        // sweep. Over the loop that makes 1800 renders and 30 sweeps.
        for (int frame = 0; frame < 60; ++frame) {
            RenderTags();
        }
        clock.AdvanceMs(1000);
        InstanceCResMgr().UnloadIdle();
    }
    const std::size_t cached = InstanceCResMgr().CachedCount();
    // Guards the comparisons that follow: with an empty cache, equal counts would prove nothing.
    EXPECT_GT(cached, 0u);
    EXPECT_EQ(RenderTags(), (Tags { 20, 10, 11, 13, 12 }));
    EXPECT_EQ(InstanceCResMgr().CachedCount(), cached);

    // Freed resources are never drawn from: the next render loads them again.
    InstanceCResMgr().UnloadAll();
    EXPECT_EQ(RenderTags(), (Tags { 20, 10, 11, 13, 12 }));
    // The same count after a complete unload means the render brought back as many resources as
    // were cached before.
    EXPECT_EQ(InstanceCResMgr().CachedCount(), cached);
}

// The look stays the same across the four renders, so a composer that reused its kept placement
// would go on showing tag 40. The clock reads 0, 24, 48 and 72 ms, which gives frames 0, 1, 2 and,
// as 72 / 24 = 3 wraps round, 0 again.
TEST_F(CharacterRenderTest, AnAnimatedHeadgearIsPlacedAgainOnEveryRender)
{
    // Headgear 5 runs three frames (tags 40 to 42) against the head's one, a frame per 24 ms.
    WriteCharacter(1);
    ActWriter item(0x205);
    for (int action = 0; action < kActions; ++action) {
        std::vector<ActWriter::SMotion> motions(3);
        for (std::size_t m = 0; m < motions.size(); ++m) {
            ActWriter::SClip clip;
            clip.red = std::uint8_t(40 + m);
            clip.width = clip.height = 8;
            motions[m].clips = { clip };
        }
        item.AddAction(std::move(motions));
        item.SetDelay(std::size_t(action), 1.0f);
    }
    // Replaces the action file the fixture wrote for view 5, so it has to happen before the
    // composer loads that view.
    WriteSprite(g_UIResourceMgr->GetAccessoryName(0, 0, 1, 1, 5), item.Build());
    ManualClock clock(0);
    ScopedClock scope(clock);
    MakeComposer();
    // With no garment the lists stay at five tags. View 5 has the highest priority number, so its
    // changing tag is the last one.
    composer->m_robe = 0;
    for (const std::uint8_t tag : { 40, 41, 42, 40 }) {
        EXPECT_EQ(RenderTags(), (Tags { 10, 11, 13, 14, tag })) << clock.Ms32();
        clock.AdvanceMs(24);
    }
}

TEST_F(CharacterRenderTest, GarmentRulesByAction)
{
    WriteCharacter(1);
    // A garment over the body shows on the first render already. Under the body it would wait for
    // the body marker, and a missing garment could be mistaken for the rule under test.
    ASSERT_EQ(RunLua("ROBE_TOP = true"), "");
    MakeComposer();
    // Renders one action and returns the garment's depth at corner 2, or -1 when no garment was
    // drawn. Real depths here are positive, which the check on `plain` confirms, so -1 cannot be
    // confused with one.
    const auto robeDepth = [&](int action) {
        composer->m_action = action;
        std::vector<SQuadPrim*> prims;
        composer->RenderToList(prims);
        for (const SQuadPrim* prim : prims) {
            if (TagOf(prim) == kRobeTag) {
                return prim->quad[2].rhw;
            }
        }
        return -1.0f;
    };
    // Actions 64 to 71 show no garment; 58 to 61 raise it by 6.5 x 10^-6 over the same
    // direction elsewhere (50).
    EXPECT_EQ(robeDepth(64), -1.0f);
    EXPECT_EQ(robeDepth(71), -1.0f);
    const float plain = robeDepth(50);
    ASSERT_GT(plain, 0.0f);
    // Actions 50 and 58 both leave 2 when divided by 8, so they face the same way and the
    // difference is the raise alone.
    EXPECT_NEAR(robeDepth(58) - plain, 0.0000065f, 5e-7f);
}

TEST_F(CharacterRenderTest, QuadEdgesMirroringAndRotation)
{
    WriteCharacter(1);
    MakeComposer();
    const CSprRes* spr = InstanceCResMgr().GetAs<CSprRes>(g_UIResourceMgr->GetBodyName(1, 0, 1, 0));
    ASSERT_NE(spr, nullptr);
    const CSprImg& image = *spr->GetImage(0, 0);
    CSprClip clip;
    clip.imageIndex = 0;
    clip.x = -4;
    clip.y = -8;
    const std::array<float, 3> viewPos { 0, 0, 300 };
    SCharLayerQuad plain;
    ASSERT_TRUE(composer->BuildLayerQuad(0, 2.0f, clip, 100, 200, viewPos, image, 1, 0, plain));
    EXPECT_FLOAT_EQ(plain.left, 94);
    EXPECT_FLOAT_EQ(plain.right, 111);
    EXPECT_FLOAT_EQ(plain.top, 184);
    EXPECT_FLOAT_EQ(plain.bottom, 201);

    clip.mirror = 1;
    SCharLayerQuad mirrored;
    ASSERT_TRUE(composer->BuildLayerQuad(0, 2.0f, clip, 100, 200, viewPos, image, 1, 0, mirrored));
    // Mirroring is expressed by swapping the edges, here left 110 and right 95. Code that takes a
    // width as right minus left has to expect a negative number.
    EXPECT_GT(mirrored.left, mirrored.right);
    EXPECT_FLOAT_EQ(mirrored.left, 110);
    EXPECT_FLOAT_EQ(mirrored.right, 95);

    // Wholly off the screen: nothing.
    SCharLayerQuad off;
    EXPECT_FALSE(composer->BuildLayerQuad(0, 2.0f, clip, 100, 2000, viewPos, image, 0, 0, off));

    // A quarter turn moves the top-left corner about the centre.
    plain.angle = 90;
    const SQuadPrim* turned = composer->MakePrimitive(plain, spr->Palette().data());
    ASSERT_NE(turned, nullptr);
    // `plain` was built before the clip was mirrored, so its centre is (102.5, 192.5) and both
    // half sides are 8.5. The turned corner lands at 102.5 + 8.5 = 111 and 192.5 - 8.5 = 184, the
    // former top-right, plus the half pixel that primitives add to quad edges.
    const float cx = (plain.left + plain.right) / 2;
    const float cy = (plain.top + plain.bottom) / 2;
    EXPECT_NEAR(turned->quad[0].x, cx + (plain.bottom - plain.top) / 2 + 0.5f, 0.01f);
    EXPECT_NEAR(turned->quad[0].y, cy - (plain.right - plain.left) / 2 + 0.5f, 0.01f);
}

TEST_F(CharacterRenderTest, DepthBiasesByCameraDistance)
{
    // Static, so the hook can read it without a capture and the loop can change the distance after
    // the hooks are set.
    static float s_distance = 0;
    SCharLayerHooks hooks;
    hooks.cameraDistance = [] { return s_distance; };
    SetCharLayerHooks(hooks);
    MakeComposer();
    // The distances sit on both sides of the limits: 31 and 32 for the head with view 1095 in slot
    // 1, 319 and 320 for the other biased rows. Layer 3 is the one whose bottom and top differ,
    // and layers 0 and 8 get no bias.
    struct Case {
        float distance;
        int layer;
        int accessory1;
        float bottom;
        float top;
    };
    const Case cases[] = {
        { 31, 1, 1095, -0.000008f, -0.000008f },
        { 32, 1, 1095, -0.0000005f, -0.0000005f },
        { 319, 1, 0, 0.000025f, 0.000025f },
        { 320, 1, 0, 0, 0 },
        { 319, 2, 0, 0.000027f, 0.000027f },
        { 319, 3, 0, 0.00004f, 0.0001f },
        { 320, 3, 0, 0, 0.000045f },
        { 319, 4, 0, 0.00003f, 0.00003f },
        { 320, 4, 0, 0, 0 },
        { 10, 8, 0, 0, 0 },
        { 10, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        s_distance = c.distance;
        composer->m_accessory[1] = c.accessory1;
        SCharLayerQuad quad;
        // Starting from zero makes the result the bias itself. Added to a depth near 1,
        // differences as small as the 1e-9 tolerance would be lost in float rounding.
        quad.wBottom = quad.wTop = 0.0f;
        // Layers 0 and 1 are the body and head, which have their own bias function. Higher numbers
        // go to the headgear one.
        if (c.layer <= 1) {
            composer->BiasBodyHeadDepth(c.layer, quad);
        } else {
            composer->BiasHeadgearDepth(c.layer, quad);
        }
        EXPECT_NEAR(quad.wBottom, c.bottom, 1e-9f) << c.distance << " layer " << c.layer;
        EXPECT_NEAR(quad.wTop, c.top, 1e-9f) << c.distance << " layer " << c.layer;
    }
}

TEST_F(CharacterRenderTest, WorldVariantFlagsBoundsAndShadow)
{
    WriteCharacter(1);
    WriteSprite("shadow.spr", RowSprite(8, 8));
    WriteSprite("shadow.act", TaggedAction(1, 1, kShadowTag));
    const std::vector<std::uint8_t> sprite = RowSprite(8, 8);
    // The first argument selects the kind of file: 1 names the sprite, 0 the action that goes with
    // it. View 185 needs both before it can be drawn.
    WriteSprite(g_UIResourceMgr->GetAccessoryName(1, 0, 1, 1, 185), sprite);
    WriteSprite(g_UIResourceMgr->GetAccessoryName(0, 0, 1, 1, 185), TaggedAction(kActions, 1, 15));
    ASSERT_EQ(RunLua("ROBE_TOP = true\nPRIORITY[185] = 2"), "");
    SCharLayerHooks hooks;
    // Flat ground at height 0 and a camera looking at the origin put the feet in the middle of the
    // screen, which the check on m_screenX relies on.
    hooks.groundHeight = [](float, float, float& height) {
        height = 0;
        return true;
    };
    hooks.viewMatrix = [](CMatrix& out) {
        out = LookAtOrigin(100, 300);
        return true;
    };
    SetCharLayerHooks(hooks);
    MakeComposer(0, 0);
    composer->m_accessory[2] = 185;
    std::vector<SCharWorldPrim> out;
    bool anyDrawn = false;
    composer->RenderToWorld(out, true, anyDrawn);
    EXPECT_TRUE(anyDrawn);
    std::vector<std::pair<std::uint8_t, std::uint32_t>> flags;
    for (const SCharWorldPrim& record : out) {
        flags.emplace_back(TagOf(record.prim), record.flags);
    }
    // View 185 in the third slot is queued with flags 0.
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> expected = { { kShadowTag, 0x101 }, { kBodyTag, 0x101 },
        { kRobeTag, 1 }, { kHeadTag, 0x101 }, { 13, 1 }, { 15, 0 }, { 12, 1 } };
    // View 185 has priority 2 and replaces view 7, so its tag 15 stands between 13 (priority 1)
    // and 12 (priority 3). The garment follows the body because ROBE_TOP is set.
    EXPECT_EQ(flags, expected);
    // The bounds follow the body and head only, the screen position is the projected feet.
    float left = 1e9f, right = -1e9f;
    for (const SCharWorldPrim& record : out) {
        // The shadow carries the same flags as the body and head, so only its tag can keep it out
        // of the expected bounds.
        if (record.flags == 0x101 && TagOf(record.prim) != kShadowTag) {
            // Both upper corners enter the minimum and the maximum because a mirrored quad has its
            // left edge on the right. Subtracting 0.5 undoes the half pixel added to the
            // primitive's corners.
            left = std::min({ left, record.prim->quad[0].x - 0.5f, record.prim->quad[1].x - 0.5f });
            right = std::max({ right, record.prim->quad[0].x - 0.5f, record.prim->quad[1].x - 0.5f });
        }
    }
    EXPECT_FLOAT_EQ(composer->m_bounds.left, left);
    EXPECT_FLOAT_EQ(composer->m_bounds.right, right);
    EXPECT_NEAR(composer->m_screenX, kScreenWidth / 2.0f, 0.5f);

    // Without a game view nothing is composed.
    SetCharLayerHooks({});
    // Both outputs still hold the first call's results and have to be reset, or the checks below
    // would see those.
    out.clear();
    anyDrawn = false;
    composer->RenderToWorld(out, true, anyDrawn);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(anyDrawn);
}

TEST_F(CharacterRenderTest, ScriptFailuresLeaveThePresets)
{
    // Closing and reopening the bridge discards the functions loaded in SetUp. The composer is
    // built afterwards, so its garment is set without any script to ask.
    g_clientState.m_luaBridge->Close();
    ASSERT_TRUE(g_clientState.m_luaBridge->Open());
    MakeComposer();
    EXPECT_EQ(composer->m_robeIsHelm, 0);
    // This preset is true while the other yes-or-no answers fall back to false, so a garment is
    // drawn over the body when the script cannot be asked.
    EXPECT_TRUE(composer->IsRobeOnTop());
    EXPECT_FALSE(g_clientState.IsTopLayer(17));
    EXPECT_EQ(CCharacterRender::GetHeadgearPriority(0, 2, 5), -1);
    // Starting at 9 shows that the failed call writes zeros and does not just leave the arguments
    // alone.
    int x = 9;
    int y = 9;
    CCharacterRender::GetDoramOffset(0, 0, 1, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(composer->IsIgnoredRidingState(4));
    // The fixed list still holds for the third slot in the standing group.
    composer->m_accessory[2] = 1582;
    EXPECT_TRUE(composer->IsIgnoredRidingState(4));
    composer->m_action = 64;
    EXPECT_TRUE(composer->IsIgnoredRidingState(4));
    // Action 64 still counts for the fixed list and 65 no longer does, so the pair pins down one
    // edge of the group.
    composer->m_action = 65;
    EXPECT_FALSE(composer->IsIgnoredRidingState(4));
}

TEST(CharacterLayerRules, ClipScalesThatCannotDivideLeaveTheValue)
{
    struct Case {
        int value;
        float scale;
        int expected;
    };
    // Division cuts towards zero: 9 / 2 gives 4 and -9 / 2 gives -4, not -5. An infinite scale
    // would turn 9 into 0, and 2000000000 / 0.001 is far beyond an int, whose conversion from such
    // a float is undefined. In both cases the value is kept.
    const Case cases[] = {
        { 9, 1.0f, 9 },
        { 9, 2.0f, 4 },
        { -9, 2.0f, -4 },
        { 9, 0.0f, 9 },
        { 9, std::numeric_limits<float>::quiet_NaN(), 9 },
        { 9, std::numeric_limits<float>::infinity(), 9 },
        { 2000000000, 0.001f, 2000000000 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DivideByClipScale(c.value, c.scale), c.expected) << c.scale;
    }
    EXPECT_TRUE(IsBattleAction(32));
    EXPECT_TRUE(IsBattleAction(95));
    // Action 40 lies between the two battle actions above, so the rule cannot be a plain range
    // from 32 to 95.
    EXPECT_FALSE(IsBattleAction(40));
    EXPECT_TRUE(CClientState::IsSpecialHeadView(0, 0, 1931));
    EXPECT_FALSE(CClientState::IsSpecialHeadView(0, 0, 330));
}

// Needs the fixture's files but no composer and no layer scripts, so it does not build on
// CharacterRenderTest.
class ItemAnimationTest : public CharacterLayerFixture { };

TEST_F(ItemAnimationTest, FramesFollowTheClockWithinTheHeadFrame)
{
    // 8 head frames, 24 item frames at a delay of 2: 96 ms later, frame 3 shows item frame
    // 3 x 3 + (96 / 24 / 2) mod 3 = 11.
    WriteSprite("anim_head.act", TaggedAction(1, 8, 1));
    ActWriter::SMotion frame;
    frame.clips = { ActWriter::SClip {} };
    ActWriter item(0x205);
    item.AddAction(std::vector<ActWriter::SMotion>(24, frame));
    item.SetDelay(0, 2.0f);
    WriteSprite("anim_item.act", item.Build());
    WriteSprite("anim_head.spr", RowSprite(8, 8));
    WriteSprite("anim_item.spr", RowSprite(8, 8));
    const CActRes* head = InstanceCResMgr().GetAs<CActRes>("anim_head.act");
    const CActRes* gear = InstanceCResMgr().GetAs<CActRes>("anim_item.act");
    ASSERT_TRUE(head && gear);
    ManualClock clock(1096);
    ScopedClock scope(clock);
    int shown = -1;
    // Compares addresses: the result points at a motion inside the gear's own resource, so it can
    // be used only while that resource stays loaded.
    EXPECT_EQ(StartItemAnimation(head, gear, 0, 3, 1000, shown), &gear->GetMotion(0, 11));
    EXPECT_EQ(shown, 11);
    // Equal counts, or a group beyond the head's frames: no animation.
    EXPECT_EQ(StartItemAnimation(head, head, 0, 3, 1000, shown), nullptr);
    // Group 8 would begin at item frame 8 x 3 = 24, one past the last frame, 23.
    EXPECT_EQ(StartItemAnimation(head, gear, 0, 8, 1000, shown), nullptr);
}

} // namespace
