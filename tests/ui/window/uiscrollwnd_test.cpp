// The scrolling container: which bars show, the scroll messages and the wheel, and the copy
// of the visible part of each content window.
#include "3dlib/dcbitmap.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/window/uiscrollwnd.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

namespace {

// A content window filled with one colour.
class ScrollContentWindow : public UIWindow {
public:
    explicit ScrollContentWindow(std::uint32_t color)
        : m_color(color)
    {
    }
    void OnDraw() override { ClearDC(m_color); }

private:
    std::uint32_t m_color;
};

class ScrollWndTest : public ::testing::Test {
protected:
    ScrollWndTest()
    {
        m_parent.Create(400, 400);
        m_scroll = new UIScrollWnd(200, 100);
        m_parent.AddChild(m_scroll);
    }
    UIWindow* AddContent(int x, int y, int width, int height, std::uint32_t color = 0xFF00FF00)
    {
        auto* content = new ScrollContentWindow(color);
        content->Create(width, height);
        content->Move(x, y);
        m_scroll->AddScrollChild(content);
        return content;
    }

    UIWindow m_parent;
    UIScrollWnd* m_scroll = nullptr;
};

} // namespace

TEST_F(ScrollWndTest, TheBarsShowOnlyWhereTheContentNeedsThem)
{
    struct Case {
        const char* name;
        int width, height;
        bool horizontal, vertical;
        int viewWidth, viewHeight;
    };
    const Case cases[] = {
        { "tall", 150, 300, false, true, 187, 100 },
        { "tall and the bar narrows the view", 190, 300, true, true, 187, 87 },
        { "wide", 300, 50, true, false, 200, 87 },
        { "small", 50, 50, false, false, 200, 100 },
    };
    for (const Case& c : cases) {
        m_scroll->Clear();
        m_scroll->OnCreate(200, 100);
        AddContent(0, 0, c.width, c.height);
        EXPECT_EQ(m_scroll->IsHorizontalBarShown(), c.horizontal) << c.name;
        EXPECT_EQ(m_scroll->IsVerticalBarShown(), c.vertical) << c.name;
        EXPECT_EQ(m_scroll->GetViewWidth(), c.viewWidth) << c.name;
        EXPECT_EQ(m_scroll->GetViewHeight(), c.viewHeight) << c.name;
        EXPECT_EQ(m_scroll->GetVerticalBar()->IsShown(), c.vertical ? 1 : 0) << c.name;
        // The bars stay the last children.
        EXPECT_EQ(m_scroll->Children().back(), m_scroll->GetVerticalBar()) << c.name;
    }
    m_scroll->Clear();
    m_scroll->OnCreate(200, 100);
    AddContent(0, 0, 150, 300);
    EXPECT_EQ(m_scroll->GetContentWidth(), 187);
    EXPECT_EQ(m_scroll->GetContentHeight(), 300);
    EXPECT_EQ(m_scroll->GetVerticalBar()->GetRange(), 200);
    EXPECT_EQ(m_scroll->GetVerticalBar()->GetPage(), 100);
    EXPECT_EQ(m_scroll->GetVerticalBar()->GetHeight(), 100);
}

TEST_F(ScrollWndTest, ScrollMessagesStopAtTheEndsAndReportTheActualChange)
{
    AddContent(0, 0, 190, 300);
    UIWindow* asWindow = m_scroll;
    EXPECT_EQ(asWindow->SendMsg(nullptr, 7, 500, 0, 0, 0), 213); // 300 - 87
    EXPECT_EQ(m_scroll->GetScrollY(), 213);
    EXPECT_EQ(m_scroll->GetVerticalBar()->GetPos(), 213);
    EXPECT_EQ(asWindow->SendMsg(nullptr, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(asWindow->SendMsg(nullptr, 9, 0, 0, 0, 0), -1);
    EXPECT_EQ(asWindow->SendMsg(nullptr, 7, INTPTR_MIN, 0, 0, 0), -212);
    EXPECT_EQ(asWindow->SendMsg(nullptr, 8, 100, 0, 0, 0), 3); // 190 - 187
    EXPECT_EQ(asWindow->SendMsg(nullptr, 11, 0, 0, 0, 0), -1);
    EXPECT_EQ(asWindow->SendMsg(nullptr, 12, 0, 0, 0, 0), 1);

    // The wheel scrolls 3 pixels a step.
    m_scroll->OnWheel(-120);
    EXPECT_EQ(m_scroll->GetScrollY(), 3);
    m_scroll->OnWheel(120);
    EXPECT_EQ(m_scroll->GetScrollY(), 0);

    // Content that fits: no bar, no wheel, both offsets 0.
    m_scroll->MoveScrollChild(m_scroll->Children().front(), 0, 0);
    m_scroll->Children().front()->Resize(50, 50);
    m_scroll->UpdateScrollBars();
    m_scroll->OnWheel(-120);
    EXPECT_EQ(m_scroll->GetScrollY(), 0);
    EXPECT_EQ(m_scroll->GetScrollX(), 0);
}

TEST_F(ScrollWndTest, DrawingCopiesTheVisiblePartOfEachContentWindow)
{
    UIWindow* first = AddContent(0, 0, 150, 60, 0xFF0000FF);
    UIWindow* second = AddContent(0, 60, 150, 60, 0xFFFF0000);
    UIWindow* far = AddContent(0, 240, 150, 60, 0xFF00FF00);
    m_scroll->SendMsg(nullptr, 7, 30, 0, 0, 0);
    m_parent.DoDraw(true);

    // Moved by the offset, so hit testing sees them where they are drawn.
    EXPECT_EQ(first->GetY(), -30);
    EXPECT_EQ(second->GetY(), 30);
    EXPECT_EQ(far->GetY(), 210);
    const auto rgb = [](const UIWindow* window, int x, int y) {
        return window->Surface()->Pixels()[std::size_t(y * window->GetWidth() + x)] & 0xFFFFFFu;
    };
    const std::uint32_t blue = rgb(first, 0, 0);
    const std::uint32_t red = rgb(second, 0, 0);
    ASSERT_NE(blue, red);
    // The lower half of the first window lands on row 0, the second starts at row 30.
    EXPECT_EQ(rgb(m_scroll, 0, 0), blue);
    EXPECT_EQ(rgb(m_scroll, 0, 29), blue);
    EXPECT_EQ(rgb(m_scroll, 0, 30), red);
    EXPECT_EQ(rgb(m_scroll, 149, 89), red);
    EXPECT_NE(rgb(m_scroll, 149, 90), red);
    EXPECT_EQ(rgb(&m_parent, 0, 0), blue);

    // A content window deleted behind the container's back is forgotten by the drawing.
    m_scroll->RemoveChild(far, true);
    m_parent.DoDraw(true);

    m_scroll->Clear();
    EXPECT_EQ(m_scroll->GetHorizontalBar(), nullptr);
    EXPECT_EQ(m_scroll->GetVerticalBar(), nullptr);
    EXPECT_TRUE(m_scroll->Children().empty());
    m_scroll->SendMsg(nullptr, 7, 10, 0, 0, 0); // no bar: the offset alone
}
