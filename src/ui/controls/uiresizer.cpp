/*
 * Turns a drag on the grip into size requests to the parent. A press takes the mouse capture and
 * records the pointer and the parent's size; each captured move sends a new size as message 14;
 * the release has the parent clamp its position and ends the capture. The parent's size is not
 * changed here directly.
 */
#include "ui/controls/uiresizer.h"

#include "resource/bitmapres.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"

namespace {

// How each type moves the width and the height with the pointer: -1, 0 or +1 times dx, dy.
struct SGripAxes {
    int width;
    int height;
};

// Indexed by m_type, so the order matters. Type 0 dragged 10 pixels left has dx -10 and widens the
// parent by 10.
constexpr SGripAxes kGripAxes[] = {
    { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 }, { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 },
};

} // namespace

bool UIResizer::HoldsCapture() const
{
    return GetUIHost().GetCapture() == this;
}

void UIResizer::SetBitmap(std::string_view name)
{
    m_bitmapName = name;
    TakeBitmapSize(name, m_width, m_height);
}

void UIResizer::SetColor(std::uint32_t lineColor, std::uint32_t backgroundColor)
{
    Invalidate();
    m_lineColor = lineColor;
    m_backgroundColor = backgroundColor;
}

void UIResizer::OnDraw()
{
    if (!m_bitmapName.empty()) {
        DrawBitmap(0, 0, GetUIBitmap(m_bitmapName), true);
        return;
    }
    ClearDC(m_backgroundColor);
    DrawBox(0, 0, m_width, 2, m_lineColor);
}

void UIResizer::OnLBtnDown(int x, int y)
{
    GetUIHost().SetCapture(this);
    m_pressX = x;
    m_pressY = y;
    // Screen coordinates are needed because the grip can move with its parent during the drag,
    // which would shift local points under a still pointer.
    GetGlobalCoor(m_pressX, m_pressY);
    if (m_parent) {
        m_parentWidth = m_parent->GetWidth();
        m_parentHeight = m_parent->GetHeight();
    }
}

void UIResizer::OnMouseMove(int x, int y)
{
    if (!m_parent || !HoldsCapture()) {
        return;
    }
    int screenX = x;
    int screenY = y;
    GetGlobalCoor(screenX, screenY);
    const int dx = screenX - m_pressX;
    const int dy = screenY - m_pressY;
    // Starts from the size at the press, so moves do not add up: 200 wide and dragged 30 right
    // with type 1 asks for 230, and back at the press point for 200 again.
    int width = m_parentWidth;
    int height = m_parentHeight;
    if (m_type >= 0 && m_type < int(std::size(kGripAxes))) {
        width += kGripAxes[m_type].width * dx;
        height += kGripAxes[m_type].height * dy;
    }
    m_parent->SendMsg(this, 14, m_type, width, height, 0);
}

void UIResizer::OnLBtnUp(int, int)
{
    // A release without the capture belongs to no drag of this grip, so another holder keeps its
    // capture.
    if (!HoldsCapture()) {
        return;
    }
    if (m_parent) {
        m_parent->ClampPosition();
    }
    GetUIHost().ReleaseCapture();
}

void UIResizer::OnSetCursor(int x, int y)
{
    const bool over = x >= 0 && x < m_width && y >= 0 && y <= m_height;
    // During a drag the pointer may leave the grip, and the cursor stays the same.
    GetUIHost().SetCursorAction(HoldsCapture() || over ? 2 : 0);
}
