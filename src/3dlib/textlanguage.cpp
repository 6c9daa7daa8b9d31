// The service's text settings and the in-text codes, apart from the drawing so that text
// walkers need no font.
#include "3dlib/textdc.h"

#include <algorithm>

namespace {

TextLanguageSource s_languageSource = nullptr;

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? 0 : -1;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A tag is '|' followed by two hex digits, as in "|1f"; the length test comes first so that
// neither digit is read past the end.
bool IsTagAt(std::string_view text, std::size_t i)
{
    return i + 2 < text.size() && text[i] == '|' && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
}

bool IsMultiLanguageInput()
{
    return TextLanguage().multiLanguageInput;
}

} // namespace

void SetTextLanguageSource(TextLanguageSource source)
{
    s_languageSource = source;
}

// Asks the source anew on each call and keeps no copy here.
STextLanguage TextLanguage()
{
    return s_languageSource ? s_languageSource() : STextLanguage {};
}

std::size_t FindCharsetTag(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i + 2 < text.size(); ++i) {
        if (IsTagAt(text, i)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Expects a tag at pos, since nothing is checked here; the first digit is the high one, so "|1f"
// gives 1 * 16 + 15 = 31.
int CharsetTagValue(std::string_view text, std::size_t pos)
{
    return HexValue(text[pos + 1]) * 16 + HexValue(text[pos + 2]);
}

// Returns text.size() for "no code", so the result can be used directly as the length of the plain
// run.
std::size_t FindFontCode(std::string_view text)
{
    if (!IsMultiLanguageInput()) {
        return text.size();
    }
    const std::size_t found = FindCharsetTag(text, 0);
    return found == std::string_view::npos ? text.size() : found;
}

// Works only with multi-language input off, the reverse of FindFontCode.
bool IsCharsetTagAt(std::string_view text)
{
    return !IsMultiLanguageInput() && IsTagAt(text, 0);
}

// Matches '^' and six hex digits, as in "^ff8000"; the size test keeps all_of inside the text.
bool IsColorCodeAt(std::string_view text)
{
    return text.size() >= 7 && text[0] == '^'
        && std::all_of(text.begin() + 1, text.begin() + 7, [](char c) { return IsHexDigit(c); });
}
