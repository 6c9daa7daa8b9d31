/*
 * Checks that compiled Lua chunks can be rewritten for another size_t width and that malformed
 * ones are refused. The host's own Lua compiles a rich source for the round trip and the
 * truncation sweep, while LuaChunkBuilder lays out small 32-bit chunks whose field offsets are
 * known. The refusal cases start from a chunk that translates, so a failure comes from the one
 * field changed.
 */
#include "gamedata/luachunk.h"
#include "luatesthelpers.h"
#include "support/bytewriter.h"
#include "support/luachunkbuilder.h"

#include <gtest/gtest.h>

namespace {

// A chunk with every field kind: nested functions, all constant types, locals, upvalues and
// line information.
constexpr const char* kRichSource = "local up = 'u' "
                                    "local t = { nil, true, false, 1.25, 'text' } "
                                    "function outer(a, ...) "
                                    "  local function inner(b) return up .. b end "
                                    "  return inner(a), select('#', ...) "
                                    "end";

std::vector<std::uint8_t> Rich32()
{
    return *TranslateLuaChunk(CompileHostChunk(kRichSource), 4);
}

} // namespace

TEST(LuaChunk, TranslatesBothWaysWithoutLosingAByte)
{
    const auto host = CompileHostChunk(kRichSource);
    ASSERT_EQ(LuaChunkSizeTBytes(host), sizeof(std::size_t));
    const auto narrow = TranslateLuaChunk(host, 4);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(LuaChunkSizeTBytes(*narrow), 4u);
    // String lengths are stored as size_t, so a chunk holding strings must shrink when they go
    // from eight bytes to four.
    EXPECT_LT(narrow->size(), host.size());
    const auto wide = TranslateLuaChunk(*narrow, 8);
    ASSERT_TRUE(wide);
    EXPECT_EQ(*wide, host);

    auto withTail = *narrow;
    withTail.push_back(0x55);
    EXPECT_EQ(TranslateLuaChunk(withTail, 8), wide) << "bytes after the main function are dropped";
}

TEST(LuaChunk, EveryTruncationFails)
{
    const auto chunk = Rich32();
    // Takes each proper prefix, the empty one included; the full size is left out because that one
    // translates.
    for (std::size_t size = 0; size < chunk.size(); ++size) {
        const std::span<const std::uint8_t> cut(chunk.data(), size);
        EXPECT_FALSE(TranslateLuaChunk(cut, 8)) << "cut at " << size;
    }
}

TEST(LuaChunk, LyingFieldsFail)
{
    const auto good = LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" });
    ASSERT_TRUE(TranslateLuaChunk(good, 8));

    // Offsets into the hand-built chunk: header 12, source length 4, lines and bytes 12.
    constexpr std::size_t kCodeCount = 28;
    // The count itself takes 4 bytes and three 4-byte instructions follow, so this is 28 + 4 + 12
    // = 44. The first constant's type is then at 48 and its string length at 49.
    constexpr std::size_t kConstantCount = kCodeCount + 4 + 3 * 4;
    constexpr std::size_t kFirstConstantType = kConstantCount + 4;
    constexpr std::size_t kFirstStringLength = kFirstConstantType + 1;
    const struct {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        bool byte;
    } cases[] = {
        { "huge code count", kCodeCount, 0x7FFFFFFF, false },
        { "negative code count", kCodeCount, 0xFFFFFFFF, false },
        { "huge constant count", kConstantCount, 0x10000, false },
        { "unknown constant type", kFirstConstantType, 9, true },
        { "string longer than the chunk", kFirstStringLength, 0xFFFFFFF0, false },
        { "big-endian header", 6, 0, true },
        { "4-byte numbers", 10, 4, true },
        { "size_t of 2", 8, 2, true },
        { "other version", 4, 0x52, true },
    };
    for (const auto& c : cases) {
        auto bad = good;
        if (c.byte) {
            bad[c.offset] = static_cast<std::uint8_t>(c.value);
        } else {
            // Offset 49 is not aligned for a 32-bit store, hence the byte copy. A length of
            // 0xFFFFFFF0 added to the string's start at 53 wraps to 37 in 32 bits, so a plain
            // 32-bit bounds check would miss it.
            std::memcpy(bad.data() + c.offset, &c.value, 4);
        }
        EXPECT_FALSE(TranslateLuaChunk(bad, 8)) << c.what;
    }
    EXPECT_FALSE(TranslateLuaChunk(good, 2)) << "unknown target width";
}

TEST(LuaChunk, NestingIsBounded)
{
    const auto code = LuaChunkBuilder::SetGlobalCode();
    // The bound is inclusive: 200 passes and 201 fails.
    EXPECT_TRUE(TranslateLuaChunk(LuaChunkBuilder::Build32(code, { "hi", "x" }, 200), 8));
    EXPECT_FALSE(TranslateLuaChunk(LuaChunkBuilder::Build32(code, { "hi", "x" }, 201), 8));
}

TEST(LuaChunk, RecognisesChunks)
{
    EXPECT_TRUE(IsLuaChunk(Rich32()));
    const std::uint8_t source[] = { 'x', '=', '1' };
    EXPECT_FALSE(IsLuaChunk(source));
    EXPECT_FALSE(IsLuaChunk({}));
    EXPECT_EQ(LuaChunkSizeTBytes(source), 0u);
}
