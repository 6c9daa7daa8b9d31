/*
 * Puts the key pad bytes in random order with a Fisher-Yates pass over a generator the caller
 * owns.
 */
#include "windows/login/keypadshuffle.h"

#include "platform/random.h"

#include <utility>

void ShuffleKeyPad(std::uint8_t* first, std::uint8_t* last, CSecondPwdRandom& generator)
{
    if (first == last) {
        return;
    }
    const auto count = static_cast<std::uint32_t>(last - first);
    for (std::uint32_t i = 1; i < count; ++i) {
        // For i = 3 the modulus is 4, so j runs from 0 to 3 and a byte may stay put.
        const std::uint32_t j = generator.Next() % (i + 1);
        if (j != i) {
            std::swap(first[i], first[j]);
        }
    }
}

CSecondPwdRandom MakeKeyPadGenerator()
{
    return CSecondPwdRandom(plat::RandomU32());
}
