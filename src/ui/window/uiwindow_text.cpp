/*
 * Draws and measures a window's text through a short-lived text backend. Each drawing method
 * returns at once when the window has no surface; otherwise it opens a backend, selects the font,
 * sets the colours and puts out the text, once or in several shifted passes. The measuring methods
 * also work without a surface, since OpenText then falls back to a shared scratch bitmap. The font
 * has to be selected before anything is measured or drawn, because extents are taken from the same
 * backend.
 */
#include "3dlib/dcbitmap.h"
#include "ui/window/uitext.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The four passes in the outline colour (left, right, up, down), then the text over them;
// `draw` draws the text moved by (dx, dy) in the context's colour.
template <class Draw> void Outlined(UITextBackend& dc, std::uint32_t color, std::uint32_t outlineColor, Draw draw)
{
    dc.SetTextColor(outlineColor);
    draw(-1, 0);
    draw(1, 0);
    draw(0, -1);
    draw(0, 1);
    // The unshifted pass comes last because it paints over the other four, leaving the outline
    // visible only where it sticks out by a pixel.
    dc.SetTextColor(color);
    draw(0, 0);
}

// The width of the widest character of the whole text, character-set tags counted as characters.
int WidestCharacter(UITextBackend& dc, std::string_view text)
{
    int widest = 0;
    // UINextChar gives the start of the following character, so pos to next spans exactly one,
    // however many bytes it takes. An empty text gives 0.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t next = UINextChar(text, pos);
        widest = std::max(widest, dc.GetTextExtent(text.substr(pos, next - pos)).cx);
        pos = next;
    }
    return widest;
}

// Each character under the one before, centred on a column `widest` wide from x. What lies
// before the first character-set tag is left out, and the tag is not applied.
void DrawColumn(UITextBackend& dc, int x, int y, std::string_view text, int widest)
{
    const std::size_t tag = FindFontCode(text);
    // The tag takes three bytes: one found at 4 makes the column start at byte 7. Without a tag
    // the walk starts at 0.
    for (std::size_t pos = tag < text.size() ? tag + 3 : 0; pos < text.size();) {
        const std::size_t next = UINextChar(text, pos);
        const std::string_view character = text.substr(pos, next - pos);
        const STextSize size = dc.GetTextExtent(character);
        // Integer halving rounds the margin down: with x 10, a column 12 wide and a character 7
        // wide, the character starts at 12.
        dc.TextOut(x + (widest - size.cx) / 2, y, character);
        y += size.cy;
        pos = next;
    }
}

} // namespace

// The length counts bytes, and zero, a negative value or one past the end means the whole text: of
// "abcdef", 4 gives "abcd" while 0 and 9 give all six. The result is a view into the caller's
// text, which must outlive it.
std::string_view UIWindow::Prefix(std::string_view text, int length)
{
    if (length <= 0 || std::size_t(length) >= text.size()) {
        return text;
    }
    return text.substr(0, std::size_t(length));
}

// The caller owns the backend and closes the job by dropping it. Drawing methods check m_surface
// before they call this, or their output would land on the scratch bitmap instead of a window.
std::unique_ptr<UITextBackend> UIWindow::OpenText()
{
    if (m_surface) {
        return OpenUITextBackend(*m_surface);
    }
    // Measuring needs a surface to open the job on; windows without one share a scratch one.
    static CDCBitmap s_scratch(1, 1);
    return OpenUITextBackend(s_scratch);
}

// The font must already be selected on dc. On return the text colour, not the outline colour, is
// the one set.
void UIWindow::OutlinePasses(
    UITextBackend& dc, int x, int y, std::string_view text, std::uint32_t color, std::uint32_t outlineColor)
{
    Outlined(dc, color, outlineColor, [&](int dx, int dy) { dc.TextOut(x + dx, y + dy, text); });
}

void UIWindow::TextOut(int x, int y, std::string_view text, int length, int fontIndex, int fontSize,
    std::uint32_t color, bool bold, bool italic)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, italic);
    dc->SetTextColor(color);
    dc->TextOut(x, y, Prefix(text, length));
}

void UIWindow::TextOutCentered(
    int x, int y, std::string_view text, int width, int fontIndex, int fontSize, std::uint32_t color, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    dc->SetTextColor(color);
    int left = x;
    // A width of 0 turns centring off and makes x the left edge. Otherwise x 10, width 100 and a
    // text 40 wide start at 40; a text wider than the box starts left of x.
    if (width != 0) {
        left = int(double(x) + double(width - dc->GetTextExtent(text).cx) * 0.5);
    }
    dc->TextOut(left, y, text);
}

void UIWindow::TextOutRightAligned(
    int x, int y, std::string_view text, int length, int fontIndex, int fontSize, std::uint32_t color, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    dc->SetTextColor(color);
    dc->TextOut(x - dc->GetTextExtent(text).cx, y, Prefix(text, length));
}

void UIWindow::TextOutWithShadow(int x, int y, std::string_view text, int length, std::uint32_t color,
    std::uint32_t shadowColor, int fontIndex, int fontSize, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    const std::string_view drawn = Prefix(text, length);
    dc->SetTextColor(shadowColor);
    // The shadow goes one pixel right and down, and first, so that the text covers it where they
    // overlap.
    dc->TextOut(x + 1, y + 1, drawn);
    dc->SetTextColor(color);
    dc->TextOut(x, y, drawn);
}

void UIWindow::TextOutDoubled(int x, int y, std::string_view text, std::uint32_t firstColor, std::uint32_t secondColor,
    int length, int fontIndex, int fontSize)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, false, false);
    const std::string_view drawn = Prefix(text, length);
    dc->SetTextColor(firstColor);
    dc->TextOut(x, y, drawn);
    dc->SetTextColor(secondColor);
    // The second colour lies one pixel to the left and on top, so the first shows only along the
    // right-hand edges of the strokes.
    dc->TextOut(x - 1, y, drawn);
}

void UIWindow::TextOutWithOutline(int x, int y, std::string_view text, int length, std::uint32_t color,
    std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold, bool italic)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, italic);
    // The window's own setting decides whether the passes fill their background; the colour is set
    // before the mode is switched on.
    if (m_opaqueTextBack) {
        dc->SetBkColor(m_textBackColor);
        dc->SetBkOpaque(true);
    }
    OutlinePasses(*dc, x, y, Prefix(text, length), color, outlineColor);
    if (m_opaqueTextBack) {
        dc->SetBkOpaque(false);
    }
}

void UIWindow::TextOutCenteredWithOutline(int x, int y, std::string_view text, int width, int length,
    std::uint32_t color, std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    // Unlike in TextOutCentered, a width of 0 is not a special case: it centres the text on x, so
    // a text 40 wide at x 100 starts at 80.
    const int left = int(float(x) + float(width - dc->GetTextExtent(text).cx) * 0.5f);
    OutlinePasses(*dc, left, y, Prefix(text, length), color, outlineColor);
}

void UIWindow::TextOutRightAlignedWithOutline(int x, int y, std::string_view text, int length, std::uint32_t color,
    std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    OutlinePasses(*dc, x - dc->GetTextExtent(text).cx, y, Prefix(text, length), color, outlineColor);
}

// Draws the text as an outlined column, one character below the other, rather than as a shifted
// line.
void UIWindow::TextOutWithOutlineShiftedByHeight(int x, int y, std::string_view text, int length, std::uint32_t color,
    std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    const std::string_view drawn = Prefix(text, length);
    // Measured once, ahead of the five passes, so that each of them centres its characters on the
    // same column and the outline stays aligned.
    const int widest = WidestCharacter(*dc, drawn);
    Outlined(*dc, color, outlineColor, [&](int dx, int dy) { DrawColumn(*dc, x + dx, y + dy, drawn, widest); });
}

void UIWindow::TextOutOpaque(int x, int y, std::string_view text, int length, int fontIndex, int fontSize,
    std::uint32_t color, std::uint32_t backColor)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, false, false);
    dc->SetTextColor(color);
    dc->SetBkColor(backColor);
    // Opaque mode is on just for this one output and is switched off again before the backend
    // closes.
    dc->SetBkOpaque(true);
    dc->TextOut(x, y, Prefix(text, length));
    dc->SetBkOpaque(false);
}

void UIWindow::TextOutVertical(
    int x, int y, std::string_view text, int length, int fontIndex, int fontSize, std::uint32_t color)
{
    if (!m_surface) {
        return;
    }
    const std::string_view drawn = Prefix(text, length);
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, false, false);
    dc->SetTextColor(color);
    // The font is selected by now, which WidestCharacter relies on: the column width has to come
    // from the font that DrawColumn then uses.
    DrawColumn(*dc, x, y, drawn, WidestCharacter(*dc, drawn));
}

int UIWindow::GetTextWidth(std::string_view text, int length, int fontIndex, int fontSize, bool bold, bool italic)
{
    STextSize size;
    // GetTextExtent returns a reference to the local size, so the field is read out before that
    // local ends.
    return GetTextExtent(size, text, length, fontIndex, fontSize, bold, italic).cx;
}

// Gives the x at which a text of font 0 is centred between x1 and x2. A weight above 400 is
// measured as bold.
int UIWindow::GetCenteredTextX(std::string_view text, int fontSize, int weight, int x1, int x2)
{
    constexpr int kNormalWeight = 400;
    const int width = GetTextWidth(text, 0, 0, fontSize, weight > kNormalWeight);
    // The difference is taken with its sign reversed and abs turns it round: for a text 40 wide
    // between 100 and 200, (40 - 300) * 0.5 is -130, giving 130, the same as (100 + 200 - 40) / 2.
    return std::abs(static_cast<int>(static_cast<float>(width - x1 - x2) * 0.5f));
}

int UIWindow::GetTextHeight(std::string_view text, int length, int fontIndex, int fontSize, bool bold, bool italic)
{
    STextSize size;
    return GetTextExtent(size, text, length, fontIndex, fontSize, bold, italic).cy;
}

// Fills out and returns that same object, so a caller can read a field straight from the call. It
// is zeroed first, so an empty text gives 0 by 0 without opening a backend.
STextSize& UIWindow::GetTextExtent(
    STextSize& out, std::string_view text, int length, int fontIndex, int fontSize, bool bold, bool italic)
{
    out = {};
    const std::string_view measured = Prefix(text, length);
    if (measured.empty()) {
        return out;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, italic);
    out = dc->GetTextExtent(measured);
    return out;
}

// Adds up character heights by the same walk as DrawColumn, including the skip past the first
// character-set tag. The two must stay in step, or the result no longer matches the column drawn.
// The extra pixels of an outline are not counted.
int UIWindow::GetVerticalTextHeight(std::string_view text, int length, int fontIndex, int fontSize, bool bold)
{
    const std::string_view measured = Prefix(text, length);
    if (measured.empty()) {
        return 0;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    const std::size_t tag = FindFontCode(measured);
    int height = 0;
    for (std::size_t pos = tag < measured.size() ? tag + 3 : 0; pos < measured.size();) {
        const std::size_t next = UINextChar(measured, pos);
        height += dc->GetTextExtent(measured.substr(pos, next - pos)).cy;
        pos = next;
    }
    return height;
}
