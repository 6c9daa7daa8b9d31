// Screen-space values of any float: the pick span's widening, a ground skill's pick box and
// screen point, and the gauges placed over an actor whose screen scale a far camera or a point
// near the eye made huge, infinite or not a number.
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/pickspan.h"
#include "actor/screenpixels.h"
#include "actor/skill.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/actorpicknode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr int kEdge = kScreenPixelLimit;

// Equal floats, NaN equal to NaN.
bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

TEST(ScreenPixelsTest, PickSpansWidenForAnyFloat)
{
    struct SSpanCase {
        float low, high;
        int minimum;
        float wantLow, wantHigh;
    };
    const SSpanCase cases[] = {
        { 10.0f, 20.0f, 34, -2.0f, 32.0f },
        { 0.0f, 40.0f, 34, 0.0f, 40.0f },
        { 0.0f, 1e30f, 34, 0.0f, 1e30f },
        { -kInf, kInf, 34, -kInf, kInf },
        // A reversed span of any length is short: it widens by half the shortfall, clamped.
        { 100.0f, -100.0f, 34, -17.0f, 17.0f },
        { 1e30f, -1e30f, 34, 1e30f - 8388625.0f, -1e30f + 8388625.0f },
        { kInf, -kInf, 34, kInf, -kInf },
        { kNan, 5.0f, 34, kNan, 22.0f },
        { 0.0f, 0.0f, std::numeric_limits<int>::max(), -1073741823.0f, 1073741823.0f },
        { 10.0f, -1e30f, std::numeric_limits<int>::max(), 10.0f - 1082130431.0f, -1e30f },
    };
    for (const SSpanCase& c : cases) {
        float low = c.low;
        float high = c.high;
        WidenPickSpan(low, high, c.minimum);
        EXPECT_TRUE(SameFloat(low, c.wantLow) && SameFloat(high, c.wantHigh))
            << c.low << ".." << c.high << " to " << c.minimum << ": " << low << ".." << high;
    }
}

class ScreenSpaceActorTest : public ActorWorldFixture {
protected:
    struct SExtremeCase {
        const char* what;
        float x, y, scale;
        int wantX, wantY;
    };
    // The screen point saturates at +-kEdge (NaN counts 0); so does the scale times a lift.
    static constexpr SExtremeCase kCases[] = {
        { "plain", 100.0f, 200.0f, 1.0f, 100, 200 },
        { "scale not a number", 100.0f, 200.0f, kNan, 100, 200 },
        { "infinite scale", 100.0f, 200.0f, kInf, 100, 200 },
        { "negative infinite scale at the far corner", 1e30f, -1e30f, -kInf, kEdge, -kEdge },
        { "huge scale, point off every edge", -kInf, kNan, 6e37f, -kEdge, 0 },
        { "tiny values", 1e-38f, -1e-38f, 1e-38f, 0, 0 },
    };
};

TEST_F(ScreenSpaceActorTest, AGroundSkillsPickBoxAndPointTakeAnyFloat)
{
    for (const SExtremeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        g_ActorPickNode.Clear();
        auto* skill = static_cast<CSkill*>(m_world->AddSkill(std::make_unique<CSkill>()));
        skill->m_pickable = 1;
        skill->RegisterPickBox(SScreenBox { c.x, c.y, c.x * c.scale, c.y * c.scale, 0.5f }, c.x, c.y);
        EXPECT_EQ(skill->m_screenX, c.wantX);
        EXPECT_EQ(skill->m_screenY, c.wantY);
        EXPECT_EQ(g_ActorPickNode.RecordCount(), 1u);
    }
    g_ActorPickNode.Clear();
}

TEST_F(ScreenSpaceActorTest, GaugesOverAnActorStayInTheIntRangeForAnyScale)
{
    constexpr int kLift = 81; // the cast gauge's lift on a 480-line screen
    for (const SExtremeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        auto* actor = AddActor(60 + int(&c - kCases));
        actor->SetOffset(c.x, c.y);
        actor->m_screenScale = c.scale;
        const int lift = ScreenPixels(c.scale * float(kLift));
        const int hpDrop = ScreenPixels(c.scale * float(g_WindowMgr->ScaleToScreenHeight(12)));

        actor->SendMsg(nullptr, AMSG_CAST_BAR, 500, 0, 0, 0);
        UIWindow* cast = g_WindowMgr->FindWindowBySerial(actor->m_overheadWnd[2]);
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->GetX(), c.wantX - 30);
        EXPECT_EQ(cast->GetY(), c.wantY - lift);
        actor->SendMsg(nullptr, AMSG_MONSTER_HP_BAR, 30, 100, 0, 0);
        UIWindow* hp = g_WindowMgr->FindWindowBySerial(actor->m_hpGage);
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->GetY(), c.wantY + hpDrop);

        m_clock.AdvanceMs(100);
        actor->UpdateOverheadWindows();
        EXPECT_EQ(cast->GetX(), c.wantX - 30);
        EXPECT_EQ(cast->GetY(), c.wantY - lift);
    }
}

} // namespace
