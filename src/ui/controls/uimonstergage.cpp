#include "ui/controls/uimonstergage.h"

#include "resource/floattoint.h"

UIMonsterGage::UIMonsterGage()
{
    m_backColour = 0x009C1810;
    m_trackColour = 0x00424142;
    m_fillColour = 0x00E700FF;
    m_lowFillColour = 0x0000FFFF;
    m_twoBars = 1;
}

void UIMonsterGage::OnDraw()
{
    const int w = m_width;
    const int h = m_height;
    ClearDC(m_backColour);
    DrawBox(1, 1, w - 2, h - 2, m_trackColour);
    if (m_firstMaximum <= 0) {
        return;
    }
    const float p = float(m_firstCurrent) * 100.0f / float(m_firstMaximum);
    if (!(p > 0.0f)) {
        return;
    }
    const int fill = TruncToInt32(float(w - 2) * p / 100.0f).value_or(0);
    DrawBox(1, 1, fill, h - 2, p < float(m_lowThreshold) ? m_lowFillColour : m_fillColour);
}
