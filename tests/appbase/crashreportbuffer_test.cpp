/*
 * Checks the fixed-capacity text buffer that crash reports are written into. Numbers must come out
 * as printf would print them, apart from the limit on hex padding, and a full buffer must cut
 * further text while staying a valid C string.
 */
#include "appbase/crashreportbuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

using HexCase = CCrashReportBuffer::HexCase;

// The digit count is a minimum width: short values get leading zeros, longer ones keep all their
// digits.
struct HexCaseRow {
    std::uint64_t value;
    int digits;
    HexCase letters;
    const char* text;
};

TEST(CrashReportBuffer, HexFormatsLikePrintf)
{
    const HexCaseRow rows[] = {
        { 0, 8, HexCase::Lower, "00000000" }, { 0xC0000005, 8, HexCase::Lower, "c0000005" },
        { 0xAB, 2, HexCase::Upper, "AB" }, { 0x7, 2, HexCase::Upper, "07" },
        { 0x12345, 4, HexCase::Upper, "12345" }, // wider than asked, as "%04X" prints it
        { 0, 0, HexCase::Upper, "0" },
        { std::numeric_limits<std::uint64_t>::max(), 16, HexCase::Lower, "ffffffffffffffff" },
        { 0x10, 20, HexCase::Lower, "0000000000000010" }, // padding stops at 16 digits
    };
    auto buffer = std::make_unique<CCrashReportBuffer>();
    for (const HexCaseRow& row : rows) {
        // One buffer serves all rows, so without this each text would follow the previous one.
        buffer->Clear();
        buffer->AppendHex(row.value, row.digits, row.letters);
        EXPECT_EQ(buffer->Text(), row.text) << row.value;
    }
}

TEST(CrashReportBuffer, DecimalFormatsLikePrintf)
{
    // The lowest value matters because its magnitude does not fit in a signed 64-bit integer, so
    // simply negating it would overflow.
    const std::pair<std::int64_t, const char*> rows[] = {
        { 0, "0" },
        { 150, "150" },
        { -1, "-1" },
        { std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
        { std::numeric_limits<std::int64_t>::max(), "9223372036854775807" },
    };
    auto buffer = std::make_unique<CCrashReportBuffer>();
    for (const auto& [value, text] : rows) {
        buffer->Clear();
        buffer->AppendDecimal(value);
        EXPECT_EQ(buffer->Text(), text);
    }
}

TEST(CrashReportBuffer, FullBufferCutsAppendsAndStaysTerminated)
{
    auto buffer = std::make_unique<CCrashReportBuffer>();
    const std::string line(1000, 'x');
    // Offers 70,000 letters, more than fits; the text must end one byte short of the capacity,
    // leaving room for the terminator.
    for (int i = 0; i < 70; ++i) {
        buffer->Append(line);
    }
    buffer->AppendHex(0xFF, 2, HexCase::Upper);
    EXPECT_TRUE(buffer->IsFull());
    EXPECT_EQ(buffer->Text().size(), CCrashReportBuffer::kCapacityBytes - 1);
    EXPECT_EQ(buffer->CString()[CCrashReportBuffer::kCapacityBytes - 1], '\0');
    // The filler is all x, so an F could only come from the hex append after the buffer was full.
    EXPECT_EQ(buffer->Text().find('F'), std::string_view::npos);

    buffer->Clear();
    EXPECT_FALSE(buffer->IsFull());
    EXPECT_STREQ(buffer->CString(), "");
}

} // namespace
