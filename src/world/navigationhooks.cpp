#include "world/navigationhooks.h"

namespace {

SNavigationHooks& Hooks()
{
    static SNavigationHooks hooks;
    return hooks;
}

} // namespace

void SetNavigationHooks(SNavigationHooks hooks)
{
    Hooks() = std::move(hooks);
}

const SNavigationHooks& NavigationHooks()
{
    return Hooks();
}
