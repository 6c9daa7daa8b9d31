/*
 * Flushes all stdio output streams, then ends through _exit.
 */
#include "platform/processend.h"

#include <cstdio>
#include <unistd.h>

namespace plat {

void EndProcess(int exitCode)
{
    std::fflush(nullptr);
    _exit(exitCode);
}

} // namespace plat
