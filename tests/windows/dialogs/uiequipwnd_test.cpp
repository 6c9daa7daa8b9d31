// The equipment window: the slot hit tests, equipping by drop, the release with its choice
// menu, the title list and its request, the set panel and shift-click item links.
#include "windows/dialogs/uiequipwnd.h"

#include "3dlib/motion.h"
#include "appbase/mouse.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "itemlinkrecorder.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/itemfixture.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistboxtitle.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The bit the release test sets in the effect state to have a mount beside the cart.
constexpr int kDragonBit = 1 << 19;

// The equipment-set panel as the equipment window makes it.
class RecordingSetPanel final : public UIWindow, public ISwapEquipmentPanel {
public:
    // Keeps every set number in order, so a test can read the last one the panel was told.
    void SetEquipSet(int set) override { sets.push_back(set); }
    std::vector<int> sets;
};

// Surrounds the equipment window with recorders: the host for mode messages and other windows,
// `menu` for the choice menu, `panel` for the set panel and `sent` for packets. What is worn comes
// from the global client state, which a test fills before it opens the window and the destructor
// empties again.
class EquipWndTest : public ::testing::Test {
protected:
    EquipWndTest()
    {
        LoadMsgStringTable();
        g_screenWidth = 1024;
        g_screenHeight = 768;
        host.factories[18] = [this] {
            // Points to the menu made last and stays null until one is opened, which is how a test
            // tells that no menu came up.
            menu = new InfoWndRecorder;
            menu->textMessages = { 31 };
            return menu;
        };
        for (int id : { 12, 31, 40 }) {
            host.factories[id] = [] { return new InfoWndRecorder; };
        }
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        SetSwapEquipmentPanelMaker([this] {
            panel = new RecordingSetPanel;
            return panel;
        });
        g_clientState.ClearInventoryAndEquipment();
    }
    ~EquipWndTest() override
    {
        // The panel maker and the packet sender capture `this`, so both have to be taken out
        // before the fixture is gone.
        SetSwapEquipmentPanelMaker(nullptr);
        SetWindowPacketSender(nullptr);
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.ClearSwapSetSlots();
        g_clientState.ClearSwapCostumeSlots();
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_equipState = 0;
        g_clientState.m_effectState = 0;
        g_clientState.m_earnedTitles.clear();
        g_clientState.SetEquipExtraPanelOpen(false);
    }
    UIEquipWnd& Open(int windowId = UIEquipWnd::kWindowId)
    {
        // Replaces the window of an earlier Open, so any reference a test still holds to that one
        // is dead from here on.
        window.reset(new UIEquipWnd);
        // The mode has to be set before Create, which already gives the own and the other player's
        // window different heights.
        window->SetModeValue(windowId == UIEquipWnd::kOtherWindowId ? 1 : 0);
        window->Create(UIEquipWnd::kWidth, UIEquipWnd::kBaseHeight);
        return *window;
    }
    // Builds an identified item worn on every slot it can take. `location` is a bit mask in which
    // bit n stands for slot n, so 1 << 8 puts the item on slot 8.
    static SItemInfo Worn(int index, int location, const char* id)
    {
        SItemInfo item = MakeItem(index, 1, id);
        item.m_location = location;
        item.m_wearLocation = location;
        item.m_isIdentified = 1;
        return item;
    }
    std::vector<SInfoWndCall> ModeMessages() const { return host.modeMessages; }

    InfoWndHost host;
    InfoWndGameView view;
    FakeTextScope text;
    InfoWndRecorder* menu = nullptr;
    RecordingSetPanel* panel = nullptr;
    std::vector<std::vector<std::uint8_t>> sent;
    // Declared last and so destroyed first, while the host, the view and the text scope still
    // exist.
    std::unique_ptr<UIEquipWnd, InfoWndDeleter> window;
};

TEST_F(EquipWndTest, TheHitTestsFindTheSlotUnderAPoint)
{
    UIEquipWnd& equip = Open();
    EXPECT_EQ(equip.GetHeight(), 187) << "the own window grows by its bottom row";
    // Most points lie on or just outside an edge. The first column answers at y 37 but not at 36,
    // and no longer at x 31 or y 166. With `byName` set the text beside an icon counts too, so
    // (100, 63) finds slot 0 only that way.
    const struct {
        int x, y;
        bool byName;
        int slot;
    } cases[] = {
        { 20, 37, false, 8 },
        { 20, 63, false, 0 },
        { 260, 141, false, 7 },
        { 260, 37, false, 9 },
        { 130, 70, false, 15 },
        { 31, 37, false, UIEquipWnd::kNoSlot },
        { 20, 36, false, UIEquipWnd::kNoSlot },
        { 20, 166, false, UIEquipWnd::kNoSlot },
        { 100, 63, true, 0 },
        { 100, 63, false, UIEquipWnd::kNoSlot },
        { 200, 141, true, 7 },
        { 169, 141, true, UIEquipWnd::kNoSlot },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equip.HitTest(c.x, c.y, c.byName), c.slot) << c.x << "," << c.y;
    }

    // The other player's window reads the viewed sets; it stays 167 high.
    g_clientState.EquipItem(Worn(5, 1 << 8, "2301"));
    // The same slot gets a different item in the viewed set, so the id read back tells which of
    // the two the window used.
    g_clientState.SetViewEquipItem(Worn(9, 1 << 8, "2302"));
    EXPECT_EQ(equip.SlotItem(8).m_itemId, "2301");
    UIEquipWnd& other = Open(UIEquipWnd::kOtherWindowId);
    EXPECT_EQ(other.GetHeight(), 167);
    EXPECT_EQ(other.SlotItem(8).m_itemId, "2302");
}

TEST_F(EquipWndTest, ADropEquipsWhatCanBeWornAndAlwaysEndsTheDrag)
{
    SItemInfo sword = MakeItem(3, 1, "1101");
    sword.m_location = 2;
    sword.m_isIdentified = 1;
    // Each copy differs from the sword in the one property its case is about, besides the index
    // that tells the items apart.
    SItemInfo unknown = sword;
    unknown.m_index = 4;
    unknown.m_isIdentified = 0;
    SItemInfo worn = sword;
    worn.m_index = 5;
    worn.m_wearLocation = 2;
    SItemInfo arrow = MakeItem(6, 100, "1750");
    arrow.m_itemType = 10;
    arrow.m_location = 32768;
    for (const SItemInfo& item : { sword, unknown, worn, arrow }) {
        g_clientState.m_itemList.push_back(item);
    }
    // This item goes only into the swap set, so index 7 can't be found in the inventory.
    SItemInfo registered = sword;
    registered.m_index = 7;
    registered.m_wearLocation = 2;
    g_clientState.PutSwapEquipItem(registered);

    // `sent` lists the mode messages in order. 19 equips by inventory index, 87 does the same for
    // ammunition, and 18 ends the drag. In the own window 18 comes even when nothing is equipped;
    // the other player's window sends nothing at all.
    const struct {
        const char* name;
        int windowId;
        int kind, index, slot;
        bool exchangeOpen;
        std::vector<SInfoWndCall> sent;
    } cases[] = {
        { "identified and unworn", 10, 1, 3, -1, false, { { 19, "", 3 }, { 18, "", 0 } } },
        { "unidentified", 10, 1, 4, -1, false, { { 18, "", 0 } } },
        { "already worn", 10, 1, 5, -1, false, { { 18, "", 0 } } },
        { "ammunition", 10, 1, 6, -1, false, { { 87, "", 6 }, { 18, "", 0 } } },
        { "no such item", 10, 1, 99, -1, false, { { 18, "", 0 } } },
        { "exchange open", 10, 1, 3, -1, true, { { 18, "", 0 } } },
        { "other player's window", 139, 1, 3, -1, false, {} },
        // Only an inventory drag names an inventory item: another source's index is its own.
        { "a skill whose id is an inventory index", 10, 8, 3, -1, false, { { 18, "", 0 } } },
        { "a storage item whose index is an inventory index", 10, 6, 6, -1, false, { { 18, "", 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.modeMessages.clear();
        // Window 31 is the exchange. It is deleted again for the other cases, so they don't depend
        // on their order in the table.
        if (c.exchangeOpen) {
            host.MakeWindow(31);
        } else {
            host.DeleteWindow(31);
        }
        SItemDragRecord drag;
        drag.m_kind = c.kind;
        drag.m_index = c.index;
        drag.m_slot = c.slot;
        Open(c.windowId).OnDropItem(10, 10, &drag);
        EXPECT_EQ(host.modeMessages, c.sent);
    }

    // A registration dragged out of the set panel is sent as the record itself.
    host.DeleteWindow(31);
    std::vector<std::string> previewed;
    host.onModeMsg = [&previewed](int message, std::intptr_t value1, std::intptr_t) {
        // The value is a pointer to the item record, so the id is copied out while the call lasts.
        if (message == 303) {
            previewed.push_back(reinterpret_cast<const SItemInfo*>(value1)->m_itemId);
        }
    };
    SItemDragRecord drag;
    drag.m_kind = 17;
    // The registered item has wear location 2, which is bit 1, so the drag has to name slot 1.
    drag.m_slot = 1;
    Open().OnDropItem(10, 10, &drag);
    EXPECT_EQ(previewed, (std::vector<std::string> { "1101" }));
}

TEST_F(EquipWndTest, TheReleaseAsksWhichWhenACartAndAMountAreBoth)
{
    // The equip state stands for the cart and the effect state for the mount. With both set, one
    // button can't know which to release and opens the menu.
    g_clientState.m_equipState = 1;
    g_clientState.m_effectState = kDragonBit;
    g_mouse.SetX(300);
    g_mouse.SetY(200);
    UIEquipWnd& equip = Open();
    equip.SendMsg(nullptr, 6, UIEquipWnd::kReleaseButton, 0, 0, 0);
    ASSERT_NE(menu, nullptr);
    // Message 31 adds an entry, the cart first and the mount second, and message 83 gives the menu
    // the id of the window to answer, 10. The menu opens one pixel right of and below the mouse.
    EXPECT_EQ(menu->messages,
        (std::vector<InfoWndRecorder::SMessage> {
            { 75, 0, "" }, { 31, 0, "카트 해제" }, { 31, 0, GetMsgString(1463) }, { 83, 10, "" }, { 30, 0, "" } }));
    EXPECT_EQ(std::make_pair(menu->GetX(), menu->GetY()), std::make_pair(301, 201));
    EXPECT_TRUE(host.modeMessages.empty());

    // Message 48 brings back the row chosen. Row 1, the mount, becomes mode message 80 with 1, and
    // row 0, the cart, becomes 80 with 6.
    equip.SendMsg(nullptr, 48, 1, 0, 0, 0);
    equip.SendMsg(nullptr, 48, 0, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 80, "", 1 }, { 80, "", 6 } }));

    // A cart alone goes at once; a vending stall open only says to close it.
    g_clientState.m_effectState = 0;
    host.modeMessages.clear();
    // Cleared so that a menu opened by the next click would show up as a pointer that isn't null.
    menu = nullptr;
    host.DeleteWindow(18);
    equip.SendMsg(nullptr, 6, UIEquipWnd::kReleaseButton, 0, 0, 0);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 80, "", 6 } }));
    InfoWndRecorder vending;
    host.members[EHostMember::VendingPurchaseWindow] = &vending;
    host.modeMessages.clear();
    equip.SendMsg(nullptr, 6, UIEquipWnd::kReleaseButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    // The colour is red in COLORREF order, where red is the low byte.
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(525), 0x0000FF } }));
}

TEST_F(EquipWndTest, TheReleaseButtonsLeaveTheFaceWhenNothingCanBeReleased)
{
    UIEquipWnd& equip = Open();
    // The button is put out of sight by moving it down 230, to y 357 in a window that is 187 high.
    EXPECT_EQ(equip.ReleaseButton()->GetY(), 127 + 230);
    EXPECT_EQ(equip.CartItemsButton()->GetY(), 107 + 230);
    EXPECT_TRUE(UIEquipWnd::HasNoCart());
    EXPECT_EQ(UIEquipWnd::ReleaseToolTip(), "");
    g_clientState.m_equipState = 1;
    // Message 60 makes the window place its buttons again for the changed state, which brings both
    // back to their normal rows.
    equip.SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(equip.ReleaseButton()->GetY(), 127);
    EXPECT_EQ(equip.CartItemsButton()->GetY(), 107);
    // The tooltip is worked out from the client state at each call, so no message is needed
    // between these steps. A cart alone gives text 223, cart and mount 3636, and a mount alone
    // 441.
    EXPECT_EQ(UIEquipWnd::ReleaseToolTip(), GetMsgString(223));
    g_clientState.m_effectState = 1 << 4;
    EXPECT_EQ(UIEquipWnd::ReleaseToolTip(), GetMsgString(3636));
    g_clientState.m_equipState = 0;
    EXPECT_EQ(UIEquipWnd::ReleaseToolTip(), GetMsgString(441));
    EXPECT_EQ(UIEquipWnd::CartItemsToolTip(), "");
}

TEST_F(EquipWndTest, TheTitleListAndTheTitleRequest)
{
    g_clientState.m_earnedTitles = { 12, 30 };
    UIEquipWnd& equip = Open();
    equip.SendMsg(nullptr, 6, UIEquipWnd::kSetButton, 0, 0, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(equip.GetHeight(), 345);

    equip.SendMsg(equip.Tabs(), 22, UIEquipWnd::kTitleTab, 0, 0, 0);
    EXPECT_TRUE(equip.TitleList()->IsShown());
    // Two earned titles make three rows, because the list starts with an entry of id 0.
    EXPECT_EQ(equip.TitleList()->GetItemCount(), 3);
    EXPECT_EQ(equip.TitleList()->GetItemId(0), 0);
    EXPECT_EQ(equip.TitleList()->GetItemId(1), 12);
    EXPECT_EQ(equip.TitleList()->GetItemId(2), 30);
    EXPECT_FALSE(panel->IsShown()) << "the titles tab closes the set panel";
    EXPECT_EQ(equip.GetHeight(), 187);
    EXPECT_LT(equip.SetButton()->GetX(), 0) << "and hides the set button";

    equip.SendMsg(equip.TitleList(), 6, UIEquipWnd::kTitleList, 12, 0, 0);
    // The packet is the number 0x0A2E, low byte first, followed by the title id 12 in four bytes,
    // also low byte first.
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { { 0x2E, 0x0A, 0x0C, 0x00, 0x00, 0x00 } }));

    // Back on the special tab the panel is told its set.
    equip.SendMsg(equip.Tabs(), 22, UIEquipWnd::kSpecialTab, 0, 0, 0);
    EXPECT_FALSE(equip.TitleList()->IsShown());
    EXPECT_EQ(equip.SetButton()->GetY(), 167);
    // Coming back to the special tab passes a set number to the panel, and 2 is the last one
    // recorded.
    EXPECT_EQ(panel->sets.back(), 2);
}

TEST_F(EquipWndTest, WithoutAPanelMakerTheSetButtonDoesNothing)
{
    // Has to come before the click, since the panel is made when the set button is pressed.
    // Without a panel the window keeps its height of 187.
    SetSwapEquipmentPanelMaker(nullptr);
    UIEquipWnd& equip = Open();
    equip.SendMsg(nullptr, 6, UIEquipWnd::kSetButton, 0, 0, 0);
    EXPECT_EQ(equip.SetPanel(), nullptr);
    EXPECT_EQ(equip.GetHeight(), 187);
}

TEST_F(EquipWndTest, AShiftClickLinksTheItemIntoTheFocusedInput)
{
    UIWindowMgr::CreateInstance();
    SWindowMgrHooks hooks;
    // Key 16 is the Windows code for Shift, so the window sees Shift as held for the whole test.
    hooks.isKeyHeld = [](int key) { return key == 16; };
    g_WindowMgr->SetHooks(hooks);
    SetUIHost(&host);
    g_clientState.EquipItem(Worn(5, 1 << 8, "2301"));

    // These live on the test's stack while the factories hand out their addresses, so the host
    // must let go of them before the test ends.
    ItemLinkRecorder chat, mail, npc, input;
    host.members[EHostMember::ChatWindow] = &chat;
    host.factories[kMailComposeWnd] = [&mail] { return &mail; };
    host.factories[kNpcTextEditDialogWnd] = [&npc] { return &npc; };
    host.MakeWindow(kMailComposeWnd);
    host.MakeWindow(kNpcTextEditDialogWnd);
    // The id of the focused control decides who gets the link. 473 and 477 take it themselves, 476
    // passes it to the chat window, 474 to the mail window and 475 to the dialog window; an id
    // outside these links nothing.
    const struct {
        int focusId;
        ItemLinkRecorder* target;
    } cases[] = { { 473, &input }, { 477, &input }, { 476, &chat }, { 474, &mail }, { 475, &npc }, { 999, nullptr } };
    UIEquipWnd& equip = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focusId);
        for (ItemLinkRecorder* target : { &chat, &mail, &npc, &input }) {
            target->links.clear();
        }
        input.SetId(c.focusId);
        host.focus = &input;
        // The point (20, 37) lies on slot 8, where item 2301 is worn.
        equip.OnLBtnDown(20, 37);
        for (ItemLinkRecorder* target : { &chat, &mail, &npc, &input }) {
            EXPECT_EQ(target->links.size(), target == c.target ? 1u : 0u);
        }
    }
    // With nothing focused there is no place for a link, so the same click starts an ordinary drag
    // of the item from slot 8 even though Shift is held.
    host.focus = nullptr;
    equip.OnLBtnDown(20, 37);
    EXPECT_EQ(view.calls.back(), "item drag 2 2301 1 8");
    // The test owns the two windows made by id.
    host.windows.clear();
    UIWindowMgr::DestroyInstance();
}

TEST_F(EquipWndTest, TheMouseUnequipsShowsAndHighlights)
{
    g_clientState.EquipItem(Worn(5, 1 << 8, "2301"));
    SItemInfo helm = MakeItem(9, 1, "2302");
    // Can be worn on slots 8 and 9 but isn't worn now, which is what the highlight needs.
    helm.m_location = 1 << 8 | 1 << 9;
    g_clientState.m_itemList.push_back(helm);
    UIEquipWnd& equip = Open();
    // Moves the window off the origin, so the balloon check can tell screen positions from
    // positions inside the window.
    equip.Move(100, 50);

    equip.OnLBtnDblClk(20, 37);
    // A double click on a worn item sends message 20 with its slot.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 20, "", 8 } }));
    equip.OnRBtnDown(80, 40);
    ASSERT_NE(host.GetWindow(12), nullptr);
    EXPECT_EQ(static_cast<InfoWndRecorder*>(host.GetWindow(12))->messages.size(), 1u);
    EXPECT_EQ(static_cast<InfoWndRecorder*>(host.GetWindow(12))->messages[0].message, 24);

    // The balloon names the item; an inventory item dragged over the window marks its slots.
    SItemDragRecord drag;
    drag.m_kind = 1;
    drag.m_index = 9;
    view.drag = &drag;
    equip.OnMouseHover(80, 40);
    ASSERT_EQ(host.balloons.size(), 1u);
    // The recorder keeps the balloon's x in `id` and its y in `value`. For y 40 the row is (40 -
    // 20 - 17) / 24 = 0, so the balloon stands at 50 + 0 + 20 - 3 = 67.
    EXPECT_EQ(host.balloons[0].id, 100 + 6);
    EXPECT_EQ(host.balloons[0].value, 50 + (40 - 20 - 17) / 24 * 26 + 20 - 3);
    // The drag carries only inventory index 9; the slots come from that item's location bits, 8
    // and 9. The third place stays empty.
    EXPECT_EQ(equip.DropHighlights(), (std::array<int, 3> { 8, 9, UIEquipWnd::kNoSlot }));
    // A point outside the window clears the highlights, even with the drag still going on.
    equip.OnMouseHover(-5, 40);
    EXPECT_EQ(equip.DropHighlights(), (std::array<int, 3> { -1, -1, -1 }));
    view.drag = nullptr;

    // The other player's window only shows.
    host.modeMessages.clear();
    // Open destroys the window `equip` refers to, so that reference must not be used after this
    // line.
    Open(UIEquipWnd::kOtherWindowId).OnLBtnDblClk(20, 37);
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(EquipWndTest, TheAnchorDistanceAndTheRidingStateOfTheHeadgears)
{
    const auto motion = [](std::vector<CAttachPoint> points) {
        CMotion made;
        made.attachPoints = std::move(points);
        return made;
    };
    // The distance is the body point's y less the frame point's y, 30 - 12 = 18, and counts only
    // if the third number of both points agrees. Differing numbers, or a motion without a point,
    // give 0.
    const struct {
        CMotion body, frame;
        int distance;
    } cases[] = {
        { motion({ { 0, 30, 1 } }), motion({ { 0, 12, 1 } }), 18 },
        { motion({ { 0, 30, 1 } }), motion({ { 0, 12, 2 } }), 0 },
        { motion({}), motion({ { 0, 12, 1 } }), 0 },
        { motion({ { 0, 30, 1 } }), motion({}), 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIEquipWnd::AnchorDistance(c.body, c.frame), c.distance);
    }

    // The middle headgear 1582 is drawn while riding whatever the scripts say; the upper one
    // only when they say so, and there is no script here.
    GetItemTable()[7001].m_viewClass = 1582;
    g_clientState.EquipItem(Worn(5, 1 << 8 | 1 << 9, "7001"));
    UIEquipWnd& equip = Open();
    // Argument 2 asks about the middle headgear and 3 about the upper one. Worn on both slots, the
    // item isn't treated as a middle headgear, so its view class 1582 doesn't help it.
    EXPECT_FALSE(equip.IsIgnoredRidingState(2)) << "the same item on both slots is the upper one";
    // Empties the slots so that the next item is worn on slot 9 alone.
    g_clientState.ClearEquipSlots();
    g_clientState.EquipItem(Worn(5, 1 << 9, "7001"));
    EXPECT_TRUE(equip.IsIgnoredRidingState(2));
    EXPECT_FALSE(equip.IsIgnoredRidingState(3));
    // Takes out entry 7001, which would otherwise stay in the global item table after this test.
    ClearItemTables();
}

} // namespace
