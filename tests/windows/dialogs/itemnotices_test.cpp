// The attack and defence display (50) and the item-obtained notice (58).
#include "3dlib/dcbitmap.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/manualclock.h"
#include "windows/dialogs/uiitemparamchangedisplaywnd.h"
#include "windows/dialogs/uinotifyitemobtainwnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Scope = ItemTableScope;

// The index tells worn items apart: two slots holding the same id and index are one item.
SItemInfo WornItem(int id, int index)
{
    SItemInfo item;
    item.SetItemId(id);
    item.m_index = index;
    item.m_count = 1;
    return item;
}

// The two numbers are attack and then defence; the location is a set of bits, one for each place
// the item occupies.
void SetParams(int id, int location, std::vector<int> params)
{
    ITEM_DESC& entry = GetItemTable()[id];
    entry.m_equipLocation = location;
    entry.m_params = std::move(params);
}

class ItemNoticeTest : public ::testing::Test {
protected:
    // With 153 as a bare name and 327 empty, these messages add no words of their own to the texts
    // under test.
    ItemNoticeTest()
        : data({ { 153, "%s" }, { 327, "" } })
    {
    }
    // The worn items live in the global client state and would otherwise stay for the next test.
    ~ItemNoticeTest() override { g_clientState.ClearEquipSlots(); }

    Scope data;
    InfoWndHost host;
    FakeTextScope text;
};

} // namespace

TEST_F(ItemNoticeTest, AttackAndDefenceChange)
{
    SetParams(1201, 2 | 32, { 100, 0 }); // a two-handed weapon, reported in two slots
    SetParams(2301, 16, { 0, 5 });
    SetParams(1301, 2, { 130, 1 });
    SetParams(2302, 16, { 0, 9, 1 }); // not exactly two numbers
    // Index 3 in both slots marks one weapon, so the worn attack is 100 and not 200. The armour in
    // the third slot gives the defence of 5.
    g_clientState.m_equipSlots[0] = WornItem(1201, 3);
    g_clientState.m_equipSlots[1] = WornItem(1201, 3);
    g_clientState.m_equipSlots[2] = WornItem(2301, 4);
    auto window = CreateInfoWindow<UIItemParamChangeDisplayWnd>(280, 34);
    struct Case {
        const char* what;
        int message;
        const char* itemId;
        int wornAttack, projectedAttack, wornDefence, projectedDefence;
    };
    // Weapon 1301 replaces 1201: attack 130, defence 5 + 1 = 6. Item 2302 has three numbers, so
    // the 130 and 1 of 1301 stay in use, but it takes the armour's place: attack is 100 from the
    // worn weapon plus 130, and defence is 1 with the armour's 5 gone.
    const Case cases[] = {
        { "replaces the weapon, counted once", 64, "1301", 100, 130, 5, 6 },
        { "refresh keeps the shown values", 60, nullptr, 100, 130, 5, 6 },
        { "no two numbers: the shown values stay", 64, "2302", 100, 230, 5, 1 },
    };
    for (const Case& c : cases) {
        // The item id is passed as the address of its text; the refresh message 60 gets a null
        // address, as it names no item.
        window->SendMsg(nullptr, c.message, reinterpret_cast<std::intptr_t>(c.itemId), 1, 0, 0);
        EXPECT_EQ(window->GetWornAttack(), c.wornAttack) << c.what;
        EXPECT_EQ(window->GetProjectedAttack(), c.projectedAttack) << c.what;
        EXPECT_EQ(window->GetWornDefence(), c.wornDefence) << c.what;
        EXPECT_EQ(window->GetProjectedDefence(), c.projectedDefence) << c.what;
    }

    // Arrows by colour: attack up (red), defence down (blue), then both equal (grey bars).
    SetParams(2303, 16, { 0, 1 });
    // Item 2303 replaces the armour: defence falls from 5 to 1, while attack stays at 100.
    window->SendMsg(nullptr, 64, reinterpret_cast<std::intptr_t>("2303"), 1, 0, 0);
    window->ClearDC(0xFF000000);
    window->OnDraw();
    // The mask drops the alpha byte, so just the colour is compared.
    const auto pixel = [&](int x, int y) { return window->Surface()->At(x, y) & 0xFFFFFF; };
    EXPECT_EQ(window->GetProjectedDefence(), 1);
    EXPECT_EQ(pixel(226, 13), 0x0000FFu) << "defence down";
    window->SendMsg(nullptr, 64, reinterpret_cast<std::intptr_t>("1301"), 1, 0, 0);
    window->OnDraw();
    EXPECT_EQ(pixel(94, 17), 0xFF0000u) << "attack up";
    g_clientState.m_equipSlots[0] = WornItem(1301, 3);
    // The two-handed weapon also filled this slot; left there, its 100 would still count beside
    // the new weapon.
    g_clientState.m_equipSlots[1] = SItemInfo();
    // The refresh keeps 1301 as the item compared and counts the worn items again, so both sides
    // come to 130.
    window->SendMsg(nullptr, 60, 0, 0, 0, 0);
    window->OnDraw();
    EXPECT_EQ(pixel(94, 15), 0x505050u) << "attack equal";
}

TEST_F(ItemNoticeTest, ObtainedNoticeWidthLifetimeAndClicks)
{
    // The wrap comes after 4096 ms, between the second show at 4000 and the check at 9000.
    ManualClock clock(0xFFFFF000u); // the notice lives across the wrap of the clock
    ScopedClock installed(clock);
    host.factories[58] = [] {
        auto* window = new UINotifyItemObtainWnd;
        window->Create(180, 32);
        return window;
    };
    auto* notice = dynamic_cast<UINotifyItemObtainWnd*>(host.MakeWindow(58));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->IsHitTestable());
    notice->SendMsg(nullptr, 36, 0, 3, reinterpret_cast<std::intptr_t>("55555"), 0);
    EXPECT_EQ(notice->GetNoticeText(), " ");
    EXPECT_EQ(notice->GetWidth(), 84) << "6 + 54 rounded up to 28s";
    notice->SendMsg(nullptr, 36, 1, 1000, 0, 0);
    EXPECT_EQ(notice->GetWidth(), 56) << "an empty text";

    clock.AdvanceMs(4000);
    notice->SendMsg(nullptr, 36, 1, 1000, 0, 0); // a new show restarts the time
    // The time runs from the second show: at exactly 5000 ms the notice is still there, and it
    // closes at 5001. Without the restart it would be gone by now, 9000 ms after the first.
    clock.AdvanceMs(5000);
    notice->OnProcess();
    ASSERT_EQ(host.GetWindow(58), notice);
    clock.AdvanceMs(1);
    notice->OnProcess();
    EXPECT_EQ(host.GetWindow(58), nullptr);
}
