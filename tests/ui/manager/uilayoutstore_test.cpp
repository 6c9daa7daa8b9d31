/*
 * Checks the rules for stored window placements: which records are accepted, what replaces them,
 * and how the window factory hands them to windows. A record is a position, a size and a few extra
 * values whose meaning depends on the window's key. The validity, default and fitting checks work
 * on loose records and a given screen size, while the reset and factory tests use the records a
 * store keeps. Several windows can share one record, which is then found under a single key. One
 * validity rule also reads the global client state, so that test puts the state back.
 */
#include "state/clientstate.h"
#include "ui/manager/uilayoutstore.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

constexpr SLayoutScreen kLayoutScreen800 { 800, 600 };

// Extra values fill record.more from the front and the rest stay zero, so a short list equals one
// padded with zeros. The list must not be longer than record.more, as the copy doesn't check.
SPlacementRecord LayoutRecord(int x, int y, int w, int h, std::initializer_list<std::int32_t> more = {})
{
    SPlacementRecord record { x, y, w, h, {} };
    std::copy(more.begin(), more.end(), record.more.begin());
    return record;
}

// Each rejected record mostly differs from an acceptable one in a single respect. On the 800 wide
// screen the item window at 700 would end at 700 + 280 = 980, and the shortcut bar at 600 + 290 =
// 890. The item window's fifth extra value may be 4 but not 5, and the folded status window is
// accepted only with 120 as its remembered height.
TEST(UILayoutStore, ValidityRules)
{
    struct Case {
        const char* name;
        int key;
        SPlacementRecord record;
        bool valid;
    };
    const Case cases[] = {
        { "item window in place", 8, LayoutRecord(0, 120, 280, 120, { 120, 3, 3, 3, 4, 0 }), true },
        { "item window off screen", 8, LayoutRecord(700, 120, 280, 120, { 120, 0, 3, 3, 4 }), false },
        { "item window radio out of range", 8, LayoutRecord(0, 120, 280, 120, { 120, 0, 3, 3, 5 }), false },
        { "item window negative tab", 8, LayoutRecord(0, 120, 280, 120, { 120, -1, 3, 3, 4 }), false },
        { "shortcut bar off screen", 36, LayoutRecord(600, 0, 290, 67), false },
        { "shortcut bar too high", 36, LayoutRecord(0, 0, 290, 137), false },
        { "basic information compact", 0, LayoutRecord(0, 0, 220, 55), true },
        { "basic information 60 high", 0, LayoutRecord(0, 0, 220, 60), false },
        { "status folded", 11, LayoutRecord(0, 0, 280, 17, { 120 }), true },
        { "status with another original height", 11, LayoutRecord(0, 0, 280, 17, { 130 }), false },
        { "equipment 345 without the extra panel", 10, LayoutRecord(0, 0, 280, 345, { 167 }), false },
        { "achievement tracer at the edge", 271, LayoutRecord(0, 100, 0, 0), false },
        { "achievement tracer inside", 271, LayoutRecord(1, 100, 0, 0), true },
        { "say dialogue of another size", 16, LayoutRecord(0, 0, 281, 180), false },
        { "shop wider than its minimum", 22, LayoutRecord(0, 0, 400, 300), true },
        { "guild page out of range", 60, LayoutRecord(0, 34, 400, 317, { 7 }), false },
        { "option record is never valid", 13, LayoutRecord(185, 300, 250, 60, { 60 }), false },
        { "unknown key", 5, LayoutRecord(0, 0, 10, 10), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UILayoutStore::IsValid(c.key, c.record, kLayoutScreen800), c.valid) << c.name;
    }
    // The same equipment record that the table rejects becomes valid while the extra panel is
    // open. The flag is global and must be cleared again for later tests.
    g_clientState.SetEquipExtraPanelOpen(true);
    EXPECT_TRUE(UILayoutStore::IsValid(10, LayoutRecord(0, 0, 280, 345, { 167 }), kLayoutScreen800));
    g_clientState.SetEquipExtraPanelOpen(false);
}

TEST(UILayoutStore, DefaultsFollowTheScreen)
{
    // Each listed field starts at a value other than its default, so one that SetDefault left
    // alone would fail the comparison.
    SPlacementRecord item = LayoutRecord(700, 5, 1, 1, { 9, 9, 9, 9, 9, 9 });
    UILayoutStore::SetDefault(8, item, kLayoutScreen800);
    EXPECT_EQ(item, LayoutRecord(0, 120, 280, 120, { 120, 0, 3, 3, 4, 0 }));
    SPlacementRecord shortcut;
    UILayoutStore::SetDefault(36, shortcut, kLayoutScreen800);
    EXPECT_EQ(shortcut, LayoutRecord(230, 0, 290, 67, { 1 }));
    SPlacementRecord basic;
    UILayoutStore::SetDefault(0, basic, kLayoutScreen800);
    EXPECT_EQ(basic, LayoutRecord(0, 0, 220, 134));
    SPlacementRecord identify;
    UILayoutStore::SetDefault(73, identify, { 1024, 768 });
    EXPECT_EQ(identify, LayoutRecord(392, 320, 200, 200));
    SPlacementRecord storeSub;
    UILayoutStore::SetDefault(149, storeSub, kLayoutScreen800);
    EXPECT_EQ(storeSub, LayoutRecord(60, 205, 140, 145));
}

TEST(UILayoutStore, ResetWritesMostRecordsOnce)
{
    UILayoutStore store;
    ASSERT_NE(store.Record(22), nullptr);
    EXPECT_EQ(store.Record(160), nullptr) << "windows sharing a record name its key";
    store.Record(37)->more[0] = 1; // the skill list was open
    store.ResetLayout(kLayoutScreen800);
    EXPECT_EQ(*store.Record(22), LayoutRecord(0, 120, 280, 312));
    EXPECT_EQ(store.Record(37)->more[0], 1) << "SHOW is not reset";
    EXPECT_EQ(*store.Record(68), SPlacementRecord {}) << "the friend option record waits for its own default";
    // A changed x survives the second reset, which shows that the store remembers having been
    // reset and leaves its records alone.
    store.Record(22)->x = 5;
    store.ResetLayout(kLayoutScreen800);
    EXPECT_EQ(store.Record(22)->x, 5) << "once per run";
}

TEST(UILayoutStore, NavigationRecordIsFitted)
{
    // The size is fixed first and the position clamped to it: width 228 gives x = 1024 - 228 =
    // 796, and the negative y becomes 0.
    SPlacementRecord navigation = LayoutRecord(900, -5, 500, 10, { 0 });
    UILayoutStore::FitNavigationRecord(navigation, { 1024, 768 });
    EXPECT_EQ(navigation, LayoutRecord(796, 0, 228, 338, { 0 }));
    // With the first extra value at 1 the width becomes 272, so the x of 796 no longer fits and
    // moves to 1024 - 272 = 752. The y of 700 moves to 768 - 338 = 430.
    navigation.more[0] = 1;
    navigation.y = 700;
    UILayoutStore::FitNavigationRecord(navigation, { 1024, 768 });
    EXPECT_EQ(navigation, LayoutRecord(752, 430, 272, 338, { 1 }));
}

using WmPlacementTest = WmFixture;

TEST_F(WmPlacementTest, FactorySendsTheSharedRecordsAddress)
{
    Register({ 22, 160, 28 });
    UIWindow* shop = mgr.MakeWindow(22);
    UIWindow* second = mgr.MakeWindow(160);
    UIWindow* chatRoom = mgr.MakeWindow(28);
    ASSERT_TRUE(shop && second && chatRoom);
    // The address is narrowed to int before it is turned into text, and the logged message values
    // have to be written the same way for the entries to match.
    const auto address
        = [](SPlacementRecord* record) { return std::to_string(int(reinterpret_cast<std::intptr_t>(record))); };
    const std::string shared = address(mgr.Layout().Record(22));
    // Windows 22 and 160 log under the same name, so the count of 2 means that both received the
    // one shared address.
    EXPECT_EQ(std::count(log.begin(), log.end(), "made0:SendMsg(34," + shared + ")"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "made0:SendMsg(53," + address(mgr.Layout().Record(28)) + ")"), 1)
        << "the chat room gets its record with message 53";
}

} // namespace
