#pragma once

#include "windows/items/uiitemsellwnd.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The cart of an exchange with a non-player character (window 161): the items chosen for the
// exchange, with the exchange and cancel buttons and the kind of exchange the opening packet
// named. No prices, no total. Owned by the window manager; main thread only.
class UIItemSellWnd2 : public UIItemSellWnd {
public:
    static constexpr int kWindowId = 161;
    static constexpr std::uint16_t kReplayOpenTag = 20800;
    static constexpr std::uint16_t kReplayKindTag = 20802;

    void OnMouseHover(int x, int y) override;
    // 6 exchange (167), cancel (168), neither recorded; 14 resize (grip 3); 23 takes value 1 as
    // the kind when it is not 0, then refills; 34 layout record; 38 add the dragged item; 123
    // replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // 20800, 20802 with the kind (4 bytes), 20801.
    std::vector<std::uint8_t> GetReplayData() override;

    std::int32_t GetSaleKind() const { return m_saleKind; }

protected:
    int ShopListId() const override { return shopwnd::kExchangeListWnd; }
    int IntoCartPurpose() const override { return 16; }
    int TitleMsg() const override { return 1569; }
    const char* OkButtonStem() const override { return "유저인터페이스\\btn_exchange"; }
    void PlaceBottomChildren() override;
    void OnButton(std::intptr_t id) override;
    // The cart shows the names of the sale cart without prices.
    std::string RowPriceText(const SItemInfo& item) const override;
    void Refill() override;
    // Ends the exchange: the game mode gets `message` with the kind, both windows go and the
    // lists are cleared.
    void EndExchange(int message);
    void RestoreReplayState(std::span<const std::uint8_t> data);

    std::int32_t m_saleKind = 0;
};
