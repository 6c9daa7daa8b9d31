#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A captcha picture as the server sends it: a compressed bitmap file announced by its size and
// then sent in pieces of at most 1024 bytes under a 4-byte key. Pieces before a beginning,
// longer than 1024 bytes or past the announced size are dropped (logged once); the picture
// decompresses into at most 39,600 bytes. Kept by the preview (288) and the macro detector
// (285); main thread only.
class CCaptchaPicture {
public:
    using Key = std::array<std::uint8_t, 4>;
    static constexpr std::size_t kMaxPieceBytes = 1024;
    static constexpr std::size_t kMaxBitmapBytes = 39600;

    const Key& GetKey() const { return m_key; }
    void SetKey(const Key& key) { m_key = key; }
    // Drops the pieces and forgets the key and the size.
    void Clear();
    // Starts a picture of `sizeBytes` compressed bytes.
    void Begin(std::uint16_t sizeBytes);
    // Adds a piece; true when it was the last one.
    bool Add(std::span<const std::uint8_t> piece);
    // The bitmap file of a complete picture; nothing when it does not decompress into 39,600
    // bytes (logged once).
    std::optional<std::vector<std::uint8_t>> Inflate() const;

    std::size_t GetExpectedBytes() const { return m_expected; }
    std::size_t GetReceivedBytes() const { return m_received; }

private:
    Key m_key {};
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_expected = 0;
    std::size_t m_received = 0;
    bool m_begun = false;
};
