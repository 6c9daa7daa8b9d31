// The frame window's shared helpers: money colours, the filled triangle, the fit of an actor
// sprite into a box, the background under it and the animation's motion index.
#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/sprres.h"
#include "resource/bitmapres.h"
#include "support/actwriter.h"
#include "support/bmpwriter.h"
#include "support/sprwriter.h"
#include "ui/window/uiframewnd.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST(FrameWndUtilTest, MoneyColoursGoByTheAmountsSize)
{
    using Color = UIFrameWnd::SMoneyColor;
    constexpr std::int64_t kNone = UIFrameWnd::kNoColor;
    struct Case {
        std::int64_t amount;
        Color color;
    };
    const Case cases[] = {
        { 1'000'000'000, { 0x7F00FF, 0x0000FF } },
        { 999'999'999, { 0x64C8C8, 0x000000 } },
        { 10'000'000, { 0x0000FF, kNone } },
        { 50'000, { 0xFF1EFF, kNone } },
        { 10, { 0xC800C8, 0xFF0000 } },
        { 9, { 0xFFFF00, 0x000000 } },
        { -5, { 0xFFFF00, 0x000000 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIFrameWnd::GetMoneyColor(c.amount), c.color) << c.amount;
    }
}

TEST(FrameWndUtilTest, MoneyTextIsDrawnOnceWithoutASecondColourAndTwiceWithOne)
{
    FakeTextScope text;
    UIFrameWnd frame;
    frame.Create(100, 40);
    frame.DrawMoneyText(50'000, "50,000", 10, 5);
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0xFF1EFFu);

    FakeTextBackend::Log().clear();
    frame.DrawMoneyText(1'500, "1,500", 10, 5);
    ASSERT_EQ(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0x00FFFFu);
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 9);
    EXPECT_EQ(FakeTextBackend::Log()[1].color, 0x0000FFu);
}

TEST(FrameWndUtilTest, TheTriangleFillsItsInsideAndLeavesTheRightAndBottomEdgesOut)
{
    UIFrameWnd frame;
    frame.Create(20, 20);
    frame.ClearDC(0xFF000000);
    frame.DrawTriangle(0, 0, 10, 0, 0, 10, 0x0000FF);
    const auto at = [&](int x, int y) { return frame.Surface()->Pixels()[std::size_t(y * 20 + x)] & 0xFFFFFFu; };
    const std::uint32_t red = at(0, 0);
    EXPECT_NE(red, 0u);
    EXPECT_EQ(at(8, 0), red);
    EXPECT_EQ(at(10, 0), 0u); // the right end
    EXPECT_EQ(at(0, 8), red);
    EXPECT_EQ(at(0, 10), 0u); // the bottom end
    EXPECT_EQ(at(6, 6), 0u); // beyond the slanted edge
    // Points off the surface are cut, not written.
    frame.DrawTriangle(-50, -50, 500, 0, 0, 500, 0x00FF00);
}

TEST(FrameWndUtilTest, AnimationIndexFollowsThePeriod)
{
    EXPECT_EQ(UIFrameWnd::AnimatedMotionIndex(700, 1500, 10), 4);
    EXPECT_EQ(UIFrameWnd::AnimatedMotionIndex(1500 * 7 + 1499, 1500, 10), 9);
    EXPECT_EQ(UIFrameWnd::AnimatedMotionIndex(0xFFFFFFFFu, 1500, 1000000), 1000000 * (0xFFFFFFFFu % 1500) / 1500);
    EXPECT_EQ(UIFrameWnd::AnimatedMotionIndex(700, 0, 10), 0);
}

namespace {

// A sprite of one true-colour image and an action of one motion whose one clip places it at
// (x, y) with the given zoom, written and loaded for each fit.
class ActorFitTest : public HeadlessUi {
protected:
    void SetUp() override
    {
        HeadlessUi::SetUp();
        CResMgr& manager = InstanceCResMgr();
        manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
        manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    }
    // Writes and loads the pair; false (with a failure) when either does not load.
    bool Load(int imageWidth, int imageHeight, int clipX, int clipY, float zoom, CSprRes*& sprite, CActRes*& action)
    {
        static int serial = 0;
        const std::string name = "fit" + std::to_string(++serial);
        const std::vector<std::uint8_t> spr
            = SprWriter(0x201)
                  .AddColorImage(imageWidth, imageHeight,
                      std::vector<std::uint32_t>(std::size_t(imageWidth * imageHeight), 0xFFFF0000u))
                  .Build();
        ActWriter::SClip clip;
        clip.kind = 1;
        clip.x = clipX;
        clip.y = clipY;
        clip.zoomX = zoom;
        clip.zoomY = zoom;
        ActWriter::SMotion motion;
        motion.clips = { clip };
        const std::vector<std::uint8_t> act = ActWriter(0x205).AddAction({ motion }).Build();
        m_files.root.WriteFile("data/sprite/" + name + ".spr", std::string(spr.begin(), spr.end()));
        m_files.root.WriteFile("data/sprite/" + name + ".act", std::string(act.begin(), act.end()));
        sprite = InstanceCResMgr().GetAs<CSprRes>(name + ".spr");
        action = InstanceCResMgr().GetAs<CActRes>(name + ".act");
        if (!sprite || !action) {
            ADD_FAILURE() << "fixture did not load";
            return false;
        }
        return true;
    }
    bool Fit(int imageWidth, int imageHeight, int clipX, int clipY, float zoom, int boxWidth, int boxHeight, int& x,
        int& y, float& scale)
    {
        CSprRes* sprite = nullptr;
        CActRes* action = nullptr;
        return Load(imageWidth, imageHeight, clipX, clipY, zoom, sprite, action)
            && UIFrameWnd::CalcActorSpriteFit(&action->GetMotion(0, 0), sprite, boxWidth, boxHeight, x, y, scale);
    }

    UIBitmapFiles m_files;
};

} // namespace

TEST_F(ActorFitTest, AnActorIsCentredAndShrunkOnlyWhenItDoesNotFit)
{
    int x = 0;
    int y = 0;
    float scale = 0;
    // 40 x 80 with its origin 20 in and 80 down, in 116 x 116: unscaled, centred.
    ASSERT_TRUE(Fit(40, 80, -20, -80, 1.0f, 116, 116, x, y, scale));
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(x, 20 + 38);
    EXPECT_EQ(y, 80 + 18);
    // 232 x 100 in 116 x 152: half size, centred vertically.
    ASSERT_TRUE(Fit(232, 100, -116, -100, 1.0f, 116, 152, x, y, scale));
    EXPECT_EQ(scale, 0.5f);
    EXPECT_EQ(x, 58);
    EXPECT_EQ(y, 50 + 51);
    // A box without width fits nothing.
    EXPECT_FALSE(Fit(10, 10, 0, 0, 1.0f, 0, 50, x, y, scale));
}

TEST_F(ActorFitTest, ZoomsFromTheFileThatAreZeroOrNotANumberCauseNoUndefinedArithmetic)
{
    int x = 0;
    int y = 0;
    float scale = 0;
    for (const float zoom : { 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
             1e30f }) {
        EXPECT_TRUE(Fit(40, 80, -20, -80, zoom, 116, 116, x, y, scale)) << zoom;
        EXPECT_TRUE(std::isfinite(scale)) << zoom;
    }
}

TEST_F(ActorFitTest, TheBackgroundLiesKeyedUnderTheOriginAndLeavesTheSurfacesAlphaFlag)
{
    CSprRes* sprite = nullptr;
    CActRes* action = nullptr;
    ASSERT_TRUE(Load(4, 4, 0, 0, 1.0f, sprite, action));
    CBitmapRes shadow;
    const std::vector<std::uint8_t> file
        = WriteBmp24(4, 2, { 0x0000FF00, 0x00FF00FF, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00 });
    ASSERT_TRUE(shadow.LoadFromBuffer("texture\\shadow.bmp", file, false));
    ASSERT_FALSE(shadow.HasAlpha());

    UIFrameWnd frame;
    frame.Create(40, 40);
    frame.ClearDC(0xFF000000);
    frame.Surface()->SetAlpha(true); // an earlier picture of the window carries alpha
    frame.DrawActorSprite(sprite, action, 0, 0, 40, 40, 0, true, &shadow);

    // The 4 x 4 actor is centred at (18, 18); the 4 x 2 shadow's centre lies on that origin.
    const auto rgb = [&](int x, int y) { return frame.Surface()->Pixels()[std::size_t(y * 40 + x)] & 0xFFFFFFu; };
    EXPECT_EQ(rgb(16, 17), 0x00FF00u);
    EXPECT_EQ(rgb(17, 17), 0u) << "the colour key is skipped";
    EXPECT_TRUE(frame.Surface()->HasAlpha()) << "the window is still composed with its alpha";
}
