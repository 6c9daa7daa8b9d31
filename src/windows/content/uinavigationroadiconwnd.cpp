/*
 * Lets the player pick one of eight road icon styles from a grid. HitStyle turns a released click
 * into a style number, which goes to the navigation window as a message, and the two GetStyleFrame
 * functions give the place for the selection frame. The window does not store the style itself: on
 * opening, it reads the current one from g_NavigationMgr.
 */
#include "windows/content/uinavigationroadiconwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/uihost.h"
#include "world/navigationmgr.h"

namespace {

constexpr int kRoadIconNavigationWnd = 203;
constexpr int kRoadIconColumnLeft[] = { 11, 47, 83, 119 };
constexpr int kRoadIconColumnWidth = 30;

} // namespace

int UINavigationroadiconWnd::GetStyleFrameX(int style)
{
    if (style < 1 || style > 8) {
        return 0;
    }
    // Both rows run from 10 to 118 in steps of 36: style 1 gives 10, style 4 gives 118, and style
    // 5 starts again at 10.
    return style < 5 ? 36 * style - 26 : 36 * style - 170;
}

int UINavigationroadiconWnd::GetStyleFrameY(int style)
{
    return style < 5 ? 24 : 60;
}

int UINavigationroadiconWnd::HitStyle(int x, int y)
{
    int row = -1;
    if (y >= 25 && y <= 55) {
        row = 0;
    } else if (y >= 63 && y <= 91) {
        row = 1;
    }
    for (int column = 0; column < 4 && row >= 0; ++column) {
        const int left = kRoadIconColumnLeft[column];
        if (x >= left && x <= left + kRoadIconColumnWidth) {
            // The point (90, 70) lies in row 1 and column 2, which gives 4 + 2 + 1 = 7. Points in
            // the gaps, such as x = 44, match no column.
            return row * 4 + column + 1;
        }
    }
    return 0;
}

void UINavigationroadiconWnd::OnCreate(int, int)
{
    MakeCloseButton(GetMsgString(3045), 0);
    m_frame = new UIStaticBitmap;
    m_frame->SetBitmap("유저인터페이스\\navigation_interface3\\img_roadIocn_bg_select.bmp");
    m_frame->Resize(m_frame->GetWidth(), m_frame->GetHeight());
    const int style = g_NavigationMgr.GetArrowSet();
    m_frame->Move(GetStyleFrameX(style), GetStyleFrameY(style));
    AddChild(m_frame);
}

void UINavigationroadiconWnd::OnDraw()
{
    const int top = DrawTitleBar(false, GetMsgString(3203), 0);
    DrawBitmap(0, top, GetUIBitmap("유저인터페이스\\navigation_interface3\\bg_roadIocn_select.bmp"), false);
}

void UINavigationroadiconWnd::OnLBtnUp(int x, int y)
{
    if (const int style = HitStyle(x, y)) {
        // The navigation window may not be open; the frame moves in either case.
        if (UIWindow* navigation = GetUIHost().GetWindow(kRoadIconNavigationWnd)) {
            navigation->SendMsg(this, kStyleMsg, style, 0, 0, 0);
        }
        m_frame->Move(GetStyleFrameX(style), GetStyleFrameY(style));
    }
    Invalidate();
    UIFrameWnd::OnLBtnUp(x, y);
}

std::intptr_t UINavigationroadiconWnd::SendMsg(
    UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (message == 6 && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    }
    return 0;
}
