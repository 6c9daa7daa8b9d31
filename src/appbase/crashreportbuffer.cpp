/*
 * Builds the report's text in the fixed array. The number formatters prepare their digits in small
 * local arrays and pass them to Append, which alone adds to the text. It keeps m_length at most
 * kCapacityBytes - 1, so the closing zero has its place and the subtraction for the free room
 * cannot wrap.
 */
#include "appbase/crashreportbuffer.h"

void CCrashReportBuffer::Clear()
{
    m_length = 0;
    m_text[0] = '\0';
}

void CCrashReportBuffer::Append(std::string_view text)
{
    // With 65530 of the 65535 usable bytes taken, a 10-byte text keeps its first 5.
    const std::size_t room = kCapacityBytes - 1 - m_length;
    const std::size_t count = text.size() < room ? text.size() : room;
    for (std::size_t i = 0; i < count; ++i) {
        m_text[m_length + i] = text[i];
    }
    m_length += count;
    m_text[m_length] = '\0';
}

void CCrashReportBuffer::AppendHex(std::uint64_t value, int minDigits, HexCase letters)
{
    const char* digitSet = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int count = 0;
    // Digits come out lowest first and are reversed below; testing at the end gives zero its one
    // digit. 0x2F with `minDigits` 4 becomes "002F".
    do {
        digits[count++] = digitSet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // A 64-bit value never needs more than 16 digits, nor gets more padding.
    const int width = minDigits < 16 ? minDigits : 16;
    char text[16];
    std::size_t length = 0;
    for (int pad = count; pad < width; ++pad) {
        text[length++] = '0';
    }
    while (count > 0) {
        text[length++] = digits[--count];
    }
    Append({ text, length });
}

void CCrashReportBuffer::AppendDecimal(std::int64_t value)
{
    // Through the unsigned type, so that the most negative value has a magnitude too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The largest magnitude, 2^63, has 19 digits, so both arrays have room, sign included.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char text[21];
    std::size_t length = 0;
    if (value < 0) {
        text[length++] = '-';
    }
    while (count > 0) {
        text[length++] = digits[--count];
    }
    Append({ text, length });
}
