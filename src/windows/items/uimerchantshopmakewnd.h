#pragma once

#include "gamedata/iteminfo.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/shopplacewindow.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIEditCtrlWheel;
class UIScrollBar;
struct SItemDragRecord;
struct SPlacementRecord;

// The set-up window of the own shop: kind 0 the vending shop (window 41, whose item source is
// window 42), kind 1 the buying store (window 174, source 175). It holds the shop's title, one
// row per item put on the shop with its price (and for the buying store its wanted count), and
// for the buying store its budget. Items come from the source window by drag and drop and go
// back the same way; OK checks everything and asks the game mode to open the shop. A shop the
// server asks to reopen stands on a cell the player picks while the window is in its place
// mode (IShopPlaceWindow). The window keeps a copy of the client state's shop-making list.
//
// Made once per id and owned by the window manager; main thread only.
class UIMerchantShopMakeWnd : public UIFrameWnd,
                              public IShopPlaceWindow,
                              public IShopMakeWindow,
                              public IShopListPrinter,
                              public IVendingShopSetUp,
                              public IBuyingStoreButton {
public:
    static constexpr int kSellWindowId = 41;
    static constexpr int kBuyWindowId = 174;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kPriceCheckBox = 196;
    static constexpr int kShopInfoButton = 326;
    static constexpr int kBackupButton = 543;
    static constexpr int kMaxTitleBytes = 36;
    static constexpr int kMaxPriceBytes = 14;
    static constexpr int kMaxCountBytes = 5;
    static constexpr int kMaxBudgetBytes = 11;
    // The price edits of a vending shop and the count edits of a buying store.
    static constexpr int kPriceSlots = 13;
    static constexpr int kCountSlots = 5;
    static constexpr int kRowPitch = 42;
    // The chat line that asks for the cell, and its colour.
    static constexpr int kPickCellMsg = 2930;
    static constexpr std::uint32_t kPickCellColor = 0x00FFFF;
    // The replay state entries: the header and content tags of each kind.
    static constexpr std::uint16_t kSellReplayTag = 21300;
    static constexpr std::uint16_t kBuyReplayTag = 21350;

    // Kind 0: the vending shop; 1: the buying store.
    explicit UIMerchantShopMakeWnd(int kind);
    ~UIMerchantShopMakeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Kind 0: the focused price is checked when its row loses the focus and formatted with
    // commas as it is typed. Skipped while a modal box is open.
    void OnProcess() override;
    void StoreInfo() override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons (167 OK, 168 Cancel, 196 price check, 326 note window, 543 backup), 7/9/10
    // scroll (the answer is the change), 23 refill (value: the removed row + 1, or 0), 34 the
    // layout record, 38 commit a drop, 123 replay state. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The header and content entries of the kind.
    std::vector<std::uint8_t> GetReplayData() override;

    bool IsPlaceMode() const override { return m_placeMode != 0; }
    void SetPlaceMode(bool on) override;
    void SetChosenCell(std::int16_t x, std::int16_t y) override;
    std::int16_t GetChosenCellX() const override { return m_chosenCellX; }
    std::int16_t GetChosenCellY() const override { return m_chosenCellY; }
    void SendReopenRequest() override;
    // While a replay is recorded: the title the shop opens with (and a value, the shop's
    // kind), so that a played-back replay shows the own shop under its title.
    void RecordShopTitle(std::int32_t value, std::string_view title);

    // The server's answer to an opening that failed shows the window again (false); true hides
    // it as the place mode does.
    void SetWaiting(bool waiting) override { SetPlaceMode(waiting); }
    // The shop is one the server asks to reopen. For the vending shop the source list becomes
    // the inventory items of those slot indexes (others are skipped); the source window takes
    // its list anew.
    void OpenShopMake(std::span<const std::uint16_t> indexes) override;
    // Fills the window from the remembered title and the store backup's entries: at most one
    // entry per row, prices clamped to 0..2,147,483,647 and counts to 0..9999.
    void ApplyBackup() override;
    // The chat summary of the opened shop ("SALE LIST" or "BUY LIST").
    void PrintShopList() override;
    void PostSaleList();
    void PostBuyList();
    // The server allowed a shop: the backup button is added.
    void SetUpVendingShop() override { AddBackupButton(); }
    void AddBuyingStoreButton() override { AddBackupButton(); }
    // The 60-wide button 543 that loads the store backup (added once).
    void AddBackupButton();

    // The item under a window point in the icon column, or an empty record.
    SItemInfo GetItemAt(int x, int y) const;
    // Checks the price of the row losing the focus (while the price check is on) and moves the
    // focus to `newRow` (-1: none). False when the price was refused (reset to "0").
    bool CommitPrice(int newRow);
    // Lays the rows out for the screen: the window grows with the list up to the rows that fit.
    void UpdateRows();

    int GetKind() const { return m_kind; }
    bool IsReopen() const { return m_reopen != 0; }
    UIEditCtrl* TitleEdit() const { return m_titleEdit; }
    // Null for the vending shop.
    UIEditCtrl* BudgetEdit() const { return m_budgetEdit; }
    // Null outside the slots (and for the count edits of the vending shop).
    UIEditCtrl* PriceEdit(int row) const;
    UIEditCtrl* CountEdit(int row) const;
    UICheckBox* PriceCheckBox() const { return m_priceCheckBox; }
    UIBasicButton* BackupButton() const { return m_backupButton; }
    const std::vector<SItemInfo>& Items() const { return m_itemList; }
    int GetFocusedRow() const { return m_focusedRow; }
    int GetFirstRow() const { return m_firstRow; }
    int GetRowsThatFit() const { return m_rowsThatFit; }
    int GetVisibleRows() const { return m_visibleRows; }
    bool IsScrollable() const { return m_scrollable != 0; }
    // The budget as typed: a number (thousands commas allowed), at most the 32-bit limit;
    // anything else is 0.
    std::int32_t GetBudget() const;

private:
    int WindowId() const { return m_kind == 0 ? kSellWindowId : kBuyWindowId; }
    int SourceWindowId() const;
    int SlotCount() const { return m_kind == 0 ? kPriceSlots : kCountSlots; }
    int ReplayTag() const { return m_kind == 0 ? kSellReplayTag : kBuyReplayTag; }
    // In the place mode: back to the set-up. Otherwise a reopen is refused, and a new shop is
    // given up (its opening request with the open flag 0) and the window closes.
    void Cancel();
    void Confirm();
    void ToggleBackup();
    void Refill(int removedRowPlusOne);
    void MovePricesUp(int removedRow, int oldCount);
    int ScrollBy(int delta);
    void CommitDrop();
    void FocusEdit(UIEditCtrl* edit);
    void SetPriceEditEnabled(int row, bool enabled);
    // The price in its money colour, with thousands commas.
    void ShowFormattedPrice(UIEditCtrl& edit, std::int64_t price);
    void FormatFocusedPrice();
    int FocusedPriceRow() const;
    std::int64_t PriceOfRow(int row) const;
    void PlaceBottomChildren();
    void DrawSellRows(int firstShown, int shownRows);
    void DrawBuyRows(int firstShown, int shownRows);
    void DrawItems();
    void RestoreReplayState(std::span<const std::uint8_t> data);
    // Whether the edit's row is shown: rows of the list beyond the edit slots stay undrawn.
    bool IsRowShown(int row) const;

    int m_kind = 0;
    UIEditCtrl* m_titleEdit = nullptr; // children
    std::int32_t m_focusedRow = -1;
    UICheckBox* m_priceCheckBox = nullptr;
    std::array<UIEditCtrlWheel*, kPriceSlots> m_priceEdits {};
    std::int32_t m_rowCount = 0;
    std::array<UIEditCtrlWheel*, kCountSlots> m_countEdits {};
    UIEditCtrl* m_budgetEdit = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    std::int32_t m_firstRow = 0;
    std::int32_t m_scrollable = 0;
    std::vector<SItemInfo> m_itemList;
    std::int32_t m_initialHeight = 0;
    std::int32_t m_rowsThatFit = 1;
    std::int32_t m_visibleRows = 4;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBasicButton* m_backupButton = nullptr;
    std::size_t m_lastPriceLength = 0;
    std::string m_previousPriceText;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    std::uint8_t m_reopen = 0;
    std::uint8_t m_placeMode = 0;
    std::int16_t m_chosenCellX = -1;
    std::int16_t m_chosenCellY = -1;
};
