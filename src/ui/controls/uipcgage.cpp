#include "ui/controls/uipcgage.h"

void UIPcGage::SetValue(int current, int maximum)
{
    m_firstCurrent = current;
    m_firstMaximum = maximum;
    Invalidate();
}

void UIPcGage::SetSecondValue(int current, int maximum)
{
    m_secondCurrent = current;
    m_secondMaximum = maximum;
    Invalidate();
}

int UIPcGage::SetTwoBars(int flag)
{
    m_twoBars = flag;
    return m_twoBars;
}

void UIPcGage::OnDraw()
{
    const int w = m_width;
    const int h = m_height;
    ClearDC(m_backColour);
    if (m_twoBars == 0) {
        DrawBox(1, 1, w - 2, h - 2, m_trackColour);
        if (m_firstMaximum == 0) {
            return;
        }
        const float p = Percent(m_firstCurrent, m_firstMaximum);
        if (p != 0.0f) {
            DrawBox(1, 1, FillWidth(p), h - 2, p < kLowPercent ? m_lowFillColour : m_fillColour);
        }
        return;
    }
    const int barHeight = (h - 3) / 2;
    const int secondY = h / 2 + 1;
    DrawBox(1, 1, w - 2, barHeight, m_trackColour);
    DrawBox(1, secondY, w - 2, barHeight, m_trackColour);
    if (m_firstMaximum == 0 || m_secondMaximum == 0) {
        return;
    }
    const float p1 = Percent(m_firstCurrent, m_firstMaximum);
    const float p2 = Percent(m_secondCurrent, m_secondMaximum);
    if (p1 != 0.0f) {
        DrawBox(1, 1, FillWidth(p1), barHeight, p1 < kLowPercent ? m_lowFillColour : m_fillColour);
    }
    if (p2 != 0.0f) {
        DrawBox(1, secondY, FillWidth(p2), barHeight, m_secondFillColour);
    }
}
