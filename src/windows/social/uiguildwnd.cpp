/*
 * Carries what the pages of the guild window share: tab strip, access check, data requests, a
 * timed OK button and a drop-down list. Each page is a window of its own that names its tab
 * through GetPageIndex. A press on another tab sends a switch message, and SwitchPage checks the
 * rights, deletes the current window and makes the chosen one. A page hands on what it doesn't
 * handle, as UIGuildSkillWnd does with presses and messages. g_GuildInfo supplies the access mask,
 * the master flag and the request flags.
 */
#include "windows/social/uiguildwnd.h"

#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kHostRightsRequestModeMsg = 105;
constexpr int kHostGuildDataModeMsg = 107;
constexpr int kHostBasicInfoKind = 0;
constexpr int kHostFirstTabCaptionMsg = 340;
constexpr int kHostTabStep = 66;
constexpr int kHostTabTop = 17;
constexpr int kHostTabBottom = 41;
constexpr int kHostTitleBottom = 16;
constexpr int kHostDropDownWindowId = 26;
constexpr int kHostDropDownRowMsg = 31;
constexpr int kHostDropDownSelectMsg = 40;
constexpr int kHostDropDownReportMsg = 83;
constexpr int kHostDropDownRowHeight = 16;

// The rights bit each page needs; 0 for the pages everyone may open.
constexpr int kPageRights[UIGuildWnd::kPageCount] = { 0, 0x01, 0x02, 0, 0x10, 0x80, 0 };
constexpr int kHostTotalInfoPage = 6;

} // namespace

bool UIGuildWnd::IsPageAllowed(int page, int rightsMask)
{
    // The last page is refused here whatever the mask, although its table entry is 0, so a tab
    // press never opens it.
    if (page < 0 || page >= kHostTotalInfoPage) {
        return false;
    }
    const int bit = kPageRights[page];
    // A mask of 0x10 opens pages 0, 3 and 4 but not 1, 2 or 5. The value -1, for which
    // MakeTabTexts requests the rights, has every bit set and so passes each test.
    return bit == 0 || (rightsMask & bit) != 0;
}

std::string UIGuildWnd::StripNamelessTag(std::string_view name)
{
    // Without the tag, find returns npos and substr keeps the whole name; a name that starts with
    // the tag becomes empty.
    return std::string(name.substr(0, name.find(kNamelessTag)));
}

void UIGuildWnd::Park(UIWindow* child)
{
    if (child) {
        child->Move(kParked, kParked);
    }
}

void UIGuildWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_info);
    if (m_info) {
        m_info->more[0] = GetPageIndex();
    }
}

void UIGuildWnd::MakeTabTexts()
{
    // The first caption marks the job as done, so a second call neither adds another set of
    // children nor asks for the rights again.
    if (m_tabTexts[0]) {
        return;
    }
    if (g_GuildInfo.m_pageAccess == -1) {
        GetUIHost().SendModeMsg(kHostRightsRequestModeMsg, 0, 0, 0, 0);
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto* caption = new UIStaticText;
        caption->Create(62, 15);
        caption->Move(3 + kHostTabStep * tab, 22);
        caption->SetTextEllipsis(GetMsgString(kHostFirstTabCaptionMsg + tab));
        AddChild(caption);
        m_tabTexts[std::size_t(tab)] = caption;
    }
    MakeCloseButton("Alt+G", m_width);
}

void UIGuildWnd::RequestGuildData(std::initializer_list<int> kinds)
{
    UIHost& host = GetUIHost();
    if (g_GuildInfo.m_masterName.empty()) {
        host.SendModeMsg(kHostGuildDataModeMsg, kHostBasicInfoKind, 0, 0, 0);
    }
    for (const int kind : kinds) {
        // The check protects only the flag array; the request itself goes out for any kind.
        if (kind >= 0 && std::size_t(kind) < g_GuildInfo.m_requestFlags.size()) {
            g_GuildInfo.m_requestFlags[std::size_t(kind)] = 1;
        }
        host.SendModeMsg(kHostGuildDataModeMsg, kind, 0, 0, 0);
    }
}

void UIGuildWnd::OnDraw()
{
    DrawBox(0, kHostTabTop, m_width, 24, GetColorChipColor(10, 2));
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The current tab gets the colour of the page body drawn below, and its box ends at 18 +
        // 23 = 41 where the body starts, so the two join up.
        const bool current = tab == GetPageIndex();
        DrawBox(1 + kHostTabStep * tab, 18, 64, 23, current ? GetColorChipColor(2, 2) : GetColorChipColor(14, 6));
    }
    DrawTitleBar(false, "", m_width);
    DrawBox(0, kHostTabBottom, m_width, m_height - kHostTabBottom, GetColorChipColor(14, 6));
    // One pixel narrower on each side than the box before it, which leaves that one showing as a
    // border. The order of the two matters.
    DrawBox(1, kHostTabBottom, m_width - 2, m_height - kHostTabBottom, GetColorChipColor(2, 2));
    DrawButtonBar(2, m_width, 1);
}

void UIGuildWnd::OnLBtnDown(int x, int y)
{
    if (y <= kHostTitleBottom) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // A negative x has to be turned away before the division: -5 / 66 truncates to 0 and would
    // count as the first tab. An x of 140 gives tab 2.
    if (y > kHostTabBottom || x < 0) {
        return;
    }
    const int tab = x / kHostTabStep;
    if (tab < kTabCount && tab != GetPageIndex()) {
        SendMsg(this, kSwitchPageMsg, tab, 0, 0, 0);
    }
}

void UIGuildWnd::SwitchPage(int page)
{
    if (!IsPageAllowed(page, g_GuildInfo.m_pageAccess)) {
        return;
    }
    UIHost& host = GetUIHost();
    // The host defers the deletion, so this page stays valid until the message returns.
    host.DeleteWindow(kGuildWindowId);
    host.MakeWindow(kFirstPageId + page);
}

std::intptr_t UIGuildWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kPlacementMsg:
        m_info = AttachLayoutRecord(*this, value1, kFirstPageId);
        return 0;
    case kRefreshMsg:
        InvalidateAll();
        return 0;
    case kSwitchPageMsg:
        SwitchPage(int(value1));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIGuildWnd::MakeOkButton()
{
    m_okButton = new UIBitmapButton;
    const char* names[] = { "btn_ok", "btn_ok_a", "btn_ok_b", "btn_ok_dis" };
    for (int which = 0; which < 4; ++which) {
        m_okButton->SetBitmapName(std::string("유저인터페이스\\") + names[which] + ".bmp", which);
    }
    // The bitmaps are set first because the button takes its size from them.
    m_okButton->Create(m_okButton->GetMaxWidth(), m_okButton->GetMaxHeight());
    m_okButton->SetId(kOkButtonId);
    AddChild(m_okButton);
    SetDefaultButtonId(kOkButtonId);
}

void UIGuildWnd::PlaceOkButton(bool pending)
{
    if (!m_okButton) {
        return;
    }
    if (g_GuildInfo.m_isMaster != 0 && pending) {
        // Only the master gets to see the button, and only with something pending; otherwise it is
        // parked but remains a child.
        m_okButton->Move(m_width - 61, m_height - 23);
    } else {
        Park(m_okButton);
    }
}

void UIGuildWnd::DisableOkButton()
{
    if (m_okButton) {
        m_okButton->SetEnable(false);
    }
    m_okPressed = true;
    m_okPressedMs = plat::Ms32();
}

void UIGuildWnd::ProcessOkDelay()
{
    // DisableOkButton only notes the time of the press, so the button stays disabled until a call
    // to this method finds that more than kOkDelayMs has passed.
    if (m_okPressed && plat::Ms32() - m_okPressedMs > kOkDelayMs) {
        m_okPressed = false;
        if (m_okButton) {
            m_okButton->SetEnable(true);
        }
    }
}

void UIGuildWnd::OpenDropDown(
    const std::vector<std::string>& rows, int selected, int width, int maxHeight, int x, int y)
{
    UIHost& host = GetUIHost();
    // A list still open is removed first, so the rows below don't join those of an earlier one.
    host.DeleteWindow(kHostDropDownWindowId);
    UIWindow* list = host.MakeWindow(kHostDropDownWindowId);
    if (!list) {
        return;
    }
    for (const std::string& row : rows) {
        list->SendMsg(this, kHostDropDownRowMsg, reinterpret_cast<std::intptr_t>(row.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, kHostDropDownSelectMsg, selected, 0, 0, 0);
    // Three rows ask for 48 pixels; ten would need 160 and are cut to maxHeight if that is less.
    list->Resize(width, std::min(kHostDropDownRowHeight * int(rows.size()), maxHeight));
    list->SendMsg(this, kHostDropDownReportMsg, kFirstPageId + GetPageIndex(), 0, 0, 0);
    int screenX = x;
    int screenY = y;
    // Turns the window's own coordinates into screen coordinates in place, as the list is a
    // separate window and not a child.
    GetGlobalCoor(screenX, screenY);
    list->Move(screenX + 1, screenY + 1);
}

void UIGuildWnd::ShowRedLine(std::string_view text)
{
    GetUIHost().SendMsg(1, text, kRed, 0, 0);
}
