/*
 * Draws a list of texts as two columns, taking them two at a time.
 */
#include "windows/hud/uicharinfoballoontext.h"

namespace {

constexpr std::uint32_t kTransparentKey = 0xFFFF00FF;

} // namespace

void UICharInfoBalloonText::OnDraw()
{
    ClearDC(kTransparentKey);
    int y = kTop;
    // Five texts draw two rows; an empty list draws none.
    for (std::size_t i = 0; i + 1 < m_lines.size(); i += 2) {
        TextOutWithShadow(kLabelX, y, m_lines[i], 0, m_textColor, m_shadowColor, 0, m_fontSize);
        TextOutWithShadow(kValueX, y, m_lines[i + 1], 0, m_textColor, m_shadowColor, 0, m_fontSize);
        y += GetTextHeight(m_lines[i + 1], 0, 0, m_fontSize) + kRowGap;
    }
}
