/*
 * Lets the base list select first, so the window then reads the new row.
 */
#include "windows/replays/uireplaylistbox.h"

void UIReplayListBox::OnLBtnDown(int x, int y)
{
    UIListBox::OnLBtnDown(x, y);
    Invalidate();
    if (m_parent) {
        m_parent->SendMsg(this, kSelectionMsg, 0, 0, 0, 0);
    }
}
