// Item and skill slots, the static item picture and the tooltip text button.
#include "gamedata/skillinfo.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/itemfixture.h"
#include "support/utf8text.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicitemctrl.h"
#include "ui/controls/uibasicskillctrl.h"
#include "ui/controls/uiitemmoveinfo.h"
#include "ui/controls/uistaticitem.h"
#include "ui/controls/uistaticitem_illust.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Item 501 is the "potion" picture; every other id has none of its own.
std::string SlotItemResourceName(std::string_view itemIdText, bool) { return itemIdText == "501" ? "potion" : "none"; }

// Windows by id as the window manager makes them, and the mode's messages and balloons.
class SlotHost final : public UIHost {
public:
    // The host registers itself for as long as it lives and the destructor clears the
    // registration, so no pointer to a dead host stays behind for the next test.
    SlotHost() { SetUIHost(this); }
    ~SlotHost() override { SetUIHost(nullptr); }
    UIWindow* MakeWindow(int id) override
    {
        // Nothing is created here: a test gets the window it registered under that id, or null for
        // an unknown id.
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    bool ShowWindow(int id, int shown) override
    {
        // Only the request is recorded; the window keeps its state, and the caller is told it
        // worked.
        shownCalls.push_back({ id, shown });
        return true;
    }
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t, bool) override
    {
        balloons.push_back({ std::string(text), x, y });
    }
    std::intptr_t SendModeMsg(int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Only the message number is kept, since the tests check which messages arrive and not
        // their arguments.
        modeMessages.push_back(message);
        return 0;
    }
    // The pointers are not owned; they lead to windows that are members of the fixture.
    std::map<int, UIWindow*> windows;
    std::vector<std::pair<int, int>> shownCalls;
    std::vector<SShownBalloon> balloons;
    std::vector<int> modeMessages;
};

// A window that counts how often it was redrawn with all its children.
class SlotRootWindow final : public MsgRecorderWindow {
public:
    void OnInvalidate() override { ++redraws; }
    int redraws = 0;
};

class SlotCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are global, so the current set is kept for TearDown. The copy below changes a
        // single entry and leaves the others as they were.
        m_savedHooks = ClientStateHooks();
        SClientStateHooks hooks = m_savedHooks;
        hooks.itemResourceName = &SlotItemResourceName;
        SetClientStateHooks(hooks);
        // The client state is shared by the whole test program, so items left by an earlier test
        // could otherwise answer to the same index.
        g_clientState.ClearInventoryAndEquipment();
        m_parent.Create(300, 200);
        // A parent away from the origin makes screen positions differ from local ones: a control
        // at (20, 30) has to report (120, 80).
        m_parent.Move(100, 50);
        // Controls ask the host for their info windows by these ids, so each request ends at a
        // recorder the test can read.
        m_host.windows = { { 12, &m_itemInfo }, { 46, &m_skillInfo }, { 276, &m_tooltip } };
    }
    void TearDown() override
    {
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.m_skillInfoList.clear();
        SetClientStateHooks(m_savedHooks);
    }
    // Attaches the control before the test calls Create on it, and returns it by its own type so
    // that calls can follow directly.
    template <class T> T& Place(T* control, int x, int y)
    {
        control->Move(x, y);
        m_parent.AddChild(control);
        return *control;
    }

    SClientStateHooks m_savedHooks;
    SlotHost m_host;
    FakeTextScope m_text;
    UIBitmapFiles m_files;
    SlotRootWindow m_parent;
    MsgRecorderWindow m_itemInfo;
    MsgRecorderWindow m_skillInfo;
    MsgRecorderWindow m_tooltip;
};

TEST_F(SlotCtrlTest, AStaticItemFallsBackToTheAppleAndThenToNothing)
{
    m_files.Write("item/potion.bmp", 5, 6, 0x112233);
    auto& own = Place(new UIStaticItem(), 0, 0);
    own.Create(501, true);
    EXPECT_EQ(own.GetWidth(), 5);

    // Item 502 resolves to "none", for which no picture exists. This has to run before the apple
    // file is written below, or the fallback would already succeed.
    auto& missing = Place(new UIStaticItem(), 0, 0);
    missing.Create(502, true);
    EXPECT_EQ(missing.GetWidth(), 0) << "no apple yet";
    // Drawing with a width of 0 has to be harmless.
    missing.OnDraw();

    m_files.Write(Utf8(u8"item/사과.bmp"), 7, 8, 0x445566);
    auto& apple = Place(new UIStaticItem(), 0, 0);
    apple.Create(502, true);
    EXPECT_EQ(apple.GetWidth(), 7);
    EXPECT_EQ(apple.GetHeight(), 8);
    apple.OnDraw();

    // The illustration looks in the collection folder, so neither the potion nor the apple picture
    // in the item folder helps it and its width stays 0.
    auto& illust = Place(new UIStaticItem_Illust(), 0, 0);
    illust.Create(501);
    EXPECT_EQ(illust.GetWidth(), 0);
    m_files.Write(Utf8(u8"collection/사과.bmp"), 9, 9, 0x445566);
    // Item 501 has a resource name but no picture of that name in this folder, so the apple
    // written just above is used.
    auto& illustApple = Place(new UIStaticItem_Illust(), 0, 0);
    illustApple.Create(501);
    EXPECT_EQ(illustApple.GetWidth(), 9);
    illustApple.OnMouseHover(0, 0);
    EXPECT_TRUE(m_host.balloons.empty());

    own.OnRBtnDown(0, 0);
    ASSERT_EQ(m_itemInfo.messages.size(), 1u);
    EXPECT_EQ(m_itemInfo.messages[0].message, 24);
    // The message carries the address of the item record as an integer, hence the cast back to a
    // pointer. The control is still alive here, so the record can be read.
    EXPECT_EQ(reinterpret_cast<const SItemInfo*>(m_itemInfo.messages[0].value1)->m_itemId, "501");
}

TEST_F(SlotCtrlTest, AnItemSlotKeepsARefusedDropAndAlwaysEndsTheDrag)
{
    // The first argument is the inventory index that a drag record refers to, the last one the
    // item id.
    SItemInfo sword = MakeItem(7, 1, "1101");
    sword.m_itemType = 0;
    g_clientState.AddItem(sword, false);
    SItemInfo hat = MakeItem(8, 1, "2201");
    hat.m_itemType = 4;
    g_clientState.AddItem(hat, false);

    auto& slot = Place(new UIBasicItemCtrl(), 10, 10);
    slot.Create(1);
    // With this filter type 0 is refused and type 4 accepted, so the sword and the hat take
    // different paths through the same drop.
    slot.SetTypeFilter(UIBasicItemCtrl::kArmourTypes);
    SItemDragRecord drag;
    drag.m_kind = 1;
    drag.m_index = 7;
    slot.OnDropItem(0, 0, &drag);
    EXPECT_EQ(slot.GetItem().m_itemId, "1101") << "copied although refused";
    EXPECT_EQ(m_parent.redraws, 0) << "a refused item does not redraw";
    drag.m_index = 8;
    slot.OnDropItem(0, 0, &drag);
    EXPECT_EQ(m_parent.redraws, 1);
    // Kind 1 was taken as an inventory drag. With kind 2 the index has to be ignored, or index 7
    // would bring the sword back.
    drag.m_kind = 2;
    drag.m_index = 7;
    slot.OnDropItem(0, 0, &drag);
    EXPECT_EQ(slot.GetItem().m_itemId, "2201") << "another drag source is not taken";
    // Each of the three drops, whether refused, accepted or from another source, sends mode
    // message 18 once, so the drag ends in all of them.
    EXPECT_EQ(m_host.modeMessages, std::vector<int>({ 18, 18, 18 }));

    slot.OnRBtnDown(0, 0);
    ASSERT_EQ(m_itemInfo.messages.size(), 1u);
    EXPECT_EQ(m_itemInfo.messages[0].message, 24);
    // Compares addresses, not contents: the info window is handed the slot's own item.
    EXPECT_EQ(reinterpret_cast<const SItemInfo*>(m_itemInfo.messages[0].value1), &slot.GetItem());

    // A double click empties the slot, after which a right click finds no item and sends nothing,
    // so the count stays at 1.
    slot.OnLBtnDblClk(0, 0);
    EXPECT_EQ(slot.GetItem().ItemIdNumber(), 0);
    slot.OnRBtnDown(0, 0);
    EXPECT_EQ(m_itemInfo.messages.size(), 1u);
}

TEST_F(SlotCtrlTest, TypeFiltersAndTheLocationMask)
{
    struct SCase {
        int filter;
        int type;
        bool passes;
    };
    // Filter -1 lets any type pass and 6 asks for exactly that type. The values 20, 21 and 22
    // stand for groups: 20 accepts type 18, which an exact comparison would refuse.
    for (const SCase& c : { SCase { -1, 7, true }, SCase { 20, 18, true }, SCase { 20, 4, false },
             SCase { 21, 13, true }, SCase { 21, 10, false }, SCase { 22, 19, true }, SCase { 22, 0, false },
             SCase { 6, 6, true }, SCase { 6, 7, false } }) {
        EXPECT_EQ(UIBasicItemCtrl::PassesTypeFilter(c.filter, c.type), c.passes) << c.filter << " " << c.type;
    }
    SItemInfo ring = MakeItem(9, 1, "2601");
    // Two bits are set, 0x80 and 0x08, so that a mask can match one without the other.
    ring.m_location = 0x0088;
    g_clientState.AddItem(ring, false);
    auto& slot = Place(new UIBasicItemCtrl(), 0, 0);
    slot.Create(1);
    SItemDragRecord drag;
    drag.m_kind = 1;
    drag.m_index = 9;
    // One common bit is enough: 0x0100 & 0x0088 is 0 and refuses the ring, 0x0008 & 0x0088 is 8
    // and accepts it, and -1 has all bits set.
    for (const auto& [mask, redraws] : { std::pair { 0x0100, false }, { 0x0008, true }, { -1, true } }) {
        // The counter is reset for each mask, so it shows whether this one drop was accepted.
        m_parent.redraws = 0;
        slot.SetLocationMask(mask);
        slot.OnDropItem(0, 0, &drag);
        EXPECT_EQ(m_parent.redraws, redraws ? 1 : 0) << mask;
    }
}

TEST_F(SlotCtrlTest, NumbersFromAThousandOnAreDrawnFourPixelsFurtherLeft)
{
    // Each call refills the inventory with one stack and draws it in a new slot, so the two
    // results differ only through the count.
    auto numberX = [this](int count) {
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.AddItem(MakeItem(3, count, "501"), false);
        auto& slot = Place(new UIBasicItemCtrl(), 0, 0);
        slot.Create(1);
        slot.SetItemByIndex(3, true);
        FakeTextBackend::Log().clear();
        slot.OnDraw();
        const std::vector<STextCall>& log = FakeTextBackend::Log();
        // EXPECT instead of ASSERT, because a failing ASSERT returns without a value and this
        // lambda returns an int. That is why the next line checks for an empty log itself.
        EXPECT_EQ(log.size(), 5u);
        return log.empty() ? -1 : log.back().x;
    };
    // From 18 to 4 is a shift of 14, which covers the room for the fourth digit as well as the
    // four extra pixels.
    EXPECT_EQ(numberX(999), 18);
    EXPECT_EQ(numberX(1000), 4);
    // The log still holds the draw for 1000, so this looks at the same call whose x was just
    // compared.
    EXPECT_EQ(FakeTextBackend::Log().back().color, 0u);

    auto& byId = Place(new UIBasicItemCtrl(), 0, 0);
    byId.Create(1);
    // The inventory holds only item 501 at this point, so the look-up for 4242 has to fail.
    byId.SetItemById(4242, false);
    EXPECT_EQ(byId.GetItem().m_itemId, "4242") << "an item outside the inventory keeps its id";
    FakeTextBackend::Log().clear();
    byId.OnDraw();
    EXPECT_TRUE(FakeTextBackend::Log().empty()) << "no number for an item known only by its id";
}

TEST_F(SlotCtrlTest, ASkillSlotTakesUsableSkillsAndShowsTheirLevel)
{
    SSkillInfo bash;
    bash.m_skillId = 5;
    bash.m_type = 1;
    bash.m_level = 7;
    bash.m_idName = "SM_BASH";
    g_clientState.m_skillInfoList.push_back(bash);
    // A copy that differs only in id and type, so the type alone decides that the first drop is
    // refused.
    SSkillInfo passive = bash;
    passive.m_skillId = 6;
    passive.m_type = 0;
    g_clientState.m_skillInfoList.push_back(passive);

    auto& slot = Place(new UIBasicSkillCtrl(), 20, 30);
    slot.Create();
    SItemDragRecord drag;
    drag.m_isSkill = 1;
    drag.m_index = 6;
    slot.OnDropItem(0, 0, &drag);
    // -1 means an empty slot; the passive skill must not get in.
    EXPECT_EQ(slot.GetSkillId(), -1);
    drag.m_index = 5;
    slot.OnDropItem(0, 0, &drag);
    EXPECT_EQ(slot.GetSkillId(), 5);
    // The drop stores level 0, which stands for no chosen level, so the drawing below falls back
    // to the 7 of the skill itself.
    EXPECT_EQ(slot.GetLevel(), 0);
    EXPECT_EQ(m_host.modeMessages, std::vector<int>({ 18, 18 }));

    FakeTextBackend::Log().clear();
    slot.OnDraw();
    ASSERT_FALSE(FakeTextBackend::Log().empty());
    EXPECT_EQ(FakeTextBackend::Log().back().text, "7") << "level 0 shows the skill's own level";
    // The number is right-aligned in the 24-pixel slot: one character's advance and one pixel are
    // taken off the right edge.
    EXPECT_EQ(FakeTextBackend::Log().back().x, 24 - FakeTextBackend::kAdvance - 1);

    // Without the skill table the name and cost are the look-ups' failure answers.
    EXPECT_EQ(slot.HoverText(), GetSkillName(5) + " Use Lv 7 (Sp : 0)");
    slot.OnMouseHover(0, 0);
    ASSERT_EQ(m_host.balloons.size(), 1u);
    // The balloon opens at the slot's screen corner: parent (100, 50) plus slot (20, 30).
    EXPECT_EQ(m_host.balloons[0].x, 120);
    EXPECT_EQ(m_host.balloons[0].y, 80);

    slot.OnRBtnDown(3, 4);
    ASSERT_EQ(m_skillInfo.messages.size(), 1u);
    EXPECT_EQ(m_skillInfo.messages[0].message, 61);
    EXPECT_EQ(m_skillInfo.messages[0].value1, 5);
    // The window opens beside the slot: screen corner plus click point plus the slot width of 24
    // across, so (147, 84) for a click at (3, 4).
    EXPECT_EQ(m_skillInfo.GetX(), 120 + 3 + 24);
    EXPECT_EQ(m_skillInfo.GetY(), 80 + 4);

    slot.OnLBtnDblClk(0, 0);
    EXPECT_EQ(slot.GetSkillId(), -1);
    EXPECT_TRUE(slot.HoverText().empty());
}

TEST_F(SlotCtrlTest, TheMoveInfoButtonShowsAndHidesTheTooltipBox)
{
    auto& button = Place(new UIItemMoveInfo(), 0, 0);
    SItemInfo item;
    item.SetItemId(33);
    button.SetItem(item);
    button.OnMouseHover(1, 1);
    ASSERT_EQ(m_tooltip.messages.size(), 1u);
    EXPECT_EQ(m_tooltip.messages[0].message, 147);
    EXPECT_EQ(m_tooltip.messages[0].value1, 33);
    button.OnMouseOut();
    // The list holds just this one entry, so hovering made no ShowWindow call, and leaving asks
    // for window 276 to be hidden with 0.
    EXPECT_EQ(m_host.shownCalls, (std::vector<std::pair<int, int>> { { 276, 0 } }));
}

} // namespace
