/*
 * Reduces the values to a picture in pixels and colours, and asks for a redraw after a value
 * change only when that picture differs from the one last drawn. The setters store a pair and
 * compare; OnDraw builds the picture again and DrawPicture records it while drawing. Whatever
 * affects the look has to be part of SPicture, or the comparison misses it.
 */
#include "ui/controls/uipcgage.h"

void UIPcGage::SetValue(int current, int maximum)
{
    m_firstCurrent = current;
    m_firstMaximum = maximum;
    InvalidateIfChanged();
}

void UIPcGage::SetSecondValue(int current, int maximum)
{
    m_secondCurrent = current;
    m_secondMaximum = maximum;
    InvalidateIfChanged();
}

void UIPcGage::InvalidateIfChanged()
{
    if (!m_drawn || *m_drawn != Picture()) {
        Invalidate();
    }
}

int UIPcGage::SetTwoBars(int flag)
{
    // The flag is part of the base picture, so the next value set there notices the change.
    m_twoBars = flag;
    return m_twoBars;
}

UIPcGage::SPicture UIPcGage::Picture() const
{
    SPicture picture { m_width, m_height, m_twoBars, m_backColour, m_trackColour };
    if (m_twoBars == 0) {
        if (m_firstMaximum == 0) {
            return picture;
        }
        const float p = Percent(m_firstCurrent, m_firstMaximum);
        if (p != 0.0f) {
            picture.firstFill = FillWidth(p);
            // Exactly 25 percent still takes the normal colour.
            picture.firstColour = p < kLowPercent ? m_lowFillColour : m_fillColour;
        }
        return picture;
    }
    // One zero maximum empties both bars: 50 of 100 beside 0 of 0 shows two bare tracks.
    if (m_firstMaximum == 0 || m_secondMaximum == 0) {
        return picture;
    }
    const float p1 = Percent(m_firstCurrent, m_firstMaximum);
    const float p2 = Percent(m_secondCurrent, m_secondMaximum);
    if (p1 != 0.0f) {
        picture.firstFill = FillWidth(p1);
        picture.firstColour = p1 < kLowPercent ? m_lowFillColour : m_fillColour;
    }
    if (p2 != 0.0f) {
        picture.secondFill = FillWidth(p2);
        picture.secondColour = m_secondFillColour;
    }
    return picture;
}

void UIPcGage::OnDraw()
{
    DrawPicture(Picture());
}

void UIPcGage::DrawPicture(const SPicture& picture)
{
    m_drawn = picture;
    const int w = picture.width;
    const int h = picture.height;
    ClearDC(picture.back);
    if (picture.twoBars == 0) {
        DrawBox(1, 1, w - 2, h - 2, picture.track);
        if (picture.firstFill >= 0) {
            DrawBox(1, 1, picture.firstFill, h - 2, picture.firstColour);
        }
        return;
    }
    // At height 9 both bars are 3 high and start at rows 1 and 5, leaving rows 0, 4 and 8 as
    // border.
    const int barHeight = (h - 3) / 2;
    const int secondY = h / 2 + 1;
    DrawBox(1, 1, w - 2, barHeight, picture.track);
    DrawBox(1, secondY, w - 2, barHeight, picture.track);
    if (picture.firstFill >= 0) {
        DrawBox(1, 1, picture.firstFill, barHeight, picture.firstColour);
    }
    if (picture.secondFill >= 0) {
        DrawBox(1, secondY, picture.secondFill, barHeight, picture.secondColour);
    }
}
