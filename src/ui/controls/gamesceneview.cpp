/*
 * Holds one record of function pointers that the setter replaces as a whole and the getter returns
 * by reference. Until the first set the pointers are null, so test one before calling it.
 */
#include "ui/controls/gamesceneview.h"

#include "nlib/hookmembers.h"

namespace {
SGameSceneView g_gameSceneView;
} // namespace

void SetGameSceneView(const SGameSceneView& view)
{
    g_gameSceneView = view;
}

const SGameSceneView& GameSceneView()
{
    return g_gameSceneView;
}

namespace {

constexpr NHookMemberList kGameSceneViewMembers {
    HookMember("cameraInfo", &SGameSceneView::cameraInfo),
    HookMember("actorScreen", &SGameSceneView::actorScreen),
    HookMember("listedActorScreen", &SGameSceneView::listedActorScreen),
};
// Stops the build when a member is added to the record without a row above.
static_assert(kGameSceneViewMembers.Count() == AggregateMemberCount<SGameSceneView>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListGameSceneView(const SGameSceneView& hooks)
{
    return kGameSceneViewMembers.States(hooks);
}
