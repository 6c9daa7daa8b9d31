/*
 * Runs a sprite animation whose frame is m_frameCounter divided by m_divisor. OnProcess asks for a
 * redraw, OnDraw paints the current frame and then calls Advance, so the speed follows the draws
 * and not the clock. A click switches the action, sets a first stop frame and sends the request;
 * the answer replaces the stop frame and the divisor. OnProcess watches for the stop frame and
 * deletes the window after the rest time.
 */
#include "windows/dialogs/uipettamingdeceivewnd.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/uihost.h"

namespace {

constexpr int kFinalDivisor = 7;
constexpr int kClickStopFrame = 7;

} // namespace

// The integer division holds a picture for m_divisor draws: at divisor 7, counters 14 to 20 all
// show frame 2. Once a stop frame is set, each wrap to 0 also makes the spin one draw per picture
// slower.
void UIPetTamingDeceiveWnd::Advance(int frameCount)
{
    const int frame = CurrentFrame();
    if (!IsAtRest()) {
        ++m_frameCounter;
    }
    if (frame >= frameCount) {
        m_frameCounter = 0;
        if (m_stopFrame != kNoStopFrame) {
            ++m_divisor;
        }
    }
}

void UIPetTamingDeceiveWnd::OnDraw()
{
    CActRes* act = InstanceCResMgr().GetAs<CActRes>("SlotMachine.act");
    CSprRes* spr = InstanceCResMgr().GetAs<CSprRes>("SlotMachine.spr");
    // Without both resources Advance is skipped too, so the counter stands still.
    if (!act || !spr) {
        return;
    }
    const CMotion& motion = act->GetMotion(m_action, CurrentFrame());
    for (const CSprClip& clip : motion.clips) {
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
        if (image) {
            DrawSpriteImage(*this, *image, clip.kind, spr->Palette().data(), (clip.mirror & 1) != 0,
                m_width / 2 + clip.x - image->FullWidth() / 2, m_height / 2 + clip.y - image->FullHeight() / 2);
        }
    }
    Advance(act->GetMotionCount(m_action));
}

void UIPetTamingDeceiveWnd::OnLBtnDown(int /*x*/, int /*y*/)
{
    if (IsReplayPlaying() || m_clicked) {
        return;
    }
    m_action = 1;
    m_stopFrame = kClickStopFrame;
    m_clicked = true;
    GetUIHost().SendModeMsg(kTamingRequestMsg, m_targetId, 0, 0, 0);
}

void UIPetTamingDeceiveWnd::OnProcess()
{
    Invalidate();
    if (CurrentFrame() != m_stopFrame) {
        return;
    }
    if (!m_stopped) {
        if (m_stopLimit >= m_divisor) {
            m_stopped = true;
            // Starts the kRestMs wait; the difference taken below is unsigned, so it stays right
            // when the 32-bit clock wraps.
            m_stopMs = plat::Ms32();
        }
    } else if (m_stopLimit >= m_divisor && plat::Ms32() - m_stopMs >= kRestMs) {
        GetUIHost().DeleteWindow(kWindowId);
    }
}

std::intptr_t UIPetTamingDeceiveWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    if (message == kTamingMsg) {
        if (value1 != 0) {
            m_stopFrame = int(value2);
            // The counter is kept, so the picture jumps back: counter 7 shows frame 7 at divisor 1
            // and frame 1 at divisor 7.
            m_divisor = kFinalDivisor;
            m_stopLimit = kFinalDivisor;
        } else {
            m_targetId = int(value2);
        }
    }
    return 0;
}
