/*
 * Draws, measures and strips text that carries inline colour codes such as ^FF0000. FindColorCode
 * locates the next code and ParseColorCode reads it and steps over it; ForEachColorRun joins the
 * two into a walk that hands out each stretch of text with its colour. The drawing methods paint
 * those stretches side by side, moving on by the measured width of each. The colour is passed by
 * reference, so a caller can carry the last one into the next piece of text.
 */
#include "3dlib/textdc.h"
#include "nlib/leadingint.h"
#include "ui/window/uitext.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

constexpr std::size_t kCodeBytes = 7;

// A caret and six hexadecimal digits, all before `end`.
bool IsCodeAt(std::string_view text, std::size_t pos, std::size_t end)
{
    // The pos test comes first because the sizes are unsigned: with pos past end, end - pos would
    // wrap to a huge number and the reads below would leave the text.
    if (pos >= end || end - pos < kCodeBytes || text[pos] != '^') {
        return false;
    }
    for (std::size_t i = 1; i < kCodeBytes; ++i) {
        if (HexDigit(text[pos + i]) < 0) {
            return false;
        }
    }
    return true;
}

// Calls run(bytes, colour) for each colour run of the text in order, the colour variable
// following the codes; empty runs are passed too.
template <class Run> void ForEachColorRun(std::string_view text, std::uint32_t& color, Run&& run)
{
    // "ab^FF0000cd" gives "ab" in the incoming colour, then pos moves from 2 to 9 and "cd" follows
    // in 0x0000FF. Two codes in a row give an empty run between them.
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (IsCodeAt(text, pos, text.size())) {
            pos = UIWindow::ParseColorCode(text, pos, color);
        }
        const std::size_t next = UIWindow::FindColorCode(text, pos, text.size());
        run(text.substr(pos, next - pos), color);
        pos = next;
    }
}

} // namespace

std::size_t UIWindow::FindColorCode(std::string_view text, std::size_t pos, std::size_t end)
{
    end = std::min(end, text.size());
    while (pos < end) {
        if (IsCodeAt(text, pos, end)) {
            return pos;
        }
        // Steps by character rather than by byte, so a caret is looked for only where UINextChar
        // says a character starts.
        pos = UINextChar(text, pos);
    }
    // The last step can land beyond end when a character straddles it; the clamp makes "no code
    // found" equal to end.
    return std::min(pos, end);
}

// Returns the position after the code, or pos itself with the colour untouched when there is no
// caret or fewer than seven bytes are left. A digit that is not hexadecimal counts as 0 here,
// while FindColorCode does not accept such a code at all.
std::size_t UIWindow::ParseColorCode(std::string_view text, std::size_t pos, std::uint32_t& color)
{
    if (pos >= text.size() || text[pos] != '^' || text.size() - pos < kCodeBytes) {
        return pos;
    }
    std::uint32_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[pos + 1 + 2 * i]);
        const int low = HexDigit(text[pos + 2 + 2 * i]);
        channels[i] = std::uint32_t(std::max(high, 0) * 16 + std::max(low, 0));
    }
    // The first pair goes into the low byte: ^FF8000 gives 255, 128 and 0, packed as 0x0080FF.
    color = channels[0] | channels[1] << 8 | channels[2] << 16;
    return pos + kCodeBytes;
}

// The last code in the text decides; without a code the colour passed in comes back.
std::uint32_t UIWindow::ColorAfterCodes(std::string_view text, std::uint32_t color)
{
    for (std::size_t at = FindColorCode(text, 0, text.size()); at < text.size();
         at = FindColorCode(text, at, text.size())) {
        const std::size_t after = ParseColorCode(text, at, color);
        at = after > at ? after : at + 1;
    }
    return color;
}

std::string UIWindow::RemoveColorCodes(std::string_view text)
{
    std::string out;
    std::uint32_t ignored = 0;
    ForEachColorRun(text, ignored, [&](std::string_view run, std::uint32_t) { out += run; });
    return out;
}

void UIWindow::TextOutColored(
    int x, int y, std::string_view text, int length, std::uint32_t& color, int fontIndex, int fontSize, bool shadow)
{
    if (!m_surface) {
        return;
    }
    const std::string_view drawn = Prefix(text, length);
    // Every run is drawn in the character set of the text's first tag.
    const std::size_t tagPos = FindFontCode(drawn);
    const std::string tag(tagPos < drawn.size() ? drawn.substr(tagPos, 3) : std::string_view());
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, false, false);
    if (m_opaqueTextBack) {
        dc->SetBkColor(m_textBackColor);
        dc->SetBkOpaque(true);
    }
    ForEachColorRun(drawn, color, [&](std::string_view run, std::uint32_t runColor) {
        if (run.empty()) {
            return;
        }
        const std::string copy = tag + std::string(run);
        if (shadow) {
            // The black copy goes down first, one pixel right and down, so that the coloured text
            // lies over it. The colour must be set again for each copy.
            dc->SetTextColor(0);
            dc->TextOut(x + 1, y + 1, copy);
        }
        dc->SetTextColor(runColor);
        dc->TextOut(x, y, copy);
        x += dc->GetTextExtent(run).cx;
    });
    if (m_opaqueTextBack) {
        dc->SetBkOpaque(false);
    }
}

void UIWindow::TextOutColoredWithOutline(int x, int y, std::string_view text, int length, std::uint32_t& color,
    std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold)
{
    if (!m_surface) {
        return;
    }
    const std::string_view drawn = Prefix(text, length);
    const std::size_t tagPos = FindFontCode(drawn);
    const std::string tag(tagPos < drawn.size() ? drawn.substr(tagPos, 3) : std::string_view());
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    ForEachColorRun(drawn, color, [&](std::string_view run, std::uint32_t runColor) {
        if (run.empty()) {
            return;
        }
        OutlinePasses(*dc, x, y, tag + std::string(run), runColor, outlineColor);
        x += dc->GetTextExtent(run).cx;
    });
}

void UIWindow::TextOutColoredRightToLeft(
    int x, int y, std::string_view text, int length, std::uint32_t& color, int fontIndex, int fontSize)
{
    if (!m_surface) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, false, false);
    // Run k ends where run k - 1 begins: it is drawn left of x by the width of runs 0 to k.
    std::string prefix;
    // With x at 200 and runs 30 and 20 wide, the first is drawn at 170 and the second at 150.
    ForEachColorRun(Prefix(text, length), color, [&](std::string_view run, std::uint32_t runColor) {
        prefix += run;
        if (run.empty()) {
            return;
        }
        dc->SetTextColor(runColor);
        dc->TextOut(x - dc->GetTextExtent(prefix).cx, y, run);
    });
}

int UIWindow::GetCodedTextWidth(std::string_view text, int length, int fontIndex, int fontSize, bool bold)
{
    text = Prefix(text, length);
    if (text.empty()) {
        return 0;
    }
    int width = GetTextWidth(text, 0, fontIndex, fontSize, bold);
    const std::size_t code = FindColorCode(text, 0, text.size());
    std::uint32_t color = 0;
    // The comma operator parses the code first and then tests the colour it gave; the parse is
    // skipped when no code was found.
    if (code < text.size() && (ParseColorCode(text, code, color), color != 0)) {
        width -= 2 * GetTextWidth("^000000", 0, 0, 12) - 6;
    }
    return width;
}

std::string UIWindow::StripColorCodesKeepFont(std::string_view text, int length)
{
    text = Prefix(text, length);
    const std::size_t fontCode = FindFontCode(text);
    const std::string_view tag = fontCode < text.size() ? text.substr(fontCode, 3) : std::string_view();
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t code = FindColorCode(text, pos, text.size());
        // Neighbouring codes leave nothing between them, and then no tag is written either.
        if (code > pos) {
            out.append(tag);
            out.append(text.substr(pos, code - pos));
        }
        pos = code < text.size() ? code + kCodeBytes : code;
    }
    return out;
}
