#pragma once

#include "net/rijndael.h"

#include <cstdint>
#include <span>

// CAES is Rijndael keyed with the program's own key: the first 16 bytes of the main login
// cipher key, followed for a 24-byte key by the first 8 bytes of the second key and for a
// 32-byte key by all 16 of them. Without login cipher keys its key is never set, and
// EncipherBlock throws "Object not Initialized". A private object of one call.
class CAES {
public:
    // Throws as CRijndael::SetKey for lengths other than 16, 24 or 32.
    CAES(int keyLength, int blockSize);

    void EncipherBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const
    {
        m_cipher.EncipherBlock(in, out);
    }

private:
    CRijndael m_cipher;
};
