/*
 * Checks which sprite layers the body drawer queues for a fake actor, in what order, and with
 * which depths, blend flags and events. The fixture writes one sprite and one action file per
 * layer kind, each with its own red value, so the tag of a queued layer tells its kind.
 * Image-frame files decide the order of body and head, and a Lua script gives the headgear
 * priorities. Each test sets fields of the actor, renders it once and compares what the actor
 * recorded.
 */
#include "3dlib/funcrenderbodylayer.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "support/characterlayerfixture.h"
#include "support/fakebodylayeractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The red byte of kind k's clips is 40 + k.
constexpr int kBodyActions = 96;

// Ids missing from PRIORITY get -1. Lower priorities come first, so ids 6, 7 and 5 with 1, 2 and 3
// give the 43, 44, 42 that ends most expected lists. The Doram function stores its direction in a
// global for the test to read back.
constexpr const char* kBodyLayerScripts = R"(
PRIORITY = { [5] = 3, [6] = 1, [7] = 2 }
function GetLayerPriority(dir, kind, id) return PRIORITY[id] or -1 end
function OffsetItemPos_GetOffsetForDoram(id, dir, sex) DORAM_DIR = dir return 0, 0 end
)";

class BodyLayerTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        ASSERT_EQ(RunLua(kBodyLayerScripts), "");
        const std::vector<std::uint8_t> sprite = RowSprite(8, 8);
        for (int kind = 0; kind <= 8; ++kind) {
            const std::string name = "bl_k" + std::to_string(kind);
            WriteSprite(name + ".spr", sprite);
            std::vector<ActWriter::SClip> clips;
            ActWriter::SClip clip;
            clip.red = std::uint8_t(40 + kind);
            clip.width = clip.height = 8;
            // Two equal clips let a test see whether a layer draws just one clip or both: the
            // shield then shows as 47, 47.
            clips = { clip, clip };
            // The body has two frames, every other layer one.
            ActWriter writer(0x205);
            for (int a = 0; a < kBodyActions; ++a) {
                std::vector<ActWriter::SMotion> motions(kind == 0 ? 2 : 1);
                for (ActWriter::SMotion& motion : motions) {
                    motion.clips = clips;
                    motion.attachPoints = { { 0, 0, 1 } };
                    // Only kind 6 carries events: even actions refer to event 0, "glow", and odd
                    // ones to event 1, "hit.wav". The value -1 means no event.
                    motion.eventId = kind == 6 ? a % 2 : -1;
                }
                writer.AddAction(std::move(motions));
            }
            writer.AddEvent("glow").AddEvent("hit.wav");
            WriteSprite(name + ".act", writer.Build());
        }
        // The numbers are the priorities of body and head, and the higher is drawn first: bl_body
        // gives 40, 41 and bl_head 41, 40. The 5 in bl_nohead gives the head no place, so 40
        // stands alone.
        WriteImf("bl_body.imf", 1, 0);
        WriteImf("bl_head.imf", 0, 1);
        WriteImf("bl_nohead.imf", 1, 5);
    }

    // Gives every action and both frames the same priorities, so differences between actions in
    // the expected order come from the drawer and not from the file.
    void WriteImf(const std::string& name, int bodyPriority, int headPriority)
    {
        SImfFile imf;
        // The position in the list is the layer number, so the body has to come first.
        for (const int priority : { bodyPriority, headPriority }) {
            imf.layers.push_back(std::vector<std::vector<SImfMotion>>(
                kBodyActions, std::vector<SImfMotion>(2, SImfMotion { priority, 0, 0 })));
        }
        WriteResource(name, "imf\\", WriteImfFile(1.01f, imf));
    }

    void Render(FakeBodyActor& actor, int mode = 0, std::int8_t variant = 0)
    {
        // The prefix is completed by the kind number, as in the file names that SetUp writes.
        actor.LoadLayers("bl_k");
        FuncRenderBodyLayer drawer(&actor);
        drawer.Render(LookAtOrigin(100, 300), mode, variant);
    }
};

using LayerTags = std::vector<std::uint8_t>;

TEST_F(BodyLayerTest, LayersBySlotActionAndLook)
{
    struct Case {
        const char* what;
        int action;
        int frame;
        int displayJob;
        bool weaponHidden;
        const char* imf;
        LayerTags expected;
    };
    // Actions come in groups of eight directions: 32 is direction 0, 34 is direction 2, where the
    // shield moves to the back, and 95 is direction 7 and the last action in the files.
    const Case cases[] = {
        { "walking: no weapon, glow or shield", 0, 0, 0, false, "bl_body.imf", { 40, 41, 43, 44, 42 } },
        // The shield draws both its clips, every other layer one.
        { "battle, front", 32, 0, 0, false, "bl_body.imf", { 40, 41, 45, 46, 47, 47, 43, 44, 42 } },
        { "battle, shield behind", 34, 0, 0, false, "bl_body.imf", { 47, 47, 40, 41, 45, 46, 43, 44, 42 } },
        { "battle, upper range", 95, 0, 0, false, "bl_body.imf", { 40, 41, 45, 46, 47, 47, 43, 44, 42 } },
        { "display job without shield", 32, 0, 4086, false, "bl_body.imf", { 40, 41, 45, 46, 43, 44, 42 } },
        { "weapon hidden", 32, 0, 0, true, "bl_body.imf", { 40, 41, 47, 47, 43, 44, 42 } },
        // The head before the body: the body slot shows the top headgear, the body moves down.
        { "head first", 0, 0, 0, false, "bl_head.imf", { 41, 40, 43, 44, 42 } },
        { "no head: no headgear", 0, 0, 0, false, "bl_nohead.imf", { 40 } },
        // Only the body has a second frame.
        { "frame beyond a layer", 0, 1, 0, false, "bl_body.imf", { 40 } },
        { "frame beyond every layer", 0, 2, 0, false, "bl_body.imf", {} },
    };
    for (const Case& c : cases) {
        FakeBodyActor actor;
        actor.action = c.action;
        actor.frame = c.frame;
        actor.displayJob = c.displayJob;
        actor.weaponHidden = c.weaponHidden;
        actor.imfName = c.imf;
        Render(actor);
        EXPECT_EQ(actor.QueuedTags(), c.expected) << c.what;
        EXPECT_TRUE(actor.rendered) << c.what;
        // A render ends in exactly one of the two calls. The offsets are set only when nothing was
        // drawn, as for frame 2, which no layer has; otherwise the box is updated.
        EXPECT_EQ(actor.boxUpdates + actor.offsetsSet, 1) << c.what;
        EXPECT_EQ(actor.offsetsSet, c.expected.empty() ? 1 : 0) << c.what;
    }
}

TEST_F(BodyLayerTest, DeferredHeadgearByPriority)
{
    FakeBodyActor actor;
    Render(actor);
    ASSERT_EQ(actor.queued.size(), 5u);
    // Filed with depths 0.1 + 0.01 x layer count; queued at the largest plus 10^-6 a place.
    const float maxBottom = 0.1f + 0.01f * 4;
    // With four as the count this is 0.14, so the three headgears lie at 0.14, 0.140001 and
    // 0.140002. Entries 0 and 1 are body and head, hence the 2 + k.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(actor.queued[2 + k].wBottom, maxBottom + 0.000001f * float(k), 1e-7f);
        EXPECT_NEAR(actor.queued[2 + k].wTop, maxBottom + 0.001f + 0.000001f * float(k), 1e-7f);
    }
    EXPECT_EQ(actor.messageValue, 166);

    // View 7 has no priority; 6 and 5 share one, and 6 (kind 3) is filed first.
    ASSERT_EQ(RunLua("PRIORITY = { [5] = 4, [6] = 4 }"), "");
    // The new table replaces the whole old one, so id 7 falls back to -1 and 44 disappears. Of the
    // two with priority 4 the first one filed stays, which leaves 43 and drops 42.
    FakeBodyActor shared;
    Render(shared);
    EXPECT_EQ(shared.QueuedTags(), (LayerTags { 40, 41, 43 }));
}

TEST_F(BodyLayerTest, BlendFlagsByModeVariantAndColour)
{
    struct Case {
        int mode;
        int variant;
        std::vector<int> expected; // body, head, weapon, glow, shield (two clips), the three gear
    };
    // Against the first row, mode 1 alone changes nothing, variant 1 changes only the weapon (257
    // to 5), and variant 2 changes body and head (257 to 17).
    const Case cases[] = {
        { 0, 0, { 257, 257, 257, 257, 257, 257, 1, 17, 1 } },
        { 1, 0, { 257, 257, 257, 257, 257, 257, 1, 17, 1 } },
        { 1, 1, { 257, 257, 5, 257, 257, 257, 1, 17, 1 } },
        { 1, 2, { 17, 17, 257, 257, 257, 257, 1, 17, 1 } },
    };
    for (const Case& c : cases) {
        FakeBodyActor actor;
        // A battle action is needed to have weapon, glow and shield in the queue.
        actor.action = 32;
        actor.views = { 5, 6, 185 };
        // Without a priority view 185 would not be queued. With 2 it falls between view 6 (1) and
        // view 5 (3), so the 17 in the middle of the gear flags is its own.
        ASSERT_EQ(RunLua("PRIORITY[185] = 2"), "");
        Render(actor, c.mode, std::int8_t(c.variant));
        std::vector<int> flags;
        for (const SQueuedLayer& layer : actor.queued) {
            flags.push_back(layer.blendFlags);
        }
        EXPECT_EQ(flags, c.expected) << c.mode << "/" << c.variant;
    }
}

TEST_F(BodyLayerTest, HiddenHeadStillRunsItsOverlays)
{
    FakeBodyActor actor;
    // View 331 hides the head and has no priority itself, so both 41 and 42 are missing from the
    // queue. The overlay list still contains 41, in its usual place after the body.
    actor.views = { 331, 6, 7 };
    Render(actor);
    EXPECT_EQ(actor.QueuedTags(), (LayerTags { 40, 43, 44 }));
    EXPECT_EQ(actor.overlays, (LayerTags { 40, 41, 43, 44 }));
    EXPECT_EQ(actor.garmentPasses, (std::vector<int> { 0, 1 }));
}

TEST_F(BodyLayerTest, DoramDirectionTurnsWithTheHair)
{
    struct Case {
        int action;
        int hairTurn;
        int direction;
    };
    // A hair turn of 1 adds one to the direction and 2 takes one away, wrapping within eight:
    // action 7 with turn 1 gives 0, and action 0 with turn 2 gives 7.
    for (const Case c : { Case { 0, 2, 7 }, Case { 7, 1, 0 }, Case { 3, 1, 4 }, Case { 3, 0, 3 } }) {
        FakeBodyActor actor;
        actor.job = 4218;
        actor.action = c.action;
        actor.hairTurn = c.hairTurn;
        // Puts back a value that is no direction, so a render that never calls the Lua function
        // cannot pass on the result of the case before.
        ASSERT_EQ(RunLua("DORAM_DIR = -1"), "");
        Render(actor);
        EXPECT_EQ(LuaGlobal("DORAM_DIR"), c.direction) << c.action << "/" << c.hairTurn;
    }
}

TEST_F(BodyLayerTest, GlowEventsSingleSpritesAndPairs)
{
    const CActRes* act = InstanceCResMgr().GetAs<CActRes>("bl_k6.act");
    ASSERT_NE(act, nullptr);
    std::string name;
    EXPECT_TRUE(FuncRenderBodyLayer::GetGlowEvent(6, *act, 0, name));
    EXPECT_EQ(name, "glow");
    // Event 1 is the sound name "hit.wav": the call succeeds but empties the name, which still
    // held "glow" from the call before.
    EXPECT_TRUE(FuncRenderBodyLayer::GetGlowEvent(6, *act, 1, name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(FuncRenderBodyLayer::GetGlowEvent(6, *act, -1, name));
    EXPECT_FALSE(FuncRenderBodyLayer::GetGlowEvent(5, *act, 0, name));

    FakeBodyActor battle;
    battle.action = 32;
    Render(battle);
    EXPECT_EQ(battle.events, (std::vector<std::string> { "glow" }));

    FakeBodyActor single;
    // A single sprite replaces the layers altogether: one draw of its own and an empty queue.
    single.singleSprite = 3;
    Render(single);
    EXPECT_EQ(single.singleSpriteDraws, 1);
    EXPECT_TRUE(single.queued.empty());

    FuncRenderBodyLayer drawer(&battle);
    CSpriteResPair pair;
    EXPECT_TRUE(drawer.GetLayerPair(0, pair));
    EXPECT_TRUE(pair.IsValid());
    // Kind 9 is past the last layer. The failed call must also clear the pair that kind 0 filled,
    // so that no stale resources remain in it.
    EXPECT_FALSE(drawer.GetLayerPair(9, pair));
    EXPECT_FALSE(pair.IsValid());
    FuncRenderBodyLayer none(nullptr);
    none.Render(CMatrix {}, 0, 0);
    EXPECT_FALSE(none.IsDrawn());
}

} // namespace
