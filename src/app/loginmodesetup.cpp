#include "app/loginmodesetup.h"

#include "appmode/modemgr.h"
#include "net/loginhooks.h"
#include "net/loginmode.h"
#include "net/loginscreenwindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "nlib/asyncworkmgr.h"

#include <memory>

namespace {

constexpr const char* kBackgroundWorksStep = "CAsyncWorkMgr::ProcessResponses";
constexpr unsigned kWorksPerFrame = 1000;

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
}

void UninstallLoginMode()
{
    LoginHooks().onFrame.Remove(kBackgroundWorksStep);
    g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
    g_loginScreen.reset();
}
