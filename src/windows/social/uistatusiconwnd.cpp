/*
 * Gives both icon windows one shared button and click path. The base class builds the button from
 * IconName and turns its message into OnIconClicked, so a derived class supplies only a bitmap and
 * an action.
 */
#include "windows/social/uistatusiconwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kRefiningOpenMsg = 2992;
constexpr std::uint16_t kOpenRoulettePacket = 0x0A19;

} // namespace

void UIStatusIconWnd::OnCreate(int /*width*/, int /*height*/)
{
    const std::string name(IconName());
    AddStateButton<UIBitmapButton>(*this, kIconButton, 0, 0, { name, name, name });
}

std::intptr_t UIStatusIconWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kIconButton) {
        OnIconClicked();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

std::string_view UIOpenMailBoxWnd::IconName() const
{
    return "유저인터페이스\\basic_interface\\vamelsystem\\renewal\\icon_noti_gotmail.bmp";
}

void UIOpenMailBoxWnd::OnIconClicked()
{
    UIHost& host = GetUIHost();
    // Tested first, so while refining is open a click does not close an open inbox either.
    if (host.GetWindow(kRefineWindow)) {
        host.SendMsg(1, GetMsgString(kRefiningOpenMsg), kRed, 0, 0);
    } else if (!host.DeleteWindow(kInboxWindow)) {
        // DeleteWindow doubles as the test: a false result means there was no inbox to close, so
        // one is opened.
        host.MakeWindow(kInboxWindow);
    }
}

std::string_view UIOpenRoulletteWnd::IconName() const
{
    return "유저인터페이스\\basic_interface\\roullette\\RoulletteIcon.bmp";
}

void UIOpenRoulletteWnd::OnIconClicked()
{
    if (!GetUIHost().GetWindow(kRouletteWindow)) {
        // The packet has a length of 2 and the empty writer adds no fields.
        SendWindowTablePacket(kOpenRoulettePacket, 2, [](CPacketWriter&) { });
    }
}
