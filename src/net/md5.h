#pragma once

#include <array>
#include <cstdint>
#include <span>

// CMD5 is the MD5 digest of RFC 1321, used only for the login's challenge answer. Init once,
// Update any number of times, Final once. Whole 64-byte blocks are compressed straight from
// the caller's bytes; only a partial block is buffered. A private object of one call.
class CMD5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    CMD5() { Init(); }

    void Init();
    // Adds bytes to the message; a length of zero or less adds nothing.
    void Update(const std::uint8_t* data, std::int32_t length);
    void Update(std::span<const std::uint8_t> data);
    // Pads the message, adds its bit length and writes the digest: the state words A, B, C,
    // D, each least significant byte first.
    void Final(std::span<std::uint8_t, 16> out);
    // The compression function on one 64-byte block.
    void Transform(std::span<const std::uint8_t, 64> block);

private:
    std::uint64_t m_bitCount = 0;
    std::array<std::uint32_t, 4> m_state {};
    std::array<std::uint8_t, 64> m_buffer {};
};
