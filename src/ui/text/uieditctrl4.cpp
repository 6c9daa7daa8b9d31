/*
 * Clears the text before the base takes the focus; drawing with the hint colour needs no focus, an
 * enabled hint and m_secondTextColor at -1.
 */
#include "ui/text/uieditctrl4.h"

void UIEditCtrl4::OnSetFocus()
{
    m_text.clear();
    UIEditCtrl::OnSetFocus();
}

void UIEditCtrl4::DrawEditText()
{
    if (IsFocusEdit() || m_secondTextColor != -1 || m_hintEnabled != 1) {
        UIEditCtrl::DrawEditText();
        return;
    }
    DrawUnfocused(TextStartX(), m_text.empty() ? m_hintText : ShownText(), m_hintColor);
}

void UIEditCtrl4::SetHintText(std::string_view text)
{
    m_hintText = text;
    if (m_parent) {
        m_parent->Invalidate();
    }
}
