/*
 * Computes an MD5 digest from a message that may arrive in pieces of any size. Update counts the
 * bits and passes each full block to Transform, which mixes it into the four state words, while a
 * remainder waits in the buffer. Final sends the padding and the length through the same Update
 * and then writes out the state. The bit count also tells how full the buffer is, so the two must
 * change together. Final does not reset them, so another message needs Init first.
 */
#include "net/md5.h"

#include <bit>
#include <climits>
#include <cstring>

namespace {

// The additive constants: the integer part of 2^32 x |sin(i + 1)|, as RFC 1321 lists them.
constexpr std::uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts: the row is the round and the column is the step modulo 4, so step 17 uses
// row 1, column 1, which is 9.
constexpr int kShifts[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

} // namespace

void CMD5::Init()
{
    m_bitCount = 0;
    m_state = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 };
    m_buffer = {};
}

void CMD5::Update(const std::uint8_t* data, std::int32_t length)
{
    // A negative length has to stop here, since the cast to an unsigned size would turn it into a
    // huge span.
    if (length <= 0 || !data) {
        return;
    }
    Update(std::span(data, static_cast<std::size_t>(length)));
}

void CMD5::Update(std::span<const std::uint8_t> data)
{
    if (data.empty()) {
        return;
    }
    // The fill level must be taken before the count grows. After 70 bytes it is 560 / 8 % 64 = 6.
    std::size_t filled = static_cast<std::size_t>((m_bitCount / CHAR_BIT) % 64);
    m_bitCount += static_cast<std::uint64_t>(data.size()) * CHAR_BIT;
    if (filled > 0) {
        // The waiting bytes come first in the message, so their block is completed before any
        // other. With 6 bytes held and 100 arriving, 58 complete the block and 42 stay in the
        // buffer.
        const std::size_t take = std::min(data.size(), 64 - filled);
        std::memcpy(m_buffer.data() + filled, data.data(), take);
        data = data.subspan(take);
        filled += take;
        if (filled < 64) {
            return;
        }
        Transform(m_buffer);
    }
    for (; data.size() >= 64; data = data.subspan(64)) {
        Transform(data.first<64>());
    }
    if (!data.empty()) {
        std::memcpy(m_buffer.data(), data.data(), data.size());
    }
}

void CMD5::Final(std::span<std::uint8_t, 16> out)
{
    std::uint8_t length[8];
    // The length is saved before padding, because Update adds the padding to the bit count as
    // well.
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(m_bitCount >> (8 * i));
    }
    const std::size_t filled = static_cast<std::size_t>((m_bitCount / CHAR_BIT) % 64);
    // Padding fills the block up to byte 56, leaving 8 bytes for the length. At least the 0x80
    // byte must fit, so 56 filled bytes take 64 more and not 0; 3 filled bytes take 53, and 60
    // take 60, running into a further block.
    const std::size_t padding = filled < 56 ? 56 - filled : 120 - filled;
    std::uint8_t pad[64] = { 0x80 };
    Update(std::span(pad, padding));
    Update(length);
    for (int word = 0; word < 4; ++word) {
        for (int i = 0; i < 4; ++i) {
            out[4 * word + i] = static_cast<std::uint8_t>(m_state[word] >> (8 * i));
        }
    }
}

void CMD5::Transform(std::span<const std::uint8_t, 64> block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled byte by byte, least significant first, so the result does not depend on the
        // machine's byte order.
        x[i] = std::uint32_t(block[4 * i]) | (std::uint32_t(block[4 * i + 1]) << 8)
            | (std::uint32_t(block[4 * i + 2]) << 16) | (std::uint32_t(block[4 * i + 3]) << 24);
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t f = 0;
        int index = 0;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            index = step;
            break;
        case 1:
            f = (d & b) | (~d & c);
            // Each round uses all 16 words once in its own order; this one starts with words 1, 6,
            // 11 and 0.
            index = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            index = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            index = (7 * step) % 16;
            break;
        }
        const std::uint32_t rotated = std::rotl(a + f + kSineTable[step] + x[index], kShifts[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding to the old state, and not replacing it, chains this block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}
