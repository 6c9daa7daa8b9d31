#pragma once

#include "mode/game/gamemode.h"
#include "ui/manager/uiwindowmgr.h"

#include <cstdint>
#include <utility>

// Routes the windows' mode messages to `mode` until the end of the scope, as the program routes
// them to the current mode (its mode manager's run, which does not run here).
class ScopedModeMsgRoute {
public:
    explicit ScopedModeMsgRoute(CGameMode& mode)
    {
        Route([&mode](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
            return mode.SendMsg(message, v1, v2, v3, v4);
        });
    }
    ~ScopedModeMsgRoute() { Route(nullptr); }
    ScopedModeMsgRoute(const ScopedModeMsgRoute&) = delete;
    ScopedModeMsgRoute& operator=(const ScopedModeMsgRoute&) = delete;

private:
    static void Route(decltype(SWindowMgrHooks::sendModeMsg) route)
    {
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = std::move(route);
        g_WindowMgr->SetHooks(std::move(hooks));
    }
};
