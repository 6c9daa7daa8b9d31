/*
 * Renders player characters into a test renderer's queue and checks which layers come out, with
 * what alpha and at what depth. A layer is recognised by the red byte of its quads' colour. The
 * tests that look at tags dress a CPc through Look, choose an action with SetMotionDelay, call
 * Render and then read the queue back. The last two tests render nothing and call the action and
 * depth rules of CPc directly.
 */
#include "pcfixture.h"

#include "3dlib/charlayerquad.h"
#include "actor/blurpc.h"
#include "support/actwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Thirteen groups of eight directions, so the written files hold both action 0 and action 32, the
// first of the fifth group.
constexpr int kPcDrawActions = 104;

class PcDrawTest : public PcFixture {
protected:
    void SetUp() override
    {
        PcFixture::SetUp();
        WritePlayerCharacter(kPcDrawActions, 0);
        // An id without an entry is nil in Lua, so the lookup falls through to -1. A fatal failure
        // here keeps gtest from running the test body.
        ASSERT_EQ(RunLua("PRIORITY = { [5] = 2, [6] = 1 }\n"
                         "function GetLayerPriority(dir, kind, id) return PRIORITY[id] or -1 end\n"),
            "");
    }

    // The layer tags (red bytes) of every queued quad.
    std::multiset<int> DrawnTags() const
    {
        // A multiset keeps duplicates, so a layer queued twice shows up as a count of 2 instead of
        // merely as present.
        std::multiset<int> tags;
        for (const SQueuedQuad& quad : Quads()) {
            tags.insert(int((quad.Color() >> 16) & 0xFF));
        }
        return tags;
    }

    void Look(CPc& pc) const
    {
        // The hands stay empty and the three head gear items are 5, 6 and 7, of which the script
        // ranks only the first two.
        pc.SetLook(0, 1, 1, 0, 0, 5, 6, 7, 0, 0, 0);
        // With the shadow off, the queue is left to the character's own layers, which the exact
        // tag comparisons below depend on.
        pc.m_shadowVisible = 0;
    }
};

TEST_F(PcDrawTest, BodyHeadAndTheHeadGearTheScriptsPlaceAreDrawn)
{
    CPc pc;
    Look(pc);
    pc.SetMotionDelay(0, 0, 0);
    pc.Render(LookAtOrigin(100, 300));
    const std::multiset<int> tags = DrawnTags();
    EXPECT_EQ(tags.count(kBodyTag), 1u);
    EXPECT_EQ(tags.count(kHeadTag), 1u);
    // Items 5 and 6 have priorities; item 7 answers -1 and is not drawn.
    EXPECT_EQ(tags.count(12), 1u);
    EXPECT_EQ(tags.count(13), 1u);
    EXPECT_EQ(tags.count(14), 0u);
    EXPECT_EQ(pc.m_drawnOnce, 1);
}

TEST_F(PcDrawTest, ARobeIsDrawnWithItsTransparencyAndOrdersTheLaterLayersInFront)
{
    g_clientState.m_transparentItemInfo[17] = { 0x60, 0x60, 1000 };
    // The upper head gear's nearer depth, drawn with and without a robe after the body.
    const auto headGearDepth = [this](int robe) {
        // The lambda runs twice in one test, so the queue is emptied first; otherwise the second
        // pass would also find the quads of the first.
        m_renderer->ResetLists();
        CPc pc;
        Look(pc);
        pc.m_robe = robe;
        pc.SetMotionDelay(0, 0, 0);
        pc.Render(LookAtOrigin(100, 300));
        float depth = 0;
        for (const SQueuedQuad& quad : Quads()) {
            const int tag = int((quad.Color() >> 16) & 0xFF);
            // The top byte of the colour is the alpha, and 0x60 is what was entered for robe 17
            // above.
            if (tag == kRobeTag) {
                EXPECT_EQ(quad.Color() >> 24, 0x60u);
            }
            // Tag 13 is the gear compared between the two passes. Its rhw is a reciprocal depth,
            // so a larger value lies nearer the camera.
            if (tag == 13) {
                depth = quad.RhwTop();
            }
        }
        EXPECT_EQ(DrawnTags().count(kRobeTag), robe > 0 ? 1u : 0u);
        return depth;
    };
    const float plain = headGearDepth(0);
    EXPECT_GT(headGearDepth(17), plain);
    // The client state is global and would carry the entry into later tests.
    g_clientState.m_transparentItemInfo.clear();
}

TEST_F(PcDrawTest, AccountsOfTheSecondOperatorSetShowTheirBodyAlone)
{
    CPc pc;
    pc.m_gid = 2919549;
    Look(pc);
    // Robe, head and two ranked head gears would normally be drawn, so their absence below comes
    // from the account id and not from an empty look.
    pc.m_robe = 17;
    pc.SetMotionDelay(0, 0, 0);
    pc.Render(LookAtOrigin(100, 300));
    EXPECT_EQ(DrawnTags(), std::multiset<int> { kBodyTag });
    EXPECT_EQ(pc.m_screenX, kScreenWidth / 2);

    // The blur copy is built from the character and has to follow the same rule by itself, so it
    // is rendered into an empty queue.
    m_renderer->ResetLists();
    CBlurPC copy(pc);
    copy.Render(LookAtOrigin(100, 300));
    EXPECT_EQ(DrawnTags(), std::multiset<int> { kBodyTag });
}

TEST_F(PcDrawTest, NothingIsDrawnForADirectionOutsideTheEight)
{
    CPc pc;
    Look(pc);
    // With base action 8 and current action 7 the direction works out as 7 - 8 = -1, outside the
    // range 0 to 7.
    pc.SetMotionDelay(8, 0, 0);
    pc.m_curAction = 7; // below its base action
    pc.Render(LookAtOrigin(100, 300));
    EXPECT_TRUE(DrawnTags().empty());
}

TEST_F(PcDrawTest, HiddenCharactersAreNotDrawnButKeepTheirScreenPlace)
{
    CPc pc;
    Look(pc);
    pc.SetMotionDelay(0, 0, 0);
    pc.m_bodyVisible = 0;
    pc.Render(LookAtOrigin(100, 300));
    EXPECT_TRUE(DrawnTags().empty());
    // The screen position is still computed for a hidden character: looking at its place puts it
    // at the middle of the screen.
    EXPECT_EQ(pc.m_screenX, kScreenWidth / 2);
}

TEST_F(PcDrawTest, AGlowFrameWithAWaveEventLeavesTheWaitingFrameSound)
{
    // The glow layer's two frames of the battle action 32: event 0 names "swing", event 1 a wave.
    ActWriter glow(0x205);
    // A motion's eventId is an index into this list, so frame 0 refers to "swing" and frame 1 to
    // "swing.wav".
    glow.AddEvent("swing").AddEvent("swing.wav");
    for (int action = 0; action < kPcDrawActions; ++action) {
        std::vector<ActWriter::SMotion> motions(2);
        for (int frame = 0; frame < 2; ++frame) {
            ActWriter::SClip clip;
            clip.width = clip.height = 8;
            motions[std::size_t(frame)].clips = { clip };
            motions[std::size_t(frame)].eventId = frame;
        }
        glow.AddAction(std::move(motions));
    }
    WriteSprite("glow.spr", RowSprite(8, 8));
    WriteSprite("glow.act", glow.Build());
    CPc pc;
    Look(pc);
    pc.SetLayerSpr(CPc::kGlow, "glow.spr");
    pc.SetLayerAct(CPc::kGlow, "glow.act");
    pc.SetMotionDelay(32, 0, 0);
    pc.Render(LookAtOrigin(100, 300));
    EXPECT_EQ(pc.m_pendingFrameSound, "swing");
    // Drawn again before the character's step plays it, on the frame of the wave event.
    pc.m_curMotion = 1;
    pc.Render(LookAtOrigin(100, 300));
    // The wave event of frame 1 neither replaces nor clears the name left waiting by frame 0.
    EXPECT_EQ(pc.m_pendingFrameSound, "swing");
}

TEST_F(PcDrawTest, MountedJobsTurnTheHeadToAnotherAction)
{
    struct Case {
        int job;
        int sex;
        int action;
        int motion;
        int layer;
        int riding;
        int expected;
    };
    // Sex and motion matter as well as the action: at action 88 and motion 3 sex 1 turns to action
    // 6 while sex 0 keeps 88, and sex 0 turns only in the row with motion 4. An unturned layer
    // gets the current action back.
    const Case cases[] = {
        { 4046, 1, 88, 3, 1, 0, 6 },
        { 4046, 0, 88, 3, 1, 0, 88 },
        { 4046, 0, 88, 4, 2, 0, 6 },
        { 4046, 1, 96, 1, 1, 0, 0 },
        { 4046, 1, 100, 1, 4, 0, 2 },
        { 4046, 1, 100, 1, 5, 0, 100 }, // the weapon is not turned
        { 4046, 1, 100, 1, 1, 1, 100 }, // nor a rider's head
        { 0, 1, 100, 1, 1, 0, 100 },
    };
    for (const Case& c : cases) {
        CPc pc;
        pc.m_job = c.job;
        pc.m_sex = c.sex;
        pc.m_riding = c.riding;
        pc.m_curAction = c.action;
        pc.m_curMotion = c.motion;
        EXPECT_EQ(pc.GetLayerAction(c.layer), c.expected) << c.job << " " << c.action << " " << c.layer;
    }
}

TEST_F(PcDrawTest, DepthShiftsNearAndFar)
{
    struct Case {
        bool accessory;
        int layer;
        float cameraDistance;
        float bottom;
        float top;
    };
    const Case cases[] = {
        { true, 2, 300, 2.7e-5f, 2.7e-5f },
        { true, 3, 300, 4e-5f, 1e-4f },
        { true, 3, 400, 0, 4.5e-5f },
        { true, 4, 300, 3e-5f, 3e-5f },
        { true, 8, 300, 0, 0 },
        { false, 1, 300, 6e-6f, 6e-6f },
        { false, 1, 400, 0, 0 },
        { false, 5, 400, 6e-5f, 6e-5f },
        { false, 0, 300, 0, 0 },
    };
    // Static storage lets the hook's lambda read the distance without a capture, and the variable
    // outlives this test body should the hook still be installed.
    static float distance = 0;
    SCharLayerHooks hooks;
    hooks.cameraDistance = [] { return distance; };
    SetCharLayerHooks(hooks);
    CPc pc;
    for (const Case& c : cases) {
        distance = c.cameraDistance;
        SCharLayerQuad quad;
        quad.wBottom = quad.wTop = 0.5f;
        if (c.accessory) {
            pc.GetAccessoryDepthShift(c.layer, quad);
        } else {
            pc.GetLayerDepthShift(c.layer, quad);
        }
        // Near 0.5 a float step is about 6e-8 and EXPECT_FLOAT_EQ allows four of them, so even the
        // smallest shift, 6e-6 or about 100 steps, is told apart from no shift.
        EXPECT_FLOAT_EQ(quad.wBottom, 0.5f + c.bottom) << c.layer << " " << c.cameraDistance;
        EXPECT_FLOAT_EQ(quad.wTop, 0.5f + c.top) << c.layer << " " << c.cameraDistance;
    }
}

} // namespace
