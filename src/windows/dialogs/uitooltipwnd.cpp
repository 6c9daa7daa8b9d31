/*
 * Puts up a small dialog with a two-line list and two buttons, and asks the host to delete it when
 * either button's id arrives.
 */
#include "windows/dialogs/uitooltipwnd.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>

void UIToolTipWnd::OnCreate(int width, int height)
{
    // The lower limits keep the list usable in a tiny window: a width of 40 would leave 16, so 20
    // is used.
    m_list = new UIListBox;
    // Drawn without a background of its own, over the dialog's box.
    m_list->Create(12, 22, std::max(width - 24, 20), std::max(height - 60, 30), 1);
    m_list->SetId(kOkButton);
    m_list->AddItem("__________");
    m_list->AddItem("**********");
    AddChild(m_list);
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 91, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
}

void UIToolTipWnd::OnDraw()
{
    DrawSysBox(0, 0, GetWidth(), GetHeight());
}

std::intptr_t UIToolTipWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Only the id is compared, not the sender, and the list shares the OK id, so a button message
    // from the list closes the dialog too.
    if (value1 == kOkButton || value1 == kCancelButton) {
        GetUIHost().PostDelete(this);
    }
    return 0;
}
