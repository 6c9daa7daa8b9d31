#pragma once

#include "state/shortcutentry.h"
#include "ui/uicolours.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

struct SPlacementRecord;

// The quick slots (159): two slots beside the shortcut bar, each a skill with a use level or
// an item, kept by the client state as its two spare shortcut entries. The window shows its
// own copies, refreshed by message 23; slots are used by double click or message 41, filled by
// drops, and show their cool-down pies. Made by the window manager from the script's window
// description and owned by it; main thread only.
class UIQuikSlotWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 159;
    static constexpr int kSlots = 2;
    static constexpr int kRefreshMsg = 23;
    static constexpr int kUseSlotMsg = 41;

    // The window base's drop, in window coordinates.
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void StoreInfo() override;
    void OnProcess() override { Invalidate(); }
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 23 (refresh the copies), 34 (placement record), 41 (use a slot). Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The slot (0 or 1) under a point in window coordinates, or -1.
    int HitTestSlot(int x, int y) const;
    // The x of a slot's icon, -1 for no slot.
    static int GetSlotX(int slot);

    int GetHoveredSlot() const { return m_hoveredSlot; }
    const SShortcutEntry& Slot(int slot) const { return m_entries[std::size_t(slot)]; }

private:
    static constexpr int kSlotLeft = 4;
    static constexpr int kSlotPitch = 29;
    static constexpr int kSlotWidth = 27;
    static constexpr int kSlotBottom = 23;
    static constexpr int kSlotsRight = 58; // beyond this the window is dragged
    static constexpr int kDragAreaLeft = 60;
    static constexpr int kIconLeft = 5;
    static constexpr int kIconTop = 5;
    static constexpr int kItemNameMsg = 183;
    static constexpr std::uint32_t kHoverColor = ColorRefFromRgb(0xB4FFB4);
    static constexpr const char* kBackgroundName = "유저인터페이스\\basic_interface\\quickslot.bmp";

    void Refresh();
    void UseSlot(int slot);
    void DropSkill(int x, int y, const SItemDragRecord& drag, int sourceSlot);
    void DropItem(int x, int y, const SItemDragRecord& drag, int sourceSlot);
    const SShortcutEntry* SlotAt(int slot) const;

    int m_hoveredSlot = -1;
    SPlacementRecord* m_placement = nullptr; // the window manager's
    std::array<SShortcutEntry, kSlots> m_entries {};
};
