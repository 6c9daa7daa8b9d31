/*
 * Draws a text in a box whose width follows the text in steps. SendMsg stores the text and sets
 * the size; OnDraw paints what was stored.
 */
#include "ui/manager/uicompositionwnd.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr int kCompositionHeight = 34;
constexpr int kWidthStep = 28;

} // namespace

std::intptr_t UICompositionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kSetTextMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    const auto* text = reinterpret_cast<const char*>(value1);
    if (!text) {
        return 0;
    }
    m_text = text;
    const int padded = GetTextWidth(m_text, 0, 0, kFontSize) + 20;
    // Rounds up to a multiple of 28: a padded width of 70 gives 84, and 28 or less gives the
    // minimum of 34. Resize is skipped until the text crosses a step.
    const int width = std::max(kCompositionHeight, (padded + kWidthStep - 1) / kWidthStep * kWidthStep);
    if (width != GetWidth()) {
        Resize(width, kCompositionHeight);
    }
    Invalidate();
    return 0;
}

void UICompositionWnd::OnDraw()
{
    DrawSysBox(0, 0, GetWidth(), GetHeight());
    TextOut(10, 12, m_text, 0, 0, kFontSize, 0);
}
