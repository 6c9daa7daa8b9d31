#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace plat {

std::uint32_t RandomU32()
{
    std::uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t have = 0;
    while (have < sizeof(value)) {
        const ssize_t got = getrandom(bytes + have, sizeof(value) - have, 0);
        if (got > 0) {
            have += std::size_t(got);
        } else if (got < 0 && errno != EINTR) {
            // The kernel's generator has been there since Linux 3.17; without it nothing that
            // needs an unguessable value can go on.
            std::fputs("getrandom failed\n", stderr);
            std::abort();
        }
    }
    return value;
}

} // namespace plat
