// The mail body edit and its thin bar: where the bar sits, and what the bar draws.
#include "windows/content/uivameleditctrl3.h"

#include "ui/uitestsupport.h"
#include "windows/content/uivamelscrollbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

using VamelEditTest = HeadlessUi;

// Reads row by row from the surface without a bounds check, so the bar must have been composed and
// x and y must lie inside it. The row step is the surface's width, not the bar's.
std::uint32_t Pixel(const UIScrollBar& bar, int x, int y)
{
    return bar.Surface()->Pixels()[y * bar.Surface()->Width() + x];
}

TEST_F(VamelEditTest, TheBodyEditKeepsTheThinBarFivePixelsInFromItsRightEdge)
{
    UIWindow parent;
    parent.Create(300, 400);
    auto* edit = new UIVamelEditCtrl3;
    edit->Create(267, 192);
    parent.AddChild(edit);

    auto* bar = dynamic_cast<UIVamelScrollBar*>(edit->GetScrollBar());
    ASSERT_NE(bar, nullptr);
    // The bar's x is the edit's width less five: 267 - 5 = 262 here, and 200 - 5 = 195 after the
    // resize, so Resize has to move the bar as well as stretch it.
    EXPECT_EQ(bar->GetX(), 262);
    EXPECT_EQ(bar->GetHeight(), 192);
    EXPECT_EQ(bar->GetOrientation(), UIScrollBar::kVertical);

    edit->Resize(200, 100);
    EXPECT_EQ(bar->GetX(), 195);
    EXPECT_EQ(bar->GetHeight(), 100);
}

TEST_F(VamelEditTest, TheBarDrawsItsTrackAndThumbOnlyWhenVerticalWithARange)
{
    // Each of these bars fails just one of the two drawing conditions: the first is vertical but
    // has no range, the second has a range but lies flat.
    UIVamelScrollBar idle;
    idle.Setup(0, 0, UIScrollBar::kVertical, 100);
    UIVamelScrollBar horizontal;
    horizontal.Setup(0, 0, UIScrollBar::kHorizontal, 100);
    horizontal.SetRange(3, 1, 4);
    for (UIVamelScrollBar* bar : { &idle, &horizontal }) {
        ComposeTopLevel(*bar);
        ASSERT_NE(bar->Surface(), nullptr);
        for (int i = 0; i < bar->Surface()->Width() * bar->GetHeight(); ++i) {
            ASSERT_EQ(bar->Surface()->Pixels()[i], UIScrollBar::kKeyColor) << i;
        }
    }

    UIVamelScrollBar bar;
    bar.Setup(0, 0, UIScrollBar::kVertical, 100);
    bar.SetRange(20, 10, 30);
    bar.SetPos(10);
    ComposeTopLevel(bar);
    // The thumb position counts from the end of the upper arrow, so the arrow's size is added to
    // get a surface row.
    const int thumbTop = bar.GetThumbPos() + UIVamelScrollBar::kArrowSize;
    const int thumbLength = bar.GetThumbLength();
    ASSERT_LT(thumbLength, 90);
    EXPECT_EQ(Pixel(bar, 2, thumbTop), UIVamelScrollBar::kThumbColor);
    EXPECT_EQ(Pixel(bar, 2, thumbTop + thumbLength - 1), UIVamelScrollBar::kThumbColor);
    EXPECT_EQ(Pixel(bar, 2, thumbTop + thumbLength), UIVamelScrollBar::kTrackColor);
    EXPECT_EQ(Pixel(bar, 2, thumbTop - 1), UIVamelScrollBar::kTrackColor);
    EXPECT_EQ(Pixel(bar, UIVamelScrollBar::kArrowSize, 50), UIScrollBar::kKeyColor);

    // A minimum thumb longer than the track shrinks to one pixel below the upper arrow.
    UIVamelScrollBar full;
    full.Setup(0, 0, UIScrollBar::kVertical, 16);
    full.SetRange(1, 100, 101);
    ComposeTopLevel(full);
    // Makes sure the thumb really is longer than the space between the arrows; otherwise the
    // shrinking case would not be reached.
    ASSERT_GT(full.GetThumbLength(), 16 - 2 * UIVamelScrollBar::kArrowSize);
    // With so little track the thumb position may come out negative, so the row is held at the
    // first one below the arrow.
    const int top = std::max(UIVamelScrollBar::kArrowSize, full.GetThumbPos() + UIVamelScrollBar::kArrowSize);
    EXPECT_EQ(Pixel(full, 2, top), UIVamelScrollBar::kThumbColor);
    EXPECT_EQ(Pixel(full, 2, top + 1), UIVamelScrollBar::kTrackColor);
}

} // namespace
