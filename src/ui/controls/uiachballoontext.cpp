/*
 * SetText wraps a text into stored lines, and OnDraw centres them as a block vertically and one by
 * one horizontally. The font kind and size set here are used both for measuring and for drawing,
 * so the two must stay in step.
 */
#include "ui/controls/uiachballoontext.h"

#include "ui/text/textwrap.h"
#include "ui/uimetrics.h"

namespace {
}

void UIAchBalloonText::SetText(std::string_view text, int bytesPerLine)
{
    if (text.empty()) {
        return;
    }
    m_lines.clear();
    WrapText(text, m_lines, bytesPerLine);
}

void UIAchBalloonText::SetFontKind(int style)
{
    if (style >= 1 && style <= 9) {
        m_fontKind = FontKindOfStyle(style);
    }
}

void UIAchBalloonText::SetFontSize(int size)
{
    m_fontSize = size;
    Invalidate();
}

void UIAchBalloonText::OnDraw()
{
    ClearDC(0xFFFF00FF);
    if (m_lines.empty()) {
        return;
    }
    const int lineHeight = GetTextHeight(m_lines.front(), 0, m_fontKind, m_fontSize, true);
    const int count = int(m_lines.size());
    // The gap is added back once because the last line has none after it. With three lines of 12,
    // a gap of 2 and a height of 100, top is (100 - 42 + 2) / 2 = 30.
    const int top = (m_height - count * (lineHeight + kLineGap) + kLineGap) / 2;
    for (int i = 0; i < count; ++i) {
        const std::string& line = m_lines[std::size_t(i)];
        const int y = i == 0 ? top : top + i * (lineHeight + kLineGap) - kLineGap;
        const int x = (m_width - GetTextWidth(line, 0, m_fontKind, m_fontSize, true)) / 2;
        TextOutWithShadow(x, y, line, 0, m_textColor, m_shadowColor, m_fontKind, m_fontSize, true);
    }
}
