/*
 * Draws the background and over it a bar sized by the stored percentage; at exactly 0 the
 * background stands alone.
 */
#include "ui/controls/uibargraph.h"

#include "resource/floattoint.h"
#include "ui/controls/uigaugepieces.h"
#include "ui/controls/uiimage.h"

void UIBarGraph::SetRatio(float percent)
{
    m_percent = percent;
    Invalidate();
}

void UIBarGraph::OnDraw()
{
    DrawBitmap(0, 0, GetBasicInterfaceBitmap("gze_bg.bmp"), false);
    if (m_percent == 0.0f) {
        return;
    }
    const char* colourWord = m_percent < 25.0f ? "red" : "blue";
    const std::int64_t whole = TruncToInt32(m_percent).value_or(0);
    // The fraction is dropped first: 33.7 % in a width of 108 gives 33 * 100 / 100 = 33. The
    // product is 64-bit, so it cannot overflow.
    DrawGaugePieces(*this, colourWord, int(whole * (m_width - 8) / 100));
}
