#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIStaticText;

// The last question before a purchase from a vending shop (window 230): the total of the
// purchase list; the buy button asks the game mode to buy (message 83). Either button closes
// it and empties the shop and purchase lists. Owned by the window manager; main thread only.
class UIMerchantItemPurchaseMSGWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 230;
    static constexpr int kBuyButton = 167;
    static constexpr int kCancelButton = 168;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The owner's account id and shop id, and the total shown in the middle line.
    void SetPurchase(std::uint32_t ownerId, std::uint32_t shopId);

    UIStaticText* TotalText() const { return m_lines[1]; }

private:
    UIStaticText* m_title = nullptr; // children
    UIStaticText* m_lines[3] {};
    std::uint32_t m_ownerId = 0;
    std::uint32_t m_shopId = 0;
};
