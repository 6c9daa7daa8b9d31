/*
 * Draws in layers, background, bar, then text, and stops early when a layer has nothing to show. A
 * derived class changes the picture through BackgroundName alone.
 */
#include "ui/controls/uibargraphhomun.h"

#include "resource/floattoint.h"
#include "ui/controls/uigaugepieces.h"
#include "ui/controls/uiimage.h"

#include <cstdio>

void UIBarGraphHomun::SetValuePointers(const std::int32_t* current, const std::int32_t* maximum)
{
    m_current = current;
    m_maximum = maximum;
}

void UIBarGraphHomun::OnDraw()
{
    if (!m_current || !m_maximum) {
        return;
    }
    const std::int32_t current = *m_current;
    const std::int32_t maximum = *m_maximum;
    if (maximum < current) {
        return;
    }
    DrawBitmap(0, 0, GetBasicInterfaceBitmap(BackgroundName()), false);
    if (maximum == 0) {
        return;
    }
    const double ratio = double(current) / double(maximum);
    // A current value of 0 ends here, so the text is left out along with the bar.
    if (ratio == 0.0) {
        return;
    }
    // With 30 of 120 in a width of 108, the ratio is exactly 0.25, so the bar is blue and 25 long.
    DrawGaugePieces(*this, ratio < 0.25 ? "red" : "blue", TruncToInt32(double(m_width - 8) * ratio).value_or(0));
    char text[40];
    std::snprintf(text, sizeof text, "%3d  /  %3d", int(current), int(maximum));
    TextOutCentered(0, -2, text, m_width, 1, 13, 0);
}
