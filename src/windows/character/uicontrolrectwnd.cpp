/*
 * Turns mouse input into the capture rectangle. The press fixes the start corner, each move
 * repaints the veil and recomputes the selection, and the release snaps the end the same way and
 * hands the rectangle over unless cancelled.
 */
#include "windows/character/uicontrolrectwnd.h"

#include "state/displaysettings.h"
#include "ui/uihost.h"
#include "windows/character/connectsnsmgr.h"

#include <algorithm>

namespace {

constexpr int kCaptureCursorAction = 9;
constexpr std::uint32_t kHalfVeilAlpha = 128;

} // namespace

void UIControlRectWnd::Start()
{
    if (m_mode == kPickPart) {
        StartFade(kHalfVeilAlpha);
        Redraw(0, 0);
    }
}

float UIControlRectWnd::SnappedEndX(int mouseX) const
{
    // The remainder keeps the sign of the distance, so snapping works in both directions. From
    // start 100, mouse 130 gives 130 - 6 = 124, and mouse 75 gives 75 + 1 = 76, both 24 wide.
    return float(mouseX - int(float(mouseX) - m_startX) % kWidthStep);
}

void UIControlRectWnd::Redraw(int mouseX, int mouseY)
{
    ClearDC(kVeilColor);
    if (m_mode == kWholeScreen && m_cancelled == 0) {
        HandOverCapture(SRect { 0, 0, g_screenWidth, g_screenHeight });
        return;
    }
    if (m_dragging != 0) {
        const float endX = SnappedEndX(mouseX);
        const float y = float(mouseY);
        m_selection = SRect { int(std::min(m_startX, endX)), int(std::min(m_startY, y)), int(std::max(m_startX, endX)),
            int(std::max(m_startY, y)) };
        if (m_selection.left > 0 && m_selection.right > 0 && m_selection.top > 0 && m_selection.bottom != 0) {
            DrawBox(m_selection.left, m_selection.top, m_selection.right - m_selection.left,
                m_selection.bottom - m_selection.top, kSeeThroughColor);
        }
    }
    Invalidate();
}

void UIControlRectWnd::OnLBtnDown(int x, int y)
{
    // A second press during a drag keeps the first start corner.
    if (m_dragging == 0) {
        m_dragging = 1;
        m_startX = float(x);
        m_startY = float(y);
    }
    Invalidate();
}

void UIControlRectWnd::OnMouseMove(int x, int y)
{
    Redraw(x, y);
}

void UIControlRectWnd::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(kCaptureCursorAction);
}

void UIControlRectWnd::OnLBtnUp(int x, int y)
{
    // A release without a press has no start corner to measure from.
    if (m_dragging == 0) {
        return;
    }
    m_endX = SnappedEndX(x);
    m_endY = float(y);
    if (m_cancelled == 0) {
        HandOverCapture(SRect { int(std::min(m_startX, m_endX)), int(std::min(m_startY, m_endY)),
            int(std::max(m_startX, m_endX)), int(std::max(m_startY, m_endY)) });
    }
}
