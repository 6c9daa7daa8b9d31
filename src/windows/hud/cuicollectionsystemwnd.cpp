/*
 * Plays a sprite animation that changes to its second action on a click and stops on a frame named
 * by a later message. The click sends the draw id to the game mode; the result comes in through
 * SendMsg, which slows the steps and sets the stop frame. Drawing advances the frames, while
 * OnProcess asks for the redraw and checks for the end.
 */
#include "windows/hud/cuicollectionsystemwnd.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/uihost.h"

CUICollectionSystemWnd::CUICollectionSystemWnd()
    : m_act(InstanceCResMgr().GetAs<CActRes>("collection_slotmachine.act"))
    , m_spr(InstanceCResMgr().GetAs<CSprRes>("collection_slotmachine.spr"))
{
}

void CUICollectionSystemWnd::OnDraw()
{
    DrawFrame();
    StepFrame(plat::Ms32());
}

void CUICollectionSystemWnd::OnProcess()
{
    Invalidate();
    CheckClose(plat::Ms32());
}

void CUICollectionSystemWnd::OnLBtnDown(int /*x*/, int /*y*/)
{
    if (m_action != 0) {
        return;
    }
    m_action = 1;
    GetUIHost().SendModeMsg(kDrawModeMsg, m_drawId, 0, 0, 0);
}

std::intptr_t CUICollectionSystemWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    if (message != kSetupMsg) {
        return 0;
    }
    if (value1 == 0) {
        m_drawId = std::int32_t(value2);
    } else if (value1 == 1) {
        m_stopFrame = int(value2);
        // The count restarts at the slower pace: a stop frame of 5 is reached after five steps of
        // more than 200 ms each, so after at least one second.
        m_frame = 0;
        m_frameIntervalMs = kStoppingFrameMs;
    }
    return 0;
}

void CUICollectionSystemWnd::StepFrame(std::uint32_t nowMs)
{
    // The unsigned difference stays right when the millisecond counter wraps.
    if (m_stopped || nowMs - m_tickMs <= m_frameIntervalMs) {
        return;
    }
    ++m_frame;
    if (!m_act || m_frame >= m_act->GetMotionCount(m_action)) {
        m_frame = 0;
    }
    m_tickMs = nowMs;
}

void CUICollectionSystemWnd::CheckClose(std::uint32_t nowMs)
{
    // Until a result arrives the stop frame is -1, which no frame equals.
    if (m_frame != m_stopFrame) {
        return;
    }
    if (!m_stopped) {
        m_stopped = true;
        // From here the tick marks the moment of stopping, as StepFrame no longer changes it.
        m_tickMs = nowMs;
    }
    if (nowMs - m_tickMs > kCloseDelayMs) {
        GetUIHost().DeleteWindow(kWindowId);
    }
}

void CUICollectionSystemWnd::DrawFrame()
{
    if (!m_act || !m_spr) {
        return;
    }
    const std::uint32_t* palette = m_spr->Palette().data();
    for (const CSprClip& clip : m_act->GetMotion(m_action, m_frame).clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : m_spr->GetImage(clip.kind, clip.imageIndex);
        if (image) {
            DrawClipImage(*this, *image, clip, palette, m_width / 2 + clip.x, m_height / 2 + clip.y);
        }
    }
}
