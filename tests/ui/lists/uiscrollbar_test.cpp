/*
 * Drives the scroll bar classes directly through their setters and mouse handlers and checks
 * geometry, messages to the parent, mouse capture and drawn pixels. The fixture puts a vertical
 * bar 100 long into a parent that records what it is sent and answers step requests, so a press or
 * move passes through the bar and comes back as an entry in the parent's lists. The step tests set
 * a range before sending mouse input, since a bar without one hands the mouse on. The drawing
 * tests compose stand-alone bars and read their surfaces.
 */
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uiscrollbar2.h"
#include "ui/lists/uiscrollbar3.h"
#include "ui/lists/uiscrollbar4.h"
#include "ui/lists/uiscrollbar_custom.h"
#include "ui/uihost.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

struct SBarCall {
    int message = 0;
    std::intptr_t value = 0;
    bool operator==(const SBarCall&) const = default;
};

// A parent that records the bar's messages and mouse hand-overs and answers step requests,
// clamping them to a limit.
class BarParentWindow : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        calls.push_back({ message, value1 });
        return std::max<std::intptr_t>(-stepLimit, std::min<std::intptr_t>(stepLimit, value1));
    }
    // The event code goes into message and the point is packed as x * 1000 + y, so (21, 32) is
    // stored as 21032. This reads back clearly only while y stays within 0 to 999.
    void OnLBtnDown(int x, int y) override { mouse.push_back({ 1, x * 1000 + y }); }
    void OnMouseMove(int x, int y) override { mouse.push_back({ 2, x * 1000 + y }); }
    void OnLBtnUp(int x, int y) override { mouse.push_back({ 3, x * 1000 + y }); }
    void OnRBtnUp(int x, int y) override { mouse.push_back({ 4, x * 1000 + y }); }
    void OnWheel(int delta) override { mouse.push_back({ 5, delta }); }

    std::vector<SBarCall> calls;
    std::vector<SBarCall> mouse;
    std::intptr_t stepLimit = 1000;
};

class BarCaptureHost : public UIHost {
public:
    UIWindow* GetCapture() const override { return m_capture; }
    void SetCapture(UIWindow* window) override { m_capture = window; }
    void ReleaseCapture() override { m_capture = nullptr; }

private:
    UIWindow* m_capture = nullptr;
};

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUIHost(&m_host);
        m_parent.Create(200, 200);
        m_bar = new UIScrollBar;
        m_parent.AddChild(m_bar);
        m_bar->Setup(20, 30, UIScrollBar::kVertical, 100);
    }
    void TearDown() override { SetUIHost(nullptr); }

    BarCaptureHost m_host;
    BarParentWindow m_parent;
    UIScrollBar* m_bar = nullptr;
};

} // namespace

TEST_F(ScrollBarTest, ThumbLengthAndParts)
{
    EXPECT_EQ(m_bar->GetWidth(), 13);
    EXPECT_EQ(m_bar->GetHeight(), 100);
    m_bar->SetRange(9, 3, 30);
    // The buttons take 13 each, leaving 74, and 74 * 3 / 30 gives 7. The minimum lifts that to 8;
    // with the minimum off the plain 7 shows.
    EXPECT_EQ(m_bar->GetThumbLength(), 8);
    m_bar->SetMinimumThumb(false);
    EXPECT_EQ(m_bar->GetThumbLength(), 7);
    m_bar->SetMinimumThumb(true);

    m_bar->SetPos(3);
    const int thumbPos = m_bar->GetThumbPos();
    // 66 pixels remain for the thumb to travel, so position 3 of 9 puts it 22 past the first
    // button, covering y 35 to 42.
    EXPECT_EQ(thumbPos, (100 - 26 - 8) * 3 / 9);
    const struct {
        int y;
        int part;
    } parts[] = { { 0, 0 }, { 12, 0 }, { 13, 1 }, { 13 + thumbPos, 2 }, { 20 + thumbPos, 2 }, { 21 + thumbPos, 3 },
        { 86, 3 }, { 87, 4 }, { 99, 4 }, { 100, -1 }, { -1, -1 } };
    for (const auto& p : parts) {
        EXPECT_EQ(m_bar->HitPart(5, p.y), p.part) << p.y;
    }
    m_bar->SetRange(0, 3, 30);
    EXPECT_EQ(m_bar->HitPart(5, 50), -1);
}

TEST_F(ScrollBarTest, RangeClampsButSetPosDoesNot)
{
    m_bar->SetRange(9, 3, 30);
    m_bar->SetPos(20);
    EXPECT_EQ(m_bar->GetPos(), 20);
    m_bar->SetRange(5, 3, 30);
    EXPECT_EQ(m_bar->GetPos(), 5);
    // A free track of zero or less is a full thumb: the drag arithmetic never divides by it.
    m_bar->Setup(20, 30, UIScrollBar::kVertical, 20);
    m_bar->OnLBtnDown(5, 12);
    m_bar->OnMouseMove(5, 19);
    EXPECT_EQ(m_parent.calls, (std::vector<SBarCall> { { 7, -1 } }));
}

TEST_F(ScrollBarTest, PressesAndThumbDragSendSteps)
{
    m_bar->SetRange(9, 3, 30);
    m_bar->OnLBtnDown(5, 2);
    m_bar->OnLBtnDown(5, 95);
    m_bar->SetPos(5);
    // Position 5 places the thumb at y 49 to 56, so 14 lies before it and 85 after it. These page
    // requests are sent as 9 and 10 with value 0, unlike the signed steps of message 7.
    m_bar->OnLBtnDown(5, 14);
    m_bar->OnLBtnDown(5, 85);
    EXPECT_EQ(m_parent.calls, (std::vector<SBarCall> { { 7, -1 }, { 7, 1 }, { 9, 0 }, { 10, 0 } }));
    m_parent.calls.clear();

    m_bar->SetPos(0);
    m_bar->OnLBtnDown(5, 14);
    EXPECT_EQ(m_host.GetCapture(), m_bar);
    EXPECT_EQ(m_bar->GetHoverState(), 6);
    const int track = m_bar->GetTrackLength();
    int sum = 0;
    // The total asked for follows the distance from the press point, d * 10 / track, and a move
    // requests only what was not yet granted. Crossing the whole track therefore adds up to 10,
    // one more than the range of 9.
    for (int d = 1; d <= track; ++d) {
        m_bar->OnMouseMove(5, 14 + d);
    }
    for (const SBarCall& call : m_parent.calls) {
        EXPECT_EQ(call.message, 7);
        sum += int(call.value);
    }
    EXPECT_EQ(sum, 10);
    m_bar->OnLBtnUp(5, 14 + track);
    EXPECT_EQ(m_host.GetCapture(), nullptr);

    // The parent clamps: the next move asks only for what is still missing.
    m_parent.calls.clear();
    m_parent.stepLimit = 1;
    // The parent never calls SetPos, so the thumb still lies under y 14 and can be grabbed again.
    m_bar->OnLBtnDown(5, 14);
    m_bar->OnMouseMove(5, 14 + track / 2);
    m_bar->OnMouseMove(5, 14 + track / 2 + 1);
    ASSERT_EQ(m_parent.calls.size(), 2u);
    const std::intptr_t first = m_parent.calls[0].value;
    // With a track of 66, a move of 33 pixels asks for 5 and the parent grants 1. At 34 pixels the
    // total is again 5, so 4 is still asked for.
    EXPECT_EQ(m_parent.calls[1].value, (std::int64_t(track / 2 + 1) * 10 / track) - 1);
    EXPECT_GT(first, 1);
}

TEST_F(ScrollBarTest, WithoutRangeTheMouseGoesToTheParent)
{
    // The bar sits at (20, 30) and that offset is added before handing on: (1, 2) arrives as (21,
    // 32). The wheel delta passes unchanged.
    m_bar->OnLBtnDown(1, 2);
    m_bar->OnMouseMove(3, 4);
    m_bar->OnLBtnUp(5, 6);
    m_bar->OnRBtnUp(7, 8);
    m_bar->OnWheel(-120);
    EXPECT_EQ(m_parent.mouse, (std::vector<SBarCall> { { 1, 21032 }, { 2, 23034 }, { 3, 25036 }, { 4, 27038 }, { 5, -120 } }));
    EXPECT_TRUE(m_parent.calls.empty());

    m_bar->SetRange(4, 1, 5);
    m_bar->OnRBtnUp(7, 8);
    m_bar->OnWheel(120);
    EXPECT_EQ(m_parent.mouse.size(), 6u);
}


TEST_F(HeadlessUi, ScrollBarWithoutRangeDrawsOnlyTheKeyColour)
{
    UIScrollBar bar;
    bar.Setup(0, 0, UIScrollBar::kVertical, 40);
    ComposeTopLevel(bar);
    ASSERT_NE(bar.Surface(), nullptr);
    const CDCBitmap& surface = *bar.Surface();
    const std::uint32_t key = surface.Pixels()[0];
    EXPECT_EQ(key, UIScrollBar::kKeyColor);
    for (int i = 0; i < surface.Width() * 40; ++i) {
        ASSERT_EQ(surface.Pixels()[i], key) << i;
    }
    bar.SetRange(3, 1, 4);
    ComposeTopLevel(bar);
    EXPECT_EQ(bar.Surface()->Pixels()[0], key); // the images are missing; only the key remains
}

TEST(ScrollBarKinds, DefaultsAndFixedThumb)
{
    UIScrollBar4 slider;
    slider.Setup(0, 0, UIScrollBar::kHorizontal, 80);
    EXPECT_EQ(slider.GetHeight(), 6);
    slider.SetRange(10, 1, 100);
    // The thumb stays 12 long although 80 * 1 / 100 would round down to 0. There are no buttons,
    // so the other 68 pixels are track.
    EXPECT_EQ(slider.GetThumbLength(), 12);
    EXPECT_EQ(slider.GetTrackLength(), 80 - 12);

    UIScrollBar2 dialog;
    dialog.Setup(0, 0, UIScrollBar::kVertical, 100);
    dialog.SetRange(9, 3, 30);
    EXPECT_EQ(dialog.GetThumbLength(), (100 - 20) * 3 / 30);
    // This kind has buttons of 10, so y 9 is the last button pixel and y 10, at position 0, is
    // already the thumb.
    EXPECT_EQ(dialog.HitPart(5, 9), 0);
    EXPECT_EQ(dialog.HitPart(5, 10), 2);

    UIScrollBar_Custom custom;
    custom.SetupSized(0, 0, 50, UIScrollBar::kVertical, 7, 7);
    EXPECT_EQ(custom.GetWidth(), 7);
    custom.SetupSized(0, 0, 50, 2, 7, 7);
    EXPECT_EQ(custom.GetWidth(), 0);
    EXPECT_EQ(custom.GetHeight(), 0);
}

TEST_F(HeadlessUi, ScrollBarKindsDrawOnlyTheirOrientation)
{
    UIScrollBar2 horizontal2;
    horizontal2.Setup(0, 0, UIScrollBar::kHorizontal, 40);
    horizontal2.SetRange(3, 1, 4);
    UIScrollBar3 horizontal3;
    horizontal3.Setup(0, 0, UIScrollBar::kHorizontal, 40);
    horizontal3.SetRange(3, 1, 4);
    UIScrollBar4 vertical4;
    vertical4.Setup(0, 0, UIScrollBar::kVertical, 40);
    vertical4.SetRange(3, 1, 4);
    for (UIScrollBar* bar : std::initializer_list<UIScrollBar*> { &horizontal2, &horizontal3, &vertical4 }) {
        ComposeTopLevel(*bar);
        ASSERT_NE(bar->Surface(), nullptr);
        const CDCBitmap& surface = *bar->Surface();
        for (int i = 0; i < surface.Width() * bar->GetHeight(); ++i) {
            ASSERT_EQ(surface.Pixels()[i], UIScrollBar::kKeyColor) << i;
        }
    }

    // A vertical light bar draws its track and, once drawn with a range, has no minimum thumb.
    UIScrollBar3 light;
    light.Setup(0, 0, UIScrollBar::kVertical, 100);
    // (100 - 18) * 1 / 300 is 0, so the 8 seen before drawing comes from the minimum. Drawing
    // switches that off, which is why the length is read both before and after composing.
    light.SetRange(9, 1, 300);
    EXPECT_EQ(light.GetThumbLength(), 8);
    ComposeTopLevel(light);
    // Row 12 lies below the 9 pixel button, in the track.
    EXPECT_NE(light.Surface()->Pixels()[12 * light.Surface()->Width()], UIScrollBar::kKeyColor);
    EXPECT_EQ(light.GetThumbLength(), (100 - 18) / 300);
}
