/*
 * Holds a list of text lines with a parallel list of colours, and sizes the balloon to them.
 * Changes to the list go through Layout, which measures the lines and resizes; replacing a single
 * line only redraws. Resize and Move copy the geometry into the backdrop box, so the box handed to
 * the window manager matches the balloon. Both lists must keep the same length, since a colour
 * belongs to the line with the same index.
 */
#include "ui/controls/uitransballoontext.h"

#include "ui/text/textwrap.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {
constexpr int kStyledDrawSize = 12;
constexpr int kTallStyle = 3;
constexpr int kTallStyleFontKind = 22;
} // namespace

void UITransBalloonText::Resize(int width, int height)
{
    UIBalloonText::Resize(width, height);
    m_backdrop.width = width;
    m_backdrop.height = height;
}

void UITransBalloonText::Move(int x, int y)
{
    UIBalloonText::Move(x, y);
    m_backdrop.x = x;
    m_backdrop.y = y;
}

bool UITransBalloonText::GetBackdropBox(SBackdropBox& out)
{
    out = m_backdrop;
    // The colour is filled in at each query, so a new backdrop colour counts from the next one
    // without a layout.
    out.color = m_backdropColor;
    return true;
}

void UITransBalloonText::OnCreate(int, int)
{
    m_backdrop = { m_x, m_y, m_width, m_height, 0 };
    m_backdropColor = kDefaultBackdrop;
    m_fontStyle = 0;
}

int UITransBalloonText::SetText(std::string_view text, int bytesPerLine)
{
    if (text.empty()) {
        return 0;
    }
    m_lines.clear();
    if (m_colorCodes) {
        WrapTextWithItemTokens(text, m_lines, bytesPerLine, false);
    } else {
        WrapText(text, m_lines, bytesPerLine);
    }
    if (m_lines.size() > kMaxLines) {
        m_lines.resize(kMaxLines);
    }
    // The new lines take the text colour: colours of the lines they replace (a balloon is
    // reused by texts of other colours) must not stay on them, nor shift lines added after.
    m_lineColors.assign(m_lines.size(), 0);
    // If wrapping yields no line, the balloon keeps its former size, and OnDraw paints nothing.
    if (!m_lines.empty()) {
        Layout();
    }
    return 1;
}

void UITransBalloonText::AddStringItem(std::string_view text, std::uint32_t color)
{
    if (m_lines.size() >= kMaxLines) {
        return;
    }
    m_lines.emplace_back(text);
    Layout();
    // Exactly one colour per added line, even when it is 0, keeps later colours at the right
    // index.
    m_lineColors.push_back(color);
}

void UITransBalloonText::SetStringList(std::string_view text, std::uint32_t color)
{
    m_lines.clear();
    m_lineColors.clear();
    AddStringItem(text, color);
}

void UITransBalloonText::ClearLines()
{
    m_lines.clear();
    m_lineColors.clear();
    // With no lines the layout shrinks the balloon to its side margins and one line gap.
    Layout();
}

void UITransBalloonText::ReplaceLine(std::string_view text, int index)
{
    if (m_lines.empty()) {
        return;
    }
    // With three lines, -1 gives index 2. Anything below -1 turns into a huge value here, and the
    // test below refuses it before the line is read.
    const std::size_t at = index == -1 ? m_lines.size() - 1 : std::size_t(index);
    if (index < -1 || at >= m_lines.size() || m_lines[at].empty()) {
        return;
    }
    m_lines[at] = text;
    Invalidate();
}

void UITransBalloonText::SetFontSize(int size)
{
    m_fontSize = size;
    Layout();
}

void UITransBalloonText::Layout()
{
    const int kind = FontKindOfStyle(m_fontStyle);
    const int heightKind = m_fontStyle == kTallStyle ? kTallStyleFontKind : 0;
    int width = 0;
    // One gap on top and one after each line: three lines of height 12 need 36 plus four gaps.
    int height = kLineGap;
    for (const std::string& line : m_lines) {
        width = std::max(width, GetTextWidth(line, 0, kind, m_fontSize));
        height += GetTextHeight(line, 0, heightKind, m_fontSize) + kLineGap;
    }
    Resize(width + 2 * kMarginX, height);
    Invalidate();
}

std::uint32_t UITransBalloonText::LineColor(std::size_t index) const
{
    // 0 means no colour of its own, so a line cannot be made black this way unless the text colour
    // is black.
    return index < m_lineColors.size() && m_lineColors[index] != 0 ? m_lineColors[index] : m_textColor;
}

void UITransBalloonText::OnDraw()
{
    if (m_lines.empty()) {
        return;
    }
    ClearDC(0xFFFF00FF);
    DrawRoundBoxLine(0, 0, m_width, m_height, m_frameColor);
    const int kind = FontKindOfStyle(m_fontStyle);
    const int size = m_fontStyle != 0 ? kStyledDrawSize : m_fontSize;
    // With colour codes on, drawing starts from the first line's colour and passes this one
    // variable for each line; the other lines' own colours are not read.
    std::uint32_t carried = LineColor(0);
    int y = kLineGap;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        if (m_colorCodes) {
            TextOutColored(kMarginX, y, line, 0, carried, kind, size, true);
        } else {
            TextOutWithShadow(kMarginX, y, line, 0, LineColor(i), m_shadowColor, kind, size);
        }
        y += GetTextHeight(line, 0, 0, m_fontSize) + kLineGap;
    }
}
