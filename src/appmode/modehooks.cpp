#include "appmode/modehooks.h"

namespace {
SModeHooks s_hooks;
} // namespace

void SetModeHooks(const SModeHooks& hooks)
{
    s_hooks = hooks;
}

const SModeHooks& ModeHooks()
{
    return s_hooks;
}
