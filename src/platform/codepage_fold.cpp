/*
 * Searches code-page text without regard to letter case by comparing whole characters instead of
 * bytes. ToCharacters goes through UTF-8 to UTF-32, and ContainsNoCase folds both sides one
 * character at a time before a plain substring search. Working on characters keeps a match from
 * starting at the second byte of a two-byte character.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace plat {

namespace {

// The UTF-8 decoder of ToCharacters; invalid sequences (ToUtf8 never makes them) become
// U+FFFD one byte at a time.
char32_t DecodeOne(std::string_view utf8, std::size_t& pos)
{
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > utf8.size()) {
        ++pos;
        return U'\uFFFD';
    }
    // The mask strips the length bits from the lead byte, and each further byte adds six bits: E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t value = length == 1 ? byte : byte & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(utf8[pos + static_cast<std::size_t>(i)]) & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return value;
}

locale_t FoldLocale()
{
    // Created once and kept for the life of the process; a null result makes Fold lower ASCII
    // letters only.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t Fold(char32_t c)
{
    const locale_t locale = FoldLocale();
    if (!locale) {
        return c < 0x80 && c >= U'A' && c <= U'Z' ? c + 32 : c;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

} // namespace

std::u32string ToCharacters(std::string_view bytes, int codePage, std::size_t maxChars)
{
    const std::string utf8 = ToUtf8(bytes, codePage);
    std::u32string characters;
    for (std::size_t pos = 0; pos < utf8.size() && characters.size() < maxChars;) {
        characters.push_back(DecodeOne(utf8, pos));
    }
    return characters;
}

bool ContainsNoCase(std::string_view text, std::string_view word, int codePage, std::size_t maxChars)
{
    // Both sides are cut before the search. With maxChars 3, "abcd" does not contain "CD", yet the
    // word "ABCD" is found in "abcx" because it shrinks to "abc". An empty word is found in every
    // text.
    std::u32string folded = ToCharacters(text, codePage, maxChars);
    std::u32string foldedWord = ToCharacters(word, codePage, maxChars);
    std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
    std::transform(foldedWord.begin(), foldedWord.end(), foldedWord.begin(), Fold);
    return folded.find(foldedWord) != std::u32string::npos;
}

} // namespace plat
