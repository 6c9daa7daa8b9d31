/*
 * Runs a combo box whose list lives in a separate window found by a fixed id. The button's message
 * toggles that window; opening fills it by messages, names this control as its owner and places it
 * under the field. The choice comes back as a message that updates the field and the index and is
 * forwarded to the parent. The open flag is kept here and not read from the window, so code that
 * closes the list must clear it too.
 */
#include "ui/lists/uinewcomboboxctrl.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/icomboboxpopup.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {

constexpr int kChoiceMsg = 39;
constexpr int kDoubleClickMsg = 124;

// Null both when no such window exists and when it does not implement the popup interface.
IComboBoxPopup* FindPopup()
{
    return dynamic_cast<IComboBoxPopup*>(GetUIHost().GetWindow(UINewComboBoxCtrl::kPopupWindowId));
}

} // namespace

UINewComboBoxCtrl::~UINewComboBoxCtrl()
{
    IComboBoxPopup* popup = FindPopup();
    // Combo boxes share this window id, so the ownership test keeps one from closing another's
    // list as it is destroyed.
    if (popup && popup->IsOwnedBy(this)) {
        popup->ClearOwner();
        GetUIHost().DeleteWindow(kPopupWindowId);
    }
}

void UINewComboBoxCtrl::OnCreate(int width, int)
{
    const std::string stem = "유저인터페이스\\basic_interface\\txtbox_btn_";
    m_button = new UIBitmapButton;
    m_button->SetBitmapName(stem + "a.bmp", UIBitmapButton::kNormal);
    m_button->SetBitmapName(stem + "b.bmp", UIBitmapButton::kOver);
    m_button->SetBitmapName(stem + "c.bmp", UIBitmapButton::kPressed);
    // The button is sized first because its width and height also set the size of the text.
    m_button->Create(m_button->GetMaxWidth(), m_button->GetMaxHeight());
    m_button->Move(width - m_button->GetWidth(), 0);
    m_button->SetId(kButtonId);
    AddChild(m_button);
    m_text = new UIStaticText;
    m_text->Create(width - m_button->GetWidth(), m_button->GetHeight());
    m_text->SetText("(No Select)", 0);
    m_text->SetShadow(true);
    m_text->Move(2, 3);
    AddChild(m_text);
}

void UINewComboBoxCtrl::OnDraw()
{
    DrawBox(0, 0, m_width, m_height, RgbColour(m_backRed, m_backGreen, m_backBlue));
    if (!m_flat) {
        DrawBoxLine(0, 0, m_width, m_height, RgbColour(m_borderRed, m_borderGreen, m_borderBlue));
    }
}

void UINewComboBoxCtrl::OnLBtnDblClk(int, int)
{
    if (m_parent) {
        m_parent->SendMsg(this, kDoubleClickMsg, m_selected, 0, 0, 0);
    }
}

void UINewComboBoxCtrl::SetBackgroundColor(int red, int green, int blue)
{
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
}

void UINewComboBoxCtrl::SetBorderColor(int red, int green, int blue)
{
    m_borderRed = red;
    m_borderGreen = green;
    m_borderBlue = blue;
}

std::string UINewComboBoxCtrl::GetText() const
{
    return m_text ? m_text->GetFullText() : std::string();
}

void UINewComboBoxCtrl::ShowItem(int index)
{
    // An index outside the items leaves the old text standing.
    if (m_text && index >= 0 && std::size_t(index) < m_items.size()) {
        m_text->SetText(m_items[std::size_t(index)], 0);
    }
}

void UINewComboBoxCtrl::InvalidateAround()
{
    Invalidate();
    if (m_parent) {
        m_parent->Invalidate();
    }
    GetRootWindow()->Invalidate();
}

void UINewComboBoxCtrl::OpenOrClose()
{
    m_open = !m_open;
    UIHost& host = GetUIHost();
    // An existing window goes in both directions, so opening starts from an empty list.
    if (host.GetWindow(kPopupWindowId)) {
        host.DeleteWindow(kPopupWindowId);
    }
    if (!m_open) {
        return;
    }
    UIWindow* popup = host.MakeWindow(kPopupWindowId);
    if (!popup) {
        return;
    }
    for (const std::string& item : m_items) {
        // The popup gets a bare pointer into m_items, good only until that item is changed or the
        // vector grows.
        popup->SendMsg(this, 31, reinterpret_cast<std::intptr_t>(item.c_str()), 0, 0, 0);
    }
    popup->SendMsg(this, 40, m_selected, 0, 0, 0);
    // Six items give 6 * 16 = 96 pixels; the clamp keeps a huge count from wrapping in the int
    // cast.
    const std::int64_t height = std::int64_t(m_items.size()) * kRowHeight;
    popup->Resize(m_width, int(std::min<std::int64_t>(height, INT32_MAX)));
    if (auto* owned = dynamic_cast<IComboBoxPopup*>(popup)) {
        owned->SetOwner(this);
    }
    // (0, m_height) is the control's lower left corner, which GetGlobalCoor converts in place.
    int x = 0;
    int y = m_height;
    GetGlobalCoor(x, y);
    popup->Move(x, y);
}

std::intptr_t UINewComboBoxCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kButtonId) {
        OpenOrClose();
        return 0;
    }
    if (message == kChoiceMsg) {
        m_open = false;
        // A negative row just closes the list: text, index and parent are left alone.
        if (value1 >= 0) {
            ShowItem(int(std::min<std::intptr_t>(value1, INT32_MAX)));
            // Stored before the parent is told, so GetCurSel already gives the new row inside that
            // call.
            m_selected = int(std::min<std::intptr_t>(value1, INT32_MAX));
            if (m_parent) {
                m_parent->SendMsg(this, kChoiceMsg, m_selected, 0, 0, 0);
            }
        }
        InvalidateAround();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UINewComboBoxCtrl::SetItemText(int index, std::string_view text)
{
    if (index < 0 || std::size_t(index) >= m_items.size()) {
        return;
    }
    m_items[std::size_t(index)] = text;
    ShowItem(index);
    InvalidateAround();
}

void UINewComboBoxCtrl::SetCurSel(int index)
{
    m_open = false;
    if (index < 0) {
        return;
    }
    ShowItem(index);
    if (m_parent) {
        m_parent->SendMsg(this, kChoiceMsg, index, 0, 0, 0);
    }
    m_selected = index;
    InvalidateAround();
}
