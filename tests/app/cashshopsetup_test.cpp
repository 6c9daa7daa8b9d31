// The program's window manager makes the cash shop (318): the shop-open reply opens it with
// the two balances instead of closing the shop on the server, the close goes out when the
// window is deleted, and while the game data services exist the banner script reaches the
// open shop's banner.
#include "app/gamedataservices.h"
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mainlua.h"
#include "loopbackconnection.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "platform/registry.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "support/loopbackpeer.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/uicashshopwnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Looks up the handler by the packet's own id and gives it the whole packet, id included. The
// bytes must hold at least the two of the id. An unknown id fails the assertion, which leaves only
// this helper, so the calling test runs on and has to check the result itself.
void DispatchCashShopPacket(CGameMode& mode, const std::vector<std::uint8_t>& bytes)
{
    // The id is sent low byte first: 0x45, 0x08 gives 0x45 | 0x08 << 8 = 0x0845.
    const std::uint16_t id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    const auto rows = CashShopPacketRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const SGamePacketRow& r) { return r.id == id; });
    ASSERT_NE(row, rows.end()) << id;
    row->handle(mode, CPacketView(bytes));
}

void SendThroughConnection(std::span<const std::uint8_t> packet)
{
    InstanceCQenConnection().Send(packet);
}

} // namespace

TEST(CashShopSetup, TheOpenReplyOpensTheShopAndNoCloseGoesOut)
{
    const TempInstallRoot root;
    // Registry access goes to a file in the temporary root until the default is put back at the
    // end, while the root still exists.
    plat::UseRegistryFile(root.Path() / "registry.json");
    LoopbackPeer peer;
    CQenConnection& connection = InstanceCQenConnection();
    ASSERT_TRUE(ConnectToLoopbackPeer(connection, peer));
    SClientStateHooks stateHooks = ClientStateHooks();
    // Packets sent through the state hook now use the same connection that the loopback peer reads
    // from.
    stateHooks.sendPacket = &SendThroughConnection;
    SetClientStateHooks(stateHooks);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        // The host keeps to this inner scope because it is built on the window manager, which is
        // destroyed right after it.
        CGameModeWindows host(*g_WindowMgr, connection);
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        DispatchCashShopPacket(mode, ByteWriter().U16(0x0845).U32(500).U32(60).Data());
        auto* shop = dynamic_cast<UICashShopWnd*>(g_WindowMgr->GetWindow(UICashShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->Cash(), 500);
        EXPECT_EQ(shop->Points(), 60);
        // Centred across the screen: (1024 - 723) / 2 = 150 in whole numbers.
        EXPECT_EQ(shop->GetX(), (1024 - 723) / 2);

        // The first bytes on the wire are the close of the deleted window, not 0x0844.
        shop->SendMsg(nullptr, 6, UICashShopWnd::kCloseButton, 0, 0, 0);
        EXPECT_EQ(g_WindowMgr->GetWindow(UICashShopWnd::kWindowId), nullptr);
        EXPECT_EQ(peer.Read(2), (std::vector<std::uint8_t> { 0x4A, 0x08 }));
    }
    DestroyWindowMgr();
    // The hook is emptied before the connection it sends through is closed.
    stateHooks.sendPacket = nullptr;
    SetClientStateHooks(stateHooks);
    connection.Disconnect();
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}

TEST(CashShopSetup, TheBannerScriptReachesTheOpenShop)
{
    const TempInstallRoot root;
    plat::UseRegistryFile(root.Path() / "registry.json");
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        // The banner hook is set only while this object lives, hence the inner scope and the null
        // check after it.
        CGameDataServices services;
        EXPECT_EQ(GameDataHooks().addCashShopBanner, &UICashShopWnd::AddBannerEntry);
        // No shop is open yet, so this entry is dropped, not kept for later: the count below is 1,
        // not 2.
        GameDataHooks().addCashShopBanner("closed.bmp", "http://a.example/");
        auto* shop = dynamic_cast<UICashShopWnd*>(g_WindowMgr->MakeWindow(UICashShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        GameDataHooks().addCashShopBanner("ad.bmp", "https://b.example/");
        ASSERT_EQ(shop->Banner()->Entries().size(), 1u);
        EXPECT_EQ(shop->Banner()->Entries()[0].address, "https://b.example/");
    }
    EXPECT_EQ(GameDataHooks().addCashShopBanner, nullptr);
    DestroyWindowMgr();
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}
