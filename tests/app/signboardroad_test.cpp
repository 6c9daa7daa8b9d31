// The sign boards of a map through the program's wiring: entered with the map, and made anew
// when the server moves the character within the same map (0x0091), without the windows of
// the boards that went. The game mode talks to the program's own host, whose map reset
// removes the windows of the map.
#include "app/windowmgrsetup.h"

#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "mode/game/gamemodewindows.h"
#include "net/qenconnection.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/bmpobjwnd.h"
#include "windows/content/signboardmgr.h"
#include "windows/content/signboardwnd.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A picture board, a text board and a sprite board on the map, one board elsewhere.
constexpr const char* kBoardList = R"(
SignBoardList = {
  { "", 0, 0, 0, 1, "default.bmp", "", "" },
  { "yuno", 1, 1, 3, 1, "pic.bmp", nil, nil },
  { "yuno", 2, 2, 3, 3, "icon.bmp", "Shop", "#00FF80" },
  { "yuno", 3, 3, 3, 2, "sign.spr", nil, nil },
  { "geffen", 1, 1, 3, 1, "pic.bmp", nil, nil },
}
function GetTableSizeForC(name) return #_G[name] end
function GetSignBoardListTable(i)
  local e = SignBoardList[i]
  return e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]
end
)";

// The serials of the board windows in the window list.
std::vector<std::uint32_t> BoardWindowSerials()
{
    std::vector<std::uint32_t> serials;
    for (UIWindow* window : g_WindowMgr->Windows()) {
        if (dynamic_cast<CBmpObjWnd*>(window) || dynamic_cast<CSignBoardWnd*>(window)) {
            serials.push_back(window->GetSerial());
        }
    }
    return serials;
}

// One entry into the map and one move within it; the objects of the world after the move and
// the serials of the board windows before and after.
struct SMoveResult {
    std::size_t objectsAfterMove = 0;
    std::vector<std::uint32_t> entered;
    std::vector<std::uint32_t> moved;
};

SMoveResult EnterAndMoveWithinTheMap(ManualClock& clock)
{
    SMoveResult result;
    CQenConnection connection;
    CGameModeWindows host(*g_WindowMgr, connection);
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    mode.OnInit("yuno.rsw");
    EXPECT_FALSE(mode.LoadFailed());
    const auto frame = [&] {
        clock.AdvanceMs(16);
        mode.OnUpdate();
        g_WindowMgr->OnProcess();
    };
    frame();
    result.entered = BoardWindowSerials();
    EXPECT_TRUE(connection.InjectReceived(ByteWriter().U16(0x0091).Fixed("yuno.gat", 16).I16(4).I16(5).Data()));
    frame();
    EXPECT_EQ(modeMgr.GetNextWorldName(), "") << "the same map is reloaded, not switched";
    result.objectsAfterMove = mode.World()->ObjectCount();
    result.moved = BoardWindowSerials();
    mode.OnExit();
    return result;
}

TEST(SignBoardRoad, AMoveWithinTheMapKeepsEveryBoardAndNoWindowOfTheBoardsThatWent)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    MainLuaScope lua;
    ASSERT_EQ(lua.Run(kBoardList), "");
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CSignBoardMgr::CreateInstance());
    std::strcpy(g_clientState.m_mapName.data(), "yuno");

    g_SignBoardMgr->LoadList();
    const SMoveResult boards = EnterAndMoveWithinTheMap(clock);
    ASSERT_EQ(boards.entered.size(), 2u) << "the picture and the text board";
    EXPECT_EQ(boards.moved.size(), 2u) << "made again, and the earlier ones gone";
    for (const std::uint32_t serial : boards.entered) {
        EXPECT_EQ(std::ranges::count(boards.moved, serial), 0) << "a window of a board that went stays";
    }
    ASSERT_EQ(lua.Run("SignBoardList = { SignBoardList[1] }"), "");
    g_SignBoardMgr->LoadList();
    const SMoveResult none = EnterAndMoveWithinTheMap(clock);
    EXPECT_EQ(boards.objectsAfterMove, none.objectsAfterMove + 3) << "the three boards are in the new world";

    g_clientState.m_mapName.fill('\0');
    g_clientState.m_posX = g_clientState.m_posY = 0;
    CSignBoardMgr::DestroyInstance();
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}

} // namespace
