/*
 * Runs the guild helper, the guild-name dialog and the guild tips, which reach one another only by
 * window id through the UI host, so each must cope with the others being closed. The helper moves
 * the name window along with itself by docking it again after each mouse move. The dialog derives
 * from the helper for its ids and button member but replaces its drag, placement and message
 * handling. A typed name passes the checks in SendName and then goes to the game mode as a plain
 * pointer.
 */
#include "windows/social/uiguildhelperwnd.h"

#include "gamedata/guildtiplist.h"
#include "gamedata/msgstringtable.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kHelperButtonMsg = 6;
constexpr int kHelperPlacementMsg = 34;
constexpr int kCreateGuildModeMsg = 112;
constexpr int kDisbandGuildModeMsg = 106;
constexpr int kHelperTitleBottom = 16;
constexpr int kDockGap = 2;
constexpr std::uint32_t kHelperRed = 0x0000FF;
constexpr std::uint32_t kOpaque = 255;
constexpr const char* kHelperFolder = "유저인터페이스\\guild_helper\\";
constexpr const char* kInterfaceFolder = "유저인터페이스\\";

} // namespace

void UIGuildHelperWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_info);
}

void UIGuildHelperWnd::OnCreate(int width, int height)
{
    const std::string folder = kHelperFolder;
    AddStateButton<UIBitmapButton>(*this, kHelpButtonId, 8, height - 24, PlainABNames(folder + "btn_help"));
    AddStateButton<UIBitmapButton>(*this, kCreateButtonId, 70, height - 24, PlainABNames(folder + "create_guild"));
    m_lastButton = AddStateButton<UIBitmapButton>(
        *this, kOkButtonId, width - 52, height - 24, PlainABNames(folder + "btn_ok"));
}

void UIGuildHelperWnd::OnDraw()
{
    DrawTitleBar(false, GetMsgString(2074), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    TextOut(15, 32, GetMsgString(2075), 0, 0, 12, 0);
}

void UIGuildHelperWnd::DockCreateWnd()
{
    if (UIWindow* create = GetUIHost().GetWindow(kCreateWindowId)) {
        // A helper at x 230 and 200 wide puts the docked window at x 432.
        create->Move(m_x + m_width + kDockGap, m_y);
    }
}

void UIGuildHelperWnd::OnLBtnDown(int x, int y)
{
    // A press lower down does not even reach the base class, so it neither starts a drag nor fades
    // the docked window.
    if (y > kHelperTitleBottom) {
        return;
    }
    UIFrameWnd::OnLBtnDown(x, y);
    if (UIWindow* create = GetUIHost().GetWindow(kCreateWindowId)) {
        create->SetFadeTarget(kDragAlpha);
    }
}

void UIGuildHelperWnd::OnMouseMove(int x, int y)
{
    UIFrameWnd::OnMouseMove(x, y);
    // Docking comes after the base class has handled the move, because it reads this window's m_x
    // and m_y.
    DockCreateWnd();
}

void UIGuildHelperWnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    if (UIWindow* create = GetUIHost().GetWindow(kCreateWindowId)) {
        // Restored on every release, whether or not a drag was going on.
        create->SetFadeTarget(kOpaque);
    }
}

std::intptr_t UIGuildHelperWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    if (message == kHelperButtonMsg) {
        switch (value1) {
        case kOkButtonId:
            // The helper's own window goes last, and nothing after that touches a member.
            host.DeleteWindow(kTipWindowId);
            host.DeleteWindow(kCreateWindowId);
            host.DeleteWindow(kWindowId);
            return 0;
        case kHelpButtonId:
            // DeleteWindow's result makes this a toggle: the window is made only when there was
            // none to delete.
            if (!host.DeleteWindow(kTipWindowId)) {
                host.MakeWindow(kTipWindowId);
            }
            return 0;
        case kCreateButtonId:
            if (!host.DeleteWindow(kCreateWindowId)) {
                host.MakeWindow(kCreateWindowId);
                // A new window has to be docked here, as the next docking would come only with a
                // mouse move.
                DockCreateWnd();
            }
            return 0;
        default:
            break;
        }
    } else if (message == kHelperPlacementMsg) {
        // Kept for StoreInfo, which writes the placement back through it; it may be null.
        m_info = reinterpret_cast<SPlacementRecord*>(value1);
        if (m_info) {
            SPlacementRecord& record = *m_info;
            const int screenWidth = g_screenWidth;
            const int screenHeight = g_screenHeight;
            // The size is checked first, so the subtractions work with a positive width and
            // height. On a screen 1024 wide, a record 200 wide is accepted up to x 824 and
            // replaced from 825 on.
            if (record.w <= 0 || record.h <= 0 || record.x < 0 || record.y < 0 || record.x > screenWidth - record.w
                || record.y > screenHeight - record.h) {
                // The record is a reference, so the defaults also replace the values in the window
                // manager's own record.
                record.x = 230;
                record.y = 0;
                record.w = 200;
                record.h = 150;
            }
            // Only the position is applied; the record's size serves the check above and does not
            // resize the window.
            Move(record.x, record.y);
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

UICreateGuildWnd::UICreateGuildWnd(int mode)
    : m_mode(mode == kDisbandMode ? kDisbandMode : kCreateMode)
{
}

void UICreateGuildWnd::OnCreate(int width, int height)
{
    m_nameEdit = new UIEditCtrl;
    m_nameEdit->Create(124, 20);
    m_nameEdit->Move(13, 42);
    m_nameEdit->SetMaxLength(kMaxNameBytes);
    m_nameEdit->SetFillColor(230, 230, 230);
    AddChild(m_nameEdit);
    const std::string folder = kInterfaceFolder;
    m_lastButton
        = AddStateButton<UIBitmapButton>(*this, kOkButtonId, width - 92, height - 24, PlainABNames(folder + "btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButtonId, width - 46, height - 24, PlainABNames(folder + "btn_cancel"));
    GetUIHost().SetFocusEdit(m_nameEdit);
    SetDefaultButtonId(kOkButtonId);
}

void UICreateGuildWnd::OnDraw()
{
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    DrawTitleBar(false, GetMsgString(m_mode == kCreateMode ? 2076 : 2088), 0);
    TextOut(16, 23, GetMsgString(m_mode == kCreateMode ? 2077 : 2089), 0, 0, 12, 0);
}

// Refuses a bad name with a chat line and leaves the window open, so the player can correct it.
void UICreateGuildWnd::SendName()
{
    // A local copy, because the pointer sent to the game mode below must stay valid throughout the
    // call.
    const std::string name = m_nameEdit->GetText();
    // With the whole text selected, the next typing replaces a refused name.
    m_nameEdit->SelectAll();
    UIHost& host = GetUIHost();
    if (name.empty()) {
        host.SendMsg(1, GetMsgString(2080), kHelperRed, 0, 0);
        return;
    }
    // Either tag alone is enough to refuse the name, wherever it stands; the comparison is case
    // sensitive.
    if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos) {
        host.SendMsg(1, GetMsgString(2812), kHelperRed, 0, 0);
        return;
    }
    // Points into the local string, so it is valid only until this method returns; a receiver that
    // needs the name longer has to copy it.
    const auto nameValue = reinterpret_cast<std::intptr_t>(name.c_str());
    if (m_mode == kCreateMode) {
        // The creation result closes the helper windows.
        host.SendModeMsg(kCreateGuildModeMsg, nameValue, 0, 0, 0);
        return;
    }
    host.SendModeMsg(kDisbandGuildModeMsg, nameValue, 0, 0, 0);
    // Closes without waiting for the outcome, unlike create mode. It stays the last statement
    // because it deletes this very window.
    host.DeleteWindow(kDisbandWindowId);
}

std::intptr_t UICreateGuildWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kHelperButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButtonId) {
        SendName();
    } else if (value1 == kCancelButtonId) {
        // The mode decides which id this window was opened under.
        GetUIHost().DeleteWindow(m_mode == kCreateMode ? kCreateWindowId : kDisbandWindowId);
    }
    // Button messages with other ids end here too and do not reach the base class.
    return 0;
}

void UIGuildTipWnd::OnCreate(int width, int height)
{
    m_viewer = new UITextViewer;
    m_viewer->Create(10, 22, width - 15, height - 55, 0);
    m_viewer->SetViewerColor(0xFF000000u | GetColorChipColor(2, 2));
    AddChild(m_viewer);
    std::vector<Tip> tips;
    // Each line is appended by a message of its own, so the viewer wraps every line separately.
    for (const Tip& tip : g_GuildTipList.GetTips(tips)) {
        for (const std::string& line : tip) {
            m_viewer->SendMsg(
                this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kLineWrapBytes, 0, 0);
        }
    }
    std::string closeStem(kInterfaceFolder);
    closeStem += "btn_close";
    m_closeButton = AddStateButton<UIBitmapButton>(*this, kCloseButtonId, width - 50, height - 24, PlainABNames(closeStem));
}

void UIGuildTipWnd::OnDraw()
{
    DrawTitleBar(false, GetMsgString(2078), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
}

// Nothing is passed on to UIFrameWnd::SendMsg, not even the placement message, so this window
// attaches no placement record.
std::intptr_t UIGuildTipWnd::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    if (message == kHelperButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    }
    return 0;
}
