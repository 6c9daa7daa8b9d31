/*
 * Runs a combo box whose list is opened by making the window taller. The button and a release on
 * the field both lead to the open/close message, which SendMsg turns into OpenOrClose. A choice
 * arrives from the list as another message; SendMsg copies the row's text into the field, closes
 * the box and passes the row on to the parent. The open flag and the window height change
 * together, so they must not be altered separately.
 */
#include "ui/lists/uicomboboxdefwnd.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxex.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {

// Shown in the field until a row's text replaces it.
constexpr const char* kNoSelection = "(NO SELECT)";
constexpr const char* kFolder = "유저인터페이스\\basic_interface\\";

} // namespace

UIBitmapButton* UIComboBoxDefWnd::MakeButton(std::string_view normal, std::string_view over, std::string_view pressed)
{
    auto* button = new UIBitmapButton;
    button->SetBitmapName(normal, UIBitmapButton::kNormal);
    button->SetBitmapName(over, UIBitmapButton::kOver);
    button->SetBitmapName(pressed, UIBitmapButton::kPressed);
    // The pictures must be set first, because the button takes the largest width and height among
    // them.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->SetId(kButtonId);
    AddChild(button);
    return button;
}

UIStaticText* UIComboBoxDefWnd::MakeTextField(int width, int height, std::string_view text)
{
    auto* field = new UIStaticText;
    field->Create(width, height);
    field->SetText(text, 0);
    field->SetShadow(true);
    AddChild(field);
    return field;
}

void UIComboBoxDefWnd::BuildChildren(
    int width, std::string_view normal, std::string_view over, std::string_view pressed)
{
    // The button comes first because its size places the rest: in a window 120 wide, a 20 by 20
    // button stands at x 100, the list at y 20, and the field is 100 wide.
    m_button = MakeButton(normal, over, pressed);
    const int buttonWidth = m_button->GetWidth();
    const int buttonHeight = m_button->GetHeight();
    m_button->Move(width - buttonWidth, 0);
    m_list = new UIComboBoxEx;
    m_list->Create(width, m_listHeight);
    m_list->Move(0, buttonHeight);
    AddChild(m_list);
    m_text = MakeTextField(width - buttonWidth, buttonHeight, kNoSelection);
    m_text->Move(2, 3);
}

void UIComboBoxDefWnd::OnCreate(int width, int)
{
    const std::string folder = kFolder;
    BuildChildren(width, folder + "txtbox_btn_a.bmp", folder + "txtbox_btn_b.bmp", folder + "txtbox_btn_c.bmp");
}

std::uint32_t UIComboBoxDefWnd::BackgroundColor() const
{
    return RgbColour(m_backRed, m_backGreen, m_backBlue);
}

void UIComboBoxDefWnd::OnDraw()
{
    if (m_flat) {
        ClearDC(BackgroundColor());
        return;
    }
    // The border colour fills the whole window first; the background starts one pixel in, so
    // reversing the two calls would hide it.
    ClearDC(RgbColour(m_borderRed, m_borderGreen, m_borderBlue));
    ClearDCRect(BackgroundColor(), 1, 1, m_width - 1, m_height - 1);
}

void UIComboBoxDefWnd::OnLBtnUp(int, int)
{
    // Sent as the button's own message, so both ways of opening share one path.
    SendMsg(this, kOpenCloseMsg, kButtonId, 0, 0, 0);
}

void UIComboBoxDefWnd::SetBackgroundColor(int red, int green, int blue)
{
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
}

void UIComboBoxDefWnd::SetBorderColor(int red, int green, int blue)
{
    m_borderRed = red;
    m_borderGreen = green;
    m_borderBlue = blue;
}

void UIComboBoxDefWnd::OpenOrClose()
{
    m_open = !m_open;
    // The flag is already flipped here. The height changes relative to the current one: 20 with a
    // list of 40 grows to 60 and shrinks back to 20. The list height must therefore stay the same
    // while the box is open.
    Resize(m_width, m_open ? m_height + m_listHeight : m_height - m_listHeight);
    if (m_parent) {
        m_parent->Invalidate();
    }
    Invalidate();
    if (m_list) {
        m_list->Invalidate();
    }
    GetRootWindow()->Invalidate();
    // Sent last, so the parent lays itself out with the new size in place.
    if (m_parent) {
        m_parent->SendMsg(nullptr, kLayoutChangedMsg, 0, 0, 0, 0);
    }
}

bool UIComboBoxDefWnd::TakesChoices() const
{
    // A box without a parent asks with its own id.
    return GetUIHost().GetWindowOption(3, m_parent ? m_parent->GetId() : m_id);
}

void UIComboBoxDefWnd::ShowRowText(int row)
{
    // Returning before the field is touched leaves the old text in place for a row that does not
    // exist.
    if (!m_list || !m_text || row < 0 || row >= m_list->GetItemCount()) {
        return;
    }
    m_text->SetText(m_list->GetRowText(row), 0);
}

std::intptr_t UIComboBoxDefWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kOpenCloseMsg:
        if (value1 == kButtonId) {
            OpenOrClose();
            return 0;
        }
        break;
    case kChoiceMsg:
        // The field is updated and the box closed before the parent hears of it, so its handler
        // can already read the new text. The open/close message is a toggle, so a choice is
        // expected only while the box is open. A negative row or a refused choice is swallowed
        // without effect.
        if (value1 >= 0 && TakesChoices()) {
            ShowRowText(int(value1));
            SendMsg(this, kOpenCloseMsg, kButtonId, 0, 0, 0);
            if (m_parent) {
                m_parent->SendMsg(this, kChoiceMsg, value1, 0, 0, 0);
            }
        }
        return 0;
    case kShowRowMsg:
        if (value1 >= 0) {
            ShowRowText(int(value1));
            Invalidate();
        }
        return 0;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIComboBoxDefWnd::AddItem(std::string_view text, std::uint32_t value)
{
    if (m_list) {
        // The message carries a bare pointer, and a string view need not end in a null byte. The
        // copy lives only until this call returns, so the list has to take the text while handling
        // the message.
        const std::string copy(text);
        m_list->SendMsg(this, 31, reinterpret_cast<std::intptr_t>(copy.c_str()), std::intptr_t(value), 0, 0);
    }
}

void UIComboBoxDefWnd::SetCurSel(int row)
{
    if (!m_list) {
        return;
    }
    // The list and the field are updated separately, because this message does not set the field's
    // text.
    m_list->SendMsg(this, 40, row, 0, 0, 0);
    ShowRowText(row);
}

std::string UIComboBoxDefWnd::GetText() const
{
    return m_text ? m_text->GetFullText() : std::string();
}

void UIComboBoxDefWnd::ResetContent()
{
    if (m_list) {
        m_list->ResetContent();
    }
}
