#include "3dlib/charlayerhooks.h"

#include "state/clientstate.h"

namespace {

SCharLayerHooks s_hooks;

} // namespace

void SetCharLayerHooks(const SCharLayerHooks& hooks)
{
    s_hooks = hooks;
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
    return s_hooks.baseJob ? s_hooks.baseJob(job) : job;
}

float GameCameraDistance()
{
    return s_hooks.cameraDistance ? s_hooks.cameraDistance() : 300.0f;
}
