#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text and number helpers shared by the readers, the tables and the windows. Texts are
// 8-bit bytes in the service's code page; a byte of 0x80 or above starts a two-byte
// character where a helper says so.

// printf-style formatting into `out` (replaced), sized to the result; returns `out`.
std::string& FormatStdString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The decimal text with "," between groups of three digits from the right: 1234567 gives
// "1,234,567". A minus sign stays in front of the first group.
std::string FormatNumberWithCommas(int value);
std::string FormatNumberWithCommas64(std::int64_t value);

// Reads a number typed or shown with digit grouping. A text of three characters or fewer is
// converted as it is ("-12" is -12); a longer one first loses every "," and "-" and is cut
// to nine characters ("-1,234" is 1234, "123456789012" is 123456789).
int ParseNumberText(std::string_view text);

// Reads a hexadecimal text after its two-character prefix ("0x1F" is 31). A character that
// is not a hex digit adds nothing but keeps its position; only the last eight digits count.
// Texts shorter than three characters give 0.
int HexTextToInt(std::string_view text);

// "0x41, 0x42" for "AB": every byte of the text; an empty text lists its terminating zero
// ("0x00"). Null gives "".
std::string BytesToHexList(const char* text);

// Turns the two-character sequences \r, then \n, then \" into the characters they name; each
// kind is looked for from the start again after every replacement.
void UnescapeText(std::string& text);

// Lower-cases "A" to "Z" in place, never touching the byte after a byte of 0x80 or above
// (the second byte of a double-byte character) or after a zero byte.
void MakeLowerMbcs(std::string& text);
void MakeLowerMbcs(std::vector<std::string>& texts);
// The same rule, "a" to "z" to capitals.
void MakeUpperMbcs(std::vector<std::string>& texts);

// The last occurrence of `c` in a zero-terminated text, or null.
const char* FindLastChar(const char* text, char c);

// Places text on the system clipboard as plain text in the install's code page. False for
// an empty text or when no clipboard is available (none until the display registers one).
bool CopyTextToClipboard(const std::string& text);
// The display layer registers how text reaches the clipboard; null removes it.
using ClipboardWriter = bool (*)(std::string_view textBytes);
void SetClipboardWriter(ClipboardWriter writer);
