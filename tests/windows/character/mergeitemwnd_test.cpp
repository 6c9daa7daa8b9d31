// The item merge window: the grid fitted to whole cells, the scroll range, the cell hit test,
// the Ctrl selection of every stack of one item, the merge and cancel requests and the merged
// count written back into the inventory.
#include "chatlinerecorder.h"
#include "windows/character/mergeitemwnd.h"

#include "gamedata/serverlistlimits.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A window manager on a 1024 x 768 screen with the merge window and a recording chat window,
// Ctrl held while `ctrlHeld` is set, requests and balloons recorded, and an empty inventory.
class MergeItemWndTest : public ::testing::Test {
protected:
    MergeItemWndTest()
    {
        // The manager has to exist before anything else here, because the host is set from
        // g_WindowMgr and the calls after it go through the same pointer.
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            CMergeItemWnd::kWindowId, { [](int) -> UIWindow* { return new CMergeItemWnd(); } });
        ChatLineRecorder::Install(*g_WindowMgr);
        // The current hooks are copied, two members are replaced and the whole set is written
        // back, so hooks that were already in place are kept.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.isKeyHeld = [this](int key) { return ctrlHeld && key == plat::VK_CONTROL; };
        hooks.showBalloonText = [this](std::string_view text, int x, int y, std::uint32_t, bool) {
            balloons.push_back({ std::string(text), x, y });
        };
        g_WindowMgr->SetHooks(hooks);
        // The bytes are copied out because a span does not own them and the sender's buffer may be
        // gone after the call.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        g_clientState.ClearItemList();
    }
    ~MergeItemWndTest() override
    {
        // The sender captures this fixture, so it is removed before the fixture goes. The vectors
        // written by the sender and the hooks are members, which outlive this body, so they are
        // still valid while the manager is torn down.
        SetWindowPacketSender(nullptr);
        g_clientState.ClearItemList();
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }

    // Puts a stack into the client's inventory under the index that a merge list refers to. A
    // listed index without such a call stands for a stack that is no longer held.
    static void AddStack(int index, int itemId, int count)
    {
        SItemInfo item = ItemTableScope::Item(itemId, 3, {});
        item.m_index = index;
        item.m_count = count;
        g_clientState.UpdateInventoryItem(item, false);
    }

    // The window as the merge-list handler opens it.
    static CMergeItemWnd& Open(std::vector<std::uint16_t> indexes)
    {
        auto* window = dynamic_cast<CMergeItemWnd*>(g_WindowMgr->MakeWindow(CMergeItemWnd::kWindowId));
        // ASSERT_NE cannot be used in a function that returns a value, so a failed open is
        // reported with EXPECT_NE.
        EXPECT_NE(window, nullptr);
        // The message carries a bare pointer and a count. The vector dies when Open returns, so
        // the window has to hold its own copy of the list by then.
        window->SendMsg(nullptr, CMergeItemWnd::kSetListMsg, reinterpret_cast<std::intptr_t>(indexes.data()),
            std::intptr_t(indexes.size()), 0, 0);
        return *window;
    }

    // The icon centre of a visible cell.
    static std::pair<int, int> CellCentre(int column, int row) { return { 25 + 35 * column, 32 + 35 * row }; }

    // Column and row count visible cells. On an unscrolled window of five columns (2, 0) is list
    // entry 2 and (0, 1) is entry 5.
    static void Click(CMergeItemWnd& window, int column, int row)
    {
        const auto [x, y] = CellCentre(column, row);
        window.OnLBtnDown(x, y);
    }

    // Reads the state from the cells and not from the boxes, so checked entries outside the
    // visible rows are included. The result is in list order, whatever order they were clicked in.
    static std::vector<int> Checked(const CMergeItemWnd& window)
    {
        std::vector<int> checked;
        for (const CMergeItemWnd::SCell& cell : window.GetCells()) {
            if (cell.checked) {
                checked.push_back(cell.index);
            }
        }
        return checked;
    }

    // Delivers the button message straight to the window, so the tests do not depend on where the
    // buttons are placed.
    static void Press(CMergeItemWnd& window, int buttonId) { window.SendMsg(nullptr, 6, buttonId, 0, 0, 0); }

    struct SBalloon {
        std::string text;
        int x = 0;
        int y = 0;
        bool operator==(const SBalloon&) const = default;
    };

    // Text 183 is the pattern of the hover balloon: the item's name and its count, as in "name :
    // 7".
    ItemTableScope items { { { 183, "%s : %d" } } };
    FakeTextScope text;
    // The key hook reads this at the moment it is called, so a test can change it while the window
    // is open.
    bool ctrlHeld = false;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<SBalloon> balloons;
};

// Cells are 35 pixels apart, with 20 pixels of width and 50 of height around the grid. The opening
// size is therefore 5 * 35 + 20 = 195 by 3 * 35 + 50 = 155, and its corner lies at the middle of
// the screen.
TEST_F(MergeItemWndTest, FitsTheGridToWholeCells)
{
    CMergeItemWnd& window = Open({ 1 });
    EXPECT_EQ(window.GetWidth(), 195);
    EXPECT_EQ(window.GetHeight(), 155);
    EXPECT_EQ(window.GetX(), 512);
    EXPECT_EQ(window.GetY(), 384);
    // A requested size is rounded down to whole cells and held between 5 x 3 and 10 x 6. For 300 x
    // 300, 280 / 35 gives 8 columns, and 250 / 35 gives 7 rows, cut to 6, so the height becomes
    // 260. The cases share one window, so the last one depends on the size left by the one before
    // it.
    const struct {
        int width, height;
        int fittedWidth, fittedHeight, columns, rows;
    } cases[] = {
        { 300, 300, 300, 260, 8, 6 }, { 100, 1000, 195, 260, 5, 6 }, { 2000, 10, 370, 155, 10, 3 },
        { 265, 190, 265, 190, 7, 4 }, { 500, 0, 265, 190, 7, 4 }, // no height: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        window.SendMsg(nullptr, CMergeItemWnd::kGripMsg, 7, c.width, c.height, 0);
        EXPECT_EQ(window.GetWidth(), c.fittedWidth);
        EXPECT_EQ(window.GetHeight(), c.fittedHeight);
        EXPECT_EQ(window.GetColumns(), c.columns);
        EXPECT_EQ(window.GetVisibleRows(), c.rows);
    }
}

// The last first row is the number of full rows plus one, less the visible rows, and not below 0.
// With five columns, 30 items give 6 + 1 - 3 = 4, and 60 items in six visible rows give 12 + 1 - 6
// = 7.
TEST_F(MergeItemWndTest, ScrollsOneRowPastTheFullRows)
{
    const struct {
        int items;
        int gripHeight;
        int lastFirstRow;
        int wheelStep;
    } cases[] = {
        { 4, 155, 0, 0 }, // not one full row
        { 12, 155, 0, 0 }, // 2 full rows and one more fit in 3
        { 15, 155, 1, 1 }, // 3 full rows and an empty one: a step to it, clamped from 2
        { 16, 155, 1, 1 },
        { 30, 155, 4, 2 }, // 3 visible rows: a step of 2
        { 60, 260, 7, 3 }, // 6 visible rows: a step of 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        std::vector<std::uint16_t> indexes;
        for (int n = 0; n < c.items; ++n) {
            // None of these indexes has a stack in the inventory: the scroll range follows from
            // the length of the list alone.
            indexes.push_back(std::uint16_t(n + 2));
        }
        CMergeItemWnd& window = Open(indexes);
        window.SendMsg(nullptr, CMergeItemWnd::kGripMsg, 7, 195, c.gripHeight, 0);
        EXPECT_EQ(window.GetLastFirstRow(), c.lastFirstRow);
        window.OnWheel(-120);
        EXPECT_EQ(window.GetFirstRow(), c.wheelStep);
        window.OnWheel(120);
        EXPECT_EQ(window.GetFirstRow(), 0);
        // Deleting the window makes the next case start from a new one instead of the resized one.
        g_WindowMgr->DeleteWindow(CMergeItemWnd::kWindowId);
    }
}

TEST_F(MergeItemWndTest, FindsTheCellNearItsIconOnly)
{
    for (int index : { 2, 3, 4, 5, 6, 7 }) {
        AddStack(index, ItemTableScope::kSword, 1);
    }
    CMergeItemWnd& window = Open({ 2, 3, 4, 5, 6, 7 });
    const auto [x, y] = CellCentre(0, 0);
    // The distance is measured as a circle. An offset of (6, 7) is about 9.2 pixels and hits,
    // while (7, 8) is about 10.6 and misses, although both of its parts are below 10. The points
    // left of and above the grid lie where a column or row of -1 would have its icon, so a
    // negative cell must be refused and not rounded to 0.
    const struct {
        int x, y, key;
    } cases[] = {
        { x, y, 2 }, { x + 9, y, 2 }, { x + 10, y, -1 }, // 10 pixels from the centre
        { x + 6, y + 7, 2 }, { x + 7, y + 8, -1 }, { CellCentre(1, 0).first, y, 3 },
        { CellCentre(0, 1).first, CellCentre(0, 1).second, 7 },
        { CellCentre(1, 1).first, CellCentre(1, 1).second, -1 }, // past the list
        { 9 - 35 + 15, y, -1 }, // left of the grid
        { CellCentre(5, 0).first, y, -1 }, // the right margin is no column
        { x, CellCentre(0, 3).second, -1 }, // below the visible rows
        { x, 20 - 35 + 12, -1 }, // above the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window.KeyAt(c.x, c.y), c.key) << c.x << ", " << c.y;
    }
}

// Swords are at 2, 5 and 9, bows at 3 and 7, so cell 2 is a sword and cell 1 a bow.
TEST_F(MergeItemWndTest, CtrlClickSelectsEveryStackOfOneItem)
{
    for (const auto& [index, id] :
        std::vector<std::pair<int, int>> { { 2, ItemTableScope::kSword }, { 3, ItemTableScope::kBow },
            { 5, ItemTableScope::kSword }, { 7, ItemTableScope::kBow }, { 9, ItemTableScope::kSword } }) {
        AddStack(index, id, 4);
    }
    CMergeItemWnd& window = Open({ 2, 3, 5, 7, 9 });
    Click(window, 1, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> { 3 })) << "without Ctrl only the clicked box toggles";
    ctrlHeld = true;
    // The bow checked before is cleared: a Ctrl click replaces the selection with the group and
    // does not add to it.
    Click(window, 2, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> { 2, 5, 9 }));
    Click(window, 2, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> {})) << "a group all checked is cleared";
    window.GetBoxes()[4]->OnLBtnDown(0, 0); // the box itself, with its key message
    EXPECT_EQ(Checked(window), (std::vector<int> { 2, 5, 9 }));
    // Cell (3, 2) would be entry 13, past the five in the list.
    window.OnLBtnDown(CellCentre(3, 2).first, CellCentre(3, 2).second);
    EXPECT_EQ(Checked(window), (std::vector<int> {})) << "a Ctrl click outside every cell clears all";
    ctrlHeld = false;
    // Entry 4 (index 9) is clicked before entry 2 (index 5). Without Ctrl the two toggles add up.
    Click(window, 4, 0);
    Click(window, 2, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> { 5, 9 }));
}

// Indexes 40 and 41 are listed but have no stack, so neither may be checked, not even as a group
// of two with no item. The first click is outside the list, the second on the cell of 40.
TEST_F(MergeItemWndTest, CtrlClickNeverChecksStacksThatLeftTheInventory)
{
    AddStack(2, ItemTableScope::kSword, 1);
    CMergeItemWnd& window = Open({ 2, 40, 41 });
    ctrlHeld = true;
    window.OnLBtnDown(CellCentre(4, 2).first, CellCentre(4, 2).second);
    Click(window, 1, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> {}));
}

TEST_F(MergeItemWndTest, SendsTheCheckedIndexesOrCancels)
{
    AddStack(5, ItemTableScope::kSword, 1);
    AddStack(9, ItemTableScope::kSword, 2);
    CMergeItemWnd& window = Open({ 5, 9 });
    // One checked stack has nothing to merge with, so OK answers with a chat line and sends
    // nothing. The check stays, and the next click makes it two.
    Click(window, 0, 0);
    Press(window, CMergeItemWnd::kOkButtonId);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(ChatLineRecorder::lines, (std::vector<SRecordedChatLine> { { "m2170", 0x0000FF } }));
    Click(window, 1, 0);
    Press(window, CMergeItemWnd::kOkButtonId);
    // Little-endian 16-bit words: the packet id, the total length of 8 bytes (two words of header
    // and two indexes), then the indexes 5 and 9.
    EXPECT_EQ(packets, (std::vector<std::vector<std::uint8_t>> { { 0x6E, 0x09, 0x08, 0x00, 0x05, 0x00, 0x09, 0x00 } }));
    EXPECT_NE(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId), nullptr) << "the result handler closes it";

    for (int button : { CMergeItemWnd::kCancelButtonId, UIFrameWnd::kCloseButtonId }) {
        packets.clear();
        CMergeItemWnd& again = Open({ 5, 9 });
        // The press removes the window, so the reference is not used after it and the check goes
        // by the window id.
        Press(again, button);
        EXPECT_EQ(packets, (std::vector<std::vector<std::uint8_t>> { { 0x74, 0x09 } }));
        EXPECT_EQ(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId), nullptr);
    }
}

TEST_F(MergeItemWndTest, EnterAndEscapeDoNothing)
{
    CMergeItemWnd& window = Open({ 5, 9 });
    window.SendMsg(nullptr, 0, 0, 0, 0, 0);
    window.SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(packets.empty());
    EXPECT_NE(g_WindowMgr->GetWindow(CMergeItemWnd::kWindowId), nullptr);
}

TEST_F(MergeItemWndTest, TheMergedStackTakesItsNewCount)
{
    AddStack(5, ItemTableScope::kSword, 4);
    AddStack(9, ItemTableScope::kBow, 1);
    CMergeItemWnd& window = Open({ 5, 9 });
    // The message carries the stack's index and its new total. The count is replaced and not added
    // to, so 4 becomes 30 and not 34.
    window.SendMsg(nullptr, CMergeItemWnd::kMergedMsg, 5, 30, 0, 0);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).m_count, 30);
    EXPECT_EQ(g_clientState.GetItemByIndex(5).ItemIdNumber(), ItemTableScope::kSword);
    window.SendMsg(nullptr, CMergeItemWnd::kMergedMsg, 77, 30, 0, 0);
    EXPECT_FALSE(g_clientState.HasItem(77)) << "no stack is made up for an index that left";
    // The bow at index 9 is still held: this message changes one count and removes no other stack.
    EXPECT_EQ(g_clientState.GetItemCount(), 2);
}

TEST_F(MergeItemWndTest, DrawsBoxesOnlyForStacksStillHeldAndNamesTheHoveredOne)
{
    AddStack(5, ItemTableScope::kBow, 7);
    CMergeItemWnd& window = Open({ 4, 5 });
    window.OnDraw();
    const std::vector<UICheckBox*>& boxes = window.GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0]->IsShown());
    EXPECT_TRUE(boxes[1]->IsShown());
    // The box is placed 15 pixels left of and 8 below the icon centre of cell 1, which is (60,
    // 32).
    EXPECT_EQ(boxes[1]->GetX(), 45);
    EXPECT_EQ(boxes[1]->GetY(), 40);

    // Cell 0 lists index 4, which is not held, so there is no name to show.
    window.OnMouseHover(CellCentre(0, 0).first, CellCentre(0, 0).second);
    EXPECT_TRUE(balloons.empty());
    const auto [x, y] = CellCentre(1, 0);
    window.OnMouseHover(x, y);
    // The balloon takes screen coordinates: the hover point (60, 32) plus the window's corner
    // gives (572, 416).
    EXPECT_EQ(balloons,
        (std::vector<SBalloon> { { g_clientState.GetItemByIndex(5).GetFullName() + " : 7", x + 512, y + 384 } }));
}

// A merge list as long as one packet holds (32,765 indexes) made a check box with a drawing
// surface of its own for each. The list keeps its bound, only the visible cells have boxes, and
// a box that scrolls onto another cell shows that cell's state and checks that cell.
TEST_F(MergeItemWndTest, OnlyTheVisibleCellsOfTheLongestListHaveBoxes)
{
    std::vector<std::uint16_t> indexes;
    for (int n = 0; n < 32765; ++n) {
        indexes.push_back(std::uint16_t(n + 2));
        // Stacks at indexes 2 to 41 are enough, since the boxes clicked below stand on indexes 3
        // and 13.
        if (n < 40) {
            AddStack(n + 2, n % 2 == 0 ? ItemTableScope::kSword : ItemTableScope::kBow, 1);
        }
    }
    CMergeItemWnd& window = Open(indexes);
    EXPECT_EQ(window.GetItemCount(), int(kMaxMergeListEntries));
    // Entry n holds index n + 2, so the last kept entry holds the bound plus 1. The list is cut at
    // its end.
    EXPECT_EQ(window.GetCells().back().index, kMaxMergeListEntries + 1);
    ASSERT_EQ(window.GetBoxes().size(), 15u) << "5 columns of 3 rows";
    EXPECT_EQ(window.Children().size(), 15u + 5u) << "the boxes, the three buttons, the grip and the scroll bar";

    window.GetBoxes()[1]->OnLBtnDown(0, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> { 3 }));
    window.OnWheel(-120);
    // Two rows of five columns further, box 1 stands on entry 2 * 5 + 1 = 11, which is index 13.
    ASSERT_EQ(window.GetFirstRow(), 2);
    ASSERT_EQ(window.GetBoxes().size(), 15u);
    EXPECT_EQ(window.GetBoxes()[1]->GetCheck(), 0) << "the box now stands on index 13";
    window.GetBoxes()[1]->OnLBtnDown(0, 0);
    EXPECT_EQ(Checked(window), (std::vector<int> { 3, 13 }));
    window.OnWheel(120);
    EXPECT_EQ(window.GetBoxes()[1]->GetCheck(), 1) << "back on index 3";

    window.SendMsg(nullptr, CMergeItemWnd::kGripMsg, 7, 2000, 2000, 0);
    EXPECT_EQ(window.GetBoxes().size(), 60u) << "10 columns of 6 rows";
    window.SendMsg(nullptr, kScrollMsg, 1000, 0, 0, 0);
    EXPECT_EQ(window.GetFirstRow(), window.GetLastFirstRow());
    // The last position leaves one row after the full ones, so the sixth row holds just the
    // remainder of the bound divided by 10, and cells past the list get no box.
    EXPECT_EQ(window.GetBoxes().size(), std::size_t(kMaxMergeListEntries - 10 * window.GetFirstRow()));
}

} // namespace
