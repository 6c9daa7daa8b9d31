/*
 * Puts up a single picture button whose press leads the player to another window. The base class
 * builds the button and catches its press, then calls the virtual OpenTarget, so a derived notice
 * changes only its bitmap stem or its target.
 */
#include "windows/dialogs/uinotifylevelupwnd.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/uistatuswnd.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kSkillListWnd = 37;

void OpenAndRaise(int windowId)
{
    UIHost& host = GetUIHost();
    if (UIWindow* window = host.MakeWindow(windowId)) {
        host.BringToFront(window);
    }
}

} // namespace

void UINotifyLevelUpWnd::OnCreate(int /*width*/, int /*height*/)
{
    const std::string stem = std::string("유저인터페이스\\basic_interface\\") + IconStem();
    // The first two states share one bitmap: the stem "lv_up" gives lv_up_off.bmp twice, then
    // lv_up_on.bmp.
    AddStateButton<UIBitmapButton>(
        *this, kIconButton, 0, 0, { stem + "_off.bmp", stem + "_off.bmp", stem + "_on.bmp" });
}

std::intptr_t UINotifyLevelUpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        if (value1 == kIconButton) {
            OpenTarget();
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UINotifyLevelUpWnd::OpenTarget()
{
    UIHost& host = GetUIHost();
    UIWindow* status = host.MakeWindow(UIStatusWnd::kWindowId);
    if (!status) {
        return;
    }
    // A height equal to the title bar means the window is folded. Its own mini button is pressed
    // only then, so an open one is left as it is.
    if (status->GetHeight() == UIStatusWnd::kTitleHeight) {
        status->SendMsg(this, kButtonMsg, kMiniButtonId, 0, 0, 0);
    }
    host.BringToFront(status);
}

void UINotifyJobLevelUpWnd::OpenTarget()
{
    OpenAndRaise(kSkillListWnd);
}

void UINotifyQuestWnd::OpenTarget()
{
    OpenAndRaise(kQuestWnd);
}
