// The start-up chain registers the roulette manager as the handlers' roulette model; the
// state, prize list and spin packets then drive it and the board the window manager makes,
// and closing the board resets the manager. The window manager's draw pass queues the
// highlight right after the board, and closing the board tells the server.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/game/roulettemodel.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "support/headlessrenderer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/roullettemgr.h"
#include "windows/content/uiroullettewnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

namespace {

std::vector<std::vector<std::uint8_t>> g_rouletteSent;

// The roulette manager as the handlers' model, the window manager on a 1024 x 768 screen, and
// the game mode over them; torn down in the reverse order.
struct SRouletteManagers {
    SRouletteManagers()
    {
        EXPECT_TRUE(CRoulletteMgr::CreateInstance());
        SetRouletteModel(g_RoulletteMgr);
        EXPECT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
    }
    ~SRouletteManagers()
    {
        DestroyWindowMgr();
        SetRouletteModel(nullptr);
        CRoulletteMgr::DestroyInstance();
    }
    SRouletteManagers(const SRouletteManagers&) = delete;
    SRouletteManagers& operator=(const SRouletteManagers&) = delete;

    TempInstallRoot root;
};

struct SRouletteGame {
    SRouletteManagers managers;
    CGameModeWindows host { *g_WindowMgr, InstanceCQenConnection() };
    CModeMgr modeMgr;
    CGameMode mode { host, modeMgr };
};

} // namespace

TEST(RouletteSetup, StateListAndSpinReachTheManagerAndTheBoard)
{
    SRouletteGame game;
    CGameMode& mode = game.mode;
    // 0x0A1A: result 0, game, stage 1, no stop, server prize 601, counters 3, 10, 0.
    mode.OnRecvRoulletteOpen(
        CPacketView(ByteWriter().U16(0x0A1A).U8(0).I32(7).U8(1).U8(255).I32(601).I32(3).I32(10).I32(0).Data()));
    EXPECT_EQ(g_RoulletteMgr->GetStage(), 1);
    EXPECT_EQ(g_RoulletteMgr->GetCoins(1), 10);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIRoulletteWnd::kWindowId), nullptr) << "no prizes yet";

    ByteWriter list;
    list.U16(0x0A1C).U16(0).U32(0);
    for (int n = 0; n < 42; ++n) {
        list.I16(std::int16_t(n / 8)).I16(std::int16_t(n % 8)).I32(600 + n).I16(1).U16(0);
    }
    std::vector<std::uint8_t> listBytes = list.Data();
    PatchLeU16(listBytes, 2, static_cast<std::uint16_t>(listBytes.size()));
    mode.OnRecvRoulletteTable(CPacketView(listBytes));
    EXPECT_EQ(g_RoulletteMgr->Prizes().size(), 42u);
    EXPECT_EQ(g_RoulletteMgr->ServerPrize().m_itemId, "601");
    // A taken prize without a next one clears the prize; a new table keeps it cleared.
    mode.OnRecvRoulletteTakePrize(0, -1);
    mode.OnRecvRoulletteTable(CPacketView(listBytes));
    EXPECT_EQ(g_RoulletteMgr->GetServerPrize(), -1);
    EXPECT_EQ(g_RoulletteMgr->ServerPrize().m_itemId, "");
    auto* board = dynamic_cast<UIRoulletteWnd*>(g_WindowMgr->GetWindow(UIRoulletteWnd::kWindowId));
    ASSERT_NE(board, nullptr);

    // 0x0A20: result 0, stage 1, column 2, server prize 610, counters 2, 10, 0.
    mode.OnRecvRoulletteSpin(
        CPacketView(ByteWriter().U16(0x0A20).U8(0).I16(1).I16(2).I32(610).I32(2).I32(10).I32(0).Data()));
    EXPECT_TRUE(g_RoulletteMgr->IsSpinning());
    EXPECT_FALSE(board->IsReady());
    // A refused spin makes the board ready through its one interface.
    mode.OnRecvRoulletteSpin(CPacketView(ByteWriter().U16(0x0A20).U8(1).Data()));
    EXPECT_TRUE(board->IsReady());

    g_WindowMgr->DeleteWindow(UIRoulletteWnd::kWindowId);
    EXPECT_FALSE(g_RoulletteMgr->IsSpinning()) << "closing the board resets the manager";
    EXPECT_EQ(g_RoulletteMgr->GetStage(), 0);
}

// Each stage's row shows one cell more than its slots, the cell a pass starts on: the table's
// 42 entries fill 9 + 8 + ... + 3 cells, and the server may stop a spin there.
TEST(RouletteSetup, TheCellEachPassStartsOnShowsItsPrizeAndTakesAStop)
{
    SRouletteGame game;
    CGameMode& mode = game.mode;
    ByteWriter list;
    list.U16(0x0A1C).U16(0).U32(0);
    for (int stage = 0; stage < 7; ++stage) {
        for (int column = 0; column <= 8 - stage; ++column) {
            list.I16(std::int16_t(stage)).I16(std::int16_t(column)).I32(600 + 10 * stage + column).I16(1).U16(0);
        }
    }
    std::vector<std::uint8_t> listBytes = list.Data();
    PatchLeU16(listBytes, 2, static_cast<std::uint16_t>(listBytes.size()));
    mode.OnRecvRoulletteTable(CPacketView(listBytes));
    int drawn = 0;
    g_RoulletteMgr->ForEachShownPrize([&](int, int, const CRoulletteMgr::SPrize&) { ++drawn; });
    EXPECT_EQ(drawn, 42) << "every entry of the table is on the board";

    // 0x0A1A: result 0, stage 6, stopped on column 2 (the cell right of its two slots).
    mode.OnRecvRoulletteOpen(
        CPacketView(ByteWriter().U16(0x0A1A).U8(0).I32(7).U8(6).U8(2).I32(662).I32(3).I32(10).I32(0).Data()));
    EXPECT_TRUE(g_RoulletteMgr->IsStopped());
    EXPECT_EQ(g_RoulletteMgr->GetStopColumn(), 2);
    EXPECT_EQ(g_RoulletteMgr->SlotPrize().m_itemId, "662");
}

TEST(RouletteSetup, TheHighlightIsQueuedRightAfterTheBoardAndClosingTheBoardTellsTheServer)
{
    const TempInstallRoot root;
    SHeadlessRenderer headless = MakeHeadlessRenderer(1024, 768);
    ASSERT_NE(headless.renderer, nullptr);
    SClientStateHooks stateHooks = ClientStateHooks();
    g_rouletteSent.clear();
    stateHooks.sendPacket
        = [](std::span<const std::uint8_t> bytes) { g_rouletteSent.emplace_back(bytes.begin(), bytes.end()); };
    SetClientStateHooks(stateHooks);
    ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    ASSERT_NE(g_WindowMgr->MakeWindow(UIRoulletteWnd::kWindowId), nullptr);
    CRoulletteMgr& mgr = *g_RoulletteMgr;
    mgr.SetHighlight(281, 341, 192, 144);

    CRenderer& renderer = *headless.renderer;
    renderer.ResetLists();
    g_WindowMgr->RenderWallpaper();
    const std::size_t queued = renderer.QueuedCount(RenderList::Screen);
    ASSERT_GE(queued, 2u) << "the board, then the highlight";
    const auto* highlight = static_cast<const SRenderPrim*>(renderer.QueuedEntry(RenderList::Screen, queued - 1));
    EXPECT_EQ(highlight->vertexCount, 6);
    EXPECT_EQ(highlight->primitiveType, kPrimTriangleList);
    EXPECT_EQ(highlight->texture, nullptr) << "untextured, as a filled box";
    EXPECT_EQ(std::memcmp(highlight->vertices, mgr.CurrentQuad().data(), sizeof(D3DTLVERTEX) * 6), 0);
    const auto* board = static_cast<const SRenderPrim*>(renderer.QueuedEntry(RenderList::Screen, queued - 2));
    EXPECT_NE(board->vertexCount, 6) << "the board's own picture comes first";

    EXPECT_TRUE(g_WindowMgr->DeleteWindow(UIRoulletteWnd::kWindowId));
    EXPECT_EQ(g_rouletteSent, (std::vector<std::vector<std::uint8_t>> { { 0x1D, 0x0A } }));
    EXPECT_EQ(mgr.CurrentQuad()[0].diffuse, 0u) << "closing the board resets the manager";
    renderer.ResetLists();
    g_WindowMgr->OnProcess(SMouseFrame {});
    g_WindowMgr->RenderWallpaper();
    EXPECT_EQ(renderer.QueuedCount(RenderList::Screen), 0u) << "no board, no highlight";

    DestroyWindowMgr();
    CRoulletteMgr::DestroyInstance();
    stateHooks.sendPacket = nullptr;
    SetClientStateHooks(stateHooks);
    CloseHeadlessRenderer(headless.renderer);
}
