/*
 * Decides whether to run without a display; a variable set to an empty string counts as unset.
 */
#include "platform/headless.h"

#include <cstdlib>

namespace plat {
namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool WantsHeadless(bool headlessFlag)
{
    return headlessFlag || (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"));
}

} // namespace plat
