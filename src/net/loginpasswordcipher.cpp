/*
 * Enciphers a password field as one cipher block, either with the configured main key or through
 * CAES. Both routes zero the output before anything can fail.
 */
#include "net/loginpasswordcipher.h"

#include "net/aes.h"
#include "net/logincipherkeys.h"
#include "net/rijndael.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool EncipherWithMainKey(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    const std::optional<SLoginCipherKeys>& keys = LoginCipherKeys();
    // This runs before the input is read, so in and out must not overlap.
    std::fill(out.begin(), out.end(), 0);
    if (!keys) {
        return false;
    }
    CRijndael cipher;
    const int length = static_cast<int>(in.size());
    cipher.SetKey(keys->main.data(), length, length);
    cipher.EncipherBlock(in, out);
    return true;
}

} // namespace

bool EncryptLoginPassword24(std::span<const std::uint8_t, 24> in, std::span<std::uint8_t, 24> out)
{
    return EncipherWithMainKey(in, out);
}

bool EncryptLoginPassword32(std::span<const std::uint8_t, 32> in, std::span<std::uint8_t, 32> out)
{
    return EncipherWithMainKey(in, out);
}

bool EncryptLoginPasswordAES(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, unsigned length)
{
    std::fill(out.begin(), out.end(), 0);
    // The length, not the span sizes, sets the block, so both spans must cover it; longer ones are
    // accepted.
    if (in.size() < length || out.size() < length) {
        return false;
    }
    try {
        const CAES cipher(static_cast<int>(length), static_cast<int>(length));
        cipher.EncipherBlock(in, out);
        return true;
    } catch (const std::exception&) {
        // The exception may come after part of the block was written, so the output is zeroed
        // again.
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
}
