/*
 * Draws a track inside a one-pixel border and lays a fill over it for the elapsed share.
 */
#include "ui/controls/uirechargegage.h"

void UIRechargeGage::SetValue(int current, int maximum)
{
    m_current = current;
    m_maximum = maximum;
    Invalidate();
}

void UIRechargeGage::OnDraw()
{
    ClearDC(m_backColour);
    DrawBox(1, 1, m_width - 2, m_height - 2, m_trackColour);
    // A zero maximum has no share to show, so the bare track stays.
    if (m_maximum == 0) {
        return;
    }
    const float p = Percent(m_current, m_maximum);
    if (p != 0.0f) {
        DrawBox(1, 1, FillWidth(p), m_height - 2, m_fillColour);
    }
}
