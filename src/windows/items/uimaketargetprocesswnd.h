#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <vector>

// The item to make with three additive slots (80), opened by the make list (79). Items dropped
// into a slot are taken off the inventory count at once; Cancel, message 75 and the deletion
// of a window that never answered put them back, OK leaves them to the server. Targets 994-1000
// take no additives. Owned by the window manager; main thread only.
class UIMakeTargetProcessWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 80;
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kSetTargetMsg = 40;
    static constexpr int kReturnSlotMsg = 75;
    static constexpr int kReplayRestoreMsg = 123;
    static constexpr int kSlotCount = 3;

    UIMakeTargetProcessWnd() = default;
    UIMakeTargetProcessWnd(const UIMakeTargetProcessWnd&) = delete;
    UIMakeTargetProcessWnd& operator=(const UIMakeTargetProcessWnd&) = delete;
    // Returns the slot items when the window goes without OK or Cancel.
    ~UIMakeTargetProcessWnd() override;

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // 6 (167 OK, 168 Cancel), 40 the target item id, 75 (item id text) returns the last slot
    // holding that item, 123 a state record (value 1 the bytes, value 2 their count).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

    // False for the targets 994-1000, which take no additives.
    bool HasAdditiveSlots() const;
    // The slot under a window point (0-2), or -1; -1 always without additive slots.
    int SlotAt(int x, int y) const;
    int GetTargetId() const { return m_targetId; }
    // An empty slot holds an item of index 0.
    const SItemInfo& GetSlot(int slot) const { return m_slots[std::size_t(slot)]; }

private:
    void Answer(int buttonId);
    // Whether the inventory item may go into the first empty slot.
    bool AcceptsAdditive(const SItemInfo& item) const;
    // Puts every slot item back into the inventory without refreshing; true when one was.
    bool ReturnSlotItems();

    std::int32_t m_targetId = 0;
    std::array<SItemInfo, kSlotCount> m_slots {};
    bool m_answered = false;
};
