#pragma once

#include "windows/items/uivendinggridwnd.h"

#include <string>
#include <vector>

// The sales log of the own shop: kind 0 (window 257) what the vending shop sold, kind 1 (258)
// what the buying store bought; one row per trade with the item, the other player's name, the
// money and the local date and time. A name the player-name dictionary does not know yet shows
// the nameless text and is asked for every frame until it arrives. It keeps the last
// kMaxSaleLogRows trades, the oldest going first. Made hidden by the window factory and kept
// until its close button; owned by the window manager; main thread only.
class UIMerchantItemLogWnd : public UIVendingGridWnd {
public:
    static constexpr int kSellWindowId = 257;
    static constexpr int kBuyWindowId = 258;
    static constexpr int kCloseButton = 184;
    static constexpr std::size_t kNameBytes = 25;

    // One row's texts, parallel to the item list.
    struct lcData {
        std::string name;
        std::string fullName;
        std::int32_t time = 0;
        std::uint32_t charId = 0;

        lcData() = default;
        lcData(const lcData&) = default;
        lcData& operator=(const lcData&) = default;
        virtual ~lcData() = default;
    };

    explicit UIMerchantItemLogWnd(int kind);
    ~UIMerchantItemLogWnd() override;

    void OnCreate(int width, int height) override;
    // Asks the dictionary again for every name still shown as nameless.
    void OnProcess() override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 23 appends a row (the item record, the other player's character id, the time), 14 with
    // 3 resizes, 6 with 184 closes; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<lcData>& Rows() const { return m_rows; }
    // "MM/DD - hh:mm:ss" in local time.
    static std::string FormatTradeTime(std::int32_t time);

private:
    void ResizeTo(int width, int height) override;
    void Append(const SItemInfo& item, std::uint32_t charId, std::int32_t time);

    std::vector<lcData> m_rows;
    UIBitmapButton* m_closeButton = nullptr; // child
};
