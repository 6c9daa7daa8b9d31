// The set-up window's chat summary of the opened shop, read from its own edits and list.
#include "windows/items/uimerchantshopmakewnd.h"

#include "state/clientstate.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/items/uieditctrlwheel.h"
#include "windows/items/vendingsummary.h"

// Sends the summary lines of either the sale shop or the buying shop to the chat. A zero m_kind
// means a sale shop, and any other value takes the buying branch.
void UIMerchantShopMakeWnd::PrintShopList()
{
    if (m_kind == 0) {
        PostSaleList();
    } else {
        PostBuyList();
    }
}

void UIMerchantShopMakeWnd::PostSaleList()
{
    // SaleListLines gets the items and prices as parallel lists, so each row pushes exactly one
    // entry. A row without an edit adds an empty string, which keeps later prices beside their own
    // items.
    std::vector<std::string> prices;
    for (std::size_t row = 0; row < m_itemList.size(); ++row) {
        UIEditCtrl* edit = PriceEdit(static_cast<int>(row));
        prices.push_back(edit ? edit->GetText() : std::string());
    }
    for (const SVendingChatLine& line : SaleListLines(m_itemList, prices, g_clientState.m_own.m_money)) {
        GetUIHost().SendMsg(kChatLineMsg, line.text, line.color, 0, 0);
    }
}

void UIMerchantShopMakeWnd::PostBuyList()
{
    // Prices and counts both run in step with m_itemList; a missing edit leaves an empty string in
    // its slot.
    std::vector<std::string> prices;
    std::vector<std::string> counts;
    for (std::size_t row = 0; row < m_itemList.size(); ++row) {
        UIEditCtrl* price = PriceEdit(static_cast<int>(row));
        UIEditCtrl* count = CountEdit(static_cast<int>(row));
        prices.push_back(price ? price->GetText() : std::string());
        counts.push_back(count ? count->GetText() : std::string());
    }
    for (const SVendingChatLine& line : BuyListLines(m_itemList, prices, counts, g_clientState.m_own.m_money)) {
        GetUIHost().SendMsg(kChatLineMsg, line.text, line.color, 0, 0);
    }
}
