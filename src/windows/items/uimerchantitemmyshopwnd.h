#pragma once

#include "mode/game/handlerwindows.h"
#include "windows/items/uivendinggridwnd.h"
#include "windows/items/vendingrules.h"

class UIBasicButton;
class UIBitmapButton;
class UICheckBox;

// The player's own open shop: kind 0 (window 45) the vending shop, kind 1 (176) the buying
// store with its budget. It lists what is still on the shop, switches the sale sound and
// closes the shop; closing one that has not ended shows the sales log where the window stood
// and saves the store backup. A shop the server reports with a remaining duration gets the end
// button and its countdown. Owned by the window manager; main thread only.
class UIMerchantItemMyShopWnd : public UIVendingGridWnd, public IMyShopWindow, public IShopOpenTime {
public:
    static constexpr int kSellWindowId = 45;
    static constexpr int kBuyWindowId = 176;
    static constexpr int kCloseButton = 184;
    static constexpr int kSoundBox = 196;
    static constexpr int kEndButton = 489;

    explicit UIMerchantItemMyShopWnd(int kind);

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 buttons, 14 resize, 23 refill, 28 shop id, 34 placement, 36 title, 119 budget, 123
    // replay state; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The shop has ended on the server: the end button comes, the sale sound goes off.
    void ShowEndButton();
    void PrepareShop() override { ShowEndButton(); }
    // The countdown of the shop's remaining time, in seconds.
    void SetShopOpenTime(std::uint32_t seconds) override;

    bool HasEnded() const { return m_ended != 0; }
    std::uint32_t GetShopId() const { return m_shopId; }
    std::int32_t GetBudget() const { return m_budget; }
    UICheckBox* SoundBox() const { return m_soundBox; }
    UIBasicButton* EndButton() const { return m_endButton; }

private:
    void ResizeTo(int width, int height) override;
    void OnReplayValue(std::uint16_t tag, std::span<const std::uint8_t> payload) override;
    void OnReplayContent() override;
    void Refill();
    void PlaceBottom();
    void SetBudget(std::int32_t budget);
    void Close();
    void EndShop();
    int WindowId() const { return m_kind == 0 ? kSellWindowId : kBuyWindowId; }

    std::int32_t m_budget = 0;
    UIStaticText* m_budgetText = nullptr; // children
    UICheckBox* m_soundBox = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBasicButton* m_endButton = nullptr;
    std::int32_t m_ended = 0;
    std::uint32_t m_shopId = 0;
    SVendingCountdown m_countdown;
};
