/*
 * Offers the ways out of the game as a column of picture buttons. The table pairs bitmaps, button
 * id and position, OnCreate turns it into child buttons, and SendMsg maps the pressed id to a mode
 * message and deletes the box.
 */
#include "windows/dialogs/uiquitwnd.h"

#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/gamemodemsgs.h"
#include "windows/dialogs/msgboxparts.h"

namespace {

constexpr SMsgBoxChoice kChoices[] = {
    { { "esc_01a", "esc_01b", "esc_01c" }, UIQuitWnd::kCharSelectButton, 29, 30 },
    { { "esc_03a", "esc_03b", "esc_03c" }, UIQuitWnd::kLeaveButton, 29, 61 },
    { { "esc_02a", "esc_02b", "esc_02c" }, UIQuitWnd::kCancelButton, 29, 96 },
};

} // namespace

void UIQuitWnd::OnCreate(int /*width*/, int /*height*/)
{
    AddMsgBoxChoices(*this, kChoices);
    // Has to be one of the ids in kChoices, or the default would name a button the box does not
    // have.
    m_defaultButtonId = kLeaveButton;
}

void UIQuitWnd::OnDraw()
{
    DrawMsgBoxBackground(*this);
}

std::intptr_t UIQuitWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    UIHost& host = GetUIHost();
    switch (value1) {
    case kCharSelectButton:
        host.SendModeMsg(kRestartModeMsg, kRestartToCharSelect, 0, 0, 0);
        host.DeleteWindow(kWindowId);
        break;
    case kLeaveButton:
        host.SendModeMsg(kLeaveGameModeMsg, 0, 0, 0, 0);
        host.DeleteWindow(kWindowId);
        break;
    case kCancelButton:
        host.DeleteWindow(kWindowId);
        break;
    // An unknown button id is swallowed with 0 and does not reach the base class.
    default:
        break;
    }
    return 0;
}
