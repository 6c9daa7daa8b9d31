/*
 * Lets a player put together a shop: kind 0 sells items at typed prices, kind 1 buys items at
 * typed prices and counts within a budget. The client state owns the set-up list; Refill copies it
 * into m_itemList, and UpdateRows then fits the window height and the scrolling to it. Prices and
 * counts live only in the edit controls, matched to entries by row, so removing an entry of kind 0
 * must also shift the price texts. Items arrive from the source window through a drag that
 * CommitDrop completes, and leave when the source window commits a drag started here.
 */
#include "windows/items/uimerchantshopmakewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "nlib/replayblock.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uisupport.h"
#include "ui/window/windowreplayrecord.h"
#include "windows/items/uieditctrlwheel.h"
#include "windows/items/uiitembasewnd.h"
#include "windows/items/vendingrules.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kShopMakeSellSourceWnd = 42;
constexpr int kShopMakeBuySourceWnd = 175;
constexpr int kShopMakeItemInfoWnd = 12;
constexpr int kShopMakeExchangeWnd = 31;
constexpr int kShopMakeNoteWnd = 333;
constexpr int kShopMakeMsgScroll = 7;
constexpr int kShopMakeMsgScrollUp = 9;
constexpr int kShopMakeMsgScrollDown = 10;
constexpr int kShopMakeMsgRefill = 23;
constexpr int kShopMakeMsgItemInfo = 24;
constexpr int kShopMakeMsgCommit = 38;
constexpr int kShopMakeMsgReplayState = 123;
constexpr int kShopMakeCountPurpose = 9;
// Rows moved by one wheel notch or by one scroll up or down message.
constexpr int kShopMakeScrollStep = 3;
// The height the window is created with already holds this many rows; UpdateRows counts on that.
constexpr int kShopMakeMinRows = 4;
// Upper limit for one item in the sell set-up, counting what is already listed.
constexpr int kShopMakeMostPerSlot = 30000;
constexpr int kShopMakeCapMsg = 1705;
constexpr int kShopMakeDuplicateMsg = 1729;
constexpr int kShopMakeBudgetLabelMsg = 1723;
constexpr int kShopMakePriceCheckMsg = 2479;
constexpr int kShopMakeBackupCaptionMsg = 3637;
constexpr int kShopMakeBackupTipMsg = 3638;
// Fill of an edit that takes input; the darker value below marks a disabled one.
constexpr int kShopMakeEditGrey = 232;
constexpr int kShopMakeEditOff = 182;

} // namespace

UIMerchantShopMakeWnd::UIMerchantShopMakeWnd(int kind)
    : m_kind(kind == 1 ? 1 : 0)
{
}

UIMerchantShopMakeWnd::~UIMerchantShopMakeWnd() = default;

UIEditCtrl* UIMerchantShopMakeWnd::PriceEdit(int row) const
{
    // Rows outside the array give null, so callers may pass a computed row such as -1, the last
    // row of an empty list, and just test the result.
    return row >= 0 && row < kPriceSlots ? m_priceEdits[static_cast<std::size_t>(row)] : nullptr;
}

UIEditCtrl* UIMerchantShopMakeWnd::CountEdit(int row) const
{
    return row >= 0 && row < kCountSlots ? m_countEdits[static_cast<std::size_t>(row)] : nullptr;
}

void UIMerchantShopMakeWnd::OnCreate(int width, int height)
{
    // Builds a numeric field that starts at "0" and becomes a child of this window; maxBytes
    // limits the length of the typed text.
    const auto makeEdit = [this](int w, int x, int y, int maxBytes) {
        auto* edit = new UIEditCtrlWheel;
        edit->Create(w, 16);
        edit->Move(x, y);
        edit->SetMaxLength(maxBytes);
        edit->SetText("0");
        AddChild(edit);
        return edit;
    };
    m_titleEdit = new UIEditCtrl;
    m_titleEdit->Create(width - 66, 16);
    m_titleEdit->Move(41, 22);
    m_titleEdit->SetMaxLength(kMaxTitleBytes);
    m_titleEdit->SetFillColor(kShopMakeEditGrey, kShopMakeEditGrey, kShopMakeEditGrey);
    AddChild(m_titleEdit);
    GetUIHost().SetFocusEdit(m_titleEdit);

    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, height - 58);
    AddChild(m_scrollBar);

    const int allowed = m_kind == 0 ? g_clientState.m_sellShopSlotCount : g_clientState.m_buyShopSlotCount;
    // The client state's allowance is held between 0 and the number of slots the kind supports.
    // Edits are created just for these rows, and CommitDrop uses the same number to decide when
    // the list is full.
    m_rowCount = std::clamp(allowed, 0, SlotCount());
    for (int row = 0; row < m_rowCount; ++row) {
        const int y = 54 + kRowPitch * row;
        if (m_kind == 1) {
            UIEditCtrlWheel* count = makeEdit(42, width - 231, y, kMaxCountBytes);
            count->SetFillColor(kShopMakeEditGrey, kShopMakeEditGrey, kShopMakeEditGrey);
            m_countEdits[static_cast<std::size_t>(row)] = count;
        }
        m_priceEdits[static_cast<std::size_t>(row)] = makeEdit(94, width - 119, y, kMaxPriceBytes);
        // Sell prices start disabled because no row has an item yet; CommitDrop enables them as
        // the list grows. Buying rows take input from the start.
        SetPriceEditEnabled(row, m_kind != 0);
    }
    if (m_kind == 1) {
        // Placed 10 pixels after the label, whose width depends on the message text: a label of 50
        // pixels puts the edit at 60.
        m_budgetEdit
            = makeEdit(74, GetStringWidth(GetMsgString(kShopMakeBudgetLabelMsg), 0) + 10, height - 17, kMaxBudgetBytes);
    }

    m_okButton
        = AddStateButton<UIBitmapButton>(*this, kOkButton, width - 92, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    m_cancelButton = AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    m_defaultButtonId = kOkButton;
    SetCancelButtonId(kCancelButton);
    // A new set-up starts empty, so the list is cleared before the refill below reads it. A replay
    // keeps the list it has.
    if (!g_ReplayPlaying) {
        g_clientState.ClearMyShopMakeList();
    }
    if (m_kind == 0) {
        m_priceCheckBox = new UICheckBox;
        m_priceCheckBox->SetBitmapEx(
            "유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp", GetMsgString(kShopMakePriceCheckMsg));
        m_priceCheckBox->Create(140, 12);
        m_priceCheckBox->FitToCaption();
        m_priceCheckBox->SetId(kPriceCheckBox);
        m_priceCheckBox->Move(12, height - 20);
        // The stored flag means the opposite of the box: 0 shows a tick, and each click on the box
        // flips the flag in SendMsg.
        m_priceCheckBox->SetCheckQuiet(g_clientState.m_noWarningPriceCheck == 0 ? 1 : 0);
        AddChild(m_priceCheckBox);
    }
    // Must be set before the refill message, because UpdateRows derives the height without rows
    // from it.
    m_initialHeight = height;
    SendMsg(this, kShopMakeMsgRefill, 0, 0, 0, 0);
    const std::string shopInfo = "유저인터페이스\\basic_interface\\bt_shopinfo.bmp";
    AddStateButton<UIBitmapButton>(*this, kShopInfoButton, width - 23, 20, { shopInfo, shopInfo, shopInfo });
}

void UIMerchantShopMakeWnd::AddBackupButton()
{
    // A second call does nothing, so there is at most one backup button.
    if (m_backupButton) {
        return;
    }
    m_backupButton = new UIBasicButton;
    m_backupButton->SetText(60, GetMsgString(kShopMakeBackupCaptionMsg));
    m_backupButton->SetToolTip(GetMsgString(kShopMakeBackupTipMsg));
    m_backupButton->SetId(kBackupButton);
    m_backupButton->Move(GetWidth() - 156, GetHeight() - 24);
    AddChild(m_backupButton);
}

void UIMerchantShopMakeWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kOkButton:
            Confirm();
            return 0;
        case kCancelButton:
            Cancel();
            return 0;
        case kPriceCheckBox:
            g_clientState.m_noWarningPriceCheck = g_clientState.m_noWarningPriceCheck == 0 ? 1 : 0;
            return 0;
        case kShopInfoButton:
            if (!GetUIHost().GetWindow(kShopMakeNoteWnd)) {
                GetUIHost().MakeWindow(kShopMakeNoteWnd);
            }
            return 0;
        case kBackupButton:
            ToggleBackup();
            return 0;
        default:
            break;
        }
        break;
    case kShopMakeMsgScroll:
        // Clamped while still pointer-sized, so a huge value is neither cut off by the cast to int
        // nor able to overflow the sum in ScrollBy.
        return ScrollBy(static_cast<int>(std::clamp<std::intptr_t>(value1, -kPriceSlots, kPriceSlots)));
    case kShopMakeMsgScrollUp:
        return ScrollBy(-kShopMakeScrollStep);
    case kShopMakeMsgScrollDown:
        return ScrollBy(kShopMakeScrollStep);
    case kShopMakeMsgRefill:
        // The argument is the removed row plus one, which leaves 0 free to mean that no row went:
        // 3 says row 2 was removed.
        Refill(static_cast<int>(std::clamp<std::intptr_t>(value1, 0, kPriceSlots + 1)));
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, WindowId());
        return 0;
    case kShopMakeMsgCommit:
        CommitDrop();
        return 0;
    case kShopMakeMsgReplayState: {
        // Here value1 is the address of the replay bytes and value2 their length; a null address
        // or a length of 0 or less is ignored.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        if (bytes && value2 > 0) {
            RestoreReplayState(std::span(bytes, static_cast<std::size_t>(value2)));
        }
        return 0;
    }
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

int UIMerchantShopMakeWnd::SourceWindowId() const
{
    return m_kind == 0 ? kShopMakeSellSourceWnd : kShopMakeBuySourceWnd;
}

// Hides the set-up and its source window while the player picks a cell, and brings both back
// afterwards. Entering needs the source window to exist; without it nothing changes. Leaving works
// without it and also forgets the chosen cell by setting both coordinates to -1.
void UIMerchantShopMakeWnd::SetPlaceMode(bool on)
{
    UIHost& host = GetUIHost();
    UIWindow* source = host.GetWindow(SourceWindowId());
    if (on) {
        if (!source) {
            return;
        }
        m_placeMode = 1;
        SetShow(0);
        source->SetShow(0);
        host.SendMsg(kChatLineMsg, GetMsgString(kPickCellMsg), kPickCellColor, 0, 0);
        return;
    }
    m_placeMode = 0;
    SetShow(1);
    if (source) {
        source->SetShow(1);
    }
    m_chosenCellX = -1;
    m_chosenCellY = -1;
}

void UIMerchantShopMakeWnd::SetChosenCell(std::int16_t x, std::int16_t y)
{
    m_chosenCellX = x;
    m_chosenCellY = y;
}

void UIMerchantShopMakeWnd::SendReopenRequest()
{
    // The game mode copies the title before the call returns.
    const std::string title = m_titleEdit ? m_titleEdit->GetText() : std::string();
    const auto titleArg = reinterpret_cast<std::intptr_t>(title.c_str());
    // Written to the replay before the request goes out, with the kind as its value.
    RecordShopTitle(m_kind, title);
    if (m_kind == 0) {
        GetUIHost().SendModeMsg(GMSG_REQ_VENDING_OPEN2, titleArg, 0, 0, 0);
    } else {
        GetUIHost().SendModeMsg(GMSG_REQ_BUYING_OPEN2, titleArg, GetBudget(), 0, 0);
    }
}

void UIMerchantShopMakeWnd::RecordShopTitle(std::int32_t value, std::string_view title)
{
    windowreplay::Write(windowreplay::MakeShopTitle(m_id, value, title), windowreplay::kStamped);
}

// Switches the window to reopening, which makes Cancel send other requests and keep the window.
// For kind 0 the source list is rebuilt from the given inventory indexes, skipping those that no
// longer name an item; kind 1 does not use them. The source window is then refilled to show the
// result.
void UIMerchantShopMakeWnd::OpenShopMake(std::span<const std::uint16_t> indexes)
{
    m_reopen = 1;
    if (m_kind == 0) {
        g_clientState.ClearMirrorList();
        for (const std::uint16_t index : indexes) {
            const SItemInfo item = g_clientState.GetItemByIndex(index);
            if (item.m_index != 0) {
                g_clientState.AddMirrorItem(item, 0, 0);
            }
        }
    }
    if (UIWindow* source = GetUIHost().GetWindow(SourceWindowId())) {
        source->SendMsg(nullptr, kShopMakeMsgRefill, 0, 0, 0, 0);
    }
}

std::int32_t UIMerchantShopMakeWnd::GetBudget() const
{
    // A negative number counts as 0, and so does a window without a budget edit, as in kind 0.
    return m_budgetEdit ? std::max(ReadVendingInt32(m_budgetEdit->GetText()), 0) : 0;
}

void UIMerchantShopMakeWnd::Cancel()
{
    UIHost& host = GetUIHost();
    RecordWindowEvent(kCancelButton, 0, 0, 0);
    // When reopening, cancelling goes in two steps: the first ends the cell picking and shows the
    // windows again, the next sends the request. Neither deletes the window here.
    if (m_reopen != 0) {
        if (m_placeMode != 0) {
            SetPlaceMode(false);
        } else {
            host.SendModeMsg(m_kind == 0 ? GMSG_REQ_A8C : GMSG_REQ_A94, 0, 0, 0, 0);
        }
        return;
    }
    host.SendModeMsg(m_kind == 0 ? GMSG_REQ_VENDING_OPEN : GMSG_REQ_BUYING_OPEN, reinterpret_cast<std::intptr_t>(""),
        0, 0, 0);
    // Deletion comes last, as no member should be used once the window manager has been told to
    // drop this window.
    host.DeleteWindow(WindowId());
}

SItemInfo UIMerchantShopMakeWnd::GetItemAt(int x, int y) const
{
    // Hits count only over the icon column, x from 1 to 34, and above the end of the visible rows.
    if (x <= 0 || x >= GetWidth() - 20 || x > 34 || y <= 26 || y >= m_visibleRows * kRowPitch + 44) {
        return {};
    }
    // Rows begin at y 44. A click 5 pixels into the third row, at 44 + 2 * kRowPitch + 5, gives 2;
    // with m_firstRow at 3 and no hidden entries that is entry 5 of the list.
    const int wanted = (y - 44) / kRowPitch;
    int shown = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(m_firstRow, 0)); i < m_itemList.size(); ++i) {
        // Hidden entries take no row on screen, so they are passed over without raising the count
        // of shown rows.
        if (UIItemBaseWnd::IsHiddenEntry(m_itemList[i])) {
            continue;
        }
        if (shown == wanted) {
            return m_itemList[i];
        }
        ++shown;
    }
    return {};
}

void UIMerchantShopMakeWnd::OnLBtnDown(int x, int y)
{
    if (y < 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (g_ReplayPlaying) {
        return;
    }
    const SItemInfo item = GetItemAt(x, y);
    // The source kind tells the window that receives the drop whether a sell or a buying entry is
    // coming back.
    PickUpForDrag(m_kind == 0 ? kDragFromVendingSetup : kDragFromVendingSetup2, item, item.m_count, -1);
}

void UIMerchantShopMakeWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    UIHost& host = GetUIHost();
    if (!IsWindowKeyHeld(plat::VK_MENU)) {
        if (UIWindow* info = host.MakeWindow(kShopMakeItemInfoWnd)) {
            // The pointer refers to a local copy and is valid only during this call.
            info->SendMsg(this, kShopMakeMsgItemInfo, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        return;
    }
    // With Alt held, the entry goes back without a drop: a drag is started and the source window
    // is told to commit it at once, reading it from the game mode's drag record. Window 42 is
    // preferred if both source windows exist.
    UIWindow* source = nullptr;
    if (UIWindow* sellSource = host.GetWindow(kShopMakeSellSourceWnd)) {
        source = sellSource;
        PickUpForDrag(kDragFromVendingSetup, item, item.m_count, -1);
    } else if (UIWindow* buySource = host.GetWindow(kShopMakeBuySourceWnd)) {
        source = buySource;
        PickUpForDrag(kDragFromVendingSetup2, item, item.m_count, -1);
    }
    if (source) {
        source->SendMsg(this, kShopMakeMsgCommit, 0, 0, 0, 0);
    }
    // Taking a row out can make MovePricesUp focus a price edit or the title; the focus is cleared
    // again so that no edit is left active after the click.
    if (m_kind == 0) {
        host.SetFocusEdit(nullptr);
    }
}

void UIMerchantShopMakeWnd::OnWheel(int delta)
{
    if (m_scrollable != 0 && delta != 0) {
        // A positive delta scrolls towards the first row. Its size is ignored, so each call moves
        // by the same step.
        SendMsg(this, kShopMakeMsgScroll, delta > 0 ? -kShopMakeScrollStep : kShopMakeScrollStep, 0, 0, 0);
    }
}

void UIMerchantShopMakeWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    UIHost& host = GetUIHost();
    if (!drag || host.GetWindow(kShopMakeExchangeWnd)) {
        return;
    }
    // A sell stack goes through OfferStackDrop with its count. A buying entry is committed
    // directly, because CommitDrop sets its count to 1 whatever the drag says.
    if (drag->m_kind == kDragFromVendingSource) {
        OfferStackDrop(*this, *drag, kShopMakeCountPurpose);
    } else if (drag->m_kind == kDragFromVendingSource2) {
        SendMsg(this, kShopMakeMsgCommit, 0, 0, 0, 0);
    } else {
        host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
    }
}

void UIMerchantShopMakeWnd::FocusEdit(UIEditCtrl* edit)
{
    GetUIHost().SetFocusEdit(edit);
    if (edit) {
        // With the whole text selected, the first typed digit replaces the old value instead of
        // being added to it.
        edit->SelectAll();
    }
}

void UIMerchantShopMakeWnd::SetPriceEditEnabled(int row, bool enabled)
{
    if (UIEditCtrl* edit = PriceEdit(row)) {
        const int grey = enabled ? kShopMakeEditGrey : kShopMakeEditOff;
        edit->SetDisabled(!enabled);
        edit->SetFillColor(grey, grey, grey);
    }
}

// Moves the dragged entry from the mirror list to the set-up list, then refills both windows. The
// source kind selects the sell or the buying rules. The drag is ended on every path, including
// those where nothing was moved.
void UIMerchantShopMakeWnd::CommitDrop()
{
    IGameModeView* view = GetGameModeView();
    SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    UIHost& host = GetUIHost();
    if (drag && drag->m_kind == kDragFromVendingSource) {
        const int prepared = g_clientState.GetMyShopMakeCountByIndex(drag->m_index);
        int count = drag->m_count;
        // Summed in 64 bits so a large drag count cannot overflow. With 29990 already listed and
        // 20 dragged, the count is cut to 10 and a chat line names the limit; with 30000 listed it
        // becomes 0 and nothing moves.
        if (static_cast<std::int64_t>(prepared) + count > kShopMakeMostPerSlot) {
            count = kShopMakeMostPerSlot - prepared;
            AddVendingChatLine(FormatMsg(kShopMakeCapMsg, kShopMakeMostPerSlot));
        }
        const int listed = g_clientState.GetMyShopMakeItemCount();
        const bool full = listed >= m_rowCount;
        SItemInfo item = g_clientState.FindMirrorItem(drag->m_index);
        // A full list still accepts more of an item it already holds, as that needs no new row;
        // otherwise it is enough that the source list has the item.
        const bool take = full ? g_clientState.FindMyShopMakeItem(drag->m_index).m_index != 0 : item.m_index != 0;
        if (count > 0 && take && item.m_index != 0) {
            item.m_count = count;
            g_clientState.AddMyShopMakeItem(item, false, 0);
            // Takes off the same count that was just added, so the two lists together keep their
            // total.
            g_clientState.RemoveMirrorItem(item, 0, 0);
            Refill(0);
            if (UIWindow* source = host.GetWindow(kShopMakeSellSourceWnd)) {
                source->SendMsg(this, kShopMakeMsgRefill, 0, 0, 0, 0);
            }
            if (!full) {
                const int last = std::min(g_clientState.GetMyShopMakeItemCount(), kPriceSlots) - 1;
                if (UIEditCtrl* edit = PriceEdit(last)) {
                    SetPriceEditEnabled(last, true);
                    edit->SetText("0");
                    FocusEdit(edit);
                }
            }
        }
    } else if (drag && drag->m_kind == kDragFromVendingSource2) {
        const int listed = g_clientState.GetMyShopMakeItemCount();
        SItemInfo item = g_clientState.FindMirrorItem(drag->m_index);
        if (listed < m_rowCount && item.m_index != 0) {
            // The dragged stack size says nothing about how many to buy, so the entry is listed
            // with a count of 1.
            item.m_count = 1;
            // A refused entry stays in the source list and the player is told that it is a
            // duplicate.
            if (g_clientState.AddMyShopMakeItem(item, true, 0)) {
                // The entry comes back whole when it is dragged off the set-up again.
                g_clientState.RemoveMirrorItem(item, 1, 0);
            } else {
                AskVendingBox(GetMsgString(kShopMakeDuplicateMsg), kMsgBoxKindOk);
            }
            Refill(0);
            if (UIWindow* source = host.GetWindow(kShopMakeBuySourceWnd)) {
                source->SendMsg(this, kShopMakeMsgRefill, 0, 0, 0, 0);
            }
            const int last = std::min(g_clientState.GetMyShopMakeItemCount(), kCountSlots) - 1;
            UIEditCtrl* price = PriceEdit(last);
            UIEditCtrl* countEdit = CountEdit(last);
            if (price && countEdit && !price->GetText().empty() && countEdit->GetText().empty()) {
                countEdit->SetText("0");
                FocusEdit(countEdit);
            } else if (price && price->GetText().empty()) {
                FocusEdit(price);
            }
        }
    }
    host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIMerchantShopMakeWnd::Refill(int removedRowPlusOne)
{
    // Taken before the list is cleared, because MovePricesUp needs the number of rows from before
    // the removal.
    const int oldCount = static_cast<int>(m_itemList.size());
    m_itemList.clear();
    const int count = g_clientState.GetMyShopMakeItemCount();
    for (int n = 0; n < count; ++n) {
        m_itemList.push_back(g_clientState.GetMyShopMakeItemAt(n));
    }
    // Only a removal in the sell set-up shifts the price texts; the entries themselves already
    // come back in their new order from the client state.
    if (m_kind == 0 && removedRowPlusOne > 0) {
        MovePricesUp(removedRowPlusOne - 1, oldCount);
    }
    UpdateRows();
    InvalidateAll();
}

// Closes the gap a removed row leaves in the price edits. With prices 100, 200 and 300 and row 1
// removed, row 1 takes 300, row 2 returns to "0" and is disabled, and row 1 gets the focus. It
// relies on m_itemList already being refilled, since its size gives the first empty row.
void UIMerchantShopMakeWnd::MovePricesUp(int removedRow, int oldCount)
{
    if (m_focusedRow >= removedRow) {
        --m_focusedRow;
    }
    const int last = std::min(oldCount, kPriceSlots) - 1;
    for (int row = removedRow; row < last; ++row) {
        UIEditCtrl* edit = PriceEdit(row);
        UIEditCtrl* below = PriceEdit(row + 1);
        if (edit && below) {
            std::string text = below->GetText();
            edit->SetText(text);
            // Formatted again from the number in the text, with unreadable text counting as 0.
            ShowFormattedPrice(*edit, ReadVendingNumber(text).value_or(0));
        }
    }
    if (UIEditCtrl* lastEdit = PriceEdit(last)) {
        lastEdit->SetText("0");
        ShowFormattedPrice(*lastEdit, 0);
    }
    const int filled = static_cast<int>(m_itemList.size());
    SetPriceEditEnabled(filled, false);
    UIHost& host = GetUIHost();
    // Removing row 2 of three leaves two filled rows, so the focus goes to row 1; removing the
    // sole entry sends it to the title.
    if (removedRow == filled) {
        // The removed row was the last filled one: the focus steps back a row.
        FocusEdit(removedRow == 0 ? m_titleEdit : PriceEdit(removedRow - 1));
    } else {
        FocusEdit(PriceEdit(removedRow));
    }
    // The focused row is looked up afresh from the window manager's focus and stays -1 if the
    // title has it. The remembered text and length are renewed with it, as the shift has changed
    // what that edit holds.
    m_focusedRow = -1;
    for (int row = 0; row < kPriceSlots; ++row) {
        // The first test keeps a row without an edit from matching when nothing has the focus, as
        // both would be null.
        if (PriceEdit(row) && host.GetFocusEdit() == PriceEdit(row)) {
            m_focusedRow = row;
            m_previousPriceText = PriceEdit(row)->GetText();
            m_lastPriceLength = m_previousPriceText.size();
        }
    }
}

void UIMerchantShopMakeWnd::UpdateRows()
{
    // What remains of the height without rows: a window created with four rows plus 110 pixels
    // gives 110.
    const int baseHeight = m_initialHeight - kShopMakeMinRows * kRowPitch;
    // Limited by the screen and by the allowed rows, but at least 1: with 12 allowed rows and
    // screen room for 8, the result is 8.
    m_rowsThatFit = std::max(1, std::min((g_screenHeight - baseHeight) / kRowPitch, std::max(m_rowCount, 1)));
    const int entries = static_cast<int>(m_itemList.size());
    // With fewer than four entries the window is not resized.
    if (entries >= kShopMakeMinRows) {
        if (entries > m_rowsThatFit) {
            m_scrollable = 1;
            // Ten entries with room for eight give a range of 2, so m_firstRow runs from 0 to 2
            // and the window is eight rows tall.
            const int range = entries - m_rowsThatFit;
            m_firstRow = std::clamp(m_firstRow, 0, range);
            if (m_scrollBar) {
                m_scrollBar->SetRange(range, m_rowsThatFit, entries);
                m_scrollBar->SetPos(m_firstRow);
            }
        } else {
            m_scrollable = 0;
            m_firstRow = 0;
        }
        Resize(GetWidth(), baseHeight + kRowPitch * std::min(entries, m_rowsThatFit));
        // The buttons and edits at the bottom do not follow the new height by themselves.
        PlaceBottomChildren();
    }
    m_visibleRows = std::max(kShopMakeMinRows, (GetHeight() - baseHeight) / kRowPitch);
}

// Repeats the bottom offsets used when the children were created, so a change there has to be made
// here too. The null tests matter because the check box belongs to kind 0, the budget edit to kind
// 1, and the backup button is added on request.
void UIMerchantShopMakeWnd::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_priceCheckBox) {
        m_priceCheckBox->Move(12, height - 20);
    }
    if (m_okButton) {
        m_okButton->Move(width - 92, height - 24);
    }
    if (m_cancelButton) {
        m_cancelButton->Move(width - 46, height - 24);
    }
    if (m_backupButton) {
        m_backupButton->Move(width - 156, height - 24);
    }
    if (m_budgetEdit) {
        // Keeps its x, which came from the width of the label text.
        m_budgetEdit->Move(m_budgetEdit->GetX(), height - 17);
    }
    if (m_scrollBar) {
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - 58);
    }
}

// Returns the rows really moved, not those asked for: from row 1 with a range of 2, a delta of 3
// moves to row 2 and returns 1.
int UIMerchantShopMakeWnd::ScrollBy(int delta)
{
    const int entries = static_cast<int>(m_itemList.size());
    const int range = std::max(0, entries - m_rowsThatFit);
    const int old = m_firstRow;
    m_firstRow = std::clamp(m_firstRow + delta, 0, range);
    if (range == 0) {
        m_scrollable = 0;
    }
    if (m_scrollBar) {
        m_scrollBar->SetPos(m_firstRow);
    }
    InvalidateAll();
    return m_firstRow - old;
}

// The section holds no values, just an opening block and a closing block whose tag is one higher.
std::vector<std::uint8_t> UIMerchantShopMakeWnd::GetReplayData()
{
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, static_cast<std::uint16_t>(ReplayTag()), {});
    MakeReplayBlock(data, static_cast<std::uint16_t>(ReplayTag() + 1), {});
    return data;
}

void UIMerchantShopMakeWnd::RestoreReplayState(std::span<const std::uint8_t> data)
{
    const auto tag = static_cast<std::uint16_t>(ReplayTag());
    // The callback ignores the blocks; all that counts is whether the walk reached the section's
    // end. If it did not, the source window is not opened.
    if (!WalkReplaySection(data, tag, [](std::uint16_t, std::span<const std::uint8_t>) { }).ended) {
        return;
    }
    // The source window is brought up along with the set-up and filled from the client state's
    // current list.
    if (UIWindow* source = GetUIHost().MakeWindow(SourceWindowId())) {
        source->SendMsg(this, kShopMakeMsgRefill, 0, 0, 0, 0);
    }
}
