/*
 * Rewrites a precompiled Lua 5.1 chunk so that its string lengths, stored as size_t, take the
 * width of another host, while everything else is copied byte for byte. TranslateLuaChunk accepts
 * the header first, then ChunkTranslator walks the chunk once in stored order, reading from one
 * cursor and appending to one output vector. No field carries an offset, so each read depends on
 * all earlier ones having the right size. A false result from any step travels up and ends the
 * translation.
 */
#include "gamedata/luachunk.h"

#include "nlib/bytereader.h"

#include <cstring>

namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kSizeTOffset = 8;
// Lua's parser refuses deeper nesting (LUAI_MAXCCALLS), so no real chunk has more.
constexpr int kMaxDepth = 200;

enum : std::uint8_t {
    kConstantNil = 0,
    kConstantBoolean = 1,
    kConstantNumber = 3,
    kConstantString = 4,
};

class ChunkTranslator {
public:
    ChunkTranslator(std::span<const std::uint8_t> chunk, std::size_t sourceWidth, std::size_t targetWidth)
        : m_in(chunk)
        , m_sourceWidth(sourceWidth)
        , m_targetWidth(targetWidth)
    {
    }

    // Needs a chunk that IsKnownHeader accepted: the width byte is patched by index, so the full
    // header must be there. On false, `out` holds a partial chunk.
    bool Translate(std::vector<std::uint8_t>& out)
    {
        m_out = &out;
        const auto header = m_in.ReadSpan(kHeaderBytes);
        m_out->assign(header.begin(), header.end());
        (*m_out)[kSizeTOffset] = static_cast<std::uint8_t>(m_targetWidth);
        return Function(0) && !m_in.Failed();
    }

private:
    void Copy(std::size_t n)
    {
        const auto bytes = m_in.ReadSpan(n);
        m_out->insert(m_out->end(), bytes.begin(), bytes.end());
    }

    // A count field, copied; false when `count` items of at least `minBytes` cannot fit.
    bool Count(std::size_t minBytes, std::uint32_t& count)
    {
        const std::int32_t value = m_in.ReadI32();
        // Dividing what remains avoids an overflow in count * minBytes. With 100 bytes left and
        // 4-byte items, 25 passes and 26 is refused, so a damaged count cannot drive a huge copy
        // or loop.
        if (m_in.Failed() || value < 0 || static_cast<std::size_t>(value) > m_in.Remaining() / minBytes) {
            return false;
        }
        count = static_cast<std::uint32_t>(value);
        WriteLength(count, 4);
        return true;
    }

    void WriteLength(std::uint64_t value, std::size_t width)
    {
        // Low byte first, as the accepted header demands: 5 with width 8 becomes 05 and seven zero
        // bytes.
        for (std::size_t i = 0; i < width; ++i) {
            m_out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    // The stored length includes the closing zero byte, so "abc" has length 4 and goes from 8 to
    // 12 bytes when widened from 4 to 8. Length 0 means no string and has no bytes after it.
    bool String()
    {
        const std::uint64_t length = m_sourceWidth == 4 ? m_in.ReadU32() : m_in.ReadU64();
        if (m_in.Failed() || length > m_in.Remaining()) {
            return false;
        }
        if (m_targetWidth == 4 && length > 0xFFFFFFFFu) {
            return false;
        }
        WriteLength(length, m_targetWidth);
        Copy(static_cast<std::size_t>(length));
        return true;
    }

    // Handles one function and, by recursion, those nested in it. The order is fixed by the
    // format: source name, line and size fields, instructions, constants, nested functions, debug
    // data.
    bool Function(int depth)
    {
        if (depth > kMaxDepth || !String()) {
            return false;
        }
        Copy(4 + 4 + 4); // line defined, last line defined, four one-byte fields
        std::uint32_t count = 0;
        if (!Count(4, count)) {
            return false;
        }
        Copy(std::size_t { count } * 4);
        if (!Constants() || !Count(1, count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!Function(depth + 1)) {
                return false;
            }
        }
        return Debug();
    }

    bool Constants()
    {
        std::uint32_t count = 0;
        if (!Count(1, count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t type = m_in.ReadU8();
            m_out->push_back(type);
            switch (type) {
            case kConstantNil:
                break;
            case kConstantBoolean:
                Copy(1);
                break;
            case kConstantNumber:
                Copy(8);
                break;
            case kConstantString:
                if (!String()) {
                    return false;
                }
                break;
            default:
                // The size of an unknown constant is unknown too, so the next field could not be
                // found.
                return false;
            }
            if (m_in.Failed()) {
                return false;
            }
        }
        return true;
    }

    bool Debug()
    {
        std::uint32_t count = 0;
        if (!Count(4, count)) {
            return false;
        }
        Copy(std::size_t { count } * 4);
        // A local variable takes at least its name's length field plus two 4-byte instruction
        // positions: 12 bytes from a 4-byte source, 16 from an 8-byte one. A stripped chunk has
        // zero counts here, and the loops do nothing.
        if (!Count(m_sourceWidth + 8, count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!String()) {
                return false;
            }
            Copy(8);
        }
        if (!Count(m_sourceWidth, count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!String()) {
                return false;
            }
        }
        return !m_in.Failed();
    }

    NByteReader m_in;
    std::size_t m_sourceWidth;
    std::size_t m_targetWidth;
    std::vector<std::uint8_t>* m_out = nullptr;
};

// The header of the layout the translator knows, with the size_t width left out.
bool IsKnownHeader(std::span<const std::uint8_t> chunk)
{
    // The translator's fixed sizes (4-byte counts and instructions, 8-byte numbers) hold for this
    // layout only; accepting another header means changing them as well.
    static constexpr std::uint8_t kExpected[kHeaderBytes] = { 0x1B, 'L', 'u', 'a', 0x51, 0, 1, 4, 0, 4, 8, 0 };
    if (chunk.size() < kHeaderBytes) {
        return false;
    }
    for (std::size_t i = 0; i < kHeaderBytes; ++i) {
        if (i != kSizeTOffset && chunk[i] != kExpected[i]) {
            return false;
        }
    }
    return chunk[kSizeTOffset] == 4 || chunk[kSizeTOffset] == 8;
}

} // namespace

bool IsLuaChunk(std::span<const std::uint8_t> chunk)
{
    return !chunk.empty() && chunk[0] == kLuaChunkSignature;
}

std::size_t LuaChunkSizeTBytes(std::span<const std::uint8_t> chunk)
{
    // The raw header byte, not checked to be 4 or 8; 0 when the chunk ends before it.
    return chunk.size() > kSizeTOffset ? chunk[kSizeTOffset] : 0;
}

std::optional<std::vector<std::uint8_t>> TranslateLuaChunk(
    std::span<const std::uint8_t> chunk, std::size_t targetSizeTBytes)
{
    if ((targetSizeTBytes != 4 && targetSizeTBytes != 8) || !IsKnownHeader(chunk)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // Widening at most doubles a length field and leaves the rest alone, so twice the input is
    // always enough.
    out.reserve(chunk.size() * 2);
    ChunkTranslator translator(chunk, chunk[kSizeTOffset], targetSizeTBytes);
    if (!translator.Translate(out)) {
        return std::nullopt;
    }
    return out;
}
