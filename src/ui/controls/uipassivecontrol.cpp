/*
 * Hands mouse input to the parent by naming the UIWindow handler to run there; as these handlers
 * are virtual, the parent's own override is the one that answers.
 */
#include "ui/controls/uipassivecontrol.h"

#include "ui/controls/uicontrolsupport.h"

void UIPassiveControl::OnLBtnDown(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnLBtnDown, x, y);
}

void UIPassiveControl::OnLBtnDblClk(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnLBtnDblClk, x, y);
}

void UIPassiveControl::OnMouseMove(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnMouseMove, x, y);
}

void UIPassiveControl::OnSetCursor(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnSetCursor, x, y);
}

void UIPassiveControl::OnLBtnUp(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnLBtnUp, x, y);
}

void UIPassiveControl::OnRBtnDown(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnRBtnDown, x, y);
}

void UIPassiveControl::OnRBtnUp(int x, int y)
{
    ForwardMouse(m_parent, *this, &UIWindow::OnRBtnUp, x, y);
}

void UIPassiveControl::OnWheel(int delta)
{
    // A wheel step carries no point to convert, so the parent is called directly; without a parent
    // the step is dropped.
    if (m_parent) {
        m_parent->OnWheel(delta);
    }
}
