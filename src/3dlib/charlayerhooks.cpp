#include "3dlib/charlayerhooks.h"

#include "state/clientstate.h"

namespace {

SCharLayerHooks s_hooks;
std::uint64_t s_hooksGeneration = 0;

} // namespace

void SetCharLayerHooks(const SCharLayerHooks& hooks)
{
    s_hooks = hooks;
    ++s_hooksGeneration;
}

std::uint64_t CharLayerHooksGeneration()
{
    return s_hooksGeneration;
}

const SCharLayerHooks& CharLayerHooks()
{
    return s_hooks;
}

float LayerJobScale(int job)
{
    return CClientState::GetJobScale(job);
}

int LayerBaseJob(int job)
{
    return CClientState::GetBaseJob(job);
}

float GameCameraDistance()
{
    return s_hooks.cameraDistance ? s_hooks.cameraDistance() : 300.0f;
}
