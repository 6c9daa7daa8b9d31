#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIDisplayCharacter;
class UIMyStyleWnd;
class UIStaticText;
class UIStylingShopButton;
class UIStylingshopTabParentWnd;

// The styling shop (id 281), which the server opens: four pages behind tabs (hair, accessory,
// second costume, my style), a hidden shared preview that carries the look from page to page,
// one buy button for all pages and the money held when it opened. The window never changes
// the client state; the own look changes when the server reports new look values. Made by
// the window manager's factory; main thread only.
class UIStylingShopWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 281;
    static constexpr int kHairTab = 183;
    static constexpr int kMyStyleTab = 479;
    static constexpr int kAccessoryTab = 480;
    static constexpr int kCostumeTab = 481;
    static constexpr int kBuyButton = 207;
    static constexpr std::uint16_t kClosePacket = 0x0A48;

    // The open shop through the window manager, or null.
    static UIStylingShopWnd* Find();

    // The close button, the four tabs with their pages (the hair page shown), the shared
    // preview, the buy button and the money line.
    void OnCreate(int width, int height) override;
    // Keeps the visible page's preview animating.
    void OnProcess() override;
    void OnDraw() override;
    // 6 with a tab id (show that page with the carried look), 184 (send 0x0A48 and close) or
    // 207 (buy, after a yes). Others go to the frame window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // A tab button (normal, over and pressed bitmaps) below the others, and its page, created
    // hidden at the page place.
    void AddTab(const std::array<std::string, 3>& bitmaps, int tabId, UIStylingshopTabParentWnd* page, int toolTipMsg);
    // Saves the visible page's look into the first empty my-style slot; false when there is no
    // such look or page, or every slot is taken.
    bool AddToMyStyle();
    // The visible page's favourite button shows whether its look is saved already.
    void RefreshFavoriteButton();

    UIStylingshopTabParentWnd* GetPage(int tabId) const;
    UIStylingShopButton* GetTab(int tabId) const;
    // The first shown page, or null.
    UIStylingshopTabParentWnd* GetVisiblePage() const;
    UIMyStyleWnd* GetMyStylePage() const;
    UIDisplayCharacter* GetSharedPreview() const { return m_sharedPreview; }
    UIBitmapButton* GetBuyButton() const { return m_buyButton; }
    UIStaticText* GetMoneyLine() const { return m_moneyLine; }

private:
    void ShowTab(int tabId);
    void Buy();

    UIBitmapButton* m_buyButton = nullptr; // children
    UIDisplayCharacter* m_sharedPreview = nullptr;
    UIStaticText* m_moneyLine = nullptr;
    std::vector<std::pair<UIStylingShopButton*, UIStylingshopTabParentWnd*>> m_tabs; // children
};
