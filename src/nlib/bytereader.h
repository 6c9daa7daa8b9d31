#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// NByteReader is the one checked cursor over outside bytes (archives, data files, packets).
// Values are little-endian and decoded with memcpy, so odd offsets are fine. A read that
// would pass the end returns zeros (or an empty result), leaves the cursor where it was and
// marks the reader failed; the mark stays until the reader is discarded, so a caller may
// read a whole record and check Failed() once. The reader borrows the bytes.
class NByteReader {
public:
    NByteReader() = default;
    explicit NByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    NByteReader(const void* data, std::size_t sizeBytes)
        : m_bytes(static_cast<const std::uint8_t*>(data), sizeBytes) {}

    std::uint8_t ReadU8();
    std::int8_t ReadI8();
    std::uint16_t ReadU16();
    std::int16_t ReadI16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    std::uint64_t ReadU64();
    std::int64_t ReadI64();
    float ReadF32();
    double ReadF64();

    // Copies n bytes to out; past the end it zero-fills out and returns false.
    bool ReadBytes(void* out, std::size_t n);
    // Borrows the next n bytes; past the end it returns an empty span.
    std::span<const std::uint8_t> ReadSpan(std::size_t n);
    // A fixed-size text field: the bytes up to the first zero or the field's end,
    // whichever comes first; the cursor always moves by the whole field.
    std::string ReadFixedString(std::size_t fieldBytes);

    bool Skip(std::size_t n);
    // Moves to an absolute offset; an offset past the end fails and leaves the cursor.
    bool Seek(std::size_t offset);

    bool Has(std::size_t n) const { return n <= Remaining(); }
    std::size_t Position() const { return m_pos; }
    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    bool Failed() const { return m_failed; }

private:
    template <class T>
    T ReadValue();

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};
