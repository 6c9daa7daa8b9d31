/*
 * Runs one mode after another. Each round of Run takes over the requested type and world, makes
 * the mode through its factory, and calls OnInit, OnRun and OnExit before deleting it. Switch and
 * Quit just record the request and stop the current loop, so a mode can call them from its own
 * frame: it is deleted only after its OnRun and OnExit have returned. Factories have to be set
 * before their mode's turn comes.
 */
#include "appmode/modemgr.h"

#include "3dlib/renderer.h"

#include "appbase/appstate.h"
#include "appmode/mode.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "platform/shell.h"

#include <cstdio>

CModeMgr g_modeMgr;

namespace {
constexpr std::uint32_t kFrameWithoutModeMs = 16;
constexpr int kQuitPageService = 11;
constexpr int kServicePageMsg = 3445;
} // namespace

void CModeMgr::SetFactory(int modeType, ModeFactory factory)
{
    if (modeType == kLoginMode || modeType == kGameMode) {
        m_factories[modeType] = factory;
    }
}

bool CModeMgr::HasFactory(int modeType) const
{
    return (modeType == kLoginMode || modeType == kGameMode) && m_factories[modeType] != nullptr;
}

bool CModeMgr::IsAcceptable(int modeType, std::string_view worldName)
{
    if (modeType != kLoginMode && modeType != kGameMode) {
        std::fprintf(stderr, "quenmark: there is no mode of type %d\n", modeType);
        return false;
    }
    if (worldName.size() > kMaxWorldNameBytes) {
        // The precision limits the output to the first 39 bytes, as a string_view need not end in
        // a zero.
        std::fprintf(stderr, "quenmark: the world name %.*s... is too long\n", static_cast<int>(kMaxWorldNameBytes),
            worldName.data());
        return false;
    }
    return true;
}

bool CModeMgr::Run(int modeType, std::string_view worldName)
{
    if (!IsAcceptable(modeType, worldName)) {
        return false;
    }
    m_running = true;
    m_modeType = m_nextModeType = modeType;
    m_worldName = m_nextWorldName = worldName;
    while (m_running && !g_app.quitRequested) {
        m_modeType = m_nextModeType;
        m_worldName = m_nextWorldName;
        // The index is 0 or 1 here, since Run and Switch let only types through that IsAcceptable
        // accepts.
        const ModeFactory factory = m_factories[m_modeType];
        if (!factory) {
            std::fprintf(stderr, "quenmark: mode %d is not built in; the window runs without a mode\n", m_modeType);
            RunWithoutMode();
            break;
        }
        std::unique_ptr<CMode> mode = factory();
        // Set before OnInit, so GetMode already finds the new mode while it initialises.
        m_current = mode.get();
        mode->OnInit(m_worldName.c_str());
        mode->OnRun();
        mode->OnExit();
        mode.reset();
        m_current = nullptr;
    }
    return true;
}

void CModeMgr::RunWithoutMode()
{
    while (m_running && !g_app.quitRequested) {
        PumpWindowMessages();
        if (g_Renderer) {
            g_Renderer->Clear(true);
            if (g_Renderer->DrawScene()) {
                g_Renderer->Flip(false);
            }
        }
        plat::SleepMs(kFrameWithoutModeMs);
    }
}

bool CModeMgr::Switch(int modeType, std::string_view worldName)
{
    if (!IsAcceptable(modeType, worldName)) {
        return false;
    }
    if (m_current) {
        m_current->StopLoop();
    }
    // Only the next values change; GetModeType and GetWorldName keep describing the current mode
    // until Run starts its next round.
    m_nextWorldName = worldName;
    m_nextModeType = modeType;
    return true;
}

void CModeMgr::Quit()
{
    if (m_current) {
        m_current->StopLoop();
    }
    OpenQuitPage();
    m_running = false;
}

void CModeMgr::OpenQuitPage()
{
    if (ServiceType() == kQuitPageService) {
        plat::OpenUrl(GetMsgStringRaw(kServicePageMsg));
    }
}

CMode* CModeMgr::GetMode(int modeType) const
{
    // Null as well while no mode exists, such as before Run or in RunWithoutMode, even if the type
    // matches.
    return m_modeType == modeType ? m_current : nullptr;
}
