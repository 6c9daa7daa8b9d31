// The equipment swap panel: its hit test, what each slot shows, the drops, clicks and
// buttons it turns into game mode messages, the refusals of CHANGE, and the CHANGE button's
// cool-down look.
#include "windows/styling/uiswapequipmentwnd.h"

#include "gamedata/itemtable.h"
#include "gamedata/luabridge.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "socialfixture.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "support/quietgamemodeview.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/manager/windowmgrhooks.h"
#include "windows/styling/uiswapbitmapbutton.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace {

// The game mode as the panel sees it: the drags it begins and the refusal of a swap.
class SwapGameView final : public QuietGameModeView {
public:
    // Stores the item's index instead of the item, so a recorded drag compares as four plain
    // numbers in the order kind, index, count, slot.
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot) override
    {
        drags.push_back({ kind, item.m_index, count, slot });
    }
    // Answers with the flag below, which starts as false, so a test meets a refusal only after
    // setting it.
    bool RefuseSwapSetChange() override { return refuse; }

    bool refuse = false;
    std::vector<std::array<int, 4>> drags;
};

// Builds one identified piece. The wear location holds the bits of the slots it occupies or is
// registered for, while location holds the places it could go to; the drop test sets the second
// and leaves the first at 0.
SItemInfo Item(int index, int wearLocation, int location = 0, int type = 4)
{
    SItemInfo item;
    item.m_index = index;
    item.m_wearLocation = wearLocation;
    item.m_location = location;
    item.m_itemType = type;
    item.m_count = 1;
    item.m_isIdentified = 1;
    item.m_itemId = "1201";
    return item;
}

// Joins the panel to a recording game mode: hooks store outgoing messages in modeMessages,
// heldKeys stands in for the keyboard, and the worn and registered items live in the global client
// state.
class SwapPanelTest : public SocialFixture {
protected:
    SwapPanelTest()
    {
        // The item record of message 303 lives only during the call: its index is kept.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        // The hooks are read, changed in two places and set back, so the others keep whatever was
        // installed before.
        hooks.sendModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
                                std::intptr_t) -> std::intptr_t {
            // The cast is limited to this message because others carry a plain number in value1,
            // such as index 20 with message 300, and reading that as a pointer would crash.
            if (message == UISwapEquipmentWnd::kSwapOneMsg) {
                value1 = reinterpret_cast<const SItemInfo*>(value1)->m_index;
            }
            modeMessages.push_back({ message, value1, value2, {} });
            return 0;
        };
        hooks.isKeyHeld = [this](int key) { return heldKeys.contains(key); };
        g_WindowMgr->SetHooks(hooks);
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        // The pixel vector has to match the bitmap's size: 60 x 20 = 1200.
        const std::vector<std::uint8_t> bytes = WriteBmp24(60, 20, std::vector<std::uint32_t>(1200, 0x406080));
        for (const char* look : { "normal", "disable" }) {
            root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/swap_equipment/btn_change2_")
                    += std::string(look) + ".bmp",
                std::string(bytes.begin(), bytes.end()));
        }
        // Comes last, so whatever the panel looks up while it is being created already meets the
        // hooks, the bitmap type and both files.
        panel.Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
    }
    // Client state and resource manager are global, so anything left in them would reach the next
    // test. This body runs before the members are destroyed, which means the panel and the clock
    // still exist while the state is cleared.
    ~SwapPanelTest() override
    {
        g_clientState.ClearSwapSetSlots();
        g_clientState.ClearSwapCostumeSlots();
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.SetSwapAmmoIndex(0);
        g_clientState.m_play.lastSwapAllMs.reset();
        InstanceCResMgr().UnloadAll();
    }
    // Reduces each message to its id and value1 for comparing whole sequences; a test that needs
    // value2 reads modeMessages itself.
    std::vector<std::pair<int, std::intptr_t>> Sent() const
    {
        std::vector<std::pair<int, std::intptr_t>> sent;
        for (const SSocialModeMsg& message : modeMessages) {
            sent.emplace_back(message.message, message.value1);
        }
        return sent;
    }

    // Declaration order matters here: the scoped clock refers to the clock, and the panel,
    // declared last, is destroyed first. The start at 500 ms is what the cool-down test uses as a
    // moment shortly after start-up.
    ManualClock clock { 500 };
    ScopedClock scopedClock { clock };
    SwapGameView view;
    std::set<int> heldKeys;
    UISwapEquipmentWnd panel;
};

TEST_F(SwapPanelTest, HitTestFindsTheSlotsOfBothColumnsAndTheAmmunition)
{
    struct SHit {
        int x, y, slot;
    };
    // The points pair up around the edges. In the left column y 21 misses and 22 hits, y 151 is
    // still slot 3 and 152 is nothing; on the right x 273 hits slot 6 and 274 misses. Slot 15
    // answers at (113, 28) and (169, 52), but not one pixel outside at x 112, y 27 or y 53.
    const SHit hits[] = { { 110, 30, -1 }, { 50, 21, -1 }, { 6, 22, 8 }, { 105, 48, 0 }, { 50, 151, 3 },
        { 50, 152, -1 }, { 170, 22, 9 }, { 273, 100, 6 }, { 274, 100, -1 }, { 113, 28, 15 }, { 169, 52, 15 },
        { 112, 40, -1 }, { 140, 27, -1 }, { 140, 53, -1 }, { 200, 126, 7 } };
    for (const SHit& hit : hits) {
        EXPECT_EQ(panel.HitTestSlot(hit.x, hit.y), hit.slot) << hit.x << "," << hit.y;
    }
    // Only registrations answer: a worn item does not.
    g_clientState.EquipItem(Item(5, 1));
    // Index 0 stands for no item found.
    EXPECT_EQ(panel.HitTestItem(50, 48).m_index, 0);
    g_clientState.PutSwapEquipItem(Item(6, 1));
    EXPECT_EQ(panel.HitTestItem(50, 48).m_index, 6);
    // The registration belongs to the equipment set, so the same point finds nothing once the
    // panel shows the special set.
    panel.SetEquipSet(UISwapEquipmentWnd::kSpecialSet);
    EXPECT_EQ(panel.HitTestItem(50, 48).m_index, 0);
}

TEST_F(SwapPanelTest, WornItemsShowGreyedUnlessARegistrationReplacesThem)
{
    using L = UISwapEquipmentWnd::ESlotLook;
    // A head item worn on slots 8 and 9.
    g_clientState.EquipItem(Item(5, 0x300));
    std::array<int, 4> looks {};
    // 0x300 is 0x100 | 0x200, the bits of slots 8 and 9, so one item fills two views.
    auto views = panel.SlotViews(looks);
    EXPECT_EQ(views[8].look, L::Worn);
    EXPECT_EQ(views[9].look, L::Worn);
    EXPECT_EQ(views[0].look, L::Empty);

    // The registration covers slot 9 alone, yet slot 8 turns from Worn to Empty: item 5 occupies
    // both places and cannot stay in one of them once the other is replaced.
    g_clientState.PutSwapEquipItem(Item(7, 0x200));
    views = panel.SlotViews(looks);
    EXPECT_EQ(views[8].look, L::Empty);
    EXPECT_EQ(views[9].look, L::Registered);
    EXPECT_EQ(views[9].item.m_index, 7);
    panel.DoDraw(true);
}

// A registered item's name stands at its row of the layout in either column: the top row's 8
// pixels below its icon, the other rows' 6 (the name is drawn after its shadow).
TEST_F(SwapPanelTest, SlotNamesStandAtTheirRowsInBothColumns)
{
    constexpr int kNamed = 7303;
    GetItemTable()[kNamed].m_identifiedName = "Sword";
    struct SRow {
        int location, x, y;
    };
    // Locations in the same row share a y and differ in x, 34 on the left and 173 on the right.
    // Icons start 26 pixels apart from y 22, so the second row's name stands at 48 + 6 = 54 and
    // the top one at 22 + 8 = 30, which leaves 24 between those two names.
    const SRow rows[] = { { 0x100, 34, 30 }, { 0x001, 34, 54 }, { 0x002, 34, 80 }, { 0x008, 34, 132 },
        { 0x200, 173, 30 }, { 0x010, 173, 54 }, { 0x040, 173, 106 } };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.location);
        // Each pass starts without registrations and with an empty text log, so a name found below
        // can come from no other row.
        g_clientState.ClearSwapSetSlots();
        SItemInfo item = Item(6, row.location);
        item.SetItemId(kNamed);
        g_clientState.PutSwapEquipItem(item);
        FakeTextBackend::Log().clear();
        panel.Invalidate();
        panel.DoDraw(true);
        // Shadow and name are logged with the same text, so searching from the back meets the name
        // first; a forward search would return the shadow's position.
        const auto drawn = FakeTextBackend::Log() | std::views::reverse;
        const auto name = std::ranges::find(drawn, std::string("Sword"), &STextCall::text);
        ASSERT_NE(name, drawn.end());
        EXPECT_EQ(name->x, row.x);
        EXPECT_EQ(name->y, row.y);
    }
    GetItemTable().erase(kNamed);
}

// The preview wears each registered headgear in its own place: the layer rules are asked about
// the top headgear as the top layer (3) and the middle one as the middle layer (4).
TEST_F(SwapPanelTest, ThePreviewWearsTopAndMiddleHeadgearInTheirPlaces)
{
    // Item ids and view classes differ on purpose: finding 7311 in the log, not 7301, shows that
    // the layer rules receive the view class.
    GetItemTable()[7301].m_viewClass = 7311;
    GetItemTable()[7302].m_viewClass = 7312;
    SItemInfo top = Item(7, 0x100);
    top.m_itemId = "7301";
    SItemInfo middle = Item(8, 0x200);
    middle.m_itemId = "7302";
    g_clientState.PutSwapEquipItem(top);
    g_clientState.PutSwapEquipItem(middle);
    g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(g_clientState.m_luaBridge->Open());
    lua_State* lua = g_clientState.m_luaBridge->GetState();
    // The script function notes each question as "layer:id " and returns the layer as its own
    // priority, so the log afterwards holds the pairs that were asked.
    ASSERT_EQ(luaL_dostring(lua, "asked = '' function GetLayerPriority(d, layer, id) "
                                 "asked = asked .. layer .. ':' .. id .. ' ' return layer end"),
        0);
    panel.DoDraw(true);
    lua_getglobal(lua, "asked");
    // The text is copied because the pointer belongs to the Lua state, which is closed two lines
    // further down.
    const std::string asked = lua_tostring(lua, -1) ? lua_tostring(lua, -1) : "";
    lua_settop(lua, 0);
    g_clientState.m_luaBridge.reset();
    ClearItemTables();
    EXPECT_NE(asked.find("3:7311"), std::string::npos) << asked;
    EXPECT_NE(asked.find("4:7312"), std::string::npos) << asked;
}

// A knight on a mount is previewed as the knight: the job as the client state holds it.
TEST_F(SwapPanelTest, ThePreviewDrawsTheOwnJobEvenWhileMounted)
{
    g_clientState.m_job = 7;
    g_clientState.m_effectState = 0x20;
    // Guards the premise: if the display job were also 7, the check below could not tell which of
    // the two jobs the preview used.
    ASSERT_NE(g_clientState.GetDisplayJob(), 7);
    // Four different numbers, so a look that is lost or put in another's place shows up.
    const std::array<int, 4> looks { 1, 2, 3, 4 };
    const UISwapEquipmentWnd::SPreviewValues values = UISwapEquipmentWnd::PreviewValues(looks);
    // The values are already taken, so the global state is put back before anything is checked.
    g_clientState.m_job = 0;
    g_clientState.m_effectState = 0;
    EXPECT_EQ(values.job, 7);
    EXPECT_EQ(values.looks, looks);
}

TEST_F(SwapPanelTest, DropsRegisterOrSwapAndAlwaysEndTheDrag)
{
    const int end = UISwapEquipmentWnd::kEndDragMsg;
    SItemInfo sword = Item(20, 0, 2);
    SItemInfo arrow = Item(21, 0, 0x8000, 10);
    SItemInfo unknown = Item(22, 0, 2);
    unknown.m_isIdentified = 0;
    SItemInfo noPlace = Item(23, 0, 0);
    // The loop works on copies, giving each stored item a count of 3. The sword's location is 2,
    // so the later check of value2 can tell a location from a count.
    for (SItemInfo item : { sword, arrow, unknown, noPlace }) {
        item.m_count = 3;
        g_clientState.AddItem(item, false);
    }
    g_clientState.EquipItem(Item(30, 2, 2));

    const auto drop = [this](int kind, int index, int slot) {
        SItemDragRecord drag;
        drag.m_kind = kind;
        drag.m_index = index;
        drag.m_slot = slot;
        panel.OnDropItem(10, 10, &drag);
    };
    drop(UISwapEquipmentWnd::kInventoryDragKind, 20, -1);
    drop(UISwapEquipmentWnd::kInventoryDragKind, 21, -1);
    drop(UISwapEquipmentWnd::kInventoryDragKind, 22, -1);
    drop(UISwapEquipmentWnd::kInventoryDragKind, 23, -1);
    drop(UISwapEquipmentWnd::kWornMainDragKind, 30, 1);
    drop(9, 20, -1);
    // Six drops give nine messages. Sword and arrow each send 300 and the end; the unidentified
    // item and the one without a place send the end alone; the worn item sends 303 and the end;
    // the unknown kind 9 again gives just the end.
    const std::vector<std::pair<int, std::intptr_t>> expected { { 300, 20 }, { end, 0 }, { 300, 21 }, { end, 0 },
        { end, 0 }, { end, 0 }, { 303, 30 }, { end, 0 }, { end, 0 } };
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(modeMessages[0].value2, 2);

    // With the trade window open only the drag ends.
    modeMessages.clear();
    g_WindowMgr->RegisterWindowClass(31, { &MakeRecorderOf<31> });
    g_WindowMgr->MakeWindow(31);
    // Repeats the first drop, which sent 300 before the end, so the open window is the one
    // difference.
    drop(UISwapEquipmentWnd::kInventoryDragKind, 20, -1);
    EXPECT_EQ(ModeMsgIds(), (std::vector<int> { end }));
}

TEST_F(SwapPanelTest, ClicksDragRemoveAndSwapRegistrations)
{
    g_clientState.PutSwapEquipItem(Item(6, 1));
    panel.OnLBtnDown(50, 50);
    // The point lies in slot 0: kind 17, item index 6, count 1, slot 0.
    EXPECT_EQ(view.drags, (std::vector<std::array<int, 4>> { { 17, 6, 1, 0 } }));
    // Without the key a double click sends 301 with the slot number, here 0. With key 0x11 held it
    // sends 303 with the item's index, 6. The last click falls on a slot without a registration
    // and adds nothing.
    panel.OnLBtnDblClk(50, 50);
    heldKeys.insert(0x11);
    panel.OnLBtnDblClk(50, 50);
    panel.OnLBtnDblClk(50, 100);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, std::intptr_t>> { { 301, 0 }, { 303, 6 } }));
    EXPECT_EQ(modeMessages[0].value2, 0);
}

TEST_F(SwapPanelTest, ChangeAsksForTheSwapUnlessTheGameModeRefuses)
{
    // The refusal comes first, so the empty message list proves that the panel asks the game mode
    // before it sends.
    view.refuse = true;
    panel.SendMsg(nullptr, 6, UISwapEquipmentWnd::kChangeButtonId, 0, 0, 0);
    EXPECT_TRUE(modeMessages.empty());
    view.refuse = false;
    panel.SendMsg(nullptr, 6, UISwapEquipmentWnd::kChangeButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgIds(), (std::vector<int> { UISwapEquipmentWnd::kSwapAllMsg }));

    // The cancel button clears the keep-open flag.
    g_clientState.SetEquipExtraPanelOpen(true);
    panel.SendMsg(nullptr, 6, UISwapEquipmentWnd::kCancelButtonId, 0, 0, 0);
    EXPECT_FALSE(g_clientState.IsEquipExtraPanelOpen());
}

TEST_F(SwapPanelTest, ChangeButtonLooksDisabledOnlyWithinTenSecondsOfASwap)
{
    UISwapBitmapButton& button = *panel.ChangeButton();
    // Colour and bitmap name are read after a redraw, so they reflect the clock's current time.
    const auto redraw = [&button] {
        button.Invalidate();
        button.DoDraw(true);
    };
    // Half a second after start-up, before any swap.
    redraw();
    // With no swap recorded the stamp is empty. Treating that as time 0 would put 500 ms inside
    // the ten seconds and grey the button.
    EXPECT_FALSE(UISwapBitmapButton::IsCoolingDown());
    EXPECT_EQ(button.CaptionColor(), UISwapBitmapButton::kCaptionColor);

    // This is 4096 ms before the 32-bit clock wraps. After 9999 ms it reads 9999 - 4096 = 5903,
    // and the unsigned difference from the stamp is still 9999, just under the limit.
    clock.SetMs(0xFFFFF000u);
    g_clientState.m_play.lastSwapAllMs = clock.Ms32();
    clock.AdvanceMs(9999); // across the clock's wrap
    redraw();
    EXPECT_EQ(button.CaptionColor(), UISwapBitmapButton::kCoolingCaptionColor);
    EXPECT_EQ(button.GetBitmapName(UIBitmapButton::kNormal), "유저인터페이스\\swap_equipment\\btn_change2_disable.bmp");
    // Exactly 10000 ms have now passed, which no longer counts as cooling down.
    clock.AdvanceMs(1);
    redraw();
    EXPECT_EQ(button.CaptionColor(), UISwapBitmapButton::kCaptionColor);
}

// The caption's top stands 5 pixels above the button's middle, inside a 20-pixel button.
TEST_F(SwapPanelTest, TheChangeCaptionStandsInsideTheButton)
{
    FakeTextBackend::Log().clear();
    UISwapBitmapButton& button = *panel.ChangeButton();
    ASSERT_EQ(button.GetHeight(), 20);
    button.Invalidate();
    button.DoDraw(true);
    const auto caption = std::ranges::find(FakeTextBackend::Log(), std::string("m3111"), &STextCall::text);
    ASSERT_NE(caption, FakeTextBackend::Log().end());
    // Half of the height of 20 is 10, less 5 gives 5.
    EXPECT_EQ(caption->y, 5);
}

TEST_F(SwapPanelTest, BalloonTextsNameCountAndOptions)
{
    SItemInfo item = Item(6, 1);
    const std::string name = item.GetFullName();
    EXPECT_EQ(UISwapEquipmentWnd::BalloonText(item), name);
    item.m_count = 4;
    // Message texts read here as "m" and their number, so the result tells which message was
    // chosen, not how name and count are filled in.
    EXPECT_EQ(UISwapEquipmentWnd::BalloonText(item), "m183");
    // The count is still 4, so options take precedence over it in choosing the text.
    item.m_optionCount = 2;
    EXPECT_EQ(UISwapEquipmentWnd::BalloonText(item), "m2551");
}

} // namespace
