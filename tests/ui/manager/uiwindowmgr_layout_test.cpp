// The saved layout in the settings store: first run, round trip, the load rules of single
// values, the shortcut slots per server and character, and the skill use levels.
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "support/mainluascope.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace {

// Read by the serviceType hook on each call. It lives outside the fixture because the hook lambda
// captures nothing.
int g_layoutTestService = 0;

// Keeps the settings in a registry file under a temporary folder and puts back the client state it
// touches, so the tests depend neither on the machine's own settings nor on each other.
class WmLayoutTest : public WmFixture {
protected:
    WmLayoutTest()
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        // Has to come before a load, because some default positions are worked out from the screen
        // size.
        mgr.SetScreenSize(1024, 768);
        SGameDataHooks hooks;
        hooks.serviceType = [] { return g_layoutTestService; };
        SetGameDataHooks(hooks);
    }
    ~WmLayoutTest() override
    {
        SetGameDataHooks({});
        // Runs while root still exists, since members are destroyed after the destructor body; the
        // registry therefore leaves the temporary file before its folder goes.
        plat::UseRegistryFile(plat::DefaultRegistryFile());
        g_clientState.m_worldName.clear();
        g_clientState.m_login.selectedSlot = 0;
        g_clientState.SetShortcutPage(0);
        g_clientState.m_shortcutItemNames = m_savedNames;
        g_clientState.m_shortcutItemValues = m_savedValues;
    }
    static std::string LayoutKey() { return std::string(kProgramKey) + "\\UIRectInfo"; }
    void SetLayout(const char* name, std::uint32_t value)
    {
        // Creating the key matters beyond the value itself: once it exists, a load no longer
        // counts as a first run and the default records are not filled in.
        ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, LayoutKey()));
        ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, LayoutKey(), name, value));
    }
    // Dereferences the pointer unchecked, so the key must be one the layout store has a record
    // for.
    SPlacementRecord& Record(int key) { return *mgr.Layout().Record(key); }

    TempInstallRoot root;

private:
    // Copied when the fixture is built, before a test body can change the slots, and written back
    // in the destructor.
    const std::array<std::string, 36> m_savedNames = g_clientState.m_shortcutItemNames;
    const std::array<int, CClientState::kShortcutSlots> m_savedValues = g_clientState.m_shortcutItemValues;
};

TEST_F(WmLayoutTest, FirstRunGivesTheDefaultsAndSavingWritesEveryValueInOrder)
{
    // No layout key exists yet in the fresh registry file, so this load takes the first-run path
    // and fills in the defaults.
    mgr.LoadLayout();
    EXPECT_EQ(Record(16), (SPlacementRecord { 200, 100, 280, 180 }));
    // The y value follows the screen height: 768 - 119 = 649.
    EXPECT_EQ(Record(130), (SPlacementRecord { 0, 768 - 119, 300, 95 }));
    EXPECT_EQ(Record(68), SPlacementRecord {}) << "the friend option record waits for its window";
    EXPECT_EQ(Record(212), SPlacementRecord {});
    EXPECT_EQ(mgr.LayoutValues().itemStoreCount, 8);

    Record(16).x = 5;
    // The load above has already used up the reset, so this call leaves the changed x alone, and 5
    // is what gets saved.
    mgr.ResetLayout();
    EXPECT_EQ(Record(16).x, 5) << "the reset runs once per run";

    mgr.SaveLayout();
    const auto values = mgr.GetLayoutValues();
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        names.push_back(name);
        // Compares each value the manager reports with what was stored under its name.
        EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, LayoutKey(), name), value) << name;
    }
    const std::vector<std::string> head = { "m_minimapZoomWnd", "M_ISDRAGALL", "M_ISDRAWCOMPASS", "M_MINIMAPARGB",
        "M_CHATWNDSTATUS", "M_CHATWNDHEIGHT", "M_CHATWNDX", "M_CHATWNDY", "M_CHATWNDSHOW", "SAYDIALOGWNDINFO.X",
        "SAYDIALOGWNDINFO.Y", "SAYDIALOGWNDINFO.W", "SAYDIALOGWNDINFO.H" };
    EXPECT_TRUE(std::equal(head.begin(), head.end(), names.begin()));
    // Gives the position of a name, or the size of the list when it is absent. An absent landmark
    // therefore fails the comparison with the one after it, as no position is larger than the
    // size.
    const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const char* landmarks[] = { "ITEMSTOREWNDINFO.subWnd", "ITEMSTOREWNDNUM", "ITEMSTOREWNDINFO_0.X",
        "ITEMSTOREWNDINFO_7.H", "ITEMSTOREWNDINFO.findWnd", "ITEMSTOREFINDWNDINFO.X", "SUBCHATWNDBT.H",
        "CHATWNDSTICKON", "ONSTSUBCHAT", "ONBTSUBCHAT", "MEMORIALDUNWND.X", "MEMORIALDUNWND.Y", "QUICKSLOTWNDINFO.X",
        "BUYINGSTOREMIRRORSELLLISTWNDINFO.H", "REPLAYRECCONTROLWNDINFO.X", "NAVIGATIONWNDINFO.ISSCREEN",
        "MINIMAPWNDINFO.X", "MINIMAPWNDINFO.Y", "MINIMAPWNDINFO.SHOWQUEST", "MINIMAPWNDINFO.WHOWMEMBER",
        "ACHTRACINGWNDINFO.Y", "PREVIEWEQUIPWNDINFO.Y", "SWAPEQUIPMENTWNDINFO.X", "SWAPEQUIPMENTWNDINFO.Y",
        "DETAILLEVELWNDINFO.X", "MERINFOWNDINFO.H" };
    // Checks relative order only, so names may stand between two landmarks. The checks after the
    // loop pin the places where names must be direct neighbours.
    for (std::size_t i = 1; i < std::size(landmarks); ++i) {
        EXPECT_LT(at(landmarks[i - 1]), at(landmarks[i])) << landmarks[i];
    }
    EXPECT_EQ(at("ITEMSTOREWNDNUM"), at("ITEMSTOREWNDINFO.subWnd") + 1);
    EXPECT_EQ(at("ITEMSTOREWNDINFO_0.X"), at("ITEMSTOREWNDNUM") + 1);
    EXPECT_EQ(at("ITEMSTOREWNDINFO.findWnd"), at("ITEMSTOREWNDINFO_7.H") + 1);
    EXPECT_EQ(names.back(), "MERINFOWNDINFO.H");
    EXPECT_EQ(at("MINIMAPWNDINFO.W"), std::ssize(names)) << "the minimap's size is not saved";
    EXPECT_EQ(std::count(names.begin(), names.end(), "ITEMWNDINFO.CURRADIO3"), 1);
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, LayoutKey(), "ITEMSTOREWNDNUM"), 8u);
    // The zoom is stored as the bits of a float: 0x3F800000 is 1.0.
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, LayoutKey(), "m_minimapZoomWnd"), 0x3F800000u);

    UIWindowMgr second;
    // Points the UI host at the fixture's manager, which outlives the local one.
    SetUIHost(&mgr);
    second.SetScreenSize(1024, 768);
    second.LoadLayout();
    // The full round trip: a second manager that has only loaded must report the same names and
    // values in the same order, including the changed x.
    EXPECT_EQ(second.GetLayoutValues(), values);
}

TEST_F(WmLayoutTest, LoadRulesOfSingleValues)
{
    // One load: the values stored beforehand and the checks on the manager that read them. The
    // text in what also names the case's registry file.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::uint32_t>> stored;
        std::function<void(UIWindowMgr&)> check;
    };
    // The colour is kept only when its top byte is FF: 0x80FFFFFF falls back to 0xAAFFFFFF. A drag
    // flag of 7 is read as 1. The zoom cases store float bits: 2.5 is kept, a NaN becomes 1.0 and
    // 1e30 is limited to 4.0.
    const Case cases[] = {
        { "a key with the chat x only",
            { { "M_CHATWNDX", 5 } },
            [](UIWindowMgr& m) {
                EXPECT_EQ(m.GetChatWndX(), 5);
                EXPECT_EQ(m.GetShopMoveAll(), 1);
                EXPECT_EQ(m.LayoutValues().drawCompass, 0);
                EXPECT_EQ(m.LayoutValues().minimapColor, 0xAAFFFFFFu);
                EXPECT_EQ(*m.Layout().Record(16), SPlacementRecord {}) << "no reset: the key exists";
                EXPECT_EQ(m.Layout().Record(8)->more[2], 0) << "a missing value keeps its member";
            } },
        { "colour not opaque", { { "M_MINIMAPARGB", 0x80FFFFFF } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapColor, 0xAAFFFFFFu); } },
        { "colour opaque", { { "M_MINIMAPARGB", 0xFFFFFFFF } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapColor, 0xFFFFFFFFu); } },
        { "drag all 7", { { "M_ISDRAGALL", 7 } }, [](UIWindowMgr& m) { EXPECT_EQ(m.GetShopMoveAll(), 1); } },
        { "drag all 0", { { "M_ISDRAGALL", 0 } }, [](UIWindowMgr& m) { EXPECT_EQ(m.GetShopMoveAll(), 0); } },
        { "seven item store sub-records",
            { { "ITEMSTOREWNDNUM", 7 }, { "ITEMSTOREWNDINFO_0.X", 1 }, { "ITEMSTOREWNDINFO.X", 2 },
                { "ITEMSTOREWNDINFO.findWnd", 9 } },
            [](UIWindowMgr& m) {
                // With a count of 7 instead of 8 the stored positions are ignored: the stored x of
                // 1 gives way to 210 here, and the 2 for record 33 to 360 below.
                EXPECT_EQ(*m.Layout().Record(146), (SPlacementRecord { 210, 50, 140, 145 }));
                EXPECT_EQ(*m.Layout().Record(UILayoutStore::kLastStoreSubRecord), (SPlacementRecord { 60, 515, 140, 145 }));
                EXPECT_EQ(m.Layout().Record(33)->x, 360);
                EXPECT_EQ(m.Layout().Record(33)->more[1], 9) << "findWnd is read all the same";
                EXPECT_EQ(m.LayoutValues().itemStoreCount, 8);
            } },
        { "eight item store sub-records", { { "ITEMSTOREWNDNUM", 8 }, { "ITEMSTOREWNDINFO_0.X", 1 } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.Layout().Record(146)->x, 1); } },
        { "byte flags take the low byte",
            { { "CHATWNDSTICKON", 0x0100 }, { "ONSTSUBCHAT", 0x0101 }, { "NAVIGATIONWNDINFO.ISSCREEN", 0x0201 } },
            [](UIWindowMgr& m) {
                // Only the low byte decides: 0x0100 gives 0, while 0x0101 and 0x0201 both give 1.
                EXPECT_EQ(m.LayoutValues().chatStickOn, 0);
                EXPECT_EQ(m.LayoutValues().subChatTop, 1);
                EXPECT_EQ(m.Layout().Record(203)->more[0], 1);
            } },
        { "SHOW values and the messenger tab when missing", { { "M_CHATWNDX", 5 } },
            [](UIWindowMgr& m) {
                EXPECT_EQ(m.Layout().Record(34)->more[1], 1);
                EXPECT_EQ(m.GetShortcutShown(), 0);
            } },
        { "the minimap's second position and size come from the screen",
            { { "MINIMAPWNDINFO.X", 3 }, { "MINIMAPWNDINFO.WHOWNPC", 0 } },
            [](UIWindowMgr& m) {
                // The stored x of 3 and the stored 0 are kept. The second x is 1024 - 536 = 488,
                // from the screen width set before the load.
                EXPECT_EQ(*m.Layout().Record(273), (SPlacementRecord { 3, 190, 516, 559, { 1, 0, 1, 1024 - 536, 190 } }));
            } },
        { "zoom 1.0", { { "m_minimapZoomWnd", 0x3F800000 } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapZoom, 1.0f); } },
        { "zoom 2.5", { { "m_minimapZoomWnd", std::bit_cast<std::uint32_t>(2.5f) } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapZoom, 2.5f); } },
        { "zoom not a number", { { "m_minimapZoomWnd", 0x7FC00000 } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapZoom, 1.0f); } },
        { "zoom too large", { { "m_minimapZoomWnd", std::bit_cast<std::uint32_t>(1e30f) } },
            [](UIWindowMgr& m) { EXPECT_EQ(m.LayoutValues().minimapZoom, 4.0f); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate file for each case, so values from an earlier one cannot be read. The names
        // must stay distinct and usable as file names.
        plat::UseRegistryFile(root.Path() / (std::string(c.what) + ".json"));
        for (const auto& [name, value] : c.stored) {
            SetLayout(name, value);
        }
        UIWindowMgr loaded;
        SetUIHost(&mgr);
        // Set before LoadLayout here too; the minimap case depends on the width.
        loaded.SetScreenSize(1024, 768);
        loaded.LoadLayout();
        c.check(loaded);
    }
}

TEST_F(WmLayoutTest, AValueOfAnotherTypeCountsAsMissing)
{
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, LayoutKey()));
    ASSERT_TRUE(plat::Registry().SetValue(plat::RegRoot::Machine, LayoutKey(), "M_CHATWNDX", plat::RegType::Text, "5"));
    // Four zero bytes are as long as a 32-bit number and would read as 0. The expected 1 shows
    // that the type decides, not the size.
    ASSERT_TRUE(plat::Registry().SetValue(
        plat::RegRoot::Machine, LayoutKey(), "M_ISDRAGALL", plat::RegType::Binary, std::string(4, '\0')));
    mgr.LoadLayout();
    // The text "5" is not converted to a number, so the member keeps its 0.
    EXPECT_EQ(mgr.GetChatWndX(), 0);
    EXPECT_EQ(mgr.GetShopMoveAll(), 1);
}

TEST_F(WmLayoutTest, ShortcutSlotsAreKeptPerServerAndCharacter)
{
    // The service type becomes part of the value names, which join slot, service and character:
    // SITEM170 is slot 1, service 7, character 0.
    g_layoutTestService = 7;
    g_clientState.m_worldName = "Alpha\\Beta";
    // A backslash separates registry keys, so the one in the server name is replaced to keep the
    // name a single level.
    EXPECT_EQ(UIWindowMgr::ShortcutItemKey(g_clientState.m_worldName), std::string(kProgramKey) + "\\ShortcutItem\\Alpha_Beta");
    EXPECT_EQ(UIWindowMgr::ShortcutItemKey("Old Pelume 2"), std::string(kProgramKey) + "\\ShortcutItem\\Pelume");

    g_clientState.SetShortcutItemText("potion", 0);
    g_clientState.SetShortcutItemValue(3, 0);
    // 40 bytes, more than the field holds. After 20 single bytes the rest counts as two-byte
    // characters: five of them reach 30, and a sixth would need 32 and pass the limit of 31.
    g_clientState.SetShortcutItemText(std::string(20, 'a') + std::string(20, '\xB0'), 1);
    g_clientState.m_login.selectedSlot = 0;
    mgr.SaveShortcutItems();
    g_clientState.SetShortcutItemText("herb", 0);
    g_clientState.SetShortcutItemValue(0, 0);
    // The second character saves other contents for the same slot. Both sets must survive side by
    // side, which the two loads below check.
    g_clientState.m_login.selectedSlot = 1;
    mgr.SaveShortcutItems();

    const std::string key = UIWindowMgr::ShortcutItemKey(g_clientState.m_worldName);
    const auto saved = plat::Registry().QueryValue(plat::RegRoot::Machine, key, "SITEM170");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->data.size(), 32u) << "the whole text field";
    EXPECT_EQ(saved->data.find('\0'), 30u) << "cut to whole characters of at most 31 bytes, then zeros";
    EXPECT_EQ(saved->data.find_first_not_of('\0', 30), std::string::npos);
    EXPECT_TRUE(plat::Registry().QueryValue(plat::RegRoot::Machine, key, "SITEM071"));

    g_clientState.m_login.selectedSlot = 0;
    mgr.LoadShortcutItems();
    EXPECT_EQ(g_clientState.GetShortcutItemName(0), "potion");
    EXPECT_EQ(g_clientState.GetShortcutItemValue(0), 3);
    g_clientState.m_login.selectedSlot = 1;
    mgr.LoadShortcutItems();
    EXPECT_EQ(g_clientState.GetShortcutItemName(0), "herb");
    EXPECT_EQ(g_clientState.GetShortcutItemValue(0), 0);

    // A skill text with the level of one read before it on the same page takes its place.
    const auto set = [&key](const std::string& name, std::string_view text) {
        ASSERT_TRUE(plat::Registry().SetValue(plat::RegRoot::Machine, key, name, plat::RegType::Text, text));
    };
    set("SITEM371", std::string("#heal\0\0\0", 8));
    set("SITEM771", "#heal");
    // Both slots now hold the same skill at the same level. Slot 7 is read after slot 3, so it
    // keeps the skill and slot 3 is reset to "nothing" with value 0.
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "S_SKILL_USE_LEVEL371", 5));
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "S_SKILL_USE_LEVEL771", 5));
    // The data is four bytes long, like a real number, but a slot's text must be stored as text,
    // so slot 10 reads as missing.
    ASSERT_TRUE(plat::Registry().SetValue(plat::RegRoot::Machine, key, "SITEM1071", plat::RegType::Number32, "abcd"));
    mgr.LoadShortcutItems();
    EXPECT_EQ(g_clientState.GetShortcutItemName(7), "#heal");
    EXPECT_EQ(g_clientState.GetShortcutItemValue(7), 5);
    EXPECT_EQ(g_clientState.GetShortcutItemName(3), "nothing");
    EXPECT_EQ(g_clientState.GetShortcutItemValue(3), 0);
    EXPECT_EQ(g_clientState.GetShortcutItemName(10), "nothing") << "a value of another type is missing";
    EXPECT_EQ(g_clientState.GetShortcutPage(), 0);

    g_clientState.m_worldName = "Gamma";
    // There is no key for this server, so the slots keep what the previous load left in them.
    mgr.LoadShortcutItems();
    EXPECT_EQ(g_clientState.GetShortcutItemName(7), "#heal") << "a server without a key changes nothing";
    // The fixture's destructor does not reset the service type, so it is done here for the tests
    // that follow.
    g_layoutTestService = 0;
}

TEST_F(WmLayoutTest, SkillUseLevelsNeedANameValueAndALevelUseSkill)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    ASSERT_EQ(lua.Run("function GetSkillIdName(id) return 'S' .. id end\n"
                      "function IsLevelUseSkill(id) return id ~= 2 end"),
        "");
    // The three tables get their sizes before the load. Counting from 8000, 45 entries end at
    // 8044; counting from 8200, 243 entries end at 8442. Those are the two high ids checked below.
    g_clientState.m_skillUseLevels.assign(5253, 0);
    g_clientState.m_skillUseLevels8000.assign(45, 0);
    g_clientState.m_skillUseLevels8200.assign(243, 0);
    g_clientState.m_login.selectedSlot = 2;
    const std::string key = std::string(kProgramKey) + "\\SkillUseLevelInfo";
    mgr.LoadSkillUseLevels();
    EXPECT_EQ(g_clientState.GetSkillUseLevel(1), 0) << "no key: nothing read";
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, key));
    // A value name is the skill's name followed by the character slot: S12 is skill 1 for slot 2,
    // S80442 is skill 8044 for slot 2. S11 belongs to slot 1, so its 7 must not show up for skill
    // 1.
    for (const auto& [name, level] : std::initializer_list<std::pair<const char*, std::uint32_t>> {
             { "S12", 4 }, { "S22", 6 }, { "S80442", 2 }, { "S84422", 9 }, { "S11", 7 } }) {
        ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, name, level));
    }
    // A level left over from before, to show that a skill without a stored value is set to 0 and
    // does not keep its 8.
    g_clientState.SetSkillUseLevel(3, 8);
    mgr.LoadSkillUseLevels();
    EXPECT_EQ(g_clientState.GetSkillUseLevel(1), 4);
    EXPECT_EQ(g_clientState.GetSkillUseLevel(2), 0) << "not a level-use skill";
    EXPECT_EQ(g_clientState.GetSkillUseLevel(3), 0) << "absent: set to 0";
    EXPECT_EQ(g_clientState.GetSkillUseLevel8000(8044), 2);
    EXPECT_EQ(g_clientState.GetSkillUseLevel8200(8442), 9);
    g_clientState.m_login.selectedSlot = 0;
    // The tables are global and the destructor leaves them alone, so they are emptied here.
    g_clientState.m_skillUseLevels.clear();
    g_clientState.m_skillUseLevels8000.clear();
    g_clientState.m_skillUseLevels8200.clear();
}

} // namespace
