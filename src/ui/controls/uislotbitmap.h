#pragma once

#include "ui/controls/uistaticbitmap.h"

class UIBitmapButton;

// The static bitmap of a selection slot: a press selects the slot (message 13 with the slot
// index to the window, then 6), and in mode 1 an add button sits in its middle, whose click
// the window hears as 6 with (186, slot index).
class UISlotBitmap : public UIStaticBitmap {
public:
    static constexpr int kAddButtonId = 186;

    explicit UISlotBitmap(int slotIndex, int mode = 0);

    void OnCreate(int width, int height) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetSlotIndex() const { return m_slotIndex; }
    UIBitmapButton* GetAddButton() const { return m_addButton; }

private:
    // Message 13 with the slot index, then 6 with the control id and `value`.
    void Select(int value);

    int m_mode;
    UIBitmapButton* m_addButton = nullptr; // a child: deleted with the slot
    int m_slotIndex;
};
