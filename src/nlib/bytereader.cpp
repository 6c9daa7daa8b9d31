/*
 * Decodes values from a borrowed span of bytes through one cursor. The numeric reads go through
 * ReadValue to ReadBytes, while ReadFixedString builds on ReadSpan. Each access compares its
 * length or offset with the span before touching the data, and a failed one sets a mark that later
 * successful reads do not clear.
 */
#include "nlib/bytereader.h"

// Every build compiles this file, so the charset guard below stops a build with the wrong flags.
#include "nlib/sourcecharset.h"

#include <bit>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "the readers decode little-endian data in place");

template <class T>
T NByteReader::ReadValue()
{
    // With three bytes left, a four-byte read yields 0 and keeps the cursor, and a two-byte read
    // after it still succeeds, so a value alone does not tell whether its read failed.
    T value{};
    ReadBytes(&value, sizeof(T));
    return value;
}

std::uint8_t NByteReader::ReadU8() { return ReadValue<std::uint8_t>(); }
std::int8_t NByteReader::ReadI8() { return ReadValue<std::int8_t>(); }
std::uint16_t NByteReader::ReadU16() { return ReadValue<std::uint16_t>(); }
std::int16_t NByteReader::ReadI16() { return ReadValue<std::int16_t>(); }
std::uint32_t NByteReader::ReadU32() { return ReadValue<std::uint32_t>(); }
std::int32_t NByteReader::ReadI32() { return ReadValue<std::int32_t>(); }
std::uint64_t NByteReader::ReadU64() { return ReadValue<std::uint64_t>(); }
std::int64_t NByteReader::ReadI64() { return ReadValue<std::int64_t>(); }
float NByteReader::ReadF32() { return ReadValue<float>(); }
double NByteReader::ReadF64() { return ReadValue<double>(); }

bool NByteReader::ReadBytes(void* out, std::size_t n)
{
    if (!Has(n)) {
        m_failed = true;
        if (n != 0) {
            std::memset(out, 0, n);
        }
        return false;
    }
    if (n != 0) {
        std::memcpy(out, m_bytes.data() + m_pos, n);
    }
    m_pos += n;
    return true;
}

std::span<const std::uint8_t> NByteReader::ReadSpan(std::size_t n)
{
    if (!Has(n)) {
        m_failed = true;
        return {};
    }
    auto span = m_bytes.subspan(m_pos, n);
    m_pos += n;
    return span;
}

std::string NByteReader::ReadFixedString(std::size_t fieldBytes)
{
    const auto field = ReadSpan(fieldBytes);
    const auto* begin = reinterpret_cast<const char*>(field.data());
    // An 8-byte field holding "abc", a zero and leftovers gives length 3; without a zero all 8
    // bytes are text.
    const void* zero = field.empty() ? nullptr : std::memchr(begin, 0, field.size());
    const std::size_t length = zero ? static_cast<const char*>(zero) - begin : field.size();
    return std::string(begin, length);
}

bool NByteReader::Skip(std::size_t n)
{
    if (!Has(n)) {
        m_failed = true;
        return false;
    }
    m_pos += n;
    return true;
}

bool NByteReader::Seek(std::size_t offset)
{
    // An offset equal to the size is allowed and puts the cursor at the end.
    if (offset > m_bytes.size()) {
        m_failed = true;
        return false;
    }
    m_pos = offset;
    return true;
}
