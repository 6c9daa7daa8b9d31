#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Stepping through window texts: texts are bytes in the service's code page, and every walk
// steps by whole characters with the service's lead-byte rules, so a double-byte character is
// never split.

// The code page of the service (the install's ANSI code page for a service without one).
int UIServiceCodePage();
// The offset of the character after the one at `pos`, never past the end.
std::size_t UINextChar(std::string_view text, std::size_t pos);
// The longest prefix of whole characters of at most `maxBytes` bytes; the text itself when it
// is not longer than that or when not even one character fits.
std::string TruncateToBytes(std::string_view text, std::size_t maxBytes);

// The link-tag manager's conversion of a navigation link to its display text, registered
// while the manager exists; unset, texts keep their navigation links.
using NaviLinkConverter = std::string (*)(std::string_view text);
void SetNaviLinkConverter(NaviLinkConverter converter);
NaviLinkConverter GetNaviLinkConverter();

// UTF-8 to UTF-16 units and back, for the operations that count UTF-16 units. Invalid UTF-8
// becomes U+FFFD; a lone surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view units);

// Cuts the text by UTF-16 units (converted through `codePage`, a surrogate pair going whole)
// until the remainder followed by "..." fits; a remainder of fewer than 2 units is taken as it
// is. The text itself is not tried: callers shorten only what does not fit.
std::string ShortenUtf16WithEllipsis(
    std::string_view text, int codePage, const std::function<bool(const std::string&)>& fits);
