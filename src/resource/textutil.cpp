#include "resource/textutil.h"

#include "nlib/leadingint.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<ClipboardWriter> s_clipboardWriter { nullptr };

std::string GroupDigits(std::uint64_t magnitude, bool negative)
{
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? std::uint64_t { 0 } - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Replaces every two-byte `from` by `to`, searching again from the start after each
// replacement, so that a pair the replacement completes is replaced too (a backslash before
// an escaped quote). Only the byte before a replacement can start such a pair, so the search
// goes on from there.
void ReplaceAll(std::string& text, std::string_view from, char to)
{
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), 1, to);
        pos = pos > 0 ? pos - 1 : 0;
    }
}

// Changes single-byte letters in [first, last] by `delta`, stepping over the byte after a
// lead byte (0x80 and above) or a zero byte.
void ShiftLettersMbcs(std::string& text, char first, char last, int delta)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x80 || byte == 0) {
            ++i;
        } else if (text[i] >= first && text[i] <= last) {
            text[i] = static_cast<char>(text[i] + delta);
        }
    }
}

} // namespace

std::string& FormatStdString(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        out.clear();
    } else {
        out.assign(static_cast<std::size_t>(needed) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
    return out;
}

std::string FormatNumberWithCommas(int value)
{
    return FormatNumberWithCommas64(value);
}

std::string FormatNumberWithCommas64(std::int64_t value)
{
    return GroupDigits(Magnitude(value), value < 0);
}

int ParseNumberText(std::string_view text)
{
    std::string digits;
    if (text.size() <= 3) {
        digits = text;
    } else {
        for (const char c : text) {
            if (c != ',' && c != '-') {
                digits += c;
            }
        }
        digits.resize(std::min<std::size_t>(digits.size(), 9));
    }
    // At most nine characters, so the conversion cannot overflow.
    return std::atoi(digits.c_str());
}

int HexTextToInt(std::string_view text)
{
    if (text.size() < 3) {
        return 0;
    }
    std::uint32_t value = 0;
    int shift = 0;
    for (std::size_t i = text.size(); i-- > 2 && shift < 32; shift += 4) {
        value |= static_cast<std::uint32_t>(std::max(0, HexDigit(text[i]))) << shift;
    }
    return static_cast<int>(value);
}

std::string BytesToHexList(const char* text)
{
    if (!text) {
        return {};
    }
    std::string out;
    // The first byte is always listed, so an empty text shows its terminating zero.
    const std::size_t bytes = std::max<std::size_t>(std::strlen(text), 1);
    char item[8];
    for (std::size_t i = 0; i < bytes; ++i) {
        std::snprintf(item, sizeof item, i == 0 ? "0x%02x" : ", 0x%02x",
            static_cast<unsigned>(static_cast<std::uint8_t>(text[i])));
        out += item;
    }
    return out;
}

void UnescapeText(std::string& text)
{
    ReplaceAll(text, "\\r", '\r');
    ReplaceAll(text, "\\n", '\n');
    ReplaceAll(text, "\\\"", '"');
}

void MakeLowerMbcs(std::string& text)
{
    ShiftLettersMbcs(text, 'A', 'Z', 'a' - 'A');
}

void MakeLowerMbcs(std::vector<std::string>& texts)
{
    for (std::string& text : texts) {
        MakeLowerMbcs(text);
    }
}

void MakeUpperMbcs(std::vector<std::string>& texts)
{
    for (std::string& text : texts) {
        ShiftLettersMbcs(text, 'a', 'z', 'A' - 'a');
    }
}

const char* FindLastChar(const char* text, char c)
{
    return std::strrchr(text, c);
}

bool CopyTextToClipboard(const std::string& text)
{
    const ClipboardWriter writer = s_clipboardWriter.load();
    return !text.empty() && writer && writer(text);
}

void SetClipboardWriter(ClipboardWriter writer)
{
    s_clipboardWriter.store(writer);
}
