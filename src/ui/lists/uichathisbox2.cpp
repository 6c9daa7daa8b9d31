#include "ui/lists/uichathisbox2.h"

#include "ui/controls/uicontrolsupport.h"

void UIChatHisBox2::Create(int x, int y, int width, int height, int)
{
    UIListBox::Create(x, y, width, height, 0);
}

void UIChatHisBox2::OnCreate(int width, int height)
{
    UIListBoxBase::OnCreate(width, height);
}

void UIChatHisBox2::OnDraw()
{
    FillBackground(m_red, m_green, m_blue);
    // A background in the colour key lets the parent show through: the parent draws itself
    // again, so that lines scrolled away leave nothing behind on it.
    if (m_parent && (m_red & 0xFF) == 0xFF && (m_green & 0xFF) == 0 && (m_blue & 0xFF) == 0xFF) {
        m_parent->Invalidate();
    }
    DrawRowTexts(false, kTextFontSize, true);
    PlaceLinkButtons();
}

void UIChatHisBox2::OnRBtnUp(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnRBtnUp, x, y);
}
