#pragma once

#include "ui/uicolours.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UIBitmapButton;
class UICheckBox;
struct SItemInfo;
struct SPlacementRecord;
struct SShortcutEntry;

// The shortcut bar (36): one to four rows of nine slots holding skills and items of the
// client state's chosen shortcut set (keyed value 10), shown through that set's row offset.
// Slots are used by double click or hotkey (message 41), filled by drops, and show their
// cool-down pies. The client state owns the entries; the slots point at them and are bound
// again by message 23. Made and owned by the window manager; main thread only.
class UIShortCutWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 36;
    static constexpr int kColumns = 9;
    static constexpr int kMaxRows = 4;
    static constexpr int kSlots = kColumns * kMaxRows;
    static constexpr int kSetSwitchId = 532;
    static constexpr int kMoreRowsId = 199;
    static constexpr int kFewerRowsId = 200;
    static constexpr int kRefreshMsg = 23;
    static constexpr int kResizeMsg = 14;
    static constexpr int kUseSlotMsg = 41;
    static constexpr int kRotateRowsMsg = 143;

    bool WantsFullRedraw() const override { return true; }
    // Takes the place plus the snap offset, never above the screen's top edge, and records
    // the snap rectangle.
    void Move(int x, int y) override;
    // The window base's drop, in window coordinates (see the class comment of the drag
    // record for its fields).
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void StoreInfo() override;
    void SetShow(int shown) override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 (buttons 184, 199, 200, 532), 14 (fit to the row count), 23 (bind the slots), 34
    // (placement record), 41 (use column, row), 143 (rotate steps, set). Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The column under a point in window coordinates, or -1. It also sets the hovered row
    // (-1 in the band below a row's slots) and the client state's current row.
    int HitTestSlot(int x, int y);
    // The item's icon with its count, as the bar draws items.
    void DrawSlotItem(int x, int y, const SItemInfo& item, bool forceIdentified);

    int GetRowCount() const { return m_rows; }
    int GetHoveredColumn() const { return m_hoveredColumn; }
    int GetHoveredRow() const { return m_hoveredRow; }
    const SShortcutEntry* Slot(int visibleSlot) const { return m_slots[std::size_t(visibleSlot)]; }
    UICheckBox* SetSwitch() const { return m_setSwitch; }
    UIBitmapButton* MoreRowsButton() const { return m_moreRows; }
    UIBitmapButton* FewerRowsButton() const { return m_fewerRows; }

private:
    static constexpr int kSlotLeft = 15;
    static constexpr int kSlotTop = 4;
    static constexpr int kSlotPitch = 29;
    static constexpr int kSlotWidth = 27;
    static constexpr int kSlotRight = 275;
    static constexpr int kHoverBandTop = 30; // below this within a row the slot is highlighted
    static constexpr int kButtonColumnX = 276;
    static constexpr int kIconInset = 1;
    static constexpr int kItemNameMsg = 184;
    static constexpr int kSetSwitchTipMsg = 3596;
    static constexpr int kRowNumberFontSize = 11;
    static constexpr std::uint32_t kHoverColor = ColorRefFromRgb(0xB4FFB4);
    static constexpr std::uint32_t kRowNumberColor = ColorRefFromRgb(0x4A4A2F);
    static constexpr const char* kFrameName = "유저인터페이스\\Shortcut\\shortcut_frame.bmp";
    static constexpr const char* kMinusStem = "유저인터페이스\\Shortcut\\btn_minus";
    static constexpr const char* kPlusStem = "유저인터페이스\\Shortcut\\btn_plus";
    static constexpr const char* kPlusFullName = "유저인터페이스\\Shortcut\\btn_plus_disable.bmp";

    static int ChosenSet();
    void OnButton(int id);
    void FitToRows();
    void PlaceButtons();
    void UpdateButtons();
    // The more-rows button shows its fourth image in all states while the bar is full.
    void SetMoreRowsLook(bool full);
    void BindSlots();
    void UseSlot(int column, int row);
    void RotateRows(int steps, int set);
    void DropSkill(int x, int y, const SItemDragRecord& drag, int sourceSlot);
    void DropItem(int x, int y, const SItemDragRecord& drag, int sourceSlot);
    SShortcutEntry* SlotAt(int column, int row) const;

    UICheckBox* m_setSwitch = nullptr; // child
    SPlacementRecord* m_placement = nullptr; // the window manager's
    UIBitmapButton* m_fewerRows = nullptr; // child
    UIBitmapButton* m_moreRows = nullptr; // child
    std::array<SShortcutEntry*, kSlots> m_slots {}; // the client state's entries
    int m_hoveredColumn = -1;
    int m_hoveredRow = -1;
    int m_rows = 1;
};
