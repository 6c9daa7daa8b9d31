/*
 * Drives the camera over a headless renderer and a hand-moved clock and checks where it looks, how
 * it eases and shakes, and what it draws in which order. Tests set destinations on the view, call
 * Update for one logic step and Render for one drawing pass, then read the view back. The probe
 * ground, model and object draw nothing; they append a line to a log reached through one file-wide
 * pointer, which the fixture aims at its own vector for the length of a test. Shakes need Render
 * before Update, because a shake moves the camera once per rendered frame.
 */
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/trigtables.h"
#include "state/clientstate.h"
#include "state/viewsettings.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "world/3dactor.h"
#include "world/3dground.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Set only between SetUp and TearDown. The probes are created inside the world and can't be handed
// the log, so they find it here.
std::vector<std::string>* s_viewLog = nullptr;

// Entries that arrive while no log is set are dropped, so a probe may be called outside a test's
// span.
void ViewLog(std::string entry)
{
    if (s_viewLog) {
        s_viewLog->push_back(std::move(entry));
    }
}

// A ground of 64 x 64 cells of 10 that records what it is asked to draw.
class ViewProbeGround : public C3dGround {
public:
    // The size is written straight into the base's members, which spares the tests a ground
    // resource.
    ViewProbeGround()
    {
        m_width = 64;
        m_height = 64;
    }
    // The rectangle isn't logged, so one render leaves several equal entries. Order checks on
    // cells therefore use the first or the last match.
    void Render(const CMatrix&, const SCellRect&, bool clip) override { ViewLog(clip ? "cells clipped" : "cells"); }
    void DrawGridOnCell(const CMatrix&, std::int32_t sx, std::int32_t sy, std::uint32_t color) override
    {
        // The colour is written in decimal, so expected entries must pass their hex constant
        // through std::to_string as well.
        ViewLog("marker " + std::to_string(sx) + "," + std::to_string(sy) + " " + std::to_string(color));
    }
    void FinishRender(const CMatrix&) override { ViewLog("finish"); }
};

class ViewProbeModel : public C3dActor {
public:
    // Fills both forms of the box, which have to agree: the oriented one with unit axes, and the
    // world box with its low corner in 0 to 2 and its high corner in 3 to 5. Centre 0 and half 60
    // give -60 to 60 on each axis.
    ViewProbeModel(std::array<float, 3> centre, float half)
    {
        for (int i = 0; i < 3; ++i) {
            m_box.center[i] = centre[i];
            m_box.halfExtent[i] = half;
            m_box.axis[i][i] = 1.0f;
            m_worldBox[i] = centre[i] - half;
            m_worldBox[i + 3] = centre[i] + half;
        }
    }
    // Counted apart from the draws, because a model may be drawn again without a new animation
    // step.
    void Animate() override { ++animations; }
    void Render(const CMatrix&, bool clip) override
    {
        ++draws;
        ViewLog(clip ? "model clipped" : "model");
    }
    int animations = 0;
    int draws = 0;
};

class ViewProbeObject : public CGameObject {
public:
    void Render(const CMatrix&) override { ViewLog("object"); }
    std::array<float, 3> Position() const override { return position; }
    std::array<float, 3> position {};
};

// The camera flag, the homunculus state, the hooks and the factory are all process-wide. They are
// put back in TearDown so that one test can't steer the next.
class ViewTest : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        ASSERT_TRUE(StartHeadlessRenderer(640, 480));
        g_isFixedCamera = 0;
        g_clientState.m_hasHomun = false;
        g_clientState.m_homunStatus = {};
        s_viewLog = &m_log;
        m_view.Reset();
    }
    void TearDown() override
    {
        // Cleared first: m_log is a member and dies after TearDown, and the pointer must not
        // outlive it.
        s_viewLog = nullptr;
        SetWorldEffectHooks({});
        SetWorldObjectFactory({});
        g_isFixedCamera = 0;
        g_clientState.m_hasHomun = false;
        g_clientState.m_homunStatus = {};
        StopHeadlessRenderer();
    }
    ViewProbeObject* AddPlayer(std::array<float, 3> position)
    {
        // The world makes its player through the factory, so the probe has to be slipped in there.
        // The lambda copies the position because the factory stays installed after this function
        // has returned.
        SetWorldObjectFactory({ [position] {
                                   auto player = std::make_unique<ViewProbeObject>();
                                   player->position = position;
                                   return player;
                               },
            {}, {} });
        m_world.CreatePlayer();
        m_view.SetWorld(&m_world);
        // The world keeps ownership. The cast holds because the factory installed above makes
        // nothing but ViewProbeObject.
        return static_cast<ViewProbeObject*>(m_world.Player());
    }
    std::ptrdiff_t IndexOf(const std::string& entry) const
    {
        const auto it = std::find(m_log.begin(), m_log.end(), entry);
        // An absent entry gives -1, which would pass a "less than" check, so order tests must
        // first make sure that the entry exists.
        return it == m_log.end() ? -1 : it - m_log.begin();
    }
    std::ptrdiff_t LastIndexOf(const std::string& entry) const
    {
        const auto it = std::find(m_log.rbegin(), m_log.rend(), entry);
        // Turns a reverse position into a forward index: in a log of three whose last entry
        // matches, rend - it is 3 and the result 2.
        return it == m_log.rend() ? -1 : m_log.rend() - it - 1;
    }

    ManualClock m_clock { 10000 };
    ScopedClock m_scopedClock { m_clock };
    std::vector<std::string> m_log;
    CWorld m_world;
    // Declared after the world it may point to, so it is destroyed first. The 7 seeds the shake
    // jitter.
    CView m_view { 7 };
};

TEST_F(ViewTest, ResetGivesTheDefaultsAndTheLookDirectionIsTheNegatedLookVector)
{
    // A new view has a zero up vector until Reset gives it one, so Reset has to come before the
    // first use.
    CView fresh;
    EXPECT_EQ(fresh.Up(), (std::array<float, 3> { 0, 0, 0 }));
    EXPECT_EQ(m_view.Pitch(), -45.0f);
    EXPECT_EQ(m_view.DestinationPitch(), -45.0f);
    EXPECT_EQ(m_view.Yaw(), 0.0f);
    EXPECT_EQ(m_view.Distance(), 300.0f);
    EXPECT_EQ(m_view.DestinationDistance(), 300.0f);
    EXPECT_EQ(m_view.Up(), (std::array<float, 3> { 0, 1, 0 }));

    m_view.Update();
    float look[3];
    float direction[3];
    m_view.GetLookVector(look);
    m_view.GetLookDirection(direction);
    EXPECT_GT(look[1], 0.5f) << "looking down means towards larger y";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(direction[i], -look[i]);
    }
    EXPECT_NEAR(std::hypot(look[0], look[1], look[2]), 1.0f, 1e-5f);
    // Height runs towards negative y. At distance 300 and pitch -45 the eye sits at -300 * sin 45
    // = -212.1, above the look-at point at 0.
    EXPECT_NEAR(m_view.Eye()[1], -300.0f * std::sin(45.0f * 3.141592f / 180.0f), 0.01f);
}

TEST_F(ViewTest, TheYawTakesTheShortWayThroughZero)
{
    m_view.SetDestinationYaw(10.0f);
    // Each Update closes a tenth of the gap, so 200 steps leave nothing measurable of the 10
    // degrees.
    for (int i = 0; i < 200; ++i) {
        m_view.Update();
    }
    ASSERT_NEAR(m_view.Yaw(), 10.0f, 0.01f);
    m_view.SetDestinationYaw(350.0f);
    m_view.Update();
    // From 10 to 350 the short way is 20 degrees down through zero. A tenth of that is 2, hence 8;
    // the long way would have given 44.
    EXPECT_NEAR(m_view.Yaw(), 8.0f, 0.001f);
    for (int i = 0; i < 200; ++i) {
        m_view.Update();
        const float yaw = m_view.Yaw();
        // Watches the whole path and not just its end: every angle has to lie in the narrow arc
        // around zero.
        ASSERT_TRUE(yaw <= 10.0f || yaw >= 349.99f) << "not through 180: " << yaw;
    }
    EXPECT_NEAR(m_view.Yaw(), 350.0f, 0.01f);

    // Huge and non-finite values must leave the destination within 0 up to but not including 360.
    // NaN fails both comparisons, so it can't slip through them.
    for (float bad : { 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        m_view.SetDestinationYaw(bad);
        m_view.Update();
        EXPECT_TRUE(std::isfinite(m_view.Yaw())) << bad;
        EXPECT_GE(m_view.DestinationYaw(), 0.0f);
        EXPECT_LT(m_view.DestinationYaw(), 360.0f);
    }
    // The result of exactly 330 also shows that the infinity set last had turned into a
    // destination of 0: 0 - 30 wraps to 330.
    m_view.AddDestinationYaw(-30.0f);
    m_view.Update();
    EXPECT_EQ(m_view.DestinationYaw(), 330.0f);
}

TEST_F(ViewTest, TheFixedCameraSnapsTheLookAtPointWhileAnglesAndDistanceStillEaseIn)
{
    AddPlayer({ 100, 0, 50 });
    m_view.SetDestinationPitch(-55.0f);
    m_view.SetDestinationDistance(400.0f);
    m_view.Update();
    // With the free camera the look-at point eases too, going a tenth of the way from the origin
    // to the player at (100, 0, 50).
    EXPECT_EQ(m_view.LookAt(), (std::array<float, 3> { 10, 0, 5 }));

    g_isFixedCamera = 1;
    m_view.Update();
    EXPECT_EQ(m_view.LookAt(), (std::array<float, 3> { 100, 0, 50 }));
    // Two steps of a tenth cover 1 - 0.9 * 0.9 = 0.19 of the way, here 1.9 degrees and 19 units.
    // The flag changes only the look-at point.
    EXPECT_NEAR(m_view.Pitch(), -45.0f - 10.0f * 0.19f, 1e-4f);
    EXPECT_NEAR(m_view.Distance(), 300.0f + 100.0f * 0.19f, 1e-3f);
}

TEST_F(ViewTest, ShakesLastByTheirKindAndSnapToTheDestinationsAtTheirEnd)
{
    struct SCase {
        int kind;
        std::uint32_t ms;
    };
    // Kind 0 lasts 650 ms and kind 1 lasts 200; the third case shows that a larger number is taken
    // as the duration itself.
    for (const SCase& c : { SCase { 0, 650 }, SCase { 1, 200 }, SCase { 900, 900 } }) {
        m_view.Reset();
        m_view.StartShake(true, c.kind, 1.0f, 0.24f, 0.2f);
        EXPECT_EQ(m_view.ShakeDurationMs(), c.ms);
        // One millisecond short of the end the shake must still move the camera. Render comes
        // first to open a new frame, without which Update wouldn't shake.
        m_clock.AdvanceMs(c.ms - 1);
        m_view.Render(true);
        m_view.Update();
        EXPECT_TRUE(m_view.IsShaking()) << c.kind;
        EXPECT_NE(m_view.LookAt()[0], 0.0f) << "a shake frame moved the look-at point";
        m_clock.AdvanceMs(1);
        m_view.Render(true);
        m_view.Update();
        EXPECT_FALSE(m_view.IsShaking()) << c.kind;
        // Exact equality is meant: the end of a shake puts the values on their destinations at
        // once, where easing would leave a remainder.
        EXPECT_EQ(m_view.LookAt(), (std::array<float, 3> { 0, 0, 0 }));
        EXPECT_EQ(m_view.Pitch(), -45.0f);
        EXPECT_EQ(m_view.Distance(), 300.0f);
    }
}

TEST_F(ViewTest, SeveralUpdatesInOneFrameShakeOnceAndTheSeedFixesTheJitter)
{
    // The camera of the last map shook once; the next one goes on the other way.
    CView twin { 7 };
    // Both views share the seed and so draw the same jitter, but the direction flips with each
    // shake across all views. The two offsets are jitter + 1 and jitter - 1, in one order or the
    // other, and so lie 2 apart.
    for (CView* view : { &twin, &m_view }) {
        view->Reset();
        view->StartShake(true, 900, 1.0f, 0.0f, 0.0f);
        view->Render(true);
        view->Update();
    }
    const float afterShake = m_view.LookAt()[0];
    EXPECT_FLOAT_EQ(twin.LookAt()[0] - afterShake, twin.LookAt()[0] > 0.0f ? 2.0f : -2.0f)
        << "the same jitter with the other sign";
    // The base push is 1 and the jitter takes away at most 0.2 of it.
    EXPECT_GE(std::fabs(afterShake), 0.8f);
    m_view.Update();
    // No Render in between means the same frame, so this step only eases: nine tenths of the
    // offset remain.
    EXPECT_FLOAT_EQ(m_view.LookAt()[0], afterShake * 0.9f) << "only the easing back, no second shake";
    m_view.Render(true);
    m_view.Update();
    // The sign runs on over the whole process, so the earlier tests decide which way this starts.
    const float way = afterShake > 0.0f ? 1.0f : -1.0f;
    // Two easings leave 0.81 of the old offset, and the opposite push takes off at least 0.8.
    // Multiplying by the sign lets one comparison serve both starting directions.
    EXPECT_LT(way * m_view.LookAt()[0], way * afterShake * 0.81f - 0.7f) << "the next frame shakes the other way";
}

TEST_F(ViewTest, TheSpriteFactorsFollowPitchAndDistance)
{
    m_view.Update();
    const float s = m_renderer->GetScaleY();
    // The factors are divided by the renderer's vertical scale, so the expected value follows the
    // screen size instead of being a bare constant.
    EXPECT_NEAR(g_screenScales.spriteScale[0], 0.16f / s, 1e-5f);
    EXPECT_NEAR(g_screenScales.spriteScale[1], 0.16f / s, 1e-5f);
    EXPECT_NEAR(g_screenScales.layerDepthStep, 0.000009f, 1e-9f);
    EXPECT_NEAR(g_screenScales.scaleDepthStep, 0.000036f, 1e-9f);

    // Both values run towards 0, where a plain division by the distance or by the sine of the
    // pitch would blow up. 300 steps bring the eased values close enough to show it.
    m_view.SetDestinationPitch(0.0f);
    m_view.SetDestinationDistance(0.0f);
    for (int i = 0; i < 300; ++i) {
        m_view.Update();
    }
    EXPECT_TRUE(std::isfinite(g_screenScales.spriteScale[1])) << "a flat pitch and no distance stay finite";
    EXPECT_TRUE(std::isfinite(g_screenScales.layerDepthStep));
}

TEST_F(ViewTest, TheFrustumBoxTestAsATable)
{
    SViewFrustum frustum;
    // All planes are made equal, so the answer depends on one coordinate and a single row of
    // numbers covers the rule.
    for (auto& plane : frustum.planes) {
        plane = { 1, 0, 0, 0 }; // inside where x > 0
    }
    struct SCase {
        float centreX;
        float halfX;
        SViewFrustum::Side side;
    };
    // A box that touches the plane from inside (2 with half 2, from 0 to 4) counts as crossing;
    // one that touches it from outside (-2 with half 2, from -4 to 0) is already outside. The half
    // sizes of 9 on the other axes must play no part, as the plane's normal is 0 there.
    const SCase cases[] = {
        { 5, 2, SViewFrustum::Side::Inside },
        { 2, 2, SViewFrustum::Side::Crossing },
        { 1, 2, SViewFrustum::Side::Crossing },
        { -2, 2, SViewFrustum::Side::Outside },
        { -5, 2, SViewFrustum::Side::Outside },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(frustum.TestBox({ c.centreX, 0, 0 }, { c.halfX, 9, 9 }), c.side) << c.centreX;
        SOrientedBox box;
        box.center[0] = c.centreX;
        box.halfExtent[0] = c.halfX;
        box.halfExtent[1] = box.halfExtent[2] = 9;
        // With unit axes the oriented box is the same box as the plain one, so both tests have to
        // give the same side.
        box.axis[0][0] = box.axis[1][1] = box.axis[2][2] = 1;
        EXPECT_EQ(frustum.TestOrientedBox(box), c.side) << c.centreX;
    }
}

TEST_F(ViewTest, TheSceneIsDrawnInItsFixedOrderAndEachModelOncePerFrame)
{
    m_world.SetGround(std::make_unique<ViewProbeGround>());
    // The tree has to exist before the model is added, or there would be no leaves to file it in.
    m_world.BuildModelTree();
    // A cube reaching 60 to each side of the origin lies in several leaves. Each visible one
    // offers it for drawing, and the view has to draw it only once.
    auto wide = std::make_unique<ViewProbeModel>(std::array<float, 3> { 0, 0, 0 }, 60.0f);
    ViewProbeModel* model = wide.get();
    m_world.AddShownModel(std::move(wide));
    m_world.AddObject(std::make_unique<ViewProbeObject>());
    SetWorldEffectHooks({ {}, {}, {}, {}, [](const CMatrix&) { ViewLog("effects"); } });
    m_view.SetWorld(&m_world);
    // Asks for three kinds of marks: the cursor cell (4, 5), one marked cell (8, 9), and an area
    // of radius 1 around (2, 3). Each has its own colour so that the log can tell them apart.
    m_view.SetInputs(
        { 300.0f, 4, 5, 0xFF00FF00u, false, SCellMark { 8, 9, 0x66FF0000u }, SCellMark { 2, 3, 0x660000FFu, 1 } });
    // The homunculus was sent to cell (6, 7).
    g_clientState.m_hasHomun = true;
    g_clientState.m_homunStatus = { 0, 6, 7, 1, 0, 0 };

    m_view.Update();
    m_view.Render(true);
    EXPECT_EQ(model->draws, 1) << "filed in several leaves, drawn once";
    EXPECT_EQ(model->animations, 1);
    const auto firstFull = IndexOf("cells");
    const auto lastClipped = LastIndexOf("cells clipped");
    const auto marker = IndexOf("marker 4,5 " + std::to_string(0xFF00FF00u));
    const auto companion = IndexOf("marker 6,7 " + std::to_string(0xFEFF0000u));
    const auto marked = IndexOf("marker 8,9 " + std::to_string(0x66FF0000u));
    // Both must be present before they are compared, since the -1 of an absent entry would satisfy
    // the next check.
    ASSERT_GE(lastClipped, 0);
    ASSERT_GE(firstFull, 0);
    EXPECT_LT(lastClipped, firstFull) << "partly visible leaves first";
    // The last full cell entry is used here: all of the ground must be down before the first
    // marker is laid on it.
    EXPECT_LT(LastIndexOf("cells"), marker);
    EXPECT_EQ(companion, marker + 1);
    EXPECT_EQ(marked, companion + 1);
    // The marked area: every cell of the square within its radius, row by row.
    for (int k = 0; k < 9; ++k) {
        // Turns k into the cell, x running fastest: k = 0 gives (1, 2), k = 5 gives (3, 3) and k =
        // 8 gives (3, 4).
        const std::string cell = std::to_string(1 + k % 3) + "," + std::to_string(2 + k / 3);
        EXPECT_EQ(IndexOf("marker " + cell + " " + std::to_string(0x660000FFu)), marked + 1 + k) << cell;
    }
    // The nine area cells fill the places from marked + 1 to marked + 9, so the objects come right
    // after them and the effects next.
    EXPECT_EQ(IndexOf("object"), marked + 10);
    EXPECT_EQ(IndexOf("effects"), marked + 11);
    EXPECT_EQ(m_log.back(), "finish");
    float look[3];
    m_view.GetLookVector(look);
    EXPECT_EQ(m_renderer->ViewDirection(), (std::array<float, 3> { look[0], look[1], look[2] }));
    EXPECT_LE(g_visibleGroundCells.x0, g_visibleGroundCells.x1);

    m_log.clear();
    m_view.Render(false);
    EXPECT_EQ(model->draws, 1) << "the same frame draws it no more";
    // The renderer's Flip is what begins a new frame for the once-per-frame rule; another Render
    // call alone doesn't.
    m_renderer->Flip(false);
    m_view.Render(false);
    EXPECT_EQ(model->draws, 2);
    EXPECT_EQ(model->animations, 1) << "no logic step ran, so no animation";

    m_log.clear();
    // The hidden flag takes away the cursor's marker, and the two empty optionals take away the
    // marked cell and the area. The log was cleared first, so a hit could come only from this
    // render.
    m_view.SetInputs({ 300.0f, 4, 5, 0xFF00FF00u, true, std::nullopt, std::nullopt });
    g_clientState.m_hasHomun = false;
    m_view.Render(true);
    EXPECT_EQ(IndexOf("marker 4,5 " + std::to_string(0xFF00FF00u)), -1) << "hidden";
    EXPECT_EQ(IndexOf("marker 6,7 " + std::to_string(0xFEFF0000u)), -1) << "no homunculus";
    EXPECT_EQ(IndexOf("marker 8,9 " + std::to_string(0x66FF0000u)), -1) << "no marked cell";
}

TEST_F(ViewTest, AWorldWithoutGroundOrPlayerIsSafeToShow)
{
    m_view.SetWorld(&m_world);
    m_view.Update();
    m_view.Render(true);
    EXPECT_EQ(m_view.LookAt(), (std::array<float, 3> { 0, 0, 0 }));
    // Without a ground not even the closing "finish" is logged, and the look-at point stays at the
    // origin for want of a player.
    EXPECT_EQ(m_log, std::vector<std::string> {});
}

} // namespace
