/*
 * Gathers the title and, for a buying store, the budget of a shop the player sets up, and steers
 * reopening a shop on a chosen cell. m_kind picks the window ids, captions and requests. For a
 * reopen, OpenShopMake sets m_reopen and refills the source window, SetPlaceMode hides both
 * windows while a cell is picked, SetChosenCell keeps that cell, and SendReopenRequest sends the
 * title and any budget. Cancel reads m_reopen and m_placeMode to tell which stage it is leaving.
 */
#include "windows/uimerchantshopmakewnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/uibitmapbutton.h"
#include "ui/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/windowmessages.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

constexpr int kShopMakeSellSourceWnd = 42;
constexpr int kShopMakeBuySourceWnd = 175;
constexpr int kShopMakeRefillMsg = 23;
constexpr int kShopMakeSellCaptionMsg = 224;
constexpr int kShopMakeBuyCaptionMsg = 1720;
constexpr int kShopMakeTitleLabelMsg = 282;
constexpr int kShopMakeBudgetLabelMsg = 1723;
constexpr int kShopMakeEditGrey = 232;

} // namespace

// Any kind but 1 becomes 0, so m_kind holds just these two values and the tests for 0 and for 1
// elsewhere cover every window.
UIMerchantShopMakeWnd::UIMerchantShopMakeWnd(int kind)
    : m_kind(kind == 1 ? 1 : 0)
{
}

void UIMerchantShopMakeWnd::OnCreate(int width, int height)
{
    m_titleEdit = new UIEditCtrl;
    m_titleEdit->Create(width - 66, 16);
    m_titleEdit->Move(41, 22);
    m_titleEdit->SetMaxLength(kMaxTitleBytes);
    m_titleEdit->SetBorderColor(kShopMakeEditGrey, kShopMakeEditGrey, kShopMakeEditGrey);
    AddChild(m_titleEdit);
    if (m_kind == 1) {
        m_budgetEdit = new UIEditCtrl;
        m_budgetEdit->Create(74, 16);
        // The label is drawn from x 5, so a measured width of 60 puts the field at 70, 5 pixels
        // after the label's end.
        m_budgetEdit->Move(GetStringWidth(GetMsgString(kShopMakeBudgetLabelMsg), 0) + 10, height - 17);
        m_budgetEdit->SetMaxLength(kMaxBudgetBytes);
        m_budgetEdit->SetBorderColor(kShopMakeEditGrey, kShopMakeEditGrey, kShopMakeEditGrey);
        m_budgetEdit->SetText("0");
        AddChild(m_budgetEdit);
    }
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    SetCancelButtonId(kCancelButton);
    GetUIHost().SetFocusEdit(m_titleEdit);
}

void UIMerchantShopMakeWnd::OnDraw()
{
    const std::string caption = GetMsgString(m_kind == 0 ? kShopMakeSellCaptionMsg : kShopMakeBuyCaptionMsg);
    DrawTitleBar(false, caption, 0);
    DrawBackground(kTitleBarHeight + 1, 0, "");
    const int barHeight = DrawButtonBar(0, 0, m_kind == 0 ? 1 : 2);
    TextOut(2, 25, GetMsgString(kShopMakeTitleLabelMsg), 0, 0, 12, 0x000000);
    if (m_kind == 1) {
        TextOut(5, GetHeight() - barHeight + 5, GetMsgString(kShopMakeBudgetLabelMsg), 0, 0, 12, 0x000000);
    }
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
        if (value1 == kCancelButton) {
            Cancel();
            return 0;
        }
        break;
    case kLayoutMsg:
        // The window id serves as the record key, so each kind is checked and defaulted under its
        // own id, 41 or 174.
        m_layoutRecord = AttachLayoutRecord(*this, value1, WindowId());
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

int UIMerchantShopMakeWnd::SourceWindowId() const
{
    return m_kind == 0 ? kShopMakeSellSourceWnd : kShopMakeBuySourceWnd;
}

void UIMerchantShopMakeWnd::SetPlaceMode(bool on)
{
    UIHost& host = GetUIHost();
    UIWindow* source = host.GetWindow(SourceWindowId());
    if (on) {
        // Without the source window the mode is not entered and nothing is hidden.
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
    // Forgets the cell, so a caller that needs it must read it before leaving the place mode.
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
    if (m_kind == 0) {
        GetUIHost().SendModeMsg(GMSG_REQ_VENDING_OPEN2, titleArg, 0, 0, 0);
    } else {
        GetUIHost().SendModeMsg(GMSG_REQ_BUYING_OPEN2, titleArg, GetBudget(), 0, 0);
    }
}

void UIMerchantShopMakeWnd::OpenShopMake(std::span<const std::uint16_t> indexes)
{
    // Nothing in this class clears the flag again, so Cancel treats the window as a reopen from
    // here on.
    m_reopen = 1;
    if (m_kind == 0) {
        g_clientState.ClearMirrorList();
        for (const std::uint16_t index : indexes) {
            // An index the inventory does not hold comes back with m_index 0 and is left out.
            const SItemInfo item = g_clientState.GetItemByIndex(index);
            if (item.m_index != 0) {
                g_clientState.AddMirrorItem(item, 0, 0);
            }
        }
    }
    // Has to follow the rebuilding of the list, or the source window would take the old items.
    if (UIWindow* source = GetUIHost().GetWindow(SourceWindowId())) {
        source->SendMsg(nullptr, kShopMakeRefillMsg, 0, 0, 0, 0);
    }
}

std::int32_t UIMerchantShopMakeWnd::GetBudget() const
{
    if (!m_budgetEdit) {
        return 0;
    }
    // The check moves each comma out of the number as a trailing blank.
    std::string text = m_budgetEdit->GetText();
    if (!CClientState::IsNumberText(text)) {
        return 0;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    // Trims those blanks: "1,000" has become "1000 " and must parse up to its last character.
    while (last > first && last[-1] == ' ') {
        --last;
    }
    // Parsing in 64 bits lets a number over the 32-bit limit be clamped instead of failing:
    // 3000000000 becomes 2147483647.
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        return static_cast<std::int32_t>(kMost);
    }
    // No digits at all, or anything left after them, counts as no budget.
    if (error != std::errc() || end != last) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min(value, kMost));
}

void UIMerchantShopMakeWnd::Cancel()
{
    UIHost& host = GetUIHost();
    if (m_reopen != 0) {
        // Leaving the place mode only brings the windows back; a second Cancel is needed to refuse
        // the reopen itself.
        if (m_placeMode != 0) {
            SetPlaceMode(false);
        } else {
            host.SendModeMsg(m_kind == 0 ? GMSG_REQ_A8C : GMSG_REQ_A94, 0, 0, 0, 0);
        }
        return;
    }
    host.SendModeMsg(m_kind == 0 ? GMSG_REQ_VENDING_OPEN : GMSG_REQ_BUYING_OPEN, reinterpret_cast<std::intptr_t>(""),
        0, 0, 0);
    // May destroy this object, so it stays the last statement.
    host.DeleteWindow(WindowId());
}
