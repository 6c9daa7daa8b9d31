// The program's window manager makes the crafting service windows for the landed packet
// handlers: the make list (0x018D), the repair list (0x01FC) and the refine list (0x0221) are
// framed by the game mode's pump and reach the windows' entries with the packets' fields.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "programgamemode.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "windows/dialogs/uiitemidentifywnd.h"
#include "windows/items/uimaketargetlistwnd.h"
#include "windows/items/uimaketargetprocesswnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A list packet: the id, its length, then the records.
std::vector<std::uint8_t> ListPacket(ByteWriter packet)
{
    std::vector<std::uint8_t> bytes = packet.Data();
    PatchLeU16(bytes, 2, static_cast<std::uint16_t>(bytes.size()));
    return bytes;
}

// A 23-byte repair or refine record: entry index, item id, then bytes the window keeps as they came.
void ServiceRecord(ByteWriter& packet, std::int16_t index, std::int32_t itemId)
{
    packet.I16(index).I32(itemId);
    for (int n = 0; n < 17; ++n) {
        packet.U8(static_cast<std::uint8_t>(0xB0 + n));
    }
}

// The entry blocks of a window's state record, without its opening and closing blocks.
std::vector<std::uint8_t> EntryBytes(UIWindow& window)
{
    const std::vector<std::uint8_t> record = window.GetReplayData();
    return { record.begin() + 6, record.end() - 6 };
}

} // namespace

TEST(ItemServiceWindowSetup, TheServiceListsReachTheirWindowsThroughThePacketPump)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    g_clientState.m_job = 10;
    {
        SProgramGameMode program;
        const auto receive = [&program](const std::vector<std::uint8_t>& packet) { program.Receive(packet); };

        // 0x018D: two records of 16 bytes, the item id first.
        ByteWriter craft;
        craft.U16(0x018D).U16(0);
        for (const std::int32_t itemId : { 1001, 1002 }) {
            craft.I32(itemId).I32(0).I32(0).I32(0);
        }
        receive(ListPacket(craft));
        auto* make = dynamic_cast<UIMakeTargetListWnd*>(g_WindowMgr->GetWindow(UIMakeTargetListWnd::kWindowId));
        ASSERT_NE(make, nullptr);
        EXPECT_EQ(make->GetEntryCount(), 2);
        // The chosen entry goes on to the additive window with its item id.
        make->GetList()->SendMsg(nullptr, 40, 1, 0, 0, 0);
        make->SendMsg(nullptr, kButtonMsg, UIItemChoiceListWnd::kOkButtonId, 0, 0, 0);
        auto* process
            = dynamic_cast<UIMakeTargetProcessWnd*>(g_WindowMgr->GetWindow(UIMakeTargetProcessWnd::kWindowId));
        ASSERT_NE(process, nullptr);
        EXPECT_EQ(process->GetTargetId(), 1002);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIMakeTargetListWnd::kWindowId), nullptr);

        // 0x01FC: the window keeps each 23-byte record exactly as it came.
        ByteWriter repair;
        repair.U16(0x01FC).U16(0);
        ServiceRecord(repair, 7, 1201);
        ServiceRecord(repair, 9, 1202);
        const std::vector<std::uint8_t> repairBytes = ListPacket(repair);
        receive(repairBytes);
        auto* repairWnd = dynamic_cast<UIItemRepairWnd*>(g_WindowMgr->GetWindow(UIItemRepairWnd::kWindowId));
        ASSERT_NE(repairWnd, nullptr);
        EXPECT_EQ(repairWnd->GetEntryCount(), 2);
        const std::vector<std::uint8_t> kept = EntryBytes(*repairWnd);
        ASSERT_EQ(kept.size(), 2u * (6 + 23));
        for (std::size_t entry = 0; entry < 2; ++entry) {
            const auto from = repairBytes.begin() + 4 + std::ptrdiff_t(entry * 23);
            EXPECT_TRUE(std::equal(from, from + 23, kept.begin() + std::ptrdiff_t(entry * 29 + 6))) << entry;
        }

        // 0x0221: item id and entry index per record.
        ByteWriter refine;
        refine.U16(0x0221).U16(0);
        ServiceRecord(refine, 4, 1301);
        ServiceRecord(refine, 12, 1302);
        receive(ListPacket(refine));
        auto* refineWnd = dynamic_cast<UIWeaponRefineWnd*>(g_WindowMgr->GetWindow(UIWeaponRefineWnd::kWindowId));
        ASSERT_NE(refineWnd, nullptr);
        EXPECT_EQ(refineWnd->GetEntryCount(), 2);
        EXPECT_EQ(EntryBytes(*refineWnd),
            ByteWriter().U16(22202).U32(8).I32(1301).I32(4).U16(22202).U32(8).I32(1302).I32(12).Data());
    }
    DestroyWindowMgr();
    g_clientState.m_job = 0;
}

// A service list longer than a pick list's bound fills its window to the bound; the refine list,
// whose window a further list reuses, takes no more from the next one either.
TEST(ItemServiceWindowSetup, EachServiceListStopsAtItsBound)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    struct Case {
        std::uint16_t id;
        int windowId;
    };
    const auto records = [](std::uint16_t id, std::size_t count) {
        ByteWriter packet;
        packet.U16(id).U16(0);
        for (std::size_t n = 0; n < count; ++n) {
            if (id == 0x018D) {
                packet.I32(std::int32_t(1001 + n)).I32(0).I32(0).I32(0);
            } else {
                ServiceRecord(packet, std::int16_t(n), std::int32_t(1001 + n));
            }
        }
        return ListPacket(packet);
    };
    {
        SProgramGameMode program;
        for (const Case c : { Case { 0x018D, UIMakeTargetListWnd::kWindowId },
                 Case { 0x01FC, UIItemRepairWnd::kWindowId }, Case { 0x0221, UIWeaponRefineWnd::kWindowId } }) {
            program.Receive(records(c.id, kMaxPickListEntries + 1));
            if (c.id == 0x0221) {
                program.Receive(records(c.id, 3));
            }
            auto* window = dynamic_cast<UIItemChoiceListWnd*>(g_WindowMgr->GetWindow(c.windowId));
            ASSERT_NE(window, nullptr) << c.id;
            EXPECT_EQ(window->GetEntryCount(), int(kMaxPickListEntries)) << c.id;
            EXPECT_EQ(window->GetList()->GetItemCount(), int(kMaxPickListEntries)) << c.id;
        }
    }
    DestroyWindowMgr();
}

// The making list's handler sends the kind and the items and nothing after them: a list of six
// items scrolls to its last, which a click then selects.
TEST(ItemServiceWindowSetup, AMakingListLongerThanItsRowsScrollsToItsLastItem)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        ByteWriter making;
        making.U16(0x025A).U16(0).I16(5);
        for (std::int32_t itemId = 501; itemId < 507; ++itemId) {
            making.I32(itemId);
        }
        program.Receive(ListPacket(making));
        auto* list = dynamic_cast<UIMakingArrowListWnd*>(g_WindowMgr->GetWindow(UIMakingArrowListWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetEntries().size(), 6u);
        EXPECT_TRUE(list->IsScrollable());
        list->OnWheel(-120);
        EXPECT_EQ(list->GetFirstRow(), 2);
        list->OnLBtnDown(20, UIItemIdentifyWnd::kListTop + 3 * UIItemIdentifyWnd::kRowHeight);
        EXPECT_EQ(list->GetSelection(), 5);
    }
    DestroyWindowMgr();
}
