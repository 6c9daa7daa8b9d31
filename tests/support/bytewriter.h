#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Builds little-endian byte images: the fixtures of the tests (archives, sprites, packets)
// and the files of the sample data set.
class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v) { return Raw(&v, 1); }
    ByteWriter& I8(std::int8_t v) { return Raw(&v, 1); }
    ByteWriter& U16(std::uint16_t v) { return Raw(&v, 2); }
    ByteWriter& I16(std::int16_t v) { return Raw(&v, 2); }
    ByteWriter& U32(std::uint32_t v) { return Raw(&v, 4); }
    ByteWriter& I32(std::int32_t v) { return Raw(&v, 4); }
    ByteWriter& U64(std::uint64_t v) { return Raw(&v, 8); }
    ByteWriter& F32(float v) { return Raw(&v, 4); }
    ByteWriter& F64(double v) { return Raw(&v, 8); }
    ByteWriter& Bytes(std::string_view bytes) { return Raw(bytes.data(), bytes.size()); }
    // A text in a fixed-size field, cut or padded with zeros to the field's size.
    ByteWriter& Fixed(std::string_view text, std::size_t fieldBytes)
    {
        const std::size_t n = text.size() < fieldBytes ? text.size() : fieldBytes;
        Raw(text.data(), n);
        m_bytes.resize(m_bytes.size() + (fieldBytes - n), 0);
        return *this;
    }
    ByteWriter& Zeros(std::size_t n)
    {
        m_bytes.resize(m_bytes.size() + n, 0);
        return *this;
    }
    // Overwrites a 32-bit value written earlier, e.g. a size known only at the end.
    ByteWriter& PatchU32(std::size_t offset, std::uint32_t v)
    {
        std::memcpy(m_bytes.data() + offset, &v, 4);
        return *this;
    }

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_bytes; }

private:
    ByteWriter& Raw(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
        return *this;
    }

    std::vector<std::uint8_t> m_bytes;
};

// Overwrites a little-endian value at `at` of a byte image made elsewhere (a packet's length,
// a header field a test corrupts). `at` plus the value's size must lie inside `bytes`.
inline void PatchLeU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v)
{
    std::memcpy(bytes.data() + at, &v, 2);
}

inline void PatchLeU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

// A variable-length packet's bytes with its total length written at offset 2, where framing
// reads it.
inline std::vector<std::uint8_t> WithPacketLength(std::vector<std::uint8_t> bytes)
{
    PatchLeU16(bytes, 2, static_cast<std::uint16_t>(bytes.size()));
    return bytes;
}

inline std::vector<std::uint8_t> WithPacketLength(const ByteWriter& writer)
{
    return WithPacketLength(writer.Data());
}
