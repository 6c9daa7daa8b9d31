/*
 * Routes a click on a tag caption: Shift offers the item to the focused window, otherwise the base
 * button handles it.
 */
#include "ui/lists/uitagbutton.h"

#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "ui/uihost.h"

void UITagButton::OnLBtnUp(int x, int y)
{
    if (m_disabled) {
        return;
    }
    if (g_Language && g_Language->IsKeyHeld(plat::VK_SHIFT)) {
        UIHost& host = GetUIHost();
        if (UIWindow* focus = host.GetFocusEdit(); focus && m_item.m_isIdentified) {
            focus->SendMsg(this, kHandItemMsg, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
        }
        // The base handler is skipped here, so the capture is released directly.
        host.ReleaseCapture();
        return;
    }
    UITextButton::OnLBtnUp(x, y);
}
