#include "app/loginmodesetup.h"

#include "appmode/modemgr.h"
#include "contents/emblemdatamgr.h"
#include "net/loginhooks.h"
#include "net/loginmode.h"
#include "net/loginscreenwindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "nlib/asyncworkmgr.h"
#include "state/clientstate.h"

#include <memory>

namespace {

constexpr const char* kBackgroundWorksStep = "CAsyncWorkMgr::ProcessResponses";
constexpr unsigned kWorksPerFrame = 1000;
constexpr const char* kPartyBookingResetStep = "CPartyBookingList::Reset";
constexpr const char* kEmblemUrlsStep = "CEmblemDataMgr::LoadUrls";

std::unique_ptr<CLoginScreenWindows> g_loginScreen;

std::unique_ptr<CMode> MakeLoginMode()
{
    return std::make_unique<CLoginMode>(*g_loginScreen, InstanceCQenConnection(), g_modeMgr);
}

} // namespace

void InstallLoginMode(UIWindowMgr& windows)
{
    g_loginScreen = std::make_unique<CLoginScreenWindows>(windows);
    g_modeMgr.SetFactory(CModeMgr::kLoginMode, &MakeLoginMode);
    LoginHooks().onFrame.Add(kBackgroundWorksStep, [] { ProcessClientWorks(kWorksPerFrame); });
    // A new character-server session starts the booking list over; the booking window is
    // closed by then.
    LoginHooks().onCharServerConnect.Add(kPartyBookingResetStep, [] {
        g_clientState.m_partyBookingList.Reset();
        g_clientState.m_isPartyBookingWndOpen = 0;
    });
    // The emblem service's addresses are read again at every entry into the login window.
    LoginHooks().onEnterLoginWindow.Add(kEmblemUrlsStep, [] {
        if (g_EmblemDataMgr) {
            g_EmblemDataMgr->LoadUrls();
        }
    });
}

void UninstallLoginMode()
{
    LoginHooks().onFrame.Remove(kBackgroundWorksStep);
    LoginHooks().onCharServerConnect.Remove(kPartyBookingResetStep);
    LoginHooks().onEnterLoginWindow.Remove(kEmblemUrlsStep);
    g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
    g_loginScreen.reset();
}
