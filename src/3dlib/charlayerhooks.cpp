/*
 * Keeps one program-wide set of camera and ground callbacks for the character layer code, and
 * passes job questions on to the client state. Installing a set replaces the previous one whole
 * and advances a counter, so a cache can detect the change by comparing numbers.
 */
#include "3dlib/charlayerhooks.h"

#include "nlib/hookmembers.h"
#include "state/clientstate.h"

namespace {

SCharLayerHooks s_charLayerHooks;
std::uint64_t s_hooksGeneration = 0;

} // namespace

void SetCharLayerHooks(const SCharLayerHooks& hooks)
{
    s_charLayerHooks = hooks;
    // Advances even when the same hooks are installed again.
    ++s_hooksGeneration;
}

std::uint64_t CharLayerHooksGeneration()
{
    return s_hooksGeneration;
}

const SCharLayerHooks& CharLayerHooks()
{
    return s_charLayerHooks;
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
    // An unset callback yields a distance of 300.
    return s_charLayerHooks.cameraDistance ? s_charLayerHooks.cameraDistance() : 300.0f;
}

namespace {

constexpr NHookMemberList kCharLayerHookMembers {
    HookMember("groundHeight", &SCharLayerHooks::groundHeight),
    HookMember("viewMatrix", &SCharLayerHooks::viewMatrix),
    HookMember("viewLatitude", &SCharLayerHooks::viewLatitude),
    HookMember("cameraDistance", &SCharLayerHooks::cameraDistance),
};
// A member added to the struct without a row above stops the build here.
static_assert(kCharLayerHookMembers.Count() == AggregateMemberCount<SCharLayerHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListCharLayerHooks(const SCharLayerHooks& hooks)
{
    return kCharLayerHookMembers.States(hooks);
}
