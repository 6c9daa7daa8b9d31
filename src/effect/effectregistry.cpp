#include "effect/effectmgr.h"

std::vector<SEffectRegistryRow> EffectRegistryRows()
{
    return {};
}
