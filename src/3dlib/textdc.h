#pragma once

#include "platform/fontraster.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CDC;

// What text drawing needs to know of the service: the language code (0 Korean, 1 default,
// 2 Japanese, 3 Simplified and 4 Traditional Chinese, 5 Thai, 6 Western European,
// 7 Vietnamese, 11 Arabic), the service type, the Windows language id of the current keyboard
// layout, and whether texts may carry character-set tags.
struct STextLanguage {
    int languageCode = 0;
    int serviceType = 0;
    std::uint16_t keyboardLanguage = 0x0412;
    bool multiLanguageInput = false;
};
// Where the values come from: the start-up configuration and the language object, which live
// above this library; the start-up registers the source. Asked at every font choice, so a
// keyboard layout change counts at once. Unset: the defaults above (Korean service).
using TextLanguageSource = STextLanguage (*)();
void SetTextLanguageSource(TextLanguageSource source);
STextLanguage TextLanguage();

// A character-set tag is "|" and two characters of 0-9, a-f, A-F; its set is 16 x first +
// second, where A-F count as 0 (the text input writes lower case).
// The offset of the first tag at or after `from`, or npos.
std::size_t FindCharsetTag(std::string_view text, std::size_t from);
// The set of the tag at `pos` (a tag must stand there).
int CharsetTagValue(std::string_view text, std::size_t pos);
// The offset of the first tag that starts within the first length - 2 bytes, or the length
// when there is none or multi-language input is off.
std::size_t FindFontCode(std::string_view text);
// True when multi-language input is off and the text starts with a whole tag.
bool IsCharsetTagAt(std::string_view text);
// True when the text starts with "^" and six hexadecimal digits.
bool IsColorCodeAt(std::string_view text);

struct STextSize {
    int cx = 0;
    int cy = 0;
};

// A scoped text-drawing job on a drawing surface: takes the surface's pixels for text,
// chooses a font by index and size, sets colours and draws or measures 8-bit texts in the
// code page of their character set, honouring character-set tags when multi-language input is
// on. Text is drawn without antialiasing, and every pixel it writes gets alpha 0. Made on the
// stack; the surface must outlive it. Main thread only.
class CTextDC {
public:
    static constexpr int kTransparent = 1;
    static constexpr int kOpaque = 2;

    explicit CTextDC(CDC& owner);
    ~CTextDC();
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;

    // Stores the font; index 0 stands for the service's face and is replaced by the language's
    // face and size (see SelectFont in textdc.cpp).
    void SelectFont(int fontIndex, int size, bool bold = false, bool italic = false);
    // GDI colours (red in the low byte). SetTextColor returns the previous colour.
    std::uint32_t SetTextColor(std::uint32_t colorRef);
    void SetBkColor(std::uint32_t colorRef) { m_paint.backColorRef = colorRef; }
    // kTransparent (the start) or kOpaque (the measured cell is filled with the back colour).
    void SetBkMode(int mode) { m_paint.opaque = mode == kOpaque; }

    // Draws the text with (x, y) the top-left of its cell, parts behind tags in their sets.
    void TextOut(int x, int y, std::string_view text);
    // Width (the sum of the parts) and height (the largest) of the text.
    STextSize GetTextExtent(std::string_view text);
    // Draws up to the first tag in the context's set and the rest behind it in the tag's set.
    void DrawSegment(int x, int y, std::string_view text);

    int FontIndex() const { return m_fontIndex; }
    int FontSize() const { return m_fontSize; }
    int Charset() const { return m_charset; }
    // The font the context's choice gives for a character set.
    const plat::Font* Font(int charset) const;

private:
    // Draws (when `draw`) or measures one piece in one character set; returns its size.
    STextSize Piece(int x, int y, std::string_view text, int charset, bool draw);
    STextSize Parts(int x, int y, std::string_view text, bool draw);

    CDC& m_owner;
    plat::Bitmap32 m_bitmap;
    bool m_hasDC = false;
    int m_fontIndex = 0;
    int m_fontSize = 12;
    int m_charset = 129;
    bool m_bold = false;
    bool m_italic = false;
    plat::TextPaint m_paint;
};
