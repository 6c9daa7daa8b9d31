/*
 * Follows an actor on screen and shows its guild's emblem. A message supplies the actor and guild
 * ids, OnProcess sizes and places the window, and OnDraw paints the frame and the emblem if the
 * world flags permit. The emblem is looked up by guild id at each use and not stored, so one that
 * arrives late needs only the redraw that the arrival message requests for a matching guild.
 */
#include "ui/controls/uiemblemwnd.h"

#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/gamesceneview.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"

namespace {

constexpr int kEmblemArrivedMsg = 60;
constexpr int kEmblemXStep = 10;

CEmblemRes* GuildEmblem(int guildId)
{
    // Null without a guild manager, so callers test the result before using it.
    return g_GuildMgr ? g_GuildMgr->FindEmblem(guildId) : nullptr;
}

// The emblem shows only in worlds where the first flag is set and the second clear.
bool EmblemsShown()
{
    return g_clientState.GetWorldFlagA() && !g_clientState.GetWorldFlagB();
}

} // namespace

UIEmblemWnd::UIEmblemWnd()
{
    Create(kSize, kSize);
}

std::intptr_t UIEmblemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSetActorMsg:
        m_actorId = int(value1);
        m_guildId = int(value2);
        return 0;
    case kEmblemArrivedMsg:
        if (int(value1) == m_guildId) {
            Invalidate();
        }
        return 0;
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIEmblemWnd::OnProcess()
{
    const bool framed = g_clientState.m_msg3526Option != 0;
    // Comparing with the present width makes the resize happen once per change of the option and
    // not on each pass.
    if (framed && m_width == kSize) {
        Resize(kFramedSize, kFramedSize);
    } else if (!framed && m_width == kFramedSize) {
        Resize(kSize, kSize);
    }
    int actorX = 0;
    int actorY = 0;
    float scale = 1.0f;
    const SGameSceneView& scene = GameSceneView();
    // The scene's function may be unset, so it is tested before the call. The three outputs are
    // used only when it returns true.
    if (scene.listedActorScreen && scene.listedActorScreen(m_actorId, actorX, actorY, scale)) {
        if (actorX != m_lastActorX || actorY != m_lastActorY) {
            m_lastActorX = actorX;
            m_lastActorY = actorY;
            int x = 0;
            int y = 0;
            titleboard::PlaceOverActor(actorX, actorY, scale, kEmblemXStep, x, y);
            Move(x, y);
        }
    } else {
        Move(kParked, kParked);
    }
    // An animated emblem needs a redraw on each pass to show its current picture; a still one
    // waits for other causes to redraw it.
    if (CEmblemRes* emblem = GuildEmblem(m_guildId); emblem && emblem->IsAnimated()) {
        Invalidate();
    }
}

void UIEmblemWnd::OnDraw()
{
    ClearDC(kColorKey);
    const int option = g_clientState.m_msg3526Option;
    if (option != 0 && EmblemsShown()) {
        // The frame's name is used as it stands, without the interface folder's look-up.
        if (CBitmapRes* frame = InstanceCResMgr().GetAs<CBitmapRes>("유저인터페이스\\emblem_frame.bmp")) {
            DrawBitmap(0, 0, frame, true);
        }
    }
    if (CEmblemRes* emblem = GuildEmblem(m_guildId); emblem && EmblemsShown()) {
        // Option 1 moves the emblem 2 pixels in from the frame's corner; any other value puts it
        // at (0, 0). It is drawn after the frame and so lies on top.
        const int at = option == 1 ? 2 : 0;
        DrawBitmap(at, at, &emblem->Picture(), true);
    }
}
