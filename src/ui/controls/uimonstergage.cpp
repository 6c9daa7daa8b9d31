/*
 * Sets the monster colours and works out the single bar's fill and colour; with a maximum of 0 or
 * less, or no points left, no fill is set.
 */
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

UIPcGage::SPicture UIMonsterGage::Picture() const
{
    SPicture picture { m_width, m_height, 0, m_backColour, m_trackColour };
    if (m_firstMaximum <= 0) {
        return picture;
    }
    const float p = float(m_firstCurrent) * 100.0f / float(m_firstMaximum);
    if (!(p > 0.0f)) {
        return picture;
    }
    picture.firstFill = TruncToInt32(float(m_width - 2) * p / 100.0f).value_or(0);
    // The fraction counts here: at threshold 25, 249 of 1000 is 24.9 and low, while 250 is not.
    picture.firstColour = p < float(m_lowThreshold) ? m_lowFillColour : m_fillColour;
    return picture;
}
