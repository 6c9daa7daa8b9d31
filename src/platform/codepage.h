#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Texts inside the program are bytes in a Windows code page (949, 932, 936, 950, 874,
// 1250-1258). They are converted only at the edges of the program: names on the disk,
// window and message-box texts, typed text and the clipboard, font drawing, HTTP bodies.
namespace plat {

// Code page 0 means "the install's ANSI code page".
inline constexpr int kAnsiCodePage = 0;

// Converts code-page bytes to UTF-8. Bytes that are not valid in the code page become
// U+FFFD; the converter is always flushed, so a trailing tone mark of 1258 is not lost.
std::string ToUtf8(std::string_view bytes, int codePage);
// Converts UTF-8 to code-page bytes. Characters the code page lacks become '?', and
// invalid UTF-8 sequences are dropped the same way.
std::string FromUtf8(std::string_view utf8, int codePage);

// UTF-16 code units to UTF-8 and back; an unpaired surrogate or an invalid UTF-8 sequence
// becomes '?'.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view utf8);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The code page used for code page 0: the service's own where it has one, else 1252.
int AnsiCodePage();
// Set once at start-up from the service type or the registry store.
void SetAnsiCodePage(int codePage);
// Code page 0 becomes the ANSI code page and 1145 (an EBCDIC page, which would turn every
// ASCII command into other bytes) becomes 1252; every other value stays.
int EffectiveCodePage(int codePage);

// True when `byte` starts a two-byte character in the code page. Our own tables: the C
// library's multibyte functions follow the process locale, which we never set.
bool IsLeadByte(int codePage, std::uint8_t byte);
// The offset of the character after the one at `pos` (never past text.size()).
std::size_t CharNext(int codePage, std::string_view text, std::size_t pos);

// The characters of code-page bytes (through UTF-8), at most maxChars of them.
std::u32string ToCharacters(std::string_view bytes, int codePage, std::size_t maxChars);
// Whether `word` occurs in `text`, both code-page bytes, ignoring letter case in any script
// (folded under a UTF-8 locale object of our own; the process locale is never set). Each
// side counts at most its first maxChars characters.
bool ContainsNoCase(std::string_view text, std::string_view word, int codePage, std::size_t maxChars);

} // namespace plat
