// The program's window manager makes the item merge window for the server's merge list, and
// the merge result reaches it before it closes.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/mergeitemwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The tests hand merge lists straight to the game mode and check the window it opens. The first
// puts one stack into the shared client state, lists two indexes and follows a merge result into
// both the inventory and the window. The second fills a packet to the largest length its 16-bit
// field can hold. The item list is cleared before and after the first test because it outlives the
// window manager.
TEST(MergeItemSetup, TheMergeListOpensTheWindowAndTheResultReachesIt)
{
    const TempInstallRoot root;
    g_clientState.ClearItemList();
    SItemInfo stack;
    stack.SetItemId(501);
    stack.m_index = 5;
    stack.m_count = 2;
    g_clientState.UpdateInventoryItem(stack, false);
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // The length is 8: four header bytes and two 16-bit inventory indexes, 5 and 9. The
        // inventory holds only index 5, yet both become cells.
        const std::vector<std::uint8_t> list { 0x6D, 0x09, 0x08, 0x00, 0x05, 0x00, 0x09, 0x00 };
        mode.OnRecvMergeItemList(CPacketView(list));
        auto* window = dynamic_cast<CMergeItemWnd*>(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetItemCount(), 2);
        EXPECT_EQ(window->GetCells()[1].index, 9);
        EXPECT_EQ(window->GetWidth(), 195);
        EXPECT_EQ(window->GetHeight(), 155);
        // The stack at index 5 goes from 2 to 30 and the window closes, so the window pointer must
        // not be used after this call.
        mode.OnRecvMergeItemResult(5, 30, 0);
        EXPECT_EQ(g_clientState.GetItemByIndex(5).m_count, 30);
        EXPECT_EQ(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId), nullptr);
    }
    DestroyWindowMgr();
    g_clientState.ClearItemList();
}

// One packet at its longest offers 32,765 stacks: the window keeps its bound and makes check
// boxes for the visible cells only.
TEST(MergeItemSetup, TheLongestMergeListKeepsItsBoundAndBoxesForTheVisibleCellsOnly)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        std::vector<std::uint8_t> list { 0x6D, 0x09, 0xFF, 0xFF };
        // Indexes are added while two more bytes still fit. From 4 header bytes the list grows to
        // 65534, which is 65530 / 2 = 32765 entries, and the index ends at 32766, well inside 16
        // bits.
        for (std::uint16_t index = 2; list.size() + 2 <= 0xFFFF; ++index) {
            list.push_back(std::uint8_t(index));
            list.push_back(std::uint8_t(index >> 8));
        }
        // One odd byte brings the packet to the 65535 bytes its header states; it is half an index
        // and makes no entry.
        list.push_back(0);
        mode.OnRecvMergeItemList(CPacketView(list));
        auto* window = dynamic_cast<CMergeItemWnd*>(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetItemCount(), int(kMaxMergeListEntries));
        // The boxes are counted against the visible grid, columns times rows, and not against the
        // number of entries.
        EXPECT_EQ(window->GetBoxes().size(), std::size_t(window->GetColumns() * window->GetVisibleRows()));
    }
    DestroyWindowMgr();
}
