/*
 * Keeps the windows that float around an actor in step with it: the chat balloon, title boards,
 * cast gauge and HP gauge. Windows are remembered by serial number and looked up again at each
 * use, so a lookup that finds nothing simply skips that window or leads to a new one. The cast
 * gauge is driven by a start and end time, which the update turns into progress until the end time
 * is reached. The state effects of the option bits are also repeated here, on a timer that counts
 * calls.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/overheadwindow.h"
#include "actor/qeneffectbase.h"
#include "actor/screenpixels.h"
#include "actor/timereached.h"

#include "3dlib/renderer.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "ui/controls/uimonstergage.h"
#include "ui/controls/uirechargegage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::uint32_t kBalloonMs = 5000;
constexpr std::size_t kCastGauge = 2;

// The gauges' lift above the anchor for a screen height: 81 of every 480 pixels.
float GaugeLift()
{
    // Integer division drops the fraction: a height of 1080 gives 182. With no renderer the height
    // counts as 480 and the lift is 81.
    const int screenH = g_Renderer ? g_Renderer->Height() : 480;
    return float(screenH * 81 / 480);
}

} // namespace

// A gauge still on screen is reused, so a second cast restarts its times instead of adding a
// window. The times are set even when there is no window manager.
void CGameActor::OnCastBar(std::intptr_t durationMs)
{
    if (!OverheadWindowOf(m_overheadWnd[kCastGauge]) && g_WindowMgr) {
        auto* gauge = new UIRechargeGage;
        gauge->Create(60, 6);
        gauge->Move(m_screenX - 30, m_screenY - ScreenPixels(m_screenScale * GaugeLift()));
        g_WindowMgr->AddWindowFront(gauge);
        m_overheadWnd[kCastGauge] = gauge->GetSerial();
    }
    const std::uint32_t now = plat::Ms32();
    m_barEndTime = now + std::uint32_t(durationMs);
    m_barStartTime = now;
}

// The gauge goes away for any actor, but the reply and the flag concern the player's own character
// alone.
void CGameActor::OnCastBarOff()
{
    PostDeleteBySerial(m_overheadWnd[kCastGauge]);
    if (!IsOwnCharacter()) {
        return;
    }
    // The bar the server started (its progress-bar flag) is answered when it ends.
    if (g_clientState.m_own.m_progressBarFlag == 1) {
        static constexpr std::uint8_t kProgressEnd[] = { 0xF1, 0x02 };
        CQenConnection& connection = InstanceCQenConnection();
        if (connection.IsConnected()) {
            connection.Send(kProgressEnd);
        }
    }
    // Cleared whether or not the reply could be sent, so a later call does not answer the same bar
    // again.
    g_clientState.m_own.m_progressBarFlag = 0;
}

void CGameActor::OnMonsterHpBar(std::intptr_t hp, std::intptr_t maxHp, std::intptr_t rebuild)
{
    // A value of -1 in either argument means remove the gauge.
    if (hp == -1 || maxHp == -1) {
        PostDeleteBySerial(m_hpGage);
        return;
    }
    if (rebuild == 1) {
        PostDeleteBySerial(m_hpGage);
    }
    if (!g_WindowMgr) {
        return;
    }
    auto* gauge = dynamic_cast<UIPcGage*>(OverheadWindowOf(m_hpGage));
    if (!gauge) {
        gauge = new UIMonsterGage;
        gauge->Create(60, 5);
        g_WindowMgr->AddWindowFront(gauge);
        m_hpGage = gauge->GetSerial();
    }
    // The message values may be wider than int, so they are clamped to its range before the cast
    // instead of being cut off.
    gauge->SetValue(int(std::clamp<std::intptr_t>(hp, INT32_MIN, INT32_MAX)),
        int(std::clamp<std::intptr_t>(maxHp, INT32_MIN, INT32_MAX)));
    gauge->Move(m_screenX - gauge->GetWidth() / 2,
        m_screenY + ScreenPixels(m_screenScale * float(g_WindowMgr->ScaleToScreenHeight(12))));
}

void CGameActor::UpdateOverheadWindows()
{
    const int screenW = g_Renderer ? g_Renderer->Width() : 640;
    const int screenH = g_Renderer ? g_Renderer->Height() : 480;
    const float g = float(screenH) * 81.0f / 480.0f;
    const int x = m_screenX;
    const int y = m_screenY;
    const int lift = ScreenPixels(m_screenScale * g);
    const std::uint32_t now = plat::Ms32();
    if (UIWindow* balloon = OverheadWindowOf(m_balloonWnd)) {
        if (!TimeReached(now, m_balloonTime + kBalloonMs)) {
            // Lets the balloon pass the screen edge by at most 3 pixels. On a 640-pixel screen, a
            // 100-pixel balloon centred on x 620 would start at 570 and is held at 543. The outer
            // min makes the right-hand limit win when the balloon is too wide for both.
            const int bx = std::min(screenW - balloon->GetWidth() + 3, std::max(-3, x - m_balloonWidth / 2));
            const int by = std::min(screenH - balloon->GetHeight() + 3, std::max(-3, y - lift - m_balloonLift));
            balloon->Move(bx, by);
        } else {
            g_WindowMgr->PostDelete(balloon);
            m_balloonWnd = 0;
        }
    }
    if (UIWindow* first = OverheadWindowOf(m_overheadWnd[0])) {
        first->Move(x - 70, y - lift - 17);
    }
    if (UIWindow* second = OverheadWindowOf(m_overheadWnd[1])) {
        second->Move(x - 70, y - lift - 34);
    }
    if (UIWindow* gauge = OverheadWindowOf(m_overheadWnd[kCastGauge])) {
        if (TimeReached(now, m_barEndTime)) {
            SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
            // Action kind 8 ends together with the gauge and falls back to action 0.
            if (m_actionKind == 8) {
                SetAction(0, 1);
            }
        } else {
            gauge->Move(x - 30, y - lift);
            // The total is kept at 1 or more, so the gauge gets no zero maximum. Start 1000, end
            // 3000 and now 1500 show 500 of 2000.
            const auto span = std::int32_t(m_barEndTime - m_barStartTime);
            const std::int32_t total = span > 0 ? span : 1;
            const auto elapsed = std::int32_t(now - m_barStartTime);
            if (auto* recharge = dynamic_cast<UIRechargeGage*>(gauge)) {
                recharge->SetValue(std::clamp(elapsed, 0, total), total);
            }
        }
    }
    if (UIWindow* fourth = OverheadWindowOf(m_overheadWnd[3])) {
        fourth->Move(x - 70, y - lift - 34);
    }
}

void CGameActor::UpdateHpGage()
{
    auto* gauge = dynamic_cast<UIPcGage*>(OverheadWindowOf(m_hpGage));
    if (!gauge) {
        return;
    }
    const auto option = std::uint32_t(m_option);
    // The command setting, the two-bar state, option bits 1, 2 and 6 and the interface hiding
    // state must all agree, or the gauge is hidden but kept for later.
    const bool shown = g_clientState.m_cmdMonsterHp != 0 && gauge->GetTwoBars() != 0 && !IsOptionBit1(option)
        && !IsOptionBit2(option) && !IsOptionBit6(option) && g_WindowMgr->GetInterfaceHidingState() != 2;
    gauge->SetShow(shown ? 1 : 0);
    if (!shown) {
        return;
    }
    // Empties the bar while the actor is in action kind 3, keeping the maximum.
    if (m_actionKind == 3 && gauge->GetHpGageValue() != 0) {
        gauge->SetValue(0, gauge->GetHpGageMax());
    }
    gauge->Move(m_screenX - gauge->GetWidth() / 2,
        m_screenY + ScreenPixels(m_screenScale * float(g_WindowMgr->ScaleToScreenHeight(12))));
    gauge->Invalidate();
}

void CGameActor::RepeatStateEffects()
{
    RepeatStateEffects(plat::Ms32());
}

void CGameActor::RepeatStateEffects(std::uint32_t now)
{
    // The simplified effects keep no drawing effect past the body's draw.
    if (g_clientState.m_cmdMinEffect > 0 && m_drawnOnce == 1) {
        m_renderFlags = 0;
        m_drawnOnce = 0;
    }
    if (m_option == 0) {
        // With no option bits set the timer is parked high, so an effect lasting up to 36000 calls
        // starts at once when its bit appears.
        m_stateEffectTimer = 36000;
        return;
    }
    const SActorEffectHooks& hooks = ActorEffectHooks();
    auto repeat = [&](int bit, int effectId) {
        if (!((std::uint32_t(m_option) >> bit) & 1u)) {
            return;
        }
        // Without the hook the duration is 0, and a set bit then launches its effect on every
        // call.
        const int duration = hooks.scriptedDuration ? hooks.scriptedDuration(effectId) : 0;
        if (m_stateEffectTimer < duration) {
            return;
        }
        // Both bits share this timer: when bit 0 launches its effect, bit 13 sees 0 and waits,
        // unless its own duration is 0 or less.
        m_stateEffectTimer = 0;
        if (CQenEffectBase* effect = LaunchEffect(effectId)) {
            // Sends a number from 1 to 10 taken from the clock: now 1000 gives 62, then 2, then 3.
            effect->SendMsg(this, AMSG_EFFECT_VALUE, std::intptr_t(now / 16 % 10) + 1, 0, 0, 0);
        }
    };
    repeat(0, 22);
    repeat(13, 33);
    ++m_stateEffectTimer;
}
