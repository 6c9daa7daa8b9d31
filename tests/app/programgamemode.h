#pragma once

#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A game mode over the program's own window host and the shared connection; Receive hands it
// one packet as the server would, through the connection and the mode's packet pump. Needs the
// window manager made first.
struct SProgramGameMode {
    CGameModeWindows host { *g_WindowMgr, InstanceCQenConnection() };
    CModeMgr modeMgr;
    CGameMode mode { host, modeMgr };

    void Receive(const std::vector<std::uint8_t>& packet)
    {
        ASSERT_TRUE(InstanceCQenConnection().InjectReceived(packet));
        mode.ProcessPackets();
    }
};
