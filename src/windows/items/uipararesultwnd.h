#pragma once

#include "mode/game/handlerwindows.h"
#include "windows/items/uishopgridwnd.h"

class UIStaticText;

// The result window of the stocked purchase flow (256): the items a purchase brought, their
// total and an OK button that ends the dialogue. It sizes itself by the number of items and
// stands in the middle of the screen. Its end clears the client state's three shop lists.
// Owned by the window manager; main thread only.
class UIParaResultWnd : public UIShopGridWnd, public IParaResultWindow {
public:
    static constexpr int kWindowId = 256;

    UIParaResultWnd();
    ~UIParaResultWnd() override;

    // A drop here does nothing at all.
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 OK (167); 14 resize (grip 7) and centring; 23 total of its own list; 34 resets the
    // total line; 36 height (value 1).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Appends an item of the result as it came (the damaged flag cleared, the id text made
    // canonical); false once the list holds kMaxPurchaseResultRows.
    bool AddResultItem(const SItemInfo& item) override;

    UIStaticText* TotalText() const { return m_totalText; }

protected:
    int RowsFor(int height) const override;
    int ScrollLengthFor(int height) const override;
    void PlaceBottomChildren() override;

    UIStaticText* m_titleText = nullptr; // children
    UIStaticText* m_totalText = nullptr;
    std::int32_t m_bottomMargin = 29;
    std::int32_t m_extraMargin = 0;
};
