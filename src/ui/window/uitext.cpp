/*
 * Converts window texts between service code page bytes, UTF-8 and UTF-16, and cuts them between
 * whole characters. Stepping and byte truncation look up the code page on each call. Shortening
 * with an ellipsis chains both converters: bytes become UTF-16 units, lose units at the end, and
 * go back to bytes for the caller's fit test. The one piece of kept state is the registered link
 * converter.
 */
#include "ui/window/uitext.h"

#include "3dlib/textdc.h"
#include "appbase/languagecodes.h"
#include "platform/codepage.h"

namespace {
NaviLinkConverter g_naviLinkConverter = nullptr;
}

int UIServiceCodePage()
{
    return plat::EffectiveCodePage(ServiceCodePage(TextLanguage().serviceType));
}

std::size_t UINextChar(std::string_view text, std::size_t pos)
{
    return plat::CharNext(UIServiceCodePage(), text, pos);
}

std::string TruncateToBytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    const int codePage = UIServiceCodePage();
    // The cut only moves forward by whole characters. With three double-byte characters and a
    // limit of 5, it goes to 2, then 4, and stops because 6 is past the limit.
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t next = plat::CharNext(codePage, text, kept);
        if (next > maxBytes) {
            break;
        }
        kept = next;
    }
    // When even the first character is too long, the result is the full text and so exceeds
    // maxBytes.
    return std::string(kept == 0 ? text : text.substr(0, kept));
}

void SetNaviLinkConverter(NaviLinkConverter converter)
{
    g_naviLinkConverter = converter;
}

NaviLinkConverter GetNaviLinkConverter()
{
    return g_naviLinkConverter;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = std::uint8_t(utf8[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        }
        // A continuation byte (0x80 to 0xBF) or a lead from 0xF8 up matched no pattern above, so
        // its extra is still 0 and it fails here.
        bool valid = lead < 0x80 || extra > 0;
        // The whole sequence must lie inside the text before the loop reads utf8[i + k].
        valid = valid && extra < utf8.size() - i;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = std::uint8_t(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
            // Only one byte is skipped, so decoding picks up again at the next good character: E2
            // 41 gives U+FFFD, then "A".
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        i += extra + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low half was used up with the high one; without this step it would come out
            // again as U+FFFD.
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

std::string ShortenUtf16WithEllipsis(
    std::string_view text, int codePage, const std::function<bool(const std::string&)>& fits)
{
    std::u16string units = Utf8ToUtf16(plat::ToUtf8(text, codePage));
    while (true) {
        // Guarantees an end even if nothing fits: the last remainder is returned without asking
        // fits. "abc" tries "ab..." and "a...", then returns "a..." regardless.
        const bool last = units.size() < 2;
        if (!last) {
            const bool pair = units.back() >= 0xDC00 && units.back() <= 0xDFFF && units[units.size() - 2] >= 0xD800
                && units[units.size() - 2] <= 0xDBFF;
            units.resize(units.size() - (pair ? 2 : 1));
        }
        std::string shown = plat::FromUtf8(Utf16ToUtf8(units), codePage) + "...";
        if (last || fits(shown)) {
            return shown;
        }
    }
}
