/*
 * Builds the login screen, registers the factory that makes login modes on it, and attaches named
 * steps to the login hooks. Entering the login window clears the linked user data and the store
 * backup and reads the emblem addresses; connecting to the character server resets the booking
 * list and loads the account's data; connecting to the map server loads the character's. The steps
 * look up their managers when they run and skip a manager whose pointer is null.
 */
#include "app/loginmodesetup.h"

#include "appmode/modemgr.h"
#include "contents/accountlinkeduserdatamgr.h"
#include "contents/characterlinkeduserdatamgr.h"
#include "contents/emblemdatamgr.h"
#include "contents/mcstoreinfobackup.h"
#include "net/loginhooks.h"
#include "net/loginmode.h"
#include "net/loginscreenwindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "nlib/asyncworkmgr.h"
#include "state/clientstate.h"

#include <memory>

namespace {

// Each step name is the key for both Add and Remove, so installing and uninstalling must use the
// same constant.
constexpr const char* kBackgroundWorksStep = "CAsyncWorkMgr::ProcessResponses";
constexpr unsigned kWorksPerFrame = 1000;
constexpr const char* kPartyBookingResetStep = "CPartyBookingList::Reset";
constexpr const char* kEmblemUrlsStep = "CEmblemDataMgr::LoadUrls";
constexpr const char* kStoreBackupResetStep = "CMCStoreInfoBackup::Reset";
constexpr const char* kUserDataResetStep = "CAccountLinkedUserDataMgr::Reset";
constexpr const char* kAccountDataLoadStep = "CAccountLinkedUserDataMgr::Load";
constexpr const char* kCharacterDataLoadStep = "CCharacterLinkedUserDataMgr::Load";

// Owned here. The factory dereferences it without a check, so it has to exist whenever the factory
// is registered.
std::unique_ptr<CLoginScreenWindows> g_loginScreen;

std::unique_ptr<CMode> MakeLoginMode()
{
    return std::make_unique<CLoginMode>(*g_loginScreen, InstanceCQenConnection(), g_modeMgr);
}

} // namespace

void InstallLoginMode(UIWindowMgr& windows)
{
    // The screen comes first, since a login mode can be made as soon as the factory is set.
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
    // The account's settings are reset before the character's, and loaded once the character
    // server is reached; the character's when it enters the map server.
    LoginHooks().onEnterLoginWindow.Add(kUserDataResetStep, [] {
        if (g_AccountLinkedUserDataMgr) {
            g_AccountLinkedUserDataMgr->Reset();
        }
        if (g_CharacterLinkedUserDataMgr) {
            g_CharacterLinkedUserDataMgr->Reset();
        }
    });
    LoginHooks().onCharServerConnect.Add(kAccountDataLoadStep, [] {
        if (g_AccountLinkedUserDataMgr) {
            // The account id and the world name are taken from the client state at connect time;
            // nothing is captured at installation.
            g_AccountLinkedUserDataMgr->Load(
                static_cast<std::uint32_t>(g_clientState.m_accountId), g_clientState.m_worldName);
        }
    });
    LoginHooks().onMapServerConnect.Add(kCharacterDataLoadStep, [] {
        if (g_CharacterLinkedUserDataMgr) {
            // This load also takes the character id, which the client state must hold by the time
            // the map server is connected.
            g_CharacterLinkedUserDataMgr->Load(static_cast<std::uint32_t>(g_clientState.m_accountId),
                static_cast<std::uint32_t>(g_clientState.m_charId), g_clientState.m_worldName);
        }
    });
    LoginHooks().onEnterLoginWindow.Add(kStoreBackupResetStep, [] {
        if (g_MCStoreInfoBackup) {
            g_MCStoreInfoBackup->Reset();
        }
    });
}

void UninstallLoginMode()
{
    LoginHooks().onFrame.Remove(kBackgroundWorksStep);
    LoginHooks().onCharServerConnect.Remove(kPartyBookingResetStep);
    LoginHooks().onEnterLoginWindow.Remove(kEmblemUrlsStep);
    LoginHooks().onEnterLoginWindow.Remove(kStoreBackupResetStep);
    LoginHooks().onEnterLoginWindow.Remove(kUserDataResetStep);
    LoginHooks().onCharServerConnect.Remove(kAccountDataLoadStep);
    LoginHooks().onMapServerConnect.Remove(kCharacterDataLoadStep);
    // The factory goes before the screen, so that no login mode can be made on a destroyed screen.
    g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
    g_loginScreen.reset();
}
