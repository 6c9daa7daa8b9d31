/*
 * Builds a foldable bar of icons from a fixed table and turns each press into opening or closing a
 * window, or into a packet. OnCreate makes the icons, their "new" variants and three menu buttons,
 * all disabled; OnDraw then enables the ones that fit the fold state and the marks. Presses arrive
 * in SendMsg, which passes the replay check first, handles folding and marks itself and leaves
 * icon ids to Click. The fold state lives in the client state, the marks in the bar, and a change
 * of either calls Invalidate so that OnDraw can sort the controls again.
 */
#include "windows/hud/uimenuiconwnd.h"

#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "net/replaymgr.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/hud/uimenuicon.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>

namespace {

// In creation order; the rows without an icon take no place.
constexpr UIMenuIconWnd::SEntry kMenuEntries[] = {
    { 175, "status", true, 11, 105 },
    { 178, "equip", true, 10, 104 },
    { 177, "item", true, 8, 106 },
    { 179, "skill", true, 37, 283 },
    { 362, "booking", false, 0, 0 },
    { 182, "party", true, 69, 103 },
    { 356, "guild", true, 59, 3134 },
    { 359, "battle", true, 157, 2003 },
    { 344, "quest", true, 134, 1317 },
    { 202, "map", true, 140, 2859 },
    { 413, "navigation", true, 203, 2353 },
    { 176, "option", true, UIMenuIconWnd::kNoHotkeyWindow, 265 },
    { 444, "bank", true, 251, 3135 },
    { 382, "rec", true, 198, 2350 },
    { 459, "mail", true, 263, 3136 },
    { 456, "achievement", true, 270, 2646 },
    { 494, "tip", true, 315, 3239 },
    { 495, "shop", true, 318, 3137 },
    { 353, "keyboard", true, UIMenuIconWnd::kNoHotkeyWindow, 3128 },
    { 501, "sns", false, 282, 2845 },
    { 523, "attendance", true, 328, 3473 },
    { 527, "adventurerAgency", false, 0, 0 },
};

// The ids whose icon has a "new" variant.
constexpr std::array<int, 5> kMarkableIds { 175, 177, 179, 456, 459 };

// Icons that open a window and clear their own mark when they do.
struct SMenuToggle {
    // The icon's button id, as in the entry table.
    int id;
    // Can differ from the window the entry table names for the hotkey: quest opens 321 but asks
    // for the hotkey of 134.
    int windowId;
    bool clearsMark;
};
// Click searches this table first. An icon that needs a condition, a packet or a choice of windows
// is left out here and has its own case in Click instead.
constexpr SMenuToggle kMenuToggles[] = { { 175, 11, true }, { 178, 10, false }, { 177, 8, true },
    { 179, 37, true }, { 182, 69, false }, { 344, 321, false }, { 202, 140, false }, { 176, 155, false },
    { 456, 270, true }, { 494, 315, false }, { 353, 303, false } };

constexpr int kOptionIconId = 176;
constexpr int kGuildIconId = 356;
constexpr int kBattleIconId = 359;
constexpr int kNavigationIconId = 413;
constexpr int kBankIconId = 444;
constexpr int kRecIconId = 382;
constexpr int kMailIconId = 459;
constexpr int kShopIconId = 495;
constexpr int kAttendanceIconId = 523;
constexpr int kMenuGuildWnd = 59;
constexpr int kMenuGuildHelperWnd = 212;
constexpr int kMenuEntryQueueWnd = 157;
constexpr int kMenuNavigationWnd = 203;
constexpr int kMenuRecControlWnd = 198;
constexpr int kMenuRefiningWnd = 295;
constexpr int kMenuMailWnd = 263;
constexpr int kMenuNpcShopWnd = 22;
constexpr int kMenuCashShopWnd = 318;
constexpr int kMenuAttendanceWnd = 328;
constexpr int kMenuNoMailWhileRefiningMsg = 2992;
constexpr int kMenuRecordingMode = 1;
constexpr int kMenuVariantLift = 6;
// Move lifts the bar by this much and the plain menu and close buttons sit this much lower inside
// it, so asked for y 100 the bar lies at 96 and those two buttons at 100.
constexpr int kMenuBarOverlap = 4;
constexpr int kMenuBackgroundTop = 13;
constexpr std::uint32_t kMenuRedLine = ColorRefFromRgb(0xFF0000);
constexpr const char* kMenuBackground = "유저인터페이스\\menu_icon\\bg_menu.tga";

std::string MenuIconPath(std::string_view name, std::string_view suffix)
{
    // The name "item" with the suffix "_press" ends in bt_item_press.bmp. The views are turned
    // into strings first because a string and a string_view cannot be joined with a plus.
    return "유저인터페이스\\menu_icon\\bt_" + std::string(name) + std::string(suffix) + ".bmp";
}

const UIMenuIconWnd::SEntry* FindMenuEntry(int id)
{
    const auto found = std::ranges::find(kMenuEntries, id, &UIMenuIconWnd::SEntry::id);
    // Turns the end of the table into null, so callers need not know the table. A found pointer
    // stays valid for the whole run, as the table is constant.
    return found != std::end(kMenuEntries) ? found : nullptr;
}

// The icon's name, the status icon taking the Doram look for a Doram character.
std::string_view MenuIconName(const UIMenuIconWnd::SEntry& entry)
{
    // Read while OnCreate builds the icons, so a later change of job does not alter the look of an
    // existing bar.
    if (entry.id == 175 && CClientState::IsDoramJob(g_clientState.m_job)) {
        return "status_doram";
    }
    return entry.name;
}

UIMenuIcon* MakeMenuIcon(UIWindow& bar, int id, const std::string& normal, const std::string& pressed, int x, int y)
{
    // The normal picture is given twice, for the resting and the hovered look, so only a press
    // changes the icon.
    UIMenuIcon* icon = AddStateButton<UIMenuIcon>(bar, id, x, y, { normal, normal, pressed });
    // Stays off until OnDraw decides whether the icon or its variant is to be seen.
    icon->SetEnable(false);
    return icon;
}

UIBitmapButton* MakeMenuButton(UIWindow& bar, std::string_view stem, int y)
{
    // All three menu buttons are born with the unfold id; OnCreate gives the close button its own
    // id afterwards.
    UIBitmapButton* button = AddStateButton<UIBitmapButton>(
        bar, UIMenuIconWnd::kUnfoldButtonId, 0, y, NormalOverPressNames("유저인터페이스\\menu_icon\\" + std::string(stem)));
    button->SetEnable(false);
    return button;
}

bool IsBlockedByReplay(int id)
{
    // Without a replay manager nothing is blocked.
    return g_ReplayMgr && g_ReplayMgr->IsMenuWindowBlocked(id);
}

} // namespace

std::span<const UIMenuIconWnd::SEntry> UIMenuIconWnd::Entries()
{
    return kMenuEntries;
}

std::optional<std::string> UIMenuIconWnd::ToolTipFor(int id)
{
    const SEntry* entry = FindMenuEntry(id);
    // An unknown id and a row without a tooltip window are treated alike.
    if (!entry || entry->toolTipWindow == 0) {
        return std::nullopt;
    }
    std::string hotkey;
    if (CLuaBridge* lua = MainLuaBridge()) {
        // Takes the window id as a number and fills the string. Without a script bridge the string
        // stays empty and the caption stands alone.
        lua->Call("GetBeHaviorOfWindow", "d>s", entry->toolTipWindow, &hotkey);
    }
    std::string toolTip = GetMsgString(entry->captionMsg);
    if (!hotkey.empty()) {
        // The caption "Item" and the hotkey "Alt+E" give "Item (Alt+E)".
        FormatStdString(toolTip, "%s (%s)", GetMsgString(entry->captionMsg), hotkey.c_str());
    }
    // Comes last so that it replaces whatever was built above; the option row asks for a window
    // without a hotkey, so the scripts cannot supply this one.
    if (id == kOptionIconId) {
        FormatStdString(toolTip, "%s (%s)", GetMsgString(entry->captionMsg), "Esc");
    }
    return toolTip;
}

UIMenuIconWnd::UIMenuIconWnd()
    : UIFrameWnd(true)
{
}

bool UIMenuIconWnd::ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    // Deleting doubles as the test whether the window exists: success means it was open and is now
    // closed.
    if (host.DeleteWindow(windowId)) {
        return false;
    }
    // A window that could not be made also answers false, so the caller does not take it for
    // opened.
    return host.MakeWindow(windowId) != nullptr;
}

bool UIMenuIconWnd::IsUnfolded() const
{
    return g_clientState.m_bShowMenuIcon != 0;
}

UIMenuIcon* UIMenuIconWnd::Icon(int id) const
{
    // Uses find because indexing the map would add a null entry for an unknown id, and OnDraw
    // calls every stored icon without a null check.
    const auto found = m_icons.find(id);
    return found != m_icons.end() ? found->second : nullptr;
}

UIMenuIcon* UIMenuIconWnd::NewVariant(int id) const
{
    const auto found = m_newIcons.find(id);
    return found != m_newIcons.end() ? found->second : nullptr;
}

// Placed as asked, not snapped like a frame: the bar overlaps the window above it.
void UIMenuIconWnd::Move(int x, int y)
{
    // Calls UIWindow directly, passing over UIFrameWnd's own Move and its snapping.
    UIWindow::Move(x, y - kMenuBarOverlap);
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIMenuIconWnd::OnCreate(int, int)
{
    // Counts created icons, not table rows. "booking" is the fifth row but has no icon, so "party"
    // gets place 4 at x 177, y 23, and "guild" place 5 starts the next line at x 9, y 66.
    int n = 0;
    for (const SEntry& entry : kMenuEntries) {
        if (!entry.hasIcon) {
            continue;
        }
        const std::string_view name = MenuIconName(entry);
        const int x = IconX(n);
        const int y = IconY(n);
        m_icons[entry.id] = MakeMenuIcon(*this, entry.id, MenuIconPath(name, ""), MenuIconPath(name, "_press"), x, y);
        if (std::ranges::find(kMarkableIds, entry.id) != kMarkableIds.end()) {
            // Shares the id of the plain icon, so a press on either reaches Click the same way.
            m_newIcons[entry.id] = MakeMenuIcon(
                *this, entry.id, MenuIconPath(name, "_new"), MenuIconPath(name, "_new_press"), x, y - kMenuVariantLift);
        }
        ++n;
    }
    // OnDraw and HitTest use these buttons without null checks, so they must exist before the bar
    // is drawn or hit.
    m_menuButton = MakeMenuButton(*this, "bt_menu", kMenuBarOverlap);
    m_newMenuButton = MakeMenuButton(*this, "bt_menu_new", 0);
    m_closeButton = MakeMenuButton(*this, "bt_menu_close", kMenuBarOverlap);
    m_closeButton->SetId(kFoldButtonId);
    // Sends the bar its own current fold state: the stored value does not change, but the message
    // asks for a redraw, which enables the right controls.
    SendMsg(this, kButtonMsg, IsUnfolded() ? kUnfoldButtonId : kFoldButtonId, 0, 0, 0);
}

void UIMenuIconWnd::OnDraw()
{
    // Starts the quads anew, so the background is not added again with each draw and does not
    // linger once the bar is folded.
    ClearQuads();
    // All three go off first and exactly one comes back on below.
    for (UIBitmapButton* button : { m_menuButton, m_newMenuButton, m_closeButton }) {
        button->SetEnable(false);
    }
    const bool unfolded = IsUnfolded();
    if (unfolded) {
        m_closeButton->SetEnable(true);
    } else {
        (m_marked.empty() ? m_menuButton : m_newMenuButton)->SetEnable(true);
    }
    if (unfolded) {
        AddTexture(0, kMenuBackgroundTop, kMenuBackground, 0xFFFFFFFF, 0, 0);
    }
    for (const auto& [id, icon] : m_icons) {
        const bool marked = std::ranges::find(m_marked, id) != m_marked.end();
        UIMenuIcon* variant = NewVariant(id);
        // Gives way to the variant only if there is one. A marked id without a variant, such as
        // 178, keeps its plain icon, yet its mark still turns the folded menu button to the "new"
        // look.
        icon->SetEnable(unfolded && !(marked && variant));
        if (variant) {
            variant->SetEnable(unfolded && marked);
        }
    }
}

void UIMenuIconWnd::SetMark(int id, bool on)
{
    const auto found = std::ranges::find(m_marked, id);
    // An id is in the list at most once, so marking twice changes nothing and one erase is enough
    // to unmark. Ids are not checked against the markable ones.
    if (on && found == m_marked.end()) {
        m_marked.push_back(id);
    } else if (!on && found != m_marked.end()) {
        m_marked.erase(found);
    }
    Invalidate();
}

void UIMenuIconWnd::ClearMark(int id)
{
    // The zero as third value means off; the message takes the same route as a marker sent from
    // outside.
    SendMsg(this, kButtonMsg, kMarkerButtonId, id, 0, 0);
}

void UIMenuIconWnd::Click(int id)
{
    const auto toggle = std::ranges::find(kMenuToggles, id, &SMenuToggle::id);
    if (toggle != std::end(kMenuToggles)) {
        // The order matters: the toggle always runs, and the mark goes only if the window was
        // opened. Closing a window leaves its mark alone.
        if (ToggleWindow(toggle->windowId) && toggle->clearsMark) {
            ClearMark(id);
        }
        return;
    }
    UIHost& host = GetUIHost();
    switch (id) {
    case kGuildIconId: {
        const auto guildId = ClientStateHooks().ownGuildId;
        // A missing hook or a guild id below 1 counts as having no guild and leads to the helper
        // window.
        ToggleWindow(guildId && guildId() >= 1 ? kMenuGuildWnd : kMenuGuildHelperWnd);
        break;
    }
    case kBattleIconId:
        // Where a request object exists it takes the press; the window is toggled here only
        // without one.
        if (IEntryQueueRequest* request = EntryQueueRequest()) {
            request->RequestBattleField();
        } else {
            ToggleWindow(kMenuEntryQueueWnd);
        }
        break;
    case kNavigationIconId:
        if (UIWindow* navigation = host.GetWindow(kMenuNavigationWnd)) {
            // An open navigation window is sent its own close button instead of being deleted, so
            // its own handling of that button decides how it closes.
            navigation->SendMsg(this, kButtonMsg, kCloseButtonId, 0, 0, 0);
        } else {
            host.MakeWindow(kMenuNavigationWnd);
        }
        break;
    case kBankIconId:
        // The account id fills the four bytes from offset 2 of a six byte packet. No window is
        // made here.
        SendWindowTablePacket(kBankPacket, 6,
            [](CPacketWriter& packet) { packet.U32(2, std::uint32_t(g_clientState.m_accountId)); });
        break;
    case kRecIconId:
        if (g_ReplayMgr && g_ReplayMgr->GetMode() == kMenuRecordingMode) {
            ToggleWindow(kMenuRecControlWnd);
        } else {
            host.ShowMsgBox("REC End please", kMsgBoxKindOk, "메시지", 280, 120);
        }
        break;
    case kMailIconId:
        // While the refining window exists, mail is refused with a red chat line, and an open mail
        // window is not closed either.
        if (host.GetWindow(kMenuRefiningWnd)) {
            host.SendMsg(kChatLineMsg, GetMsgString(kMenuNoMailWhileRefiningMsg), kMenuRedLine, 0, 0);
        } else {
            ToggleWindow(kMenuMailWnd);
        }
        break;
    case kShopIconId:
        // With the NPC shop window open the press does nothing at all, not even closing the cash
        // shop.
        if (host.GetWindow(kMenuNpcShopWnd)) {
            break;
        }
        // An open shop is closed locally; otherwise only the request goes out, and this code makes
        // no window itself.
        if (!host.DeleteWindow(kMenuCashShopWnd)) {
            SendWindowTablePacket(kCashShopPacket, 2, [](CPacketWriter&) {});
        }
        break;
    case kAttendanceIconId:
        // The same pattern as the shop: close if open, else send a three byte request whose last
        // byte is the request code.
        if (!host.DeleteWindow(kMenuAttendanceWnd)) {
            SendWindowTablePacket(
                kAttendancePacket, 3, [](CPacketWriter& packet) { packet.U8(2, kAttendanceRequest); });
        }
        break;
    default: break;
    }
}

std::intptr_t UIMenuIconWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The check covers whatever id arrives, so fold, unfold and marker messages can be blocked as
    // well as icons. A blocked message still goes on to UIWindow at the end.
    if (message == kButtonMsg && !IsBlockedByReplay(int(value1))) {
        switch (int(value1)) {
        case kFoldButtonId:
            g_clientState.m_bShowMenuIcon = 0;
            Invalidate();
            break;
        case kUnfoldButtonId:
            g_clientState.m_bShowMenuIcon = 1;
            Invalidate();
            break;
        // The second value is the icon id; a third value of zero or less removes the mark.
        case kMarkerButtonId: SetMark(int(value2), value3 > 0); break;
        default: Click(int(value1)); break;
        }
    } else if (message == kToggleFoldMsg) {
        // Goes through the button path, so the replay check applies here too. UIWindow then gets
        // both the button message and this one.
        SendMsg(this, kButtonMsg, IsUnfolded() ? kFoldButtonId : kUnfoldButtonId, 0, 0, 0);
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

UIWindow* UIMenuIconWnd::HitTest(int x, int y)
{
    if (!IsHitTestable() || !IsShown()) {
        return nullptr;
    }
    if (IsUnfolded()) {
        return UIWindow::HitTest(x, y);
    }
    // Folded, the strip is as wide as the bar and as high as the "new" menu button, whichever
    // button is showing. The far edges are outside: from y 96 with a height of 30, the last row
    // that answers is 125.
    if (x < m_x || x >= m_x + m_width || y < m_y || y >= m_y + m_newMenuButton->GetHeight()) {
        return nullptr;
    }
    // Must choose by the same rule as OnDraw, or the press would go to the button that is
    // disabled.
    return m_marked.empty() ? m_menuButton : m_newMenuButton;
}
