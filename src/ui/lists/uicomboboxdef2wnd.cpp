/*
 * Builds a combo box from one of two picture folders and keeps its field left-aligned or centred.
 * The skin, alignment and list height are read in OnCreate, so they must be set before it; OnDraw
 * only follows changes of the text's width.
 */
#include "ui/lists/uicomboboxdef2wnd.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxex2.h"

#include <string>

// Centres on the whole window, button included: width 120 and text 50 give 60 - 25 = 35. The field
// must exist.
int UIComboBoxDef2Wnd::CentredTextX() const
{
    const int textWidth = m_text->GetTextWidth(m_text->GetShownText(), 0, 0, 12);
    return int(double(m_width) * 0.5 - double(textWidth) * 0.5);
}

void UIComboBoxDef2Wnd::OnCreate(int width, int)
{
    const std::string folder
        = m_skinSet == kLogin ? "유저인터페이스\\login_interface\\" : "유저인터페이스\\UIadventurerAgency\\";
    m_button = MakeButton(
        folder + "btn_dropdown_out.bmp", folder + "btn_dropdown_over.bmp", folder + "btn_dropdown_press.bmp");
    const int buttonWidth = m_button->GetWidth();
    const int buttonHeight = m_button->GetHeight();
    m_button->Move(width - buttonWidth, 0);
    auto* list = new UIComboBoxEx2;
    list->SetAlignment(m_alignment);
    list->Create(width, m_listHeight + 2);
    list->Move(0, buttonHeight);
    AddChild(list);
    m_list = list;
    m_text = MakeTextField(width - buttonWidth, buttonHeight - 6, "");
    if (m_alignment == kAlignCentre) {
        // Possible only now, since the measurement reads the field just made.
        m_lastCentredX = CentredTextX();
        m_text->Move(m_lastCentredX, m_textYOffset + 3);
    } else {
        m_text->Move(2, m_textYOffset + 3);
    }
}

void UIComboBoxDef2Wnd::OnDraw()
{
    if (m_alignment != kAlignCentre || !m_text) {
        return;
    }
    const int x = CentredTextX();
    // Moving and invalidating only on a change keeps each repaint from asking for another.
    if (x != m_lastCentredX) {
        m_lastCentredX = x;
        m_text->Move(x, m_textYOffset + 3);
        m_text->Invalidate();
    }
}
