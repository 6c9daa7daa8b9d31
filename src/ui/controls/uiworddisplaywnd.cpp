/*
 * Keeps a small marker window placed over one actor. The actor id arrives by message, and each
 * OnProcess asks the scene view for that actor's screen position and moves the window when it has
 * changed.
 */
#include "ui/controls/uiworddisplaywnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/gamesceneview.h"
#include "ui/manager/windowmessages.h"

namespace {

constexpr int kMarkerXStep = 5;

} // namespace

UIWordDisplayWnd::UIWordDisplayWnd()
{
    Create(kSize, kSize);
}

std::intptr_t UIWordDisplayWnd::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    if (message == kSetActorMsg) {
        m_actorId = int(value1);
    }
    return 0;
}

void UIWordDisplayWnd::OnProcess()
{
    int actorX = 0;
    int actorY = 0;
    float scale = 1.0f;
    const SGameSceneView& scene = GameSceneView();
    // The callback may be unset, and it may fail to find the actor; either way the marker stays
    // where it is.
    if (!scene.actorScreen || !scene.actorScreen(m_actorId, actorX, actorY, scale)) {
        return;
    }
    if (actorX == m_lastActorX && actorY == m_lastActorY) {
        return;
    }
    // These hold the actor's position, not the window's, because the next comparison is made
    // before the marker's place is worked out.
    m_lastActorX = actorX;
    m_lastActorY = actorY;
    int x = 0;
    int y = 0;
    titleboard::PlaceOverActor(actorX, actorY, scale, kMarkerXStep, x, y);
    Move(x, y);
}

void UIWordDisplayWnd::OnDraw()
{
    // Looked up at each draw; without the bitmap nothing is drawn.
    if (CBitmapRes* marker = InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath("유저인터페이스\\전장적표시.bmp"))) {
        DrawBitmap(0, 0, marker, true);
    }
}
