/*
 * Shows one line of text, shortened or with the control resized when asked, and offers the full
 * text as a tooltip after shortening. The text setters start from SetWholeText, which stores the
 * text as both shown and full and clears the tooltip flag; the ellipsis setters then replace only
 * the shown form. Measuring uses the current font, so SetFont belongs before them.
 */
#include "ui/controls/uistatictext.h"

#include "platform/codepage.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"

#include <string>

namespace {

constexpr int kToolTipX = -6;
constexpr int kToolTipY = -4;

// Drops the last character (stepped from the start, so a double-byte character goes whole).
void DropLastChar(std::string& text)
{
    // Ends as the start of the last character: 2 for three single-byte ones, and 0 for an empty
    // text.
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size(); at = UINextChar(text, at)) {
        last = at;
    }
    text.resize(last);
}

// Shortens `work` one step at a time until its shown form (render) fits; a work text of fewer
// than 2 units is shown as it is.
template <class Text, class Drop, class Render, class Fits>
std::string ShortenToFit(Text work, Drop drop, Render render, Fits fits)
{
    // Each round drops before it measures, so the work text shrinks until something fits or fewer
    // than 2 units remain. That last form is returned even if it is too wide, which ends the loop
    // for very narrow controls.
    while (true) {
        if (work.size() < 2) {
            return render(work);
        }
        drop(work);
        std::string shown = render(work);
        if (fits(shown)) {
            return shown;
        }
    }
}

} // namespace

UIStaticText::UIStaticText()
{
    Invalidate();
}

int UIStaticText::TextWidth(std::string_view text, bool bold)
{
    return GetTextWidth(text, 0, m_fontKind, m_fontSize, bold);
}

void UIStaticText::SetWholeText(std::string_view text)
{
    m_shownText = text;
    m_fullText = text;
    m_toolTip = false;
}

void UIStaticText::SetText(std::string_view text, int outline)
{
    SetWholeText(text);
    m_outline = outline;
    Invalidate();
}

void UIStaticText::SetNumber(int number)
{
    SetWholeText(std::to_string(number));
    Invalidate();
}

void UIStaticText::SetTextEllipsis(std::string_view text)
{
    SetWholeText(text);
    // Without a surface the text stays whole, so a text set before creation is not shortened later
    // by itself.
    if (Surface() && TextWidth(text, m_bold) > m_width) {
        m_toolTip = true;
        m_shownText = ShortenToFit(
            std::string(text), &DropLastChar, [](const std::string& kept) { return kept + std::string(kEllipsis); },
            [this](const std::string& shown) { return TextWidth(shown, m_bold) <= m_width; });
    }
    Invalidate();
}

void UIStaticText::SetTextEllipsisWide(std::string_view text)
{
    SetWholeText(text);
    if (Surface() && TextWidth(text, false) > m_width) {
        m_toolTip = true;
        m_shownText = ShortenUtf16WithEllipsis(text, plat::kAnsiCodePage,
            [this](const std::string& shown) { return TextWidth(shown, false) <= m_width; });
    }
    Invalidate();
}

void UIStaticText::SetTextFit(std::string_view text, int outline)
{
    SetWholeText(text);
    m_outline = outline;
    const int width = TextWidth(text, m_bold);
    if (width > m_width) {
        SetTextEllipsis(text);
    } else {
        // The control only ever shrinks here: a text 60 wide in a control of 100 makes it 60, and
        // a following text of 80 is then cut to 60.
        Resize(width, m_height);
    }
    Invalidate();
}

void UIStaticText::SetTextAutoSize(std::string_view text)
{
    SetWholeText(text);
    Invalidate();
    Resize(TextWidth(text, m_bold) + 2, m_height);
}

// Neither measures again nor invalidates; a text already shortened or fitted keeps the result of
// the old font.
void UIStaticText::SetFont(int fontKind, int fontSize, bool bold, bool italic)
{
    m_fontKind = fontKind;
    m_fontSize = fontSize;
    m_bold = bold;
    m_italic = italic;
}

void UIStaticText::SetColor(int red, int green, int blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    Invalidate();
}

void UIStaticText::OnDraw()
{
    ClearDC(m_backgroundColor);
    // Shadow and outline are extra copies of the text shifted by a pixel. They have to come before
    // the main text, which covers them where they overlap.
    if (m_shadow) {
        TextOut(1, 1, m_shownText, 0, m_fontKind, m_fontSize, 0xFFFFFF);
    }
    if (m_outline) {
        for (const auto& [dx, dy] : { std::pair { -1, 0 }, std::pair { 1, 0 }, std::pair { 0, 1 } }) {
            TextOut(dx, dy, m_shownText, 0, m_fontKind, m_fontSize, m_outlineColor);
        }
    }
    // Red goes in the low byte: 255, 128, 0 becomes 0x0080FF. Components must stay within 0 to
    // 255, or they spill into the next colour.
    const std::uint32_t color = std::uint32_t(m_red) | std::uint32_t(m_green) << 8 | std::uint32_t(m_blue) << 16;
    TextOut(0, 0, m_shownText, 0, m_fontKind, m_fontSize, color, m_bold, m_italic);
}

void UIStaticText::OnMouseHover(int, int)
{
    if (m_toolTip) {
        ShowToolTipAt(*this, m_fullText, kToolTipX, kToolTipY);
    }
}

void UIStaticText::OnMouseMove(int x, int y)
{
    // A move shows the tooltip as a hover does, before the base class handles the move.
    OnMouseHover(x, y);
    UIPassiveControl::OnMouseMove(x, y);
}
