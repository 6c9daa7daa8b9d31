/*
 * Builds the revival box from a table of buttons and routes their presses: the revive button sends
 * its message to the game mode and then deletes the box, while other button ids go to the restart
 * box's handler under this window's id.
 */
#include "windows/hud/uirebirthwnd.h"

#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/msgboxparts.h"
#include "windows/dialogs/uirestartwnd.h"

namespace {

// Four entries carry the restart box's own ids, so SendMsg can hand them to
// UIRestartWnd::RunChoice unchanged; a new id here must be one that either branch handles.
constexpr SMsgBoxChoice kRebirthChoices[] = {
    { { "esc_05a", "esc_05b", "esc_05c" }, UIRebirthWnd::kReviveButton, 29, 22 },
    { { "esc_04a", "esc_04b", "esc_04c" }, UIRestartWnd::kSavePointButton, 29, 45 },
    { { "esc_01a", "esc_01b", "esc_01c" }, UIRestartWnd::kCharSelectButton, 29, 68 },
    { { "esc_03a", "esc_03b", "esc_03c" }, UIRestartWnd::kLeaveButton, 29, 91 },
    { { "esc_02a", "esc_02b", "esc_02c" }, UIRestartWnd::kCancelButton, 29, 119 },
};

} // namespace

void UIRebirthWnd::OnCreate(int /*width*/, int /*height*/)
{
    AddMsgBoxChoices(*this, kRebirthChoices);
    m_defaultButtonId = UIRestartWnd::kCharSelectButton;
}

void UIRebirthWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\win_msgbox1.bmp"), false);
}

std::intptr_t UIRebirthWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kReviveButton) {
        GetUIHost().SendModeMsg(kReviveModeMsg, 0, 0, 0, 0);
        GetUIHost().DeleteWindow(kWindowId);
    } else {
        UIRestartWnd::RunChoice(kWindowId, value1);
    }
    return 0;
}
