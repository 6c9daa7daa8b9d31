/*
 * Ties the entry-queue manager's life to the places that reach it. Connect writes one pointer to
 * the game mode hooks, the client state hooks and the entry-queue request, and a null pointer also
 * removes the login step.
 */
#include "app/entryqueuesetup.h"

#include "mode/game/gamemodehooks.h"
#include "net/loginhooks.h"
#include "state/clientstatehooks.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowlinks.h"

namespace {

constexpr const char* kLoginStep = "entry queue";

void Connect(CEntryQueueMgr* manager)
{
    SGameModeHooks hooks = GameModeHooks();
    hooks.entryQueue = manager;
    SetGameModeHooks(hooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.entryQueue = manager;
    SetClientStateHooks(stateHooks);
    SetEntryQueueRequest(manager);
    if (manager) {
        LoginHooks().onLoginInit.Add(kLoginStep, [] {
            if (g_EntryQueueMgr) {
                g_EntryQueueMgr->ResetForLogin();
            }
        });
    } else {
        LoginHooks().onLoginInit.Remove(kLoginStep);
    }
}

} // namespace

bool CreateEntryQueueMgr()
{
    if (!CEntryQueueMgr::CreateInstance()) {
        return false;
    }
    Connect(g_EntryQueueMgr);
    return true;
}

void DestroyEntryQueueMgr()
{
    // Disconnecting comes first, so none of these places holds the pointer when the instance is
    // destroyed.
    Connect(nullptr);
    CEntryQueueMgr::DestroyInstance();
}
