/*
 * Offers the choices after a death as a column of picture buttons built from a table. SendMsg
 * passes button presses to the static RunChoice, which sends the matching mode message and deletes
 * the box whose id it was given; other messages go to the base class.
 */
#include "windows/dialogs/uirestartwnd.h"

#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/gamemodemsgs.h"
#include "windows/dialogs/msgboxparts.h"

namespace {

constexpr SMsgBoxChoice kRestartChoices[] = {
    { { "esc_04a", "esc_04b", "esc_04c" }, UIRestartWnd::kSavePointButton, 29, 22 },
    { { "esc_01a", "esc_01b", "esc_01c" }, UIRestartWnd::kCharSelectButton, 29, 45 },
    { { "esc_03a", "esc_03b", "esc_03c" }, UIRestartWnd::kLeaveButton, 29, 68 },
    { { "esc_02a", "esc_02b", "esc_02c" }, UIRestartWnd::kCancelButton, 29, 96 },
};

} // namespace

void UIRestartWnd::OnCreate(int /*width*/, int /*height*/)
{
    AddMsgBoxChoices(*this, kRestartChoices);
    m_defaultButtonId = kCharSelectButton;
}

void UIRestartWnd::OnDraw()
{
    DrawMsgBoxBackground(*this);
}

std::intptr_t UIRestartWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // The result is ignored: an unknown button does nothing here and is still answered with 0.
    RunChoice(kWindowId, value1);
    return 0;
}

// Uses no member, only the host and the given id, so another box can share it and the code after a
// DeleteWindow does not depend on the box. The false result lets a caller go on to handle buttons
// of its own.
bool UIRestartWnd::RunChoice(int boxWindowId, std::intptr_t button)
{
    UIHost& host = GetUIHost();
    switch (button) {
    case kSavePointButton:
        host.SendModeMsg(kRestartModeMsg, kRestartAtSavePoint, 0, 0, 0);
        host.DeleteWindow(boxWindowId);
        return true;
    case kCharSelectButton:
        host.SendModeMsg(kRestartModeMsg, kRestartToCharSelect, 0, 0, 0);
        host.DeleteWindow(boxWindowId);
        host.DeleteWindow(kRouletteWindowId);
        return true;
    case kLeaveButton:
        host.DeleteWindow(boxWindowId);
        host.SendModeMsg(kLeaveGameModeMsg, 0, 0, 0, 0);
        return true;
    case kCancelButton:
        host.DeleteWindow(boxWindowId);
        return true;
    default:
        return false;
    }
}
