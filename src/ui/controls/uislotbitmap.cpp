/*
 * Turns mouse presses on a slot picture into messages to the parent window, and relays the click
 * of an optional add button. Both press handlers go through Select; a double click skips the
 * selection message. Message 13 runs both ways: upwards it carries the slot index, downwards it
 * sets the state that the base class draws by.
 */
#include "ui/controls/uislotbitmap.h"

#include "ui/controls/uibitmapbutton.h"

namespace {
constexpr int kRightPressValue = 209;
constexpr int kDoubleClickId = 167;
} // namespace

UISlotBitmap::UISlotBitmap(int slotIndex, int mode)
    : m_mode(mode)
    , m_slotIndex(slotIndex)
{
}

void UISlotBitmap::OnCreate(int width, int height)
{
    // The second test keeps a repeated call from adding another button.
    if (m_mode != 1 || m_addButton) {
        return;
    }
    auto* button = new UIBitmapButton;
    button->SetBitmapName("유저인터페이스\\select_character\\btn_add_out.bmp", UIBitmapButton::kNormal);
    button->SetBitmapName("유저인터페이스\\select_character\\btn_add_over.bmp", UIBitmapButton::kOver);
    button->SetBitmapName("유저인터페이스\\select_character\\btn_add_press.bmp", UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    // Half the spare room on each side, cut to whole pixels: a 31 wide button in a 100 wide slot
    // gives 34.5 and sits at 34.
    button->Move(int(float(width - button->GetWidth()) * 0.5f), int(float(height - button->GetHeight()) * 0.5f));
    button->SetId(kAddButtonId);
    AddChild(button);
    m_addButton = button;
}

void UISlotBitmap::Select(int value)
{
    // The window may rebuild its slots on the first message; the second goes out on copies.
    if (UIWindow* parent = m_parent) {
        const int id = m_id;
        parent->SendMsg(this, 13, m_slotIndex, 0, 0, 0);
        parent->SendMsg(this, 6, id, value, 0, 0);
    }
}

void UISlotBitmap::OnLBtnDown(int, int)
{
    Select(0);
}

void UISlotBitmap::OnRBtnDown(int, int)
{
    Select(kRightPressValue);
}

void UISlotBitmap::OnLBtnDblClk(int, int)
{
    if (m_parent) {
        m_parent->SendMsg(this, 6, kDoubleClickId, 0, 0, 0);
    }
}

std::intptr_t UISlotBitmap::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 13) {
        m_state = int(value1);
        return 0;
    }
    // The add button's id is the same in each slot, so the relayed message carries the slot index
    // to tell the window which slot was meant.
    if (message == 6 && sender && sender == m_addButton && value1 == kAddButtonId) {
        if (m_parent) {
            m_parent->SendMsg(this, 6, kAddButtonId, m_slotIndex, 0, 0);
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
