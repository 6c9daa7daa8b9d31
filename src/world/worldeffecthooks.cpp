#include "world/worldeffecthooks.h"

#include <utility>

namespace {

SWorldEffectHooks s_effectHooks;

} // namespace

void SetWorldEffectHooks(SWorldEffectHooks hooks)
{
    s_effectHooks = std::move(hooks);
}

const SWorldEffectHooks& WorldEffectHooks()
{
    return s_effectHooks;
}
