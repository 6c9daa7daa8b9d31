/*
 * Adapts the sale cart to an exchange: the same sell list, but no prices, no total and a sale kind
 * that goes with the closing message. The kind arrives in a refresh message or from replay data,
 * is kept in m_saleKind and is sent by EndExchange, through which every finished or cancelled
 * exchange passes. Buttons, refreshes and replay data are handled here; other messages go on to
 * the base cart.
 */
#include "windows/items/uiitemsellwnd2.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kExCartExchangeQuestionMsg = 1584;

} // namespace

// Leaves out the total text, which this cart never fills.
void UIItemSellWnd2::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    Place(m_extraChild[0], width - 106, height - 24);
    Place(m_extraChild[1], width - 61, height - 24);
}

// The total that RefillList returns is dropped on purpose, as nothing here shows it.
void UIItemSellWnd2::Refill()
{
    RefillList(g_clientState.m_sellList);
    Invalidate();
    UpdateScrollBar();
}

std::string UIItemSellWnd2::RowPriceText(const SItemInfo& /*item*/) const
{
    return std::string();
}

void UIItemSellWnd2::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowSlotBalloon(x, y, item, ShopBalloonText(EShopBalloon::Counted, item, "Dazo"));
    }
}

// The kind is read for the message before the deletions, after which no member may be touched.
void UIItemSellWnd2::EndExchange(int message)
{
    UIHost& host = GetUIHost();
    host.SendModeMsg(message, m_saleKind, 0, 0, 0);
    // The second deletion may free this window: nothing of it is used after.
    host.DeleteWindow(shopwnd::kExchangeListWnd);
    host.DeleteWindow(kWindowId);
    g_clientState.ClearShopItemLists();
}

void UIItemSellWnd2::OnButton(std::intptr_t id)
{
    if (id == shopwnd::kButtonOk) {
        // OK on an empty cart does nothing and leaves the exchange open.
        if (g_clientState.GetSellItemCount() == 0) {
            return;
        }
        const int answer
            = GetUIHost().ShowMsgBox(GetMsgString(kExCartExchangeQuestionMsg), kMsgBoxKindYesNo, "메시지", 280, 120);
        // Any answer but yes also ends the exchange, with the message for no sale; the player does
        // not return to the cart.
        EndExchange(answer == kMsgBoxAnswerYes ? GMSG_REQ_BUYING_SELL : GMSG_REQ_BUYING_SELL_NONE);
    } else if (id == shopwnd::kButtonCancel) {
        EndExchange(GMSG_REQ_BUYING_SELL_NONE);
    }
}

// The kind stands between the opening tag and the closing one, which is one higher.
// RestoreReplayState looks for it inside that section.
std::vector<std::uint8_t> UIItemSellWnd2::GetReplayData()
{
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, kReplayOpenTag, {});
    MakeReplayValueBlock(data, kReplayKindTag, m_saleKind);
    MakeReplayBlock(data, static_cast<std::uint16_t>(kReplayOpenTag + 1), {});
    return data;
}

// The kind is a 32-bit field: a kind entry of any other length is not meant for it.
void UIItemSellWnd2::RestoreReplayState(std::span<const std::uint8_t> data)
{
    if (!BeginsReplaySection(data, kReplayOpenTag)) {
        return;
    }
    UIHost& host = GetUIHost();
    // The list is made and filled before the walk, because the walk only looks it up and would
    // otherwise have no window to tell the kind to.
    if (UIWindow* list = host.MakeWindow(shopwnd::kExchangeListWnd)) {
        list->SendMsg(this, shopwnd::kMsgMode, 0, 0, 0, 0);
        list->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
    WalkReplaySection(data, kReplayOpenTag, [this, &host](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        if (tag != kReplayKindTag || payload.size() != sizeof(m_saleKind)) {
            return;
        }
        TakeReplayInteger(payload, m_saleKind);
        if (UIWindow* list = host.GetWindow(shopwnd::kExchangeListWnd)) {
            list->SendMsg(this, shopwnd::kMsgRefresh, m_saleKind, 0, 0, 0);
        }
    });
}

std::intptr_t UIItemSellWnd2::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case shopwnd::kMsgButton:
        OnButton(value1);
        return 0;
    case shopwnd::kMsgRefresh:
        // Zero means no new kind. The base cart refreshes with 0 after creation and after each
        // added item, and storing that would lose the kind.
        if (value1 != 0) {
            m_saleKind = static_cast<std::int32_t>(value1);
        }
        Refill();
        return 0;
    case shopwnd::kMsgReplayState: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        if (bytes && value2 > 0) {
            RestoreReplayState(std::span(bytes, static_cast<std::size_t>(value2)));
        }
        return 0;
    }
    default:
        return UIItemSellWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
