#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The crash report's text: a fixed buffer with its own number formatting, because the report
// is written inside a signal handler, where neither the heap nor stdio may be used. Appends
// that do not fit are cut off; the text always ends with a zero byte.
class CCrashReportBuffer {
public:
    // Holds a full report with 512 stack lines and long module paths.
    static constexpr std::size_t kCapacityBytes = 64 * 1024;

    enum class HexCase {
        Lower,
        Upper,
    };

    void Clear();
    void Append(std::string_view text);
    // At least `minDigits` digits, zero-padded, like "%0*x" or "%0*X".
    void AppendHex(std::uint64_t value, int minDigits, HexCase letters);
    void AppendDecimal(std::int64_t value);

    std::string_view Text() const { return { m_text, m_length }; }
    const char* CString() const { return m_text; }
    bool IsFull() const { return m_length == kCapacityBytes - 1; }

private:
    char m_text[kCapacityBytes] {};
    std::size_t m_length = 0;
};
