#pragma once

#include "ui/window/uiwindow.h"

class UIStaticText;

// The sign board of a vending or buying shop over its owner: the title, the highlight of the
// shop chosen in the store search, and presses that open the shop. Made by the owner's actor
// (140 x 34); owned by the window manager under every other window. Main thread only.
class UIMerchantShopTitle : public UIWindow {
public:
    static constexpr int kControlId = 189;
    static constexpr std::uint32_t kChosenFill = 0x7DFAFF;
    static constexpr std::uint32_t kFill = 0xFFFFFF;

    // True for a buying shop, false for a vending shop.
    explicit UIMerchantShopTitle(bool buying);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Opens the shop while the shop-board click option is on.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    // Leaves the shop view (mode message 245, the merchant lists emptied) while the option is on.
    void OnRBtnDown(int x, int y) override;
    // 6: ignored; 28: the owner id; 34: value 1 the title (NUL-terminated), value 2 the font
    // style. Others go to UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetOwnerId() const { return m_ownerId; }
    UIStaticText* GetTitleControl() const { return m_titleControl; }

private:
    // Game mode message 270 (buying) or 84 (vending) with the owner, unless the shop's window
    // is open already.
    void OpenShop();

    UIStaticText* m_titleControl = nullptr;
    int m_ownerId = 0;
    int m_fontStyle = 0;
    int m_buying = 0;
};
