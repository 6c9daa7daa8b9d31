/*
 * Passes mouse events on to the parent window in place of UIBitmapButton's own handling, and drops
 * them when there is no parent. x and y are not converted, which fits a picture at (0, 0) of its
 * parent, where UIHairStyleButton puts it.
 */
#include "ui/controls/uihairbitmap.h"

void UIHairBitmap::OnLBtnDown(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnDown(x, y);
    }
}

void UIHairBitmap::OnLBtnDblClk(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnDblClk(x, y);
    }
}

void UIHairBitmap::OnMouseMove(int x, int y)
{
    if (m_parent) {
        m_parent->OnMouseMove(x, y);
    }
}

void UIHairBitmap::OnMouseHover(int x, int y)
{
    if (m_parent) {
        m_parent->OnMouseHover(x, y);
    }
}

void UIHairBitmap::OnMouseLeave(int x, int y)
{
    if (m_parent) {
        m_parent->OnMouseLeave(x, y);
    }
}

void UIHairBitmap::OnSetCursor(int x, int y)
{
    if (m_parent) {
        m_parent->OnSetCursor(x, y);
    }
}

void UIHairBitmap::OnLBtnUp(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnUp(x, y);
    }
}
