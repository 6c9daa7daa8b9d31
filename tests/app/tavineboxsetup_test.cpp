// The program's window manager makes the two Tavine boxes when the server opens them, the
// boxes' scripts reach them through the game data services' hooks, the result packets release
// or close them, and each way a box closes sends its close notice once on the connection.
#include "app/gamedataservices.h"
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "loopbackconnection.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/itemfixture.h"
#include "support/loopbackpeer.h"
#include "support/mainluascope.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/uitavineboxwnd.h"
#include "windows/content/uitavineupgradeboxwnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs a packet through the same row table the game uses, without a receive loop. The id is the
// first two bytes, low byte first, so 4E 0A finds row 0x0A4E, and the handler gets the whole
// packet with the id still in front. A failed assertion here returns from this helper alone; the
// calling test goes on.
void DispatchContentPacket(CGameMode& mode, const Bytes& bytes)
{
    const std::uint16_t id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    const auto rows = ContentWindowPacketRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const SGamePacketRow& r) { return r.id == id; });
    ASSERT_NE(row, rows.end()) << id;
    row->handle(mode, CPacketView(bytes));
}

// Puts one identified item into the process-wide inventory. Refine level and option count are set
// because the scripts below state limits for both.
void StockTavineItem(int index, int itemId, int refine, int optionCount)
{
    SItemInfo item = MakeItem(index, 1, std::to_string(itemId));
    item.m_isIdentified = 1;
    item.m_refineLevel = refine;
    item.m_optionCount = optionCount;
    g_clientState.AddItem(item, false);
}

} // namespace

TEST(TavineBoxSetup, TheOpenPacketsMakeTheBoxesTheScriptsFillThemAndTheResultsCloseThem)
{
    const TempInstallRoot root;
    // The registry is redirected into the temporary root so the test leaves the real one alone;
    // the last line puts the default file back.
    plat::UseRegistryFile(root.Path() / "registry.json");
    LoopbackPeer peer;
    CQenConnection& connection = InstanceCQenConnection();
    ASSERT_TRUE(ConnectToLoopbackPeer(connection, peer));
    // Each item serves one box: index 2 is the 1201 that the first script adds, and index 3 is the
    // 1301 of the upgrade script, whose single option meets that script's minimum of 1.
    StockTavineItem(2, 1201, 0, 0);
    StockTavineItem(3, 1301, 4, 1);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        CGameDataServices services;
        // The hooks are checked while services is alive, because the scripts' add functions reach
        // the open boxes through them.
        EXPECT_EQ(GameDataHooks().addTavineIngredient, &UITavineBoxWnd::AddIngredientToOpenBox);
        EXPECT_EQ(GameDataHooks().addTavineUpgradeIngredient, &UITavineUpgradeBoxWnd::AddIngredientToOpenBox);
        MainLuaScope lua;
        // The two tables answer for the two boxes. Their set_resource_item_list functions return
        // nothing and instead call back into the program, once for each ingredient, so the rows
        // arrive while the box is being filled. An empty result from Run means that the script
        // loaded without an error.
        ASSERT_EQ(lua.Run(R"(
            tblTavineDdukddakBox = {
                set_resource_item_list = function(id) add_ingredient(1201, 1) end,
                get_min_need_refine = function(id) return 0 end,
                get_max_need_refine = function(id) return 20 end,
                get_need_item_count = function(id) return 1 end,
                get_need_source_string = function(id) return "one" end,
            }
            tblTavineUpgradeBox = {
                get_min_need_refine = function(id) return 0 end,
                get_max_need_refine = function(id) return 10 end,
                get_min_need_option_num = function(id) return 1 end,
                set_resource_item_list = function(id) add_ingredient_tavine_upgrade_box(1301) end,
                get_need_source_string = function(id) return "up" end,
            })"),
            "");
        CGameModeWindows host(*g_WindowMgr, connection);
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);

        DispatchContentPacket(mode, ByteWriter().U16(0x0A4E).U32(7001).Data());
        auto* box = dynamic_cast<UITavineBoxWnd*>(g_WindowMgr->GetWindow(UITavineBoxWnd::kWindowId));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetX(), (1024 - 400) / 2);
        EXPECT_EQ(box->GetBoxItemId(), 7001);
        ASSERT_EQ(box->GetList()->GetRows().size(), 1u) << "the script's row reached the box";
        EXPECT_EQ(box->GetList()->GetRows()[0]->GetItemIndex(), 2);
        DispatchContentPacket(mode, ByteWriter().U16(0x0A4E).U32(7002).Data());
        EXPECT_EQ(box->GetBoxItemId(), 7001) << "a second open changes nothing";

        // The double click chooses the row and a frame runs before the button message, so the
        // request carries the chosen item.
        box->GetList()->GetRows()[0]->OnLBtnDblClk(5, 5);
        box->OnProcess();
        box->SendMsg(nullptr, 6, UITavineBoxWnd::kMakeButtonId, 0, 0, 0);
        // The request reads as id 0x0A4F, total length 12, box item 7001 (0x1B59, sent as 59 1B 00
        // 00), then inventory index 2 and the value 1.
        EXPECT_EQ(peer.Read(12), (Bytes { 0x4F, 0x0A, 12, 0, 0x59, 0x1B, 0, 0, 2, 0, 1, 0 }));
        // Result 5 keeps the box open and ends its waiting, so the player can try again; result 0
        // closes it. The box pointer must not be used after that second packet.
        DispatchContentPacket(mode, ByteWriter().U16(0x0A50).U16(5).Data());
        EXPECT_FALSE(box->IsWaiting());
        EXPECT_FALSE(box->GetMakeButton()->IsDisabled());
        EXPECT_EQ(box->GetNotice().GetText(), GetMsgString(2897));
        DispatchContentPacket(mode, ByteWriter().U16(0x0A50).U16(0).Data());
        EXPECT_EQ(g_WindowMgr->GetWindow(UITavineBoxWnd::kWindowId), nullptr);
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the deleted windows
        EXPECT_EQ(peer.Read(2), (Bytes { 0x70, 0x0A }));

        DispatchContentPacket(mode, ByteWriter().U16(0x0AB4).U32(7003).Data());
        auto* upgrade = dynamic_cast<UITavineUpgradeBoxWnd*>(g_WindowMgr->GetWindow(UITavineUpgradeBoxWnd::kWindowId));
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->GetBoxItemId(), 7003);
        ASSERT_EQ(upgrade->GetList()->GetRows().size(), 1u);
        EXPECT_EQ(upgrade->GetList()->GetRows()[0]->GetItemIndex(), 3);
        DispatchContentPacket(mode, ByteWriter().U16(0x0AB7).U16(0).Data());
        EXPECT_EQ(g_WindowMgr->GetWindow(UITavineUpgradeBoxWnd::kWindowId), nullptr);
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the deleted windows
        EXPECT_EQ(peer.Read(2), (Bytes { 0xB5, 0x0A }));

        // A whole-screen removal closes both once; the shut-down after it sends nothing more.
        DispatchContentPacket(mode, ByteWriter().U16(0x0A4E).U32(7001).Data());
        DispatchContentPacket(mode, ByteWriter().U16(0x0AB4).U32(7003).Data());
        g_WindowMgr->RemoveAllWindows();
        // The two notices, 70 0A and B5 0A, may arrive in either order. Sorting the four bytes
        // gives 0A 0A 70 B5 both ways, so the test does not depend on the order in which the
        // windows are removed.
        Bytes closes = peer.Read(4);
        std::sort(closes.begin(), closes.end());
        EXPECT_EQ(closes, (Bytes { 0x0A, 0x0A, 0x70, 0xB5 }));
        g_WindowMgr->OnProcess(SMouseFrame {}); // the frame frees the deleted windows
        EXPECT_EQ(peer.Read(1, 100), Bytes {}) << "each close once";
        // This box is left open on purpose, so that the shut-down below has one to close.
        DispatchContentPacket(mode, ByteWriter().U16(0x0A4E).U32(7001).Data());
        ASSERT_NE(g_WindowMgr->GetWindow(UITavineBoxWnd::kWindowId), nullptr);
    }
    // The connection goes down before the window manager, so the box that is still open is
    // destroyed with no connection to write to.
    connection.Disconnect();
    DestroyWindowMgr();
    EXPECT_EQ(peer.Read(1), Bytes {}) << "the box closed at shut-down sent nothing";
    // The stocked items live in the global client state and would otherwise stay in the inventory
    // for later tests.
    g_clientState.ClearInventoryAndEquipment();
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}
