/*
 * Runs the controls, tabs and height of the equipment window, for the own character or, with
 * m_otherPlayer set, for another player, whose window gets no show, release, cart or set controls.
 * SendMsg is the hub: button presses, tab changes, the stored layout, the release menu's answer
 * and refreshes arrive there and go on to the helpers. What can be released is read afresh from
 * the client state, so PlaceOwnButtons has to run again after it changes. Button places come from
 * m_fullHeight, taken at creation, and not from the current height, which changes when the window
 * collapses or the set panel opens.
 */
#include "windows/dialogs/uiequipwnd.h"

#include "appbase/mouse.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uilistboxtitle.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kReleaseMenuWnd = 18;
// Added to a button's y to hide it: the release button, normally 60 above the full height, ends up
// 170 below it.
constexpr int kHiddenDrop = 230;
constexpr int kSetPanelWidth = 280;
constexpr int kSetPanelHeight = 179;
constexpr int kSetPanelOpenHeight = 325;
constexpr std::uint16_t kChooseTitlePacket = 0x0A2E;
constexpr int kCloseVendingMsg = 525;
constexpr int kNoTitleMsg = 2686;
// The choice menu's lines.
constexpr const char* kReleaseCartLine = "카트 해제";
constexpr int kReleaseMenuClearMsg = 75;
constexpr int kReleaseMenuLineMsg = 31;
constexpr int kReleaseMenuTargetMsg = 83;
constexpr int kReleaseMenuFitMsg = 30;

// The release states: bits of the own character's option word.
constexpr int kFalconBit = 1 << 4;
constexpr int kRidingBit = 1 << 5;
// Any one of the five bits counts; together they are 0x07880000.
constexpr int kDragonBits = 1 << 19 | 1 << 23 | 1 << 24 | 1 << 25 | 1 << 26;

int OptionWord()
{
    return g_clientState.m_effectState;
}

// The message text of the mount the character can get off (falcon aside), 0 for none.
int MountTextMsg()
{
    // Tests riding, then kMadoBit, then the dragon bits, and the first match wins. Release keeps
    // the same order, so text and request agree when several bits are set.
    const int option = OptionWord();
    if ((option & kRidingBit) != 0) {
        const int job = g_clientState.GetDisplayJob();
        return job == 4082 || job == 4083 || job == 4110 ? 2096 : 442;
    }
    if ((option & UIEquipWnd::kMadoBit) != 0) {
        return 1464;
    }
    if ((option & kDragonBits) != 0) {
        return 1463;
    }
    return 0;
}

// The message text of what the character can release besides a cart, 0 for nothing.
int ReleaseTextMsg()
{
    return (OptionWord() & kFalconBit) != 0 ? 441 : MountTextMsg();
}

bool HasNothingToRelease()
{
    return !g_clientState.HasCart() && ReleaseTextMsg() == 0;
}

std::intptr_t TextValue(const char* text)
{
    // Passes the bare pointer through an integer parameter, so the text has to stay alive until
    // the message call returns.
    return reinterpret_cast<std::intptr_t>(text);
}

} // namespace

std::string UIEquipWnd::ReleaseToolTip()
{
    const int text = ReleaseTextMsg();
    if (g_clientState.HasCart()) {
        // With a cart and something else to release, the general text 3636 is used, as a click
        // then may offer a choice; a cart alone has its own text.
        return GetMsgString(text != 0 ? 3636 : 223);
    }
    return text != 0 ? GetMsgString(text) : "";
}

std::string UIEquipWnd::CartItemsToolTip()
{
    return g_clientState.HasCart() ? GetMsgString(237) : "";
}

bool UIEquipWnd::HasNoCart()
{
    return !g_clientState.HasCart();
}

void UIEquipWnd::OnCreate(int width, int height)
{
    // The own window is 20 pixels taller for the row with the check box and the set button. The
    // resize comes before the size is read, so that the places below count from the new bottom
    // edge.
    m_bottomRow = m_otherPlayer ? 0 : 20;
    if (m_bottomRow != 0) {
        Resize(width, height + m_bottomRow);
    }
    const int fullWidth = GetWidth();
    const int fullHeight = GetHeight();
    if (!m_otherPlayer) {
        m_showBox = MakeCheckBoxEx(kShowCheckBox, 80, 12, GetMsgString(1362), 10, fullHeight - 15,
            g_clientState.m_equipOpenSwitch != 0, nullptr, 12, 0, "유저인터페이스\\checkbox_1.bmp",
            "유저인터페이스\\checkbox_0.bmp");
    }
    MakeBaseButton();
    MakeCloseButton("Alt+Q", 0);
    MakeMiniButton("Ctrl+Q", 0);
    if (!m_otherPlayer) {
        const std::string folder = "유저인터페이스\\basic_interface\\";
        m_releaseButton = AddStateButton<UIBitmapButton>(*this, kReleaseButton, fullWidth / 2 - 18, fullHeight - 60,
            { folder + "btn_off.bmp", folder + "btn_off.bmp", folder + "btn_off.bmp" });
        m_cartButton = AddStateButton<UIBitmapButton>(*this, kCartItemsButton, fullWidth / 2 - 14, fullHeight - 80,
            { folder + "btn_items_off.bmp", folder + "btn_items_on.bmp", folder + "btn_items_on.bmp" });
    }
    // PlaceOwnButtons, called below, measures from this, so it must be set first.
    m_fullHeight = fullHeight;
    m_highlights = { kNoSlot, kNoSlot, kNoSlot };
    m_createdMs = plat::Ms32();
    PlaceOwnButtons();

    m_tabs = new UITabControl;
    m_tabs->Setup(UITabControl::kTop, 17, 20, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabs->AddTab(GetMsgString(1805));
    m_tabs->AddTab(GetMsgString(2419));
    if (!m_otherPlayer) {
        m_tabs->AddTab(GetMsgString(2685));
    }
    AddChild(m_tabs);
    m_tabs->Move(0, 17);

    m_titleList = new UIListBoxTitle;
    m_titleList->Create(3, kBody + 39, fullWidth - 6, 105, 0);
    m_titleList->SetBackgroundColor(225, 225, 225);
    m_titleList->SetId(kTitleList);
    m_titleList->SetShow(0);
    AddChild(m_titleList);

    if (!m_otherPlayer) {
        m_setButton = new UIBasicButton;
        m_setButton->Create(10, 20);
        AddChild(m_setButton);
        const char* caption = GetMsgString(2986);
        m_setButton->SetText(m_setButton->GetTextWidth(caption, 0, 0, 12) + 6, caption);
        m_setButton->SetId(kSetButton);
        m_setButton->Move(fullWidth - m_setButton->GetWidth() - 15, fullHeight - 20);
        // Reopens the panel through the same path as a click. The null sender tells ToggleSetPanel
        // that no button was pressed, so the stored open state is not written again.
        if (g_clientState.IsEquipExtraPanelOpen()) {
            SendMsg(nullptr, kButtonMsg, kSetButton, 0, 0, 0);
        }
    }
}

void UIEquipWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
    if (m_layoutRecord) {
        // Kept beside the stored height so that the layout message can tell a collapsed window
        // from a full one.
        m_layoutRecord->more[0] = m_fullHeight;
    }
}

void UIEquipWnd::RefreshSetPanel()
{
    // The panel is only made when it is first opened, so until then there is nothing to refresh.
    if (m_setPanel) {
        m_setPanel->SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    }
}

void UIEquipWnd::PlaceOwnButtons()
{
    // The other player's window never makes these buttons, and their pointers must not be used.
    if (m_otherPlayer) {
        return;
    }
    const int width = GetWidth();
    m_releaseButton->Move(width / 2 - 18, m_fullHeight - 60 + (HasNothingToRelease() ? kHiddenDrop : 0));
    m_releaseButton->SetToolTip(ReleaseToolTip().c_str());
    m_cartButton->Move(width / 2 - 14, m_fullHeight - 80 + (g_clientState.HasCart() ? 0 : kHiddenDrop));
    m_cartButton->SetToolTip(CartItemsToolTip().c_str());
}

void UIEquipWnd::EnableOwnButtons(bool enable)
{
    if (!m_otherPlayer) {
        m_releaseButton->SetEnable(enable);
        m_cartButton->SetEnable(enable);
    }
}

void UIEquipWnd::Release(int choice)
{
    int kind = 0;
    // Choice 0 means the cart only while there is one. Otherwise the first state that matches is
    // released: without a cart, choice 0 on a riding character sends kind 4.
    if (choice == 0 && g_clientState.HasCart()) {
        kind = 6;
    } else if ((OptionWord() & kFalconBit) != 0) {
        kind = 5;
    } else if ((OptionWord() & kRidingBit) != 0) {
        kind = 4;
    } else if ((OptionWord() & UIEquipWnd::kMadoBit) != 0) {
        kind = 3;
    } else if ((OptionWord() & kDragonBits) != 0) {
        kind = 1;
    }
    GetUIHost().SendModeMsg(GMSG_REQ_B35, kind, 0, 0, 0);
}

void UIEquipWnd::AskReleaseChoice()
{
    UIHost& host = GetUIHost();
    if (IsVendingStallOpen()) {
        host.SendMsg(kChatLineMsg, GetMsgString(kCloseVendingMsg), kRed, 0, 0);
        return;
    }
    const int mount = MountTextMsg();
    UIWindow* menu = nullptr;
    // Only a cart together with a mount needs a choice. A falcon does not count as a mount here,
    // so a cart and a falcon alone go straight to Release(0), which picks the cart.
    if (g_clientState.HasCart() && mount != 0) {
        host.DeleteWindow(kReleaseMenuWnd);
        menu = host.MakeWindow(kReleaseMenuWnd);
    }
    if (menu) {
        menu->SendMsg(this, kReleaseMenuClearMsg, 0, 0, 0, 0);
        // The cart line has to stay first, because Release takes choice 0 as the cart.
        menu->SendMsg(this, kReleaseMenuLineMsg, TextValue(kReleaseCartLine), 0, 0, 0);
        menu->SendMsg(this, kReleaseMenuLineMsg, TextValue(GetMsgString(mount)), 0, 0, 0);
        menu->SendMsg(this, kReleaseMenuTargetMsg, kWindowId, 0, 0, 0);
        menu->SendMsg(this, kReleaseMenuFitMsg, 0, 0, 0, 0);
        // The size is read after the fit message. The inner max keeps the upper limit from falling
        // below 0, which std::clamp does not allow. On a screen 1024 wide, a menu 200 wide opens
        // no further right than 824.
        const int x = std::clamp(g_mouse.GetX() + 1, 0, std::max(g_screenWidth - menu->GetWidth(), 0));
        const int y = std::clamp(g_mouse.GetY() + 1, 0, std::max(g_screenHeight - menu->GetHeight(), 0));
        menu->Move(x, y);
    } else {
        // Without the menu window the cart goes first, as the menu's first line would.
        Release(0);
    }
    PlaceOwnButtons();
    Invalidate();
}

void UIEquipWnd::ToggleSetPanel(bool fromSetButton)
{
    if (!m_setPanel) {
        m_setPanel = MakeSwapEquipmentPanel();
        if (!m_setPanel) {
            return;
        }
        m_setPanel->Create(kSetPanelWidth, kSetPanelHeight);
        // A new panel starts hidden and parked far outside the window, the same state
        // CloseSetPanel leaves, so the first call goes on to open it.
        m_setPanel->Move(-1000, -1000);
        m_setPanel->SetShow(0);
        AddChild(m_setPanel);
    }
    if (auto* panel = dynamic_cast<ISwapEquipmentPanel*>(m_setPanel)) {
        // Chosen before the panel is shown, so it opens with the set that belongs to the current
        // tab.
        panel->SetEquipSet(m_tab == kSpecialTab ? 2 : 1);
    }
    if (m_setPanel->IsShown()) {
        CloseSetPanel();
        return;
    }
    m_setPanel->SetShow(1);
    m_setPanel->Move(0, kBaseHeight);
    Resize(GetWidth(), m_bottomRow + kSetPanelOpenHeight);
    // Only a press of the set button records the panel as open. Reopening it at creation or on a
    // tab change merely follows the recorded state.
    if (fromSetButton) {
        g_clientState.SetEquipExtraPanelOpen(true);
    }
    Invalidate();
}

void UIEquipWnd::CloseSetPanel()
{
    if (!m_setPanel || !m_setPanel->IsShown()) {
        return;
    }
    m_setPanel->SetShow(0);
    m_setPanel->Move(-1000, -1000);
    // Goes back to the base height plus the own window's extra row. The stored open state is left
    // alone, which lets SwitchTab bring the panel back after the title tab.
    Resize(GetWidth(), m_bottomRow + kBaseHeight);
    Invalidate();
}

void UIEquipWnd::FillTitleList()
{
    m_titleList->ResetContent();
    // The first row carries id 0, so choosing it sends a title id of 0.
    m_titleList->AddItem(GetMsgString(kNoTitleMsg), 0);
    for (const int titleId : g_clientState.m_earnedTitles) {
        m_titleList->AddItem(g_clientState.GetTitleString(titleId), titleId);
    }
    m_titleList->UpdateScrollBar();
}

void UIEquipWnd::SwitchTab(int tab)
{
    // Set before anything else, because ToggleSetPanel reads it to choose the equipment set.
    m_tab = tab;
    m_titleList->SetShow(tab == kTitleTab ? 1 : 0);
    if (tab == kTitleTab) {
        FillTitleList();
        CloseSetPanel();
        if (m_setButton) {
            m_setButton->Move(-1000, -1000);
            m_setButton->SetState(0);
        }
    } else if (m_setButton) {
        m_setButton->Move(GetWidth() - m_setButton->GetWidth() - 15, kBody + 147);
        if (m_setPanel) {
            if (auto* panel = dynamic_cast<ISwapEquipmentPanel*>(m_setPanel)) {
                panel->SetEquipSet(tab + 1);
            }
            // The title tab closed the panel without clearing the stored state, so it reopens
            // here. The check for a shown panel matters: the call is a toggle and would close an
            // open one.
            if (g_clientState.IsEquipExtraPanelOpen() && !m_setPanel->IsShown()) {
                ToggleSetPanel(false);
            }
        }
    }
    Invalidate();
}

void UIEquipWnd::ToggleHeight()
{
    const int before = GetHeight();
    // Any height but the collapsed one collapses, including that of a window with the set panel
    // open.
    Resize(GetWidth(), before == kCollapsedHeight ? m_fullHeight : kCollapsedHeight);
    AfterHeightChange(*this, before);
}

void UIEquipWnd::ToggleCartItems()
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(kItemMergeWnd)) {
        return;
    }
    // During a replay the cart window stays as it is unless option byte 2 is there and not zero; a
    // missing option hook counts as zero.
    if (const SWindowMgrHooks* hooks = CurrentWindowMgrHooks(); hooks && hooks->isReplayPlaying
        && hooks->isReplayPlaying() && !(hooks->replayOptionByte && hooks->replayOptionByte(2) != 0)) {
        return;
    }
    // Closing comes before the cart test, so a window left open after the cart is gone can still
    // be closed.
    if (host.GetWindow(kCartItemsWnd)) {
        host.DeleteWindow(kCartItemsWnd);
    } else if (g_clientState.HasCart()) {
        host.MakeWindow(kCartItemsWnd);
    }
}

std::intptr_t UIEquipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCloseButtonId:
            GetUIHost().DeleteWindow(m_otherPlayer ? kOtherWindowId : kWindowId);
            return 0;
        case kMiniButtonId:
            ToggleHeight();
            return 0;
        case kShowCheckBox:
            if (!m_otherPlayer) {
                // Only asks for the change. The box is set from the client state's switch when a
                // refresh arrives.
                GetUIHost().SendModeMsg(GMSG_REQ_EQUIP_WINDOW_OPTION, value2, 0, 0, 0);
            }
            return 0;
        case kReleaseButton:
            AskReleaseChoice();
            return 0;
        case kCartItemsButton:
            ToggleCartItems();
            return 0;
        case kTitleList:
            SendWindowTablePacket(kChooseTitlePacket, 6,
                [value2](CPacketWriter& packet) { packet.U32(2, std::uint32_t(std::int32_t(value2))); });
            return 0;
        case kSetButton:
            if (!m_otherPlayer) {
                ToggleSetPanel(sender != nullptr && sender == m_setButton);
            }
            return 0;
        default:
            break;
        }
        break;
    case kTabMsg:
        // An index outside the known tabs is swallowed without changing anything.
        if (value1 >= kNormalTab && value1 <= kTitleTab) {
            SwitchTab(int(value1));
        }
        return 0;
    case kLayoutMsg:
        m_layoutRecord = TakeLayoutRecord(value1, kWindowId);
        if (m_layoutRecord) {
            // A stored height other than the full one means the window was collapsed. An open set
            // panel makes the heights differ too, so that case is left out.
            if (m_layoutRecord->h != m_layoutRecord->more[0] && !g_clientState.IsEquipExtraPanelOpen()) {
                Resize(GetWidth(), kCollapsedHeight);
            }
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        return 0;
    case kChoiceMsg:
        // The answer of the release menu, which was given this window's id as its target; value1
        // is the chosen line, counted from 0.
        Release(int(value1));
        PlaceOwnButtons();
        Invalidate();
        return 0;
    case kRefreshMsg:
        // The title list is filled only while its tab is shown; SwitchTab fills it again on the
        // way in, so a refresh on another tab can skip it.
        if (m_tab == kTitleTab) {
            FillTitleList();
        } else if (!m_otherPlayer) {
            m_showBox->SetCheckQuiet(g_clientState.m_equipOpenSwitch != 0 ? 1 : 0);
            PlaceOwnButtons();
        }
        Invalidate();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
