#pragma once

#include "mode/handlerwindows.h"
#include "mode/shopplacewindow.h"
#include "ui/uiframewnd.h"

#include <cstdint>
#include <span>

class UIEditCtrl;
struct SPlacementRecord;

// The set-up window of the own shop: kind 0 the vending shop (window 41, whose item source is
// window 42), kind 1 the buying store (window 174, source 175). It holds the shop's title and,
// for the buying store, its budget; Cancel gives the set-up up. A shop the server asks to
// reopen stands on a cell the player picks while the window is in its place mode
// (IShopPlaceWindow). The item rows with their prices and counts, and the OK that checks and
// opens the shop, are not part of it yet.
//
// Made once per id and owned by the window manager; main thread only.
class UIMerchantShopMakeWnd : public UIFrameWnd, public IShopPlaceWindow, public IShopMakeWindow {
public:
    static constexpr int kSellWindowId = 41;
    static constexpr int kBuyWindowId = 174;
    static constexpr int kCancelButton = 168;
    static constexpr int kMaxTitleBytes = 36;
    static constexpr int kMaxBudgetBytes = 11;
    // The chat line that asks for the cell, and its colour.
    static constexpr int kPickCellMsg = 2930;
    static constexpr std::uint32_t kPickCellColor = 0x00FFFF;

    // Kind 0: the vending shop; 1: the buying store.
    explicit UIMerchantShopMakeWnd(int kind);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // 6 with 168 cancels (see Cancel), 34 attaches the layout record. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    bool IsPlaceMode() const override { return m_placeMode != 0; }
    void SetPlaceMode(bool on) override;
    void SetChosenCell(std::int16_t x, std::int16_t y) override;
    std::int16_t GetChosenCellX() const override { return m_chosenCellX; }
    std::int16_t GetChosenCellY() const override { return m_chosenCellY; }
    void SendReopenRequest() override;

    // The server's answer to an opening that failed shows the window again (false); true hides
    // it as the place mode does.
    void SetWaiting(bool waiting) override { SetPlaceMode(waiting); }
    // The shop is one the server asks to reopen. For the vending shop the source list becomes
    // the inventory items of those slot indexes (others are skipped); the source window takes
    // its list anew.
    void OpenShopMake(std::span<const std::uint16_t> indexes) override;

    int GetKind() const { return m_kind; }
    bool IsReopen() const { return m_reopen != 0; }
    UIEditCtrl* TitleEdit() const { return m_titleEdit; }
    // Null for the vending shop.
    UIEditCtrl* BudgetEdit() const { return m_budgetEdit; }
    // The budget as typed: a number (thousands commas allowed), at most the 32-bit limit;
    // anything else is 0.
    std::int32_t GetBudget() const;

private:
    int WindowId() const { return m_kind == 0 ? kSellWindowId : kBuyWindowId; }
    int SourceWindowId() const;
    // In the place mode: back to the set-up. Otherwise a reopen is refused, and a new shop is
    // given up (its opening request with the open flag 0) and the window closes.
    void Cancel();

    int m_kind = 0;
    UIEditCtrl* m_titleEdit = nullptr; // children
    UIEditCtrl* m_budgetEdit = nullptr;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    std::uint8_t m_reopen = 0;
    std::uint8_t m_placeMode = 0;
    std::int16_t m_chosenCellX = -1;
    std::int16_t m_chosenCellY = -1;
};
