/*
 * Runs a mode's frame loop, sub-state changes, basic messages and cursor animation. RunFrames
 * applies a pending sub-state between frames and then calls OnUpdate, until the mode stops or the
 * program is to quit. SetCursorAction stamps a start time from which UpdateCursorFrame works out
 * the frame, so the animation follows the clock and not the frame rate.
 */
#include "appmode/mode.h"

#include "appbase/appstate.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "appmode/modewindows.h"
#include "appbase/mouse.h"
#include "platform/clock.h"

namespace {

bool (*s_isInputHeld)() = nullptr;

constexpr std::uint32_t kCursorStepMs = 24;

// How many 24 ms steps a cursor frame lasts: the default 4 gives 96 ms, action 5 gives 480 ms.
std::uint32_t CursorDivisor(int action)
{
    switch (action) {
    case 5:
        return 20;
    case 7:
        return 10;
    case 9:
        return 1;
    case 10:
        return 6;
    case 11:
        return 3;
    case 13:
        return 2;
    default:
        return 4;
    }
}

} // namespace

CMode::CMode()
    : m_cursorStartMs(plat::Ms32())
    , m_balloonRefreshMs(m_cursorStartMs)
{
}

void CMode::SetInputHoldQuery(bool (*isHeld)())
{
    s_isInputHeld = isHeld;
}

std::intptr_t CMode::SendMsg(int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    switch (message) {
    case MM_QUIT:
        RunQuitSaves(g_modeMgr.GetMode(CModeMgr::kGameMode) == this);
        g_modeMgr.Quit();
        break;
    case MM_SCREENSHOT:
        m_screenShotRequested = true;
        if (value1 != 0) {
            m_screenShotName = reinterpret_cast<const char*>(value1);
        }
        break;
    default:
        break;
    }
    return 0;
}

void CMode::SetCursorAction(int action)
{
    // Setting the current action again must not restart its animation.
    if (action == m_cursorAction) {
        return;
    }
    m_cursorAction = action;
    m_cursorFrame = 0;
    m_cursorStartMs = plat::Ms32();
    if (IModeWindows* windows = ModeHooks().windows) {
        windows->OnCursorAction(action);
    }
}

int CMode::UpdateCursorFrame(int frameCount)
{
    const std::uint32_t nowMs = plat::Ms32();
    const bool followsButton = m_cursorAction == 2 || m_cursorAction == 9;
    if (frameCount <= 0 || (followsButton && g_mouse.GetLBtn() == CMouse::BUTTON_NONE)) {
        // While the button is up the start time moves along, so a press begins at frame 0.
        if (followsButton) {
            m_cursorStartMs = nowMs;
        }
        m_cursorFrame = 0;
        return m_cursorFrame;
    }
    const std::uint32_t steps = plat::MsSince(nowMs, m_cursorStartMs) / kCursorStepMs / CursorDivisor(m_cursorAction);
    const auto frames = static_cast<std::uint32_t>(frameCount);
    // Actions 1, 2 and 9 stop on the last frame, the others loop: with 4 frames and 5 steps,
    // action 1 shows frame 3 and action 0 frame 1.
    if (m_cursorAction == 1 || followsButton) {
        m_cursorFrame = static_cast<int>(steps >= frames ? frames - 1 : steps);
    } else {
        m_cursorFrame = static_cast<int>(steps % frames);
    }
    return m_cursorFrame;
}

void CMode::RunFrames(std::uint32_t sleepMsAfterFrame)
{
    while (m_running && !g_app.quitRequested) {
        // A change waits while input is held, but frames go on.
        if (m_pendingSubState != -1 && !(s_isInputHeld && s_isInputHeld())) {
            m_subState = m_pendingSubState;
            m_subStateFrames = 0;
            // Cleared before OnChangeState, so that a sub-state requested during that call is kept
            // for the next pass.
            m_pendingSubState = -1;
            OnChangeState(m_subState);
        }
        OnUpdate();
        if (sleepMsAfterFrame != 0) {
            plat::SleepMs(sleepMsAfterFrame);
        }
    }
}
