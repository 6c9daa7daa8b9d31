#include "ui/window/uitext.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int kWrapFontIndex = 0;
constexpr int kWrapFontSize = 12;
constexpr int kWrapMaxLines = 1001;
constexpr int kWrapMaxChars = 1001;
constexpr std::size_t kColorBytes = 7;

enum class EToken { LineFeed, Marker, BoldOn, BoldOff, Color, Char };

struct SToken {
    EToken kind;
    std::size_t bytes;
};

// A colour code of formatted text: a caret and six characters that the C library reads whole
// in base 16 (so blanks, a sign and "0x" pass too). Only the six bytes are copied and read,
// and only when all seven lie inside the text.
bool ReadFormattedColor(std::string_view text, std::size_t pos, std::uint32_t& color)
{
    if (text[pos] != '^' || text.size() - pos < kColorBytes) {
        return false;
    }
    char digits[kColorBytes] = {};
    std::memcpy(digits, text.data() + pos + 1, kColorBytes - 1);
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 16);
    if (end != digits + kColorBytes - 1) {
        return false;
    }
    const auto v = std::uint32_t(value);
    color = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
    return true;
}

// The token of formatted text at `pos`; `plain` knows only line feeds and line-break markers.
SToken NextToken(std::string_view text, std::size_t pos, bool plain, std::uint32_t& color)
{
    const std::string_view rest = text.substr(pos);
    if (rest[0] == '\n') {
        return { EToken::LineFeed, 1 };
    }
    if (rest.starts_with("\\n")) {
        return { EToken::Marker, 2 };
    }
    if (!plain) {
        if (rest.starts_with("^b")) {
            return { EToken::BoldOn, 2 };
        }
        if (rest.starts_with("^/b")) {
            return { EToken::BoldOff, 3 };
        }
        if (ReadFormattedColor(text, pos, color)) {
            return { EToken::Color, kColorBytes };
        }
    }
    return { EToken::Char, UINextChar(text, pos) - pos };
}

// Measures single characters, choosing the font again only when the bold state changes.
class CharMeter {
public:
    CharMeter(UITextBackend& dc, int fontIndex, int fontSize)
        : m_dc(dc)
        , m_fontIndex(fontIndex)
        , m_fontSize(fontSize)
    {
    }
    void Bold(bool bold)
    {
        if (bold != m_bold || !m_selected) {
            m_dc.SelectFont(m_fontIndex, m_fontSize, bold, false);
            m_bold = bold;
            m_selected = true;
        }
    }
    int Width(std::string_view text, bool bold)
    {
        Bold(bold);
        return m_dc.GetTextExtent(text).cx;
    }

private:
    UITextBackend& m_dc;
    int m_fontIndex, m_fontSize;
    bool m_bold = false;
    bool m_selected = false;
};

} // namespace

int UIWindow::GetFormattedTextWidth(std::string_view text, int fontIndex, int fontSize, bool bold)
{
    auto dc = OpenText();
    CharMeter meter(*dc, fontIndex, fontSize);
    int width = 0;
    bool current = bold;
    std::uint32_t color = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const SToken token = NextToken(text, pos, false, color);
        switch (token.kind) {
        case EToken::BoldOn:
            current = true;
            break;
        case EToken::BoldOff:
            current = bold;
            break;
        case EToken::Color:
        case EToken::Marker:
            break;
        case EToken::LineFeed:
        case EToken::Char:
            width += meter.Width(text.substr(pos, token.bytes), current);
            break;
        }
        pos += token.bytes;
    }
    return width;
}

void UIWindow::BreakFormattedText(
    std::string_view text, std::list<std::string>& lines, int maxWidth, int fontIndex, int fontSize, bool bold)
{
    lines.clear();
    if (maxWidth <= 0) {
        maxWidth = GetFormattedTextWidth(text, fontIndex, fontSize, bold);
    }
    auto dc = OpenText();
    CharMeter meter(*dc, fontIndex, fontSize);
    std::string line;
    std::string colorCode; // the last code seen, carried to a line that a width or a line feed starts
    int width = 0;
    bool current = bold;
    bool open = false;
    std::uint32_t color = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const SToken token = NextToken(text, pos, false, color);
        const std::string_view bytes = text.substr(pos, token.bytes);
        switch (token.kind) {
        case EToken::LineFeed:
            lines.push_back(line);
            line = colorCode;
            width = 0;
            open = false;
            break;
        case EToken::Marker:
            lines.push_back(line);
            line.clear();
            width = 0;
            open = false;
            break;
        case EToken::BoldOn:
            current = true;
            line += bytes;
            open = true;
            break;
        case EToken::BoldOff:
            current = bold;
            line += bytes;
            open = true;
            break;
        case EToken::Color:
            colorCode = bytes;
            line += bytes;
            open = true;
            break;
        case EToken::Char: {
            const int w = meter.Width(bytes, current);
            if (width + w > maxWidth) {
                lines.push_back(line);
                line = colorCode;
                width = 0;
            }
            line += bytes;
            width += w;
            open = true;
            break;
        }
        }
        pos += token.bytes;
    }
    if (open) {
        lines.push_back(line);
    }
}

void UIWindow::BreakText(
    std::string_view text, std::list<std::string>& lines, int maxWidth, int fontIndex, int fontSize, bool bold)
{
    lines.clear();
    auto dc = OpenText();
    CharMeter meter(*dc, fontIndex, fontSize);
    std::string line;
    int width = 0;
    bool open = false;
    std::uint32_t ignored = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const SToken token = NextToken(text, pos, true, ignored);
        const std::string_view bytes = text.substr(pos, token.bytes);
        if (token.kind == EToken::Char) {
            const int w = meter.Width(bytes, bold);
            if (width + w > maxWidth) {
                lines.push_back(line);
                line.clear();
                width = 0;
            }
            line += bytes;
            width += w;
            open = true;
        } else {
            lines.push_back(line);
            line.clear();
            width = 0;
            open = false;
        }
        pos += token.bytes;
    }
    if (open) {
        lines.push_back(line);
    }
}

void UIWindow::TextOutFormattedLine(int x, int y, std::string_view line, int maxWidth, int alignment, int fontIndex,
    int fontSize, std::uint32_t color, bool bold)
{
    if (!m_surface) {
        return;
    }
    const int formatted = GetFormattedTextWidth(line, fontIndex, fontSize, bold);
    const int limit = maxWidth != 0 ? maxWidth : formatted;
    if (alignment == 2) {
        x -= formatted;
    } else if (alignment == 6) {
        x += int(float(limit - formatted) * 0.5f);
    }
    auto dc = OpenText();
    CharMeter meter(*dc, fontIndex, fontSize);
    int advance = 0;
    bool current = bold;
    for (std::size_t pos = 0; pos < line.size() && advance <= limit;) {
        const SToken token = NextToken(line, pos, false, color);
        if (token.kind == EToken::BoldOn) {
            current = true;
        } else if (token.kind == EToken::BoldOff) {
            current = bold;
        } else if (token.kind == EToken::Char || token.kind == EToken::LineFeed) {
            const std::string_view glyph = line.substr(pos, token.bytes);
            const int w = meter.Width(glyph, current);
            dc->SetTextColor(color);
            dc->TextOut(x + advance, y, glyph);
            advance += w;
        }
        pos += token.bytes;
    }
}

int UIWindow::TextOutMultiLine(int x, int y, std::string_view text, int maxWidth, int lineGap, int alignment,
    int fontIndex, int fontSize, std::uint32_t color, bool bold)
{
    std::list<std::string> lines;
    BreakFormattedText(text, lines, maxWidth, fontIndex, fontSize, bold);
    const int limit = maxWidth == 0 ? GetFormattedTextWidth(text, fontIndex, fontSize, bold) : maxWidth;
    int offset = 0;
    std::size_t drawn = 0;
    for (const std::string& line : lines) {
        TextOutFormattedLine(x, y + offset, line, limit, alignment, fontIndex, fontSize, color, bold);
        offset += fontSize;
        if (++drawn < lines.size()) {
            offset += lineGap;
        }
    }
    return offset;
}

void UIWindow::WrapTextLines(
    std::string_view text, std::vector<std::string>& lines, std::vector<bool>& lineEnds, int maxWidth)
{
    if (text.empty() || GetTextWidth(text, 0, kWrapFontIndex, kWrapFontSize) <= 0) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(kWrapFontIndex, kWrapFontSize, false, false);
    std::size_t consumed = 0;
    while (consumed < text.size()) {
        bool carriageReturn = false;
        int running = 0;
        std::size_t pos = consumed;
        while (pos < text.size()) {
            const std::size_t next = UINextChar(text, pos);
            if (next - pos == 1 && text[pos] == '\r') {
                carriageReturn = true;
                pos = next;
                break;
            }
            running += dc->GetTextExtent(text.substr(pos, next - pos)).cx;
            // A line takes at least one character, so a character wider than the width still
            // advances the walk.
            if (running > maxWidth && pos > consumed) {
                break;
            }
            pos = next;
        }
        lines.emplace_back(text.substr(consumed, pos - consumed));
        lineEnds.push_back(carriageReturn);
        consumed = pos;
    }
}

void UIWindow::WrapColoredText(std::string_view text, std::vector<std::string>& lines, int maxWidth)
{
    if (text.empty() || GetTextWidth(text, 0, kWrapFontIndex, kWrapFontSize) <= 0) {
        return;
    }
    auto dc = OpenText();
    dc->SelectFont(kWrapFontIndex, kWrapFontSize, false, false);
    const int codeWidth = dc->GetTextExtent("^000000").cx;
    // Characters repeat within a text and measuring one is the wrap's whole cost, so each is
    // measured once per call.
    std::unordered_map<std::string_view, int> advances;
    const auto advance = [&](std::string_view character) {
        const auto [entry, fresh] = advances.try_emplace(character, 0);
        if (fresh) {
            entry->second = dc->GetTextExtent(character).cx;
        }
        return entry->second;
    };
    std::size_t consumed = 0;
    for (int attempt = 0; attempt < kWrapMaxLines && consumed < text.size(); ++attempt) {
        int running = 0;
        std::size_t length = 0;
        bool lineBreak = false;
        for (int chars = 0; chars < kWrapMaxChars && consumed + length < text.size(); ++chars) {
            const std::size_t pos = consumed + length;
            const std::size_t bytes = UINextChar(text, pos) - pos;
            const int before = running;
            running += advance(text.substr(pos, bytes));
            length += bytes;
            const char c = text[pos];
            if (bytes == 1 && (c == '\r' || c == '\n')) {
                lineBreak = true;
                break;
            }
            if (c == '^') {
                std::uint32_t color = 0;
                ParseColorCode(text, pos, color);
                if (color != 0 || text.substr(pos, kColorBytes) == "^000000") {
                    running -= codeWidth;
                }
            }
            if (bytes == 1 && c == '[') {
                std::size_t close = pos + 1;
                while (close < text.size() && text[close] != ']') {
                    close = UINextChar(text, close);
                }
                if (close < text.size()) {
                    const int bracket = dc->GetTextExtent(text.substr(pos, close + 1 - pos)).cx;
                    if (before + bracket > maxWidth && bracket <= maxWidth) {
                        length -= bytes;
                        break;
                    }
                }
            }
            if (running > maxWidth) {
                length -= bytes;
                break;
            }
        }
        if (length == 0) {
            continue;
        }
        std::string line(text.substr(consumed, lineBreak ? length - 1 : length));
        lines.push_back(line.empty() ? std::string(" ") : std::move(line));
        consumed += length;
    }
}

void UIWindow::WrapColoredTextToRows(std::string_view text, std::vector<std::string>& rows,
    std::vector<std::uint32_t>& colors, int maxWidth, std::uint32_t startColor)
{
    const std::size_t first = rows.size();
    WrapColoredText(text, rows, maxWidth);
    std::uint32_t color = startColor;
    for (std::size_t i = first; i < rows.size(); ++i) {
        colors.push_back(color);
        const std::string& row = rows[i];
        std::size_t pos = FindColorCode(row, 0, row.size());
        while (pos < row.size()) {
            pos = FindColorCode(row, ParseColorCode(row, pos, color), row.size());
        }
    }
}
