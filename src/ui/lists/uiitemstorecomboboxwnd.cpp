/*
 * Builds and drives a combo box whose list unfolds upward. OnCreate makes the button, a hidden
 * list and the text field; OpenOrClose then switches the window between its closed height and that
 * height plus the list's. It moves the window's top the opposite way, and shifts button and text
 * inside the window to make up for it.
 */
#include "ui/lists/uiitemstorecomboboxwnd.h"

#include "resource/bitmapres.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiitemstorecombobox.h"

#include <string>

namespace {
constexpr int kListWidth = 62;
constexpr int kListHeight = 45;
} // namespace

void UIItemStoreComboBoxWnd::OnCreate(int width, int height)
{
    // The window opens by its list's whole height, so that the field and the button stand
    // below the list's last row.
    m_listHeight = kListHeight;
    const std::string folder = "유저인터페이스\\basic_interface\\";
    m_button = MakeButton(folder + "combo_btn_a.bmp", folder + (m_pink ? "combo_btn_pink_b.bmp" : "combo_btn_b.bmp"),
        folder + (m_pink ? "combo_btn_pink_c.bmp" : "combo_btn_c.bmp"));
    m_button->Move(width - m_button->GetWidth(), height - m_button->GetHeight());
    auto* list = new UIItemStoreComboBox;
    list->SetImageStyle(m_pink ? UIItemStoreComboBox::kPink : UIItemStoreComboBox::kBlue);
    list->Create(kListWidth, kListHeight);
    list->Move(0, 0);
    // Hidden until OpenOrClose shows it.
    list->SetShow(0);
    AddChild(list);
    m_list = list;
    m_text = MakeTextField(width - m_button->GetWidth(), m_button->GetHeight(), "(NO SELECT)");
    m_text->Move(2, 3);
}

void UIItemStoreComboBoxWnd::OnDraw()
{
    CBitmapRes* background = GetBasicInterfaceBitmap("bg_setting.bmp");
    const int backgroundHeight = background ? background->Height() : 0;
    // Aligned to the bottom edge, so in the open window the picture stays behind the field and
    // leaves the list's area above it alone.
    DrawBitmap(0, m_height - backgroundHeight, background, false);
}

void UIItemStoreComboBoxWnd::OpenOrClose()
{
    m_open = !m_open;
    const int buttonWidth = m_button ? m_button->GetWidth() : 0;
    const int buttonHeight = m_button ? m_button->GetHeight() : 0;
    if (m_open) {
        m_list->SetShow(1);
        // A window 20 high at y 100 opens to height 65 at y 55, so its bottom stays at 120.
        // Closing subtracts the same m_listHeight, which therefore must not change while the list
        // is open.
        Resize(m_width, m_height + m_listHeight);
        Move(kFixedX, m_y - m_listHeight);
        m_button->Move(m_width - buttonWidth, m_height - buttonHeight);
        m_text->Move(2, m_listHeight + 3);
    } else {
        m_list->SetShow(0);
        Resize(m_width, m_height - m_listHeight);
        Move(kFixedX, m_y + m_listHeight);
        m_button->Move(m_width - buttonWidth, 0);
        m_text->Move(2, 3);
    }
    if (m_parent) {
        m_parent->Invalidate();
    }
    m_list->Invalidate();
    Invalidate();
}

std::intptr_t UIItemStoreComboBoxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Goes directly to UIWindow, so the handling in UIComboBoxDefWnd is skipped for this message.
    if (message == kShowRowMsg) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    return UIComboBoxDefWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
