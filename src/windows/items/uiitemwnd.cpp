#include "windows/items/uiitemwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiresizer.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/itemlinktarget.h"
#include "ui/uihost.h"
#include "windows/items/uinoticemessagebox_locksellitem.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kInvMsgButton = 6;
constexpr int kInvMsgResize = 14;
constexpr int kInvMsgTab = 22;
constexpr int kInvMsgRefill = 23;
constexpr int kInvMsgLayout = 34;
constexpr int kInvMsgPerform = 38;
constexpr int kInvMsgCraftSlotReturn = 75;
constexpr int kInvMsgMailAdd = 104;

constexpr int kInvTradeWnd = 31;
constexpr int kInvCraftProcessWnd = 80;
constexpr int kInvMailComposeWnd = 264;
constexpr int kInvRefiningWnd = 295;

constexpr std::uint16_t kInvFavoriteMovePacket = 0x0907;
constexpr std::array<int, 4> kInvTabCaptionMsgs { 1465, 2050, 1471, 2051 };
constexpr std::uint32_t kInvFavoriteTabColor = 0xFFDECE;
constexpr std::uint32_t kInvRed = 0x0000FF;
constexpr int kInvCollapsedHeight = 17;

const char* const kInvDealLockOff = "유저인터페이스\\inventory\\bt_itemDeal_lock_off.bmp";
const char* const kInvDealLockOffOver = "유저인터페이스\\inventory\\bt_itemDeal_lock_over.bmp";
const char* const kInvDealLockOffPress = "유저인터페이스\\inventory\\bt_itemDeal_lock_press.bmp";
const char* const kInvDealLockOn = "유저인터페이스\\inventory\\bt_itemdeal_lock_on.bmp";
const char* const kInvDealLockOnOver = "유저인터페이스\\inventory\\bt_itemDeal_lock_on_over.bmp";
const char* const kInvDealLockOnPress = "유저인터페이스\\inventory\\bt_itemDeal_lock_on_press.bmp";

void InvSendMode(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0)
{
    GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

bool InvIsWindowOpen(int windowId)
{
    return GetUIHost().GetWindow(windowId) != nullptr;
}

void InvSetButtonBitmaps(UIBitmapButton* button, const char* normal, const char* over, const char* pressed)
{
    if (!button) {
        return;
    }
    button->SetBitmapName(normal, UIBitmapButton::kNormal);
    button->SetBitmapName(over, UIBitmapButton::kOver);
    button->SetBitmapName(pressed, UIBitmapButton::kPressed);
    button->Invalidate();
}

} // namespace

UIItemWnd::UIItemWnd() = default;

int UIItemWnd::TabOfItemType(int itemType)
{
    switch (itemType) {
    case 0:
    case 1:
    case 2:
    case 18:
        return 0;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return 1;
    case 3:
    case 6:
    case 7:
    case 10:
    case 16:
    case 17:
    case 19:
        return 2;
    default:
        return -1;
    }
}

std::uint32_t UIItemWnd::CountColor(int count, int capacity)
{
    return count < capacity ? 0x232323 : kInvRed;
}

void UIItemWnd::OnCreate(int width, int height)
{
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kCornerGrip);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, kTitleHeight, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    PlaceGripAndScrollBar();
    m_baseButton = MakeBaseButton();
    m_miniButton = MakeMiniButton("Ctrl+E", width);
    m_closeButton = MakeCloseButton("Alt+E", width);
    m_expandedHeight = height;
    m_columnCount = (width - kGridLeft) / kSlotPitch;
    m_rowCount = (height - kTitleHeight - kButtonBarHeight) / kSlotPitch;
    m_subFilter0 = 3;
    m_subFilter1 = 3;
    m_subFilter2 = 4;

    m_tabStrip = new UITabControl;
    m_tabStrip->Setup(0, 17, 10, true, false, true, 0, 0, 0, 0, 0, 0);
    m_tabStrip->Move(3, 18);
    for (int msg : kInvTabCaptionMsgs) {
        m_tabStrip->AddTab(GetMsgString(msg));
    }
    m_tabStrip->SetTabColor(kFavoriteTab, kInvFavoriteTabColor);
    AddChild(m_tabStrip);

    m_dropLockBox = new UICheckBox;
    m_dropLockBox->SetBitmap(
        "유저인터페이스\\inventory\\item_drop_lock_on.bmp", "유저인터페이스\\inventory\\item_drop_lock_off.bmp");
    m_dropLockBox->Create(14, 11);
    m_dropLockBox->SetCheckQuiet(g_clientState.m_bLockItemDropFromItemWnd);
    m_dropLockBox->SetToolTip(GetMsgString(2843));
    AddChild(m_dropLockBox);

    m_compareBox = new UICheckBox;
    m_compareBox->SetBitmap(
        "유저인터페이스\\inventory\\item_compare_on.bmp", "유저인터페이스\\inventory\\item_compare_off.bmp");
    m_compareBox->Create(12, 12);
    m_compareBox->SetId(kCompareBox);
    m_compareBox->SetCheckQuiet(g_clientState.m_bItemCompare);
    m_compareBox->SetToolTip(GetMsgString(2842));
    AddChild(m_compareBox);

    const std::string countIcon = "유저인터페이스\\inventory\\icon_num.bmp";
    m_itemCountButton = AddStateButton<UIBitmapButton>(*this, kItemCountButton, 23, height - 17,
        { countIcon, countIcon, countIcon });
    m_itemCountButton->SetToolTip(GetMsgString(3560));
    const bool locked = g_clientState.m_bBlockPrivateTab != 0;
    m_dealLockButton = AddStateButton<UIBitmapButton>(*this, kDealLockButton, 124, height - 19,
        { locked ? kInvDealLockOn : kInvDealLockOff, kInvDealLockOffOver, kInvDealLockOffPress });
    m_dealLockButton->SetToolTip(GetMsgString(2952));
    m_sortButton = AddStateButton<UIBitmapButton>(*this, kSortButton, 157, height - 19,
        { "유저인터페이스\\inventory\\bt_sort.bmp", "유저인터페이스\\inventory\\bt_sort_over.bmp",
            "유저인터페이스\\inventory\\bt_sort_press.bmp" });
    m_sortButton->SetToolTip(GetMsgString(3007));
    PlaceBottomChildren();
    SendMsg(this, kInvMsgRefill, 0, 0, 0, 0);
}

void UIItemWnd::PlaceBottomChildren()
{
    const int height = GetHeight();
    const auto place = [](UIWindow* child, int x, int y) {
        if (child) {
            child->Move(x, y);
        }
    };
    place(m_dropLockBox, 79, height - 16);
    place(m_compareBox, 103, height - 17);
    place(m_itemCountButton, 23, height - 17);
    place(m_dealLockButton, 124, height - 19);
    place(m_lockSellNotice, 30, height - 50);
    place(m_sortButton, 157, height - 19);
}

void UIItemWnd::OnProcess()
{
    if (m_lockSellNotice) {
        m_lockSellNotice->OnProcess();
    }
}

void UIItemWnd::StoreInfo()
{
    if (!m_layoutRecord) {
        return;
    }
    m_layoutRecord->x = GetX();
    m_layoutRecord->y = GetY();
    m_layoutRecord->w = GetWidth();
    m_layoutRecord->h = GetHeight();
    m_layoutRecord->more[0] = m_expandedHeight;
    m_layoutRecord->more[1] = m_currentTab;
    m_layoutRecord->more[2] = m_subFilter0;
    m_layoutRecord->more[3] = m_subFilter1;
    m_layoutRecord->more[4] = m_subFilter2;
}

void UIItemWnd::Refill()
{
    if (m_currentTab == kFavoriteTab && g_clientState.m_favoritesSorted != 0) {
        LoadFavoriteItems();
        return;
    }
    m_itemList.clear();
    const int count = g_clientState.GetItemCount();
    for (int n = 0; n < count; ++n) {
        SItemInfo item = g_clientState.GetInventoryItemAt(n);
        if (item.m_index == 0) {
            continue;
        }
        const bool listed = item.m_stateB != 0 ? m_currentTab == kFavoriteTab : TabOfItemType(item.m_itemType) == m_currentTab;
        if (listed) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemWnd::ResizeToTabs(int wantedWidth, int wantedHeight)
{
    const int strip = m_tabStrip ? m_tabStrip->GetHeight() : 0;
    const int width = 280 + kSlotPitch * ((std::clamp(wantedWidth, 232, 320) - 280) / kSlotPitch);
    const int clamped = std::max(std::clamp(wantedHeight, 102, 240), strip + 38);
    const int slots = (clamped - strip - 38) / kSlotPitch;
    const int height = strip + 38 + kSlotPitch * slots;
    if (width != GetWidth() || height != GetHeight()) {
        Resize(width, height);
        m_columnCount = (width - kGridLeft) / kSlotPitch;
        m_rowCount = (strip + kSlotPitch * slots) / kSlotPitch;
        PlaceGripAndScrollBar();
        UpdateScrollBar();
        Invalidate();
        if (m_baseButton) {
            m_baseButton->Move(3, 3);
        }
        if (m_miniButton) {
            m_miniButton->Move(width - 28, 3);
        }
        if (m_closeButton) {
            m_closeButton->Move(width - 14, 3);
        }
    }
    m_expandedHeight = GetHeight();
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
    PlaceBottomChildren();
}

void UIItemWnd::ToggleCollapse()
{
    const int oldHeight = GetHeight();
    if (oldHeight == kInvCollapsedHeight) {
        Resize(GetWidth(), m_expandedHeight);
    } else {
        m_expandedHeight = oldHeight;
        Resize(GetWidth(), kInvCollapsedHeight);
    }
    // The windows docked below follow the change of height.
    AfterHeightChange(*this, oldHeight);
}

void UIItemWnd::RemoveLockSellNotice()
{
    if (!m_lockSellNotice) {
        return;
    }
    // Deferred: the notice may be the sender of the message being handled.
    RemoveChild(m_lockSellNotice, true);
    m_lockSellNotice = nullptr;
    Invalidate();
}

void UIItemWnd::ToggleDealLock()
{
    if (g_clientState.m_bBlockPrivateTab != 0) {
        RemoveLockSellNotice();
        g_clientState.m_bBlockPrivateTab = 0;
        InvSetButtonBitmaps(m_dealLockButton, kInvDealLockOff, kInvDealLockOffOver, kInvDealLockOffPress);
    } else {
        if (!m_lockSellNotice) {
            m_lockSellNotice = new UINoticeMessageBox_LockSellItem;
            m_lockSellNotice->Create(242, 26);
            m_lockSellNotice->Move(30, GetHeight() - 50);
            AddChild(m_lockSellNotice);
        }
        g_clientState.m_bBlockPrivateTab = 1;
        InvSetButtonBitmaps(m_dealLockButton, kInvDealLockOn, kInvDealLockOnOver, kInvDealLockOnPress);
    }
    Invalidate();
}

void UIItemWnd::ApplyLayoutRecord(SPlacementRecord* record)
{
    m_layoutRecord = record;
    if (!record) {
        return;
    }
    const SLayoutScreen screen { g_WindowMgr ? g_WindowMgr->GetScreenWidth() : 0,
        g_WindowMgr ? g_WindowMgr->GetScreenHeight() : 0 };
    if (!UILayoutStore::IsValid(kWindowId, *record, screen)) {
        UILayoutStore::SetDefault(kWindowId, *record, screen);
    }
    SendMsg(this, kInvMsgResize, kCornerGrip, record->w, record->more[0], 0);
    m_currentTab = std::clamp(record->more[1], 0, kFavoriteTab);
    m_subFilter0 = 3;
    m_subFilter1 = 3;
    m_subFilter2 = 4;
    if (m_tabStrip) {
        m_tabStrip->SelectTab(m_currentTab);
    }
    Invalidate();
    Refill();
    if (record->h != record->more[0]) {
        SendMsg(this, kInvMsgButton, kMiniButton, 0, 0, 0);
    }
    Move(record->x, record->y);
}

std::intptr_t UIItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kInvMsgButton:
        switch (value1) {
        case kCloseButton:
            if (sender && sender == m_lockSellNotice) {
                RemoveLockSellNotice();
            } else {
                GetUIHost().DeleteWindow(kWindowId);
            }
            return 0;
        case kMiniButton:
            ToggleCollapse();
            return 0;
        case kDropLockBox:
            g_clientState.m_bLockItemDropFromItemWnd = g_clientState.m_bLockItemDropFromItemWnd ? 0 : 1;
            return 0;
        case kSortButton:
            if (m_currentTab == kFavoriteTab) {
                g_clientState.m_favoritesSorted = 1;
                LoadFavoriteItems();
            }
            return 0;
        case kCompareBox:
            g_clientState.m_bItemCompare = value2 != 0 ? 1 : 0;
            return 0;
        case kDealLockButton:
            ToggleDealLock();
            return 0;
        case kItemCountButton:
            InvSendMode(GMSG_REQ_B14);
            return 0;
        default:
            return 0;
        }
    case kInvMsgResize:
        if (value1 == kCornerGrip) {
            ResizeToTabs(static_cast<int>(value2), static_cast<int>(value3));
        }
        return 0;
    case kInvMsgTab:
        m_currentTab = static_cast<std::int32_t>(std::clamp<std::intptr_t>(value1, 0, kFavoriteTab));
        Refill();
        return 0;
    case kInvMsgRefill:
        Refill();
        return 0;
    case kInvMsgLayout:
        ApplyLayoutRecord(reinterpret_cast<SPlacementRecord*>(value1));
        return 0;
    case kInvMsgPerform: {
        IGameModeView* view = GetGameModeView();
        const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
        if (drag) {
            switch (drag->m_kind) {
            case kDragFromEquipment:
            case kDragFromEquipment2:
                InvSendMode(GMSG_REQ_UNEQUIP, drag->m_slot, drag->m_kind == kDragFromEquipment ? 0 : 1);
                break;
            case kDragFromStorage:
                InvSendMode(GMSG_REQ_STORAGE_TAKE, drag->m_index, drag->m_count);
                break;
            case kDragFromCart:
                InvSendMode(GMSG_REQ_CART_TAKE, drag->m_index, drag->m_count);
                break;
            case kDragFromSwapEquipment:
            case kDragFromSource18:
                InvSendMode(GMSG_REQ_SWAP_UNEQUIP, drag->m_slot, drag->m_kind == kDragFromSwapEquipment ? 0 : 1);
                break;
            case kDragFromMailCompose:
                if (UIWindow* mail = GetUIHost().GetWindow(kInvMailComposeWnd)) {
                    mail->SendMsg(this, kInvMsgMailAdd, drag->m_index, drag->m_count, 0, 0);
                }
                break;
            default:
                break;
            }
        }
        EndDrag();
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIItemWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    if (!drag || InvIsWindowOpen(kInvTradeWnd)) {
        EndDrag();
        return;
    }
    switch (drag->m_kind) {
    case kDragFromInventory:
        // The tab strip hands its drops on with its own local point.
        if (m_tabStrip && drag->m_dropTarget == static_cast<int>(m_tabStrip->GetSerial())) {
            const int tab = m_tabStrip->TabFromPoint(x, y);
            const int index = drag->m_index;
            SendWindowTablePacket(kInvFavoriteMovePacket, 5, [&](CPacketWriter& packet) {
                packet.U16(2, static_cast<std::uint16_t>(index));
                packet.U8(4, tab == kFavoriteTab ? 0 : 1);
            });
        }
        break;
    case kDragFromStorage:
    case kDragFromCart:
    case kDragFromMailCompose:
        OfferStackDrop(*this, *drag, 6);
        return;
    case kDragFromEquipment:
    case kDragFromEquipment2:
    case kDragFromSwapEquipment:
    case kDragFromSource18:
        SendMsg(this, kInvMsgPerform, 0, 0, 0, 0);
        return;
    case kDragFromNamed:
        if (UIWindow* craft = GetUIHost().GetWindow(kInvCraftProcessWnd)) {
            craft->SendMsg(this, kInvMsgCraftSlotReturn, reinterpret_cast<std::intptr_t>(drag->m_itemName.c_str()), 0, 0, 0);
        }
        break;
    case kDragFromRefining:
        if (auto* refining = dynamic_cast<IRefiningWindow*>(GetUIHost().GetWindow(kInvRefiningWnd))) {
            refining->ForgetChosenItem();
        }
        break;
    default:
        break;
    }
    EndDrag();
}
