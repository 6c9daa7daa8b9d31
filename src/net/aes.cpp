/*
 * Assembles a Rijndael key from the two login cipher keys when a CAES is constructed.
 */
#include "net/aes.h"

#include "net/logincipherkeys.h"

#include <algorithm>
#include <array>
#include <stdexcept>

CAES::CAES(int keyLength, int blockSize)
{
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) {
        throw std::invalid_argument("Incorrect key length");
    }
    if (blockSize != 16 && blockSize != 24 && blockSize != 32) {
        throw std::invalid_argument("Incorrect block length");
    }
    // The lengths are checked before this, so a wrong one throws even when there are no keys.
    const std::optional<SLoginCipherKeys>& keys = LoginCipherKeys();
    if (!keys) {
        return;
    }
    std::array<std::uint8_t, 32> key {};
    std::copy_n(keys->main.begin(), 16, key.begin());
    // A 16-byte key copies nothing here.
    std::copy_n(keys->second.begin(), keyLength - 16, key.begin() + 16);
    m_cipher.SetKey(key.data(), keyLength, blockSize);
    key.fill(0);
}
