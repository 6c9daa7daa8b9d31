/*
 * Forwards a right release to the parent, if there is one, with the button's id and value.
 */
#include "windows/styling/uiaccbitmapbutton.h"

void UIAccBitmapButton::OnRBtnUp(int, int)
{
    if (m_parent) {
        m_parent->SendMsg(this, kShowItemMsg, m_id, m_value, 0, 0);
    }
}
