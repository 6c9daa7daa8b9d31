#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// Overwrites bytes that held a secret (a password field, an enciphered field, a digest, a
// login token) so that the compiler cannot drop the write as dead.
void WipeSecret(void* data, std::size_t sizeBytes);
inline void WipeSecret(std::span<std::uint8_t> bytes)
{
    WipeSecret(bytes.data(), bytes.size());
}

// A secret of at most N bytes kept as bytes and a length (it may hold zero bytes and need not
// be terminated). Every copy wipes its bytes when it is destroyed or cleared.
template <std::size_t N> struct SSecretBytes {
    static_assert(N > 0);
    static constexpr std::size_t kCapacity = N;

    std::array<std::uint8_t, N> bytes {};
    std::size_t length = 0;

    SSecretBytes() = default;
    SSecretBytes(const SSecretBytes&) = default;
    SSecretBytes& operator=(const SSecretBytes&) = default;
    ~SSecretBytes() { WipeSecret(bytes); }

    // Keeps the first N bytes of `from` (which may lie inside this field) and zero-fills the
    // rest of the field.
    void Assign(std::span<const std::uint8_t> from)
    {
        const std::size_t kept = std::min(from.size(), N);
        if (kept != 0) {
            std::memmove(bytes.data(), from.data(), kept);
        }
        WipeSecret(bytes.data() + kept, N - kept);
        length = kept;
    }
    // A text field: zero-fills the whole field, then keeps the text up to its first zero byte
    // and at most N - 1 bytes, so the field always ends with a zero and never keeps the tail
    // of a longer text held before.
    void AssignText(std::string_view text)
    {
        text = text.substr(0, text.find('\0'));
        text = text.substr(0, N - 1);
        Assign(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    std::string_view Text() const { return { reinterpret_cast<const char*>(bytes.data()), length }; }
    void Clear()
    {
        WipeSecret(bytes);
        length = 0;
    }
    std::span<const std::uint8_t> View() const { return std::span(bytes).first(length); }
    bool IsEmpty() const { return length == 0; }
};
