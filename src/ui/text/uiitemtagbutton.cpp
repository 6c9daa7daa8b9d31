/*
 * Turns a press on an item name into either a link for the focused input or a message to the
 * parent, depending on Shift.
 */
#include "ui/text/uiitemtagbutton.h"

#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "ui/text/itemlinktarget.h"

namespace {
constexpr int kTagShowItemMsg = 98;
}

void UIItemTagButton::OnDraw()
{
    DrawCaptionAt(m_textRow);
}

void UIItemTagButton::OnLBtnDown(int x, int y)
{
    if (m_disabled) {
        return;
    }
    if (g_Language && g_Language->IsKeyHeld(plat::VK_SHIFT)) {
        RouteItemLinkToFocus(m_item);
        return;
    }
    const bool inside = Contains(x, y);
    m_state = inside ? 2 : 0;
    Invalidate();
    if (inside && m_parent) {
        // The item travels as a pointer to this button's own member, so it is valid only while the
        // button lives.
        m_parent->SendMsg(this, kTagShowItemMsg, m_id, m_value, reinterpret_cast<std::intptr_t>(&m_item), 0);
    }
}

void UIItemTagButton::OnMouseHover(int x, int y)
{
    if ("<" + m_toolTip + ">" == m_caption) {
        return;
    }
    UITextButton::OnMouseHover(x, y);
}
