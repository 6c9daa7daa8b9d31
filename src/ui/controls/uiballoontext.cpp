/*
 * Maps a style to a font kind and draws the stored lines downwards, moving on by the measured
 * height of each line.
 */
#include "ui/controls/uiballoontext.h"
#include "ui/uimetrics.h"

namespace {
constexpr int kFontKinds[] = { 21, 20, 22, 23, 24, 25, 26, 27, 28 };
} // namespace

int UIBalloonText::FontKindOfStyle(int style)
{
    // Styles count from 1 and the table from 0, so style 2 reads entry 1, kind 20.
    return style >= 1 && style <= int(std::size(kFontKinds)) ? kFontKinds[style - 1] : 0;
}

void UIBalloonText::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    int y = kLineGap;
    for (const std::string& line : m_lines) {
        TextOut(kMarginX, y, line, 0, 0, m_fontSize, m_textColor);
        y += GetTextHeight(line, 0, 0, m_fontSize) + kLineGap;
    }
}
