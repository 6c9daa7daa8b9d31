#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Overwrites bytes that held a secret (a password field, an enciphered field, a digest, a
// login token) so that the compiler cannot drop the write as dead.
void WipeSecret(void* data, std::size_t sizeBytes);
inline void WipeSecret(std::span<std::uint8_t> bytes)
{
    WipeSecret(bytes.data(), bytes.size());
}

// A secret of at most N bytes kept as bytes and a length (it may hold zero bytes and need not
// be terminated). Every copy wipes its bytes when it is destroyed or cleared.
template <std::size_t N>
struct SSecretBytes {
    static constexpr std::size_t kCapacity = N;

    std::array<std::uint8_t, N> bytes {};
    std::size_t length = 0;

    SSecretBytes() = default;
    SSecretBytes(const SSecretBytes&) = default;
    SSecretBytes& operator=(const SSecretBytes&) = default;
    ~SSecretBytes() { WipeSecret(bytes); }

    // Zero-fills the whole field, then keeps the first N bytes of `from`.
    void Assign(std::span<const std::uint8_t> from)
    {
        Clear();
        length = std::min(from.size(), N);
        std::copy_n(from.begin(), length, bytes.begin());
    }
    void Clear()
    {
        WipeSecret(bytes);
        length = 0;
    }
    std::span<const std::uint8_t> View() const { return std::span(bytes).first(length); }
    bool IsEmpty() const { return length == 0; }
};
