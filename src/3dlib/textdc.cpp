/*
 * Draws and measures text on a bitmap borrowed from a CDC for the lifetime of the object.
 * SelectFont settles face, size and character set; Piece then fetches the font for each run of
 * text in one set. TextOut and GetTextExtent share Parts, so drawing and measuring split the text
 * at the same tags and advance by the same widths. DrawSegment splits at the first tag only.
 */
#include "3dlib/textdc.h"
#include "3dlib/dc.h"
#include "3dlib/fontcache.h"
#include "appbase/languagecodes.h"

#include <algorithm>

namespace {
constexpr std::uint16_t kLangTurkish = 0x1F;
} // namespace

CTextDC::CTextDC(CDC& owner)
    : m_owner(owner)
{
    // When this fails, nothing is drawn and the destructor releases nothing, but texts can still
    // be measured.
    m_hasDC = owner.GetDC(m_bitmap);
}

CTextDC::~CTextDC()
{
    if (m_hasDC) {
        m_owner.ReleaseDC();
    }
}

void CTextDC::SelectFont(int fontIndex, int size, bool bold, bool italic)
{
    const STextLanguage language = TextLanguage();
    // The low ten bits of a Windows language id are the primary language: 0x041F gives 0x1F.
    const bool turkishKeyboard = (language.keyboardLanguage & 0x3FF) == kLangTurkish;
    // Only index 0 is replaced; any other index keeps the caller's size. With language code 1 and
    // service 14, size 12 becomes font 9 at size 15.
    if (fontIndex == 0) {
        const int service = language.serviceType;
        switch (language.languageCode) {
        case 1:
            if (service == 6) {
                fontIndex = 8;
                size += 2;
            } else if (service == 14) {
                fontIndex = 9;
                size += 3;
            } else {
                fontIndex = turkishKeyboard ? 6 : 1;
                size += 3;
            }
            break;
        case 2:
        case 3:
        case 4:
            fontIndex = language.languageCode;
            break;
        case 5:
            fontIndex = 5;
            size += 3;
            break;
        case 6:
            if (service == 18 && turkishKeyboard) {
                fontIndex = 6;
                size += 3;
            } else {
                fontIndex = 7;
                size += service == 12 || service == 18 ? 1 : 3;
            }
            break;
        case 7:
            fontIndex = 10;
            size += 3;
            break;
        case 11:
            fontIndex = 11;
            size += 3;
            break;
        default:
            break;
        }
    }
    m_fontIndex = fontIndex;
    m_fontSize = size;
    m_charset = FontIndexCharset(fontIndex);
    // With language code 0 the embedded faces take the character set of index 0 instead of their
    // own.
    if (language.languageCode == 0 && fontIndex >= kFirstEmbeddedFont) {
        m_charset = FontIndexCharset(0);
    }
    m_bold = bold;
    m_italic = italic;
}

std::uint32_t CTextDC::SetTextColor(std::uint32_t colorRef)
{
    const std::uint32_t previous = m_paint.colorRef;
    m_paint.colorRef = colorRef;
    return previous;
}

const plat::Font* CTextDC::Font(int charset) const
{
    return g_FontCache.GetFont(m_fontIndex, m_fontSize, charset, m_bold, m_italic);
}

STextSize CTextDC::Piece(int x, int y, std::string_view text, int charset, bool draw)
{
    // An empty run has size 0 x 0, so a tag at the very start or end of a text adds neither width
    // nor height.
    const plat::Font* font = text.empty() ? nullptr : Font(charset);
    if (!font) {
        return {};
    }
    plat::FontRaster& raster = g_FontCache.Raster();
    const int codePage = CodePageFromCharset(charset);
    // Drawing returns the advance, so only italic text (measured by its glyphs' bearings and
    // ink) and measuring alone shape the text a second time.
    if (draw && m_hasDC && !m_italic) {
        return { raster.Draw(m_bitmap, x, y, *font, text, codePage, m_paint), font->Metrics().height };
    }
    const plat::TextExtent extent = raster.Measure(*font, text, codePage);
    if (draw && m_hasDC) {
        raster.Draw(m_bitmap, x, y, *font, text, codePage, m_paint);
    }
    return { m_italic ? extent.abWidth : extent.width, extent.height };
}

STextSize CTextDC::Parts(int x, int y, std::string_view text, bool draw)
{
    if (!TextLanguage().multiLanguageInput) {
        return Piece(x, y, text, m_charset, draw);
    }
    STextSize total;
    int charset = m_charset;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t tag = FindCharsetTag(text, start);
        const std::size_t end = tag == std::string_view::npos ? text.size() : tag;
        // For "ab|81cd", "ab" goes out in the context's set, the tag gives 16 x 8 + 1 = 129, and
        // "cd" follows in set 129, shifted right by the width of "ab".
        const STextSize part = Piece(x + total.cx, y, text.substr(start, end - start), charset, draw);
        total.cx += part.cx;
        total.cy = std::max(total.cy, part.cy);
        if (tag == std::string_view::npos) {
            break;
        }
        charset = CharsetTagValue(text, tag);
        start = tag + 3;
    }
    return total;
}

void CTextDC::TextOut(int x, int y, std::string_view text)
{
    Parts(x, y, text, true);
}

STextSize CTextDC::GetTextExtent(std::string_view text)
{
    return Parts(0, 0, text, false);
}

void CTextDC::DrawSegment(int x, int y, std::string_view text)
{
    const std::size_t head = FindFontCode(text);
    // Without a tag `head` is the text's length, so this piece is the whole text.
    const STextSize first = Piece(x, y, text.substr(0, head), m_charset, true);
    if (head < text.size()) {
        // Skips the three bytes of the tag. The rest goes out as one piece, so a further tag in it
        // is not interpreted.
        Piece(x + first.cx, y, text.substr(head + 3), CharsetTagValue(text, head), true);
    }
}
