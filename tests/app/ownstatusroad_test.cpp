// The own statuses through the program's wiring: the own character that a move within the map
// rebuilds shows the statuses it carries again once the server sends the map's type.
#include "app/windowmgrsetup.h"

#include "actor/player.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kRidingStatus = 613;

// The status is listed before the mode starts, so the riding check at entry gives a baseline. The
// packets then move the character and send the map's type, and the same check runs on the player
// the world holds afterwards.
TEST(OwnStatusRoad, TheOwnCharacterRebuiltByAMoveWithinTheMapShowsItsStatusesAgain)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    // The current map is set by hand so that the packet's "yuno.gat" counts as a move within it.
    std::strcpy(g_clientState.m_mapName.data(), "yuno");
    g_ownStatusList.Clear();
    ASSERT_TRUE(g_ownStatusList.Add(kRidingStatus, 0, 0, 0, clock.Ms32()));
    {
        // The host inside is built on *g_WindowMgr, so this scope must close before
        // DestroyWindowMgr.
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnInit("yuno.rsw");
        ASSERT_FALSE(mode.LoadFailed());
        const auto* entered = dynamic_cast<const CPlayer*>(mode.World()->Player());
        ASSERT_NE(entered, nullptr);
        EXPECT_EQ(entered->GetRiding(), 1) << "the character made at the entry rides";

        program.Receive(ByteWriter().U16(0x0091).Fixed("yuno.gat", 16).I16(4).I16(5).Data());
        program.Receive(ByteWriter().U16(0x01D6).U16(0).Data());
        // The player is fetched again because the move replaces the character; `entered` must not
        // be used from here on.
        const auto* moved = dynamic_cast<const CPlayer*>(mode.World()->Player());
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetRiding(), 1) << "the character made by the move rides too";
        mode.OnExit();
    }
    g_ownStatusList.Clear();
    // The list is global, so this flag is reset along with its entries for later tests.
    g_ownStatusList.effectsStarted = false;
    g_clientState.m_mapName.fill('\0');
    g_clientState.m_posX = g_clientState.m_posY = 0;
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}

} // namespace
