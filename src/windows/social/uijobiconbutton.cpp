/*
 * Draws a member's job icon and passes mouse presses and releases on to the list window, adding
 * the button's own position so that the list sees the point in its coordinates.
 */
#include "windows/social/uijobiconbutton.h"

#include "ui/controls/uiimage.h"
#include "ui/uihost.h"

void UIJobIconButton::OnDraw()
{
    const std::string& name = CurrentBitmapName();
    if (m_grey) {
        DrawTintedBitmap(0, 0, 0, GetUIBitmap(name), true, false);
    } else {
        DrawBitmap(0, 0, GetUIBitmap(name), true);
    }
    // The new look is stored before the parent is invalidated, so a following draw finds no
    // difference and asks for nothing more. The first draw counts as a change through m_drawn.
    const bool changed = !m_drawn || name != m_drawnName || m_grey != m_drawnGrey;
    m_drawn = true;
    m_drawnName = name;
    m_drawnGrey = m_grey;
    if (changed && GetParent()) {
        GetParent()->Invalidate();
    }
}

void UIJobIconButton::SetPicture(const std::string& name)
{
    if (name == m_picture) {
        return;
    }
    m_picture = name;
    for (const int state : { kNormal, kOver, kPressed }) {
        SetBitmapName(name, state);
    }
}

UIWindow* UIJobIconButton::ListWindow()
{
    return GetUIHost().GetWindow(kListWindowId);
}

void UIJobIconButton::OnLBtnDown(int x, int y)
{
    if (UIWindow* list = ListWindow()) {
        list->OnLBtnDown(x + GetX(), y + GetY());
    }
}

void UIJobIconButton::OnLBtnUp(int x, int y)
{
    if (UIWindow* list = ListWindow()) {
        list->OnLBtnUp(x + GetX(), y + GetY());
    }
}

void UIJobIconButton::OnRBtnUp(int x, int y)
{
    if (UIWindow* list = ListWindow()) {
        list->OnRBtnUp(x + GetX(), y + GetY());
    }
}
