/*
 * Holds one optional key pair in a file-wide variable: setting replaces it whole, clearing empties
 * it, and readers get a reference to the live value, so a later set or clear shows through it.
 */
#include "net/logincipherkeys.h"

#include <algorithm>

namespace {

std::optional<SLoginCipherKeys> s_keys;

} // namespace

void SetLoginCipherKeys(std::span<const std::uint8_t, 32> main, std::span<const std::uint8_t, 16> second)
{
    SLoginCipherKeys keys;
    std::copy(main.begin(), main.end(), keys.main.begin());
    std::copy(second.begin(), second.end(), keys.second.begin());
    s_keys = keys;
    keys = {};
}

void ClearLoginCipherKeys()
{
    if (s_keys) {
        *s_keys = {};
    }
    s_keys.reset();
}

const std::optional<SLoginCipherKeys>& LoginCipherKeys()
{
    return s_keys;
}
