/*
 * Measures its text by breaking it into lines, sizes itself to them, and passes presses, releases
 * and the wheel to its parent.
 */
#include "windows/social/uistatictextlf.h"

#include <list>

namespace {

constexpr std::uint32_t kTextLfTransparent = 0xFFFF00FF;

} // namespace

void UIStaticText_LF::SetText(std::string_view text)
{
    m_text = text;
    std::list<std::string> lines;
    BreakText(m_text, lines, m_width, 0, m_fontHeight, false);
    const int count = int(lines.size());
    // The width must be set before the text, since it decides the breaks. Three lines of 12
    // without spacing give 36; no lines give 0, as max stops a negative gap count.
    Resize(m_width, count * m_fontHeight + std::max(count - 1, 0) * m_lineSpacing);
    Invalidate();
}

void UIStaticText_LF::OnDraw()
{
    ClearDC(kTextLfTransparent);
    TextOutMultiLine(0, 0, m_text, m_width, m_lineSpacing, 0, 0, m_fontHeight, 0, false);
}

void UIStaticText_LF::OnLBtnDown(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnDown(x, y);
    }
}

void UIStaticText_LF::OnLBtnUp(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnUp(x, y);
    }
}

void UIStaticText_LF::OnWheel(int delta)
{
    if (m_parent) {
        m_parent->OnWheel(delta);
    }
}
