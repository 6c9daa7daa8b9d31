/*
 * Draws a list on a plain background, placing its link buttons after the row texts, and passes
 * right-button releases to the parent.
 */
#include "ui/uichathisbox2.h"

#include "ui/uicontrolsupport.h"

void UIChatHisBox2::Create(int x, int y, int width, int height, int)
{
    // The caller's last argument is ignored.
    UIListBox::Create(x, y, width, height, 0);
}

void UIChatHisBox2::OnCreate(int width, int height)
{
    UIListBoxBase::OnCreate(width, height);
}

void UIChatHisBox2::OnDraw()
{
    FillBackground(m_red, m_green, m_blue);
    DrawRowTexts(false, kTextFontSize, true);
    PlaceLinkButtons();
}

void UIChatHisBox2::OnRBtnUp(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnRBtnUp, x, y);
}
