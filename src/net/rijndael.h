#pragma once

#include <array>
#include <cstdint>
#include <span>

// CRijndael is the Rijndael block cipher with 128-, 192- and 256-bit keys and blocks; with
// 16-byte blocks it is AES. Only single-block encipherment exists: the login uses it to hide
// a password field. Misuse throws std::invalid_argument or std::logic_error with the texts
// below; callers catch them. A private object of one call; the tables are constant.
class CRijndael {
public:
    // Builds the round keys. Throws "Empty key" for a null key, then "Incorrect key length"
    // and "Incorrect block length" for lengths other than 16, 24 or 32 bytes. A throw leaves
    // the object as it was.
    void SetKey(const std::uint8_t* key, int keyLength, int blockSize);
    // Enciphers one block of the block size from `in` to `out`. Throws "Object not
    // Initialized" before a key is set, and "Incorrect block length" when either span is
    // shorter than a block.
    void EncipherBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;

    bool IsKeySet() const { return m_keySet; }
    int GetKeyLength() const { return m_keyLength; }
    int GetBlockSize() const { return m_blockSize; }
    int GetRounds() const { return m_rounds; }

private:
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxColumns = 8;

    bool m_keySet = false;
    std::array<std::array<std::uint32_t, kMaxColumns>, kMaxRounds + 1> m_roundKeys {};
    int m_keyLength = 0;
    int m_blockSize = 0;
    int m_rounds = 0;
};
