// The equipment preview (294): the masks of the worn head gear, trying items on, turning,
// the reset to the own look, the layout record and the window made without a world.
#include "windows/content/uipreviewequipwnd.h"

#include "3dlib/characterrender.h"
#include "gamedata/itemtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/itemfixture.h"
#include "ui/manager/uilayoutstore.h"

#include <gtest/gtest.h>

namespace {

using Headgear = UIPreviewEquipWnd::SHeadgear;
using Worn = std::array<UIPreviewEquipWnd::SWornGear, 3>;
// Union of the three plain position bits: 0x001 lower, 0x100 upper and 0x200 middle. An item
// covering all three puts this value in every slot.
constexpr int kAll = 0x301;

// ApplyWornMasks fills only the masks. It takes a worn item into account when its view equals the
// view already shown at that position, and copies the item's whole location into each slot it
// covers.
TEST(PreviewEquipMasks, WornHeadgearSetsTheMasksOfThePositionsItCovers)
{
    // Slots run lower, upper, middle, and each worn entry is a view followed by a location. The
    // second set uses costume bits, which are stored as plain ones: 0x1000 becomes 0x001, 0x400
    // becomes 0x100 and 0x800 becomes 0x200. So 0x1400 gives 0x101 in the lower and upper slots,
    // the same as a plain 0x101.
    const struct {
        const char* what;
        Worn worn;
        Worn second;
        std::array<int, 3> masks;
    } cases[] = {
        { "lower 0x001", { { { 10, 0x001 }, {}, {} } }, {}, { 0x001, 0, 0 } },
        { "lower 0x301", { { { 10, 0x301 }, {}, {} } }, {}, { kAll, kAll, kAll } },
        { "second lower 0x1C00", {}, { { { 10, 0x1C00 }, {}, {} } }, { kAll, kAll, kAll } },
        { "second lower 0x1000", {}, { { { 10, 0x1000 }, {}, {} } }, { 0x001, 0, 0 } },
        { "upper 0x100", { { {}, { 20, 0x100 }, {} } }, {}, { 0, 0x100, 0 } },
        { "upper 0x101", { { {}, { 20, 0x101 }, {} } }, {}, { 0x101, 0x101, 0 } },
        { "upper 0x300", { { {}, { 20, 0x300 }, {} } }, {}, { 0, 0x300, 0x300 } },
        { "upper 0x301", { { {}, { 20, 0x301 }, {} } }, {}, { kAll, kAll, kAll } },
        { "second upper 0x400", {}, { { {}, { 20, 0x400 }, {} } }, { 0, 0x100, 0 } },
        { "second upper 0x1400", {}, { { {}, { 20, 0x1400 }, {} } }, { 0x101, 0x101, 0 } },
        { "second upper 0x0C00", {}, { { {}, { 20, 0x0C00 }, {} } }, { 0, 0x300, 0x300 } },
        { "second upper 0x1C00", {}, { { {}, { 20, 0x1C00 }, {} } }, { kAll, kAll, kAll } },
        { "middle 0x200", { { {}, {}, { 30, 0x200 } } }, {}, { 0, 0, 0x200 } },
        { "middle 0x201", { { {}, {}, { 30, 0x201 } } }, {}, { 0x201, 0, 0x201 } },
        { "second middle 0x800", {}, { { {}, {}, { 30, 0x800 } } }, { 0, 0, 0x200 } },
        { "second middle 0x1800", {}, { { {}, {}, { 30, 0x1800 } } }, { 0x201, 0, 0x201 } },
        { "another view id", { { {}, { 21, 0x100 }, {} } }, {}, { 0, 0, 0 } },
        { "a costume location in the first set", { { {}, { 20, 0x400 }, {} } }, {}, { 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The views 10, 20 and 30 are what the look shows. The row with view 21 in the upper entry
        // does not match 20, so its mask stays 0.
        Headgear headgear { { 10, 20, 30 }, {} };
        UIPreviewEquipWnd::ApplyWornMasks(headgear, c.worn, c.second);
        EXPECT_EQ(headgear.masks, c.masks);
        EXPECT_EQ(headgear.views, (std::array<int, 3> { 10, 20, 30 }));
    }
}

// ApplyTryOn stores the new view in one slot and the mask in every covered slot. Any old gear
// whose mask shares a bit with the new location goes as a whole, including from positions the new
// item leaves free.
TEST(PreviewEquipMasks, TryingOnReplacesWhatTheItemCovers)
{
    // Three separate items, each covering just its own position, so a try-on can replace one
    // without touching the others.
    const Headgear plain { { 1, 2, 3 }, { 0x001, 0x100, 0x200 } };
    // In the second row the old lower gear has mask 0x101. The new 0x300 shares bit 0x100 with it,
    // so view 1 is removed too and the lower slot ends at 0 with mask 0. In the first row that
    // gear has mask 0x001, shares nothing with 0x300 and stays.
    const struct {
        const char* what;
        Headgear before;
        int location;
        Headgear after;
        // Set only for the garment locations 0x004 and 0x2000. The view is then handed back to the
        // caller and the headgear is left alone. An unknown location, or plain and costume bits
        // mixed as in 0x1001, changes nothing and returns no value.
        std::optional<int> garment;
    } cases[] = {
        { "0x300 keeps a lower-only gear", plain, 0x300, { { 1, 9, 0 }, { 0x001, 0x300, 0x300 } }, {} },
        { "0x300 removes another lower gear", { { 1, 2, 3 }, { 0x101, 0x101, 0x200 } }, 0x300,
            { { 0, 9, 0 }, { 0, 0x300, 0x300 } }, {} },
        { "a lower gear clears an upper 0x301", { { 1, 0, 0 }, { kAll, kAll, kAll } }, 0x001,
            { { 9, 0, 0 }, { 0x001, 0, 0 } }, {} },
        { "a costume lower gear keeps the others", plain, 0x1000, { { 9, 2, 3 }, { 0x001, 0x100, 0x200 } }, {} },
        { "an upper gear clears a middle 0x300", { { 0, 2, 0 }, { 0, 0x300, 0x300 } }, 0x100,
            { { 0, 9, 0 }, { 0, 0x100, 0 } }, {} },
        { "0x101 keeps a middle-only gear", plain, 0x101, { { 0, 9, 3 }, { 0x101, 0x101, 0x200 } }, {} },
        { "0x201 removes an upper 0x300", { { 1, 2, 0 }, { 0x001, 0x300, 0x300 } }, 0x201,
            { { 0, 0, 9 }, { 0x201, 0, 0x201 } }, {} },
        { "0x1C00 covers all", plain, 0x1C00, { { 9, 0, 0 }, { kAll, kAll, kAll } }, {} },
        { "the garment", plain, 0x004, plain, 9 },
        { "the costume garment", plain, 0x2000, plain, 9 },
        { "another location", plain, 0x008, plain, {} },
        { "plain and costume bits mixed", plain, 0x1001, plain, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Headgear headgear = c.before;
        EXPECT_EQ(UIPreviewEquipWnd::ApplyTryOn(headgear, c.location, 9), c.garment);
        EXPECT_EQ(headgear, c.after);
    }
}

// The game mode with a world and the own character's look.
class LookView final : public IGameModeView {
public:
    // Registers itself as the global game mode view, so a test has to create it before opening the
    // window. Without it the window has no character to render.
    LookView() { SetGameModeView(this); }
    ~LookView() override { SetGameModeView(nullptr); }
    SChatRoomInfo& CurrentChatRoom() override { return room; }
    std::string GetActorName(std::uint32_t) override { return {}; }
    std::uint32_t GetMonsterInfoTarget() const override { return 0; }
    std::string GetLocationText() override { return {}; }
    std::string GetCurrentMapName() const override { return mapName; }
    void SetFog(bool) override { }
    void RestartActorStateEffects(int) override { }
    void StartSnow() override { }
    void StopSnow() override { }
    void SetNoLightMap(bool) override { }
    // Fills the look even when it returns false. A caller must therefore go by the return value
    // and not by the contents of the output.
    bool GetOwnLook(SOwnLook& out) const override
    {
        out = look;
        return hasCharacter;
    }

    SChatRoomInfo room;
    std::string mapName = "prontera.rsw";
    bool hasCharacter = true;
    // The display job and the job differ on purpose, so a test can see which one reaches the body
    // and which the head. The upper view 40 equals the view class the fixture gives item 5040,
    // which lets the worn item match the look.
    SOwnLook look { .displayJob = 4008,
        .job = 7,
        .headStyle = 3,
        .bodyPalette = 1,
        .sex = 1,
        .headPalette = 2,
        .lowerHeadgear = 0,
        .upperHeadgear = 40,
        .middleHeadgear = 0,
        .garment = 0,
        .ridingState = 1,
        .bodyStyle = 0 };
};

class PreviewEquipWnd : public ::testing::Test {
protected:
    PreviewEquipWnd()
    {
        // The host builds the window through this factory when a test opens it. The size 280 by
        // 260 matters later: the centring test and the background quad are checked against it.
        host.factories[UIPreviewEquipWnd::kWindowId] = [] {
            auto* window = new UIPreviewEquipWnd;
            window->Create(280, 260);
            return window;
        };
        GetItemTable()[5040].m_viewClass = 40;
        GetItemTable()[5050].m_viewClass = 50;
    }
    // The item tables and the client state are global, so anything a test equips here would
    // otherwise carry over into the next one.
    ~PreviewEquipWnd() override
    {
        ClearItemTables();
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.ClearCostumeEquipSlots();
        g_clientState.ClearSwapSetSlots();
    }
    UIPreviewEquipWnd& Open()
    {
        return *static_cast<UIPreviewEquipWnd*>(host.MakeWindow(UIPreviewEquipWnd::kWindowId));
    }
    // Imitates a button click by sending message 6 with the button's id. No real button is needed,
    // so it also works when the window has not created one.
    static void Press(UIPreviewEquipWnd& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }

    InfoWndHost host;
};

TEST_F(PreviewEquipWnd, ResetCopiesTheOwnLookWithTheMasksOfTheWornGear)
{
    LookView view;
    SItemInfo worn = MakeItem(3, 1, "5040");
    // The two locations differ so that the test can tell them apart. The expected mask 0x101 comes
    // from m_location, while m_wearLocation is only 0x100.
    worn.m_location = 0x101;
    worn.m_wearLocation = 0x100;
    g_clientState.EquipItem(worn);
    UIPreviewEquipWnd& window = Open();
    ASSERT_NE(window.Render(), nullptr);
    // Held as a reference through the try-on and both resets, so the window has to update this
    // same render object instead of replacing it.
    const CCharacterRender& render = *window.Render();
    EXPECT_EQ(render.m_job, 4008);
    EXPECT_EQ(render.m_headJob, 7);
    EXPECT_EQ(render.m_head, 3);
    EXPECT_EQ(render.m_bodyPalette, 1);
    EXPECT_EQ(render.m_headPalette, 2);
    EXPECT_EQ(render.m_riding, 1);
    EXPECT_EQ(render.m_anchorX, -5.0f);
    EXPECT_EQ(render.m_anchorY, 136.0f);
    EXPECT_EQ(window.Headgear(), (Headgear { { 0, 40, 0 }, { 0x101, 0x101, 0 } }));
    EXPECT_EQ(render.m_accessory, (std::array<int, 3> { 0, 40, 0 }));

    SItemInfo tried = MakeItem(0, 1, "5050");
    // Location 0x001 overlaps the worn 0x101, so the upper view 40 disappears along with its lower
    // part and only view 50 is left.
    tried.m_location = 0x001;
    window.SendMsg(nullptr, UIPreviewEquipWnd::kTryOnMsg, reinterpret_cast<std::intptr_t>(&tried), 0, 0, 0);
    EXPECT_EQ(render.m_accessory, (std::array<int, 3> { 50, 0, 0 })) << "the lower gear removes the 0x101 one";
    // The view still copies out a look with no upper gear while reporting no character. The
    // accessories staying at 50, 0, 0 show that the reset stops on that result before using the
    // look.
    view.look.upperHeadgear = 0;
    view.hasCharacter = false;
    Press(window, UIPreviewEquipWnd::kResetButtonId);
    EXPECT_EQ(render.m_accessory, (std::array<int, 3> { 50, 0, 0 })) << "no own character: the look stays";
    view.hasCharacter = true;
    view.look.upperHeadgear = 40;
    Press(window, UIPreviewEquipWnd::kResetButtonId);
    EXPECT_EQ(render.m_accessory, (std::array<int, 3> { 0, 40, 0 }));
}

TEST_F(PreviewEquipWnd, AWornCostumeHeadgearCoversItsPositionsAndAnItemTriedOnThereTakesItOff)
{
    LookView view;
    view.look.upperHeadgear = 50;
    SItemInfo costume = MakeItem(4, 1, "5050");
    // The costume bits 0x400 and 0x800 turn into 0x100 and 0x200, giving 0x300 in the upper and
    // middle slots.
    costume.m_location = 0x0C00;
    costume.m_wearLocation = 0x0C00;
    g_clientState.PutCostumeEquipItem(costume);
    // It has the same view 50 as the worn costume, so matching by view alone could not rule it
    // out. The swap set must not be read at all.
    SItemInfo registered = MakeItem(5, 1, "5050"); // in the swap set only: not worn
    registered.m_location = 0x400;
    registered.m_wearLocation = 0x400;
    g_clientState.PutSwapEquipItem(registered);
    UIPreviewEquipWnd& window = Open();
    EXPECT_EQ(window.Headgear(), (Headgear { { 0, 50, 0 }, { 0, 0x300, 0x300 } }));

    SItemInfo tried = MakeItem(0, 1, "5040");
    // The middle bit 0x200 is part of the costume's 0x300, so the costume leaves the upper slot as
    // well and only the middle shows view 40.
    tried.m_location = 0x200;
    window.SendMsg(nullptr, UIPreviewEquipWnd::kTryOnMsg, reinterpret_cast<std::intptr_t>(&tried), 0, 0, 0);
    EXPECT_EQ(window.Render()->m_accessory, (std::array<int, 3> { 0, 0, 40 }));
}

TEST_F(PreviewEquipWnd, EightTurnsComeBackAndALeftTurnFromTheStartGivesSeven)
{
    LookView view;
    UIPreviewEquipWnd& window = Open();
    // Each press adds one step, and the eighth wraps from 7 to 0.
    for (int n = 1; n <= 8; ++n) {
        Press(window, UIPreviewEquipWnd::kRotateLeftButtonId);
        EXPECT_EQ(window.GetDirection(), n % 8);
    }
    // From direction 0 a step the other way must wrap to 7 and not become negative.
    Press(window, UIPreviewEquipWnd::kRotateRightButtonId);
    EXPECT_EQ(window.GetDirection(), 7);
}

TEST_F(PreviewEquipWnd, AStoredPlaceOffTheScreenBecomesTheCentre)
{
    g_screenWidth = 1024;
    g_screenHeight = 768;
    UIPreviewEquipWnd& window = Open();
    // The window keeps the address of this record: StoreInfo writes into it later without being
    // given it again. It must stay alive until then.
    SPlacementRecord record;
    record.x = 900;
    record.y = 100;
    // At x 900 a window 280 wide would end at 1180, beyond 1024. Both axes are then centred,
    // although y 100 would fit: (1024 - 280) / 2 = 372 and (768 - 260) / 2 = 254. The record is
    // corrected along with the window.
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record.x, 372);
    EXPECT_EQ(record.y, 254);
    EXPECT_EQ(window.GetX(), 372);
    record.x = 100;
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(window.GetX(), 100) << "a place on the screen is kept";
    window.Move(120, 130);
    window.StoreInfo();
    EXPECT_EQ(record.x, 120);
    EXPECT_EQ(record.y, 130);
}

TEST_F(PreviewEquipWnd, WithoutAWorldTheWindowDrawsItsBackgroundOnlyAndIgnoresTryOns)
{
    // No LookView exists here, so the window opens without a game mode view and has no render
    // object. Later messages must cope with that.
    UIPreviewEquipWnd& window = Open();
    EXPECT_EQ(window.Render(), nullptr);
    EXPECT_EQ(window.Children().size(), 4u) << "system icon, close button and the two titles: no turn or reset";
    SItemInfo tried = MakeItem(0, 1, "5050");
    tried.m_location = 0x001;
    window.SendMsg(nullptr, UIPreviewEquipWnd::kTryOnMsg, reinterpret_cast<std::intptr_t>(&tried), 0, 0, 0);
    // The button was not created, but its message can still arrive and must do no harm.
    Press(window, UIPreviewEquipWnd::kRotateLeftButtonId);
    EXPECT_EQ(window.Headgear(), Headgear {});
    window.OnDraw();
    ASSERT_FALSE(window.Quads().empty());
    EXPECT_EQ(window.Quads()[0].Texture(), nullptr) << "the colour quad first";
    EXPECT_EQ(window.Quads()[0].vertex[3].x, 280.0f);
    // An upper bound, so the test holds whether or not the background adds its own quad.
    EXPECT_LE(window.Quads().size(), 2u) << "the colour quad and the background only";
}

} // namespace
