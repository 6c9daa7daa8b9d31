/*
 * Exercises the shortcut bars of CClientState: setting and clearing entries, paging, spare
 * entries, named items and the cooldown gauges tied to slots. The fixture gives the state a small
 * Lua script that says which skill has a choosable level, a clock the tests set by hand, and hooks
 * that turn each game mode message into a line of text. Tests fill the banks directly, make one
 * call, then compare both the entries and the messages. The log collects until it is taken, so a
 * test empties it before the call it wants to look at.
 */
#include "clientstatetesthooks.h"
#include "support/manualclock.h"
#include "support/statelua.h"

#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Skill 28's use level can be chosen; every other skill's cannot.
constexpr const char* kShortcutsScript = "function IsLevelUseSkill(id) return id == 28 end\n";

// Adds a game mode hook to the recorder's own hooks. Each message becomes its three numbers with
// spaces between, so "311 2 0" is message 311 with entry index 2 on bar 0. The lambda needs no
// capture because Record is static.
SClientStateHooks ShortcutsHooks(SRecordedNotices& notices)
{
    SClientStateHooks hooks = notices.Hooks();
    hooks.sendGameModeMsg = [](int message, int value1, int value2) {
        SRecordedNotices::Record(std::to_string(message) + " " + std::to_string(value1) + " " + std::to_string(value2));
    };
    return hooks;
}

SShortcutEntry ShortcutsEntry(int kind, int id, int level)
{
    // The casts are needed because brace initialisation refuses to narrow an int variable. They
    // also cut silently: a kind keeps 8 bits and a level 16.
    return { static_cast<std::uint8_t>(kind), static_cast<std::uint32_t>(id), static_cast<std::uint16_t>(level) };
}

// A cooldown of `id` ending at `endMs` with a bar gauge at each of the visible slots.
SShortcutCooldown BarCooldown(std::uint32_t id, std::uint32_t endMs, std::vector<int> slots)
{
    SShortcutCooldown cooldown;
    cooldown.id = id;
    cooldown.endMs = endMs;
    for (const int slot : slots) {
        SCooldownGauge gauge;
        gauge.place.slot = slot;
        cooldown.shortcutGauges.push_back(gauge);
    }
    return cooldown;
}

// Member order matters here: the Lua holder is built on the state and the scoped clock on the
// manual clock, so each must follow what it uses. The hooks are set in the constructor's body,
// when the notices they write to already exist.
class ShortcutsTest : public ::testing::Test {
protected:
    ShortcutsTest()
        : m_lua(m_state, kShortcutsScript)
        , m_scopedClock(m_clock)
    {
        SetClientStateHooks(ShortcutsHooks(m_notices));
    }

    std::vector<std::string> TakeLog()
    {
        // Swapping with an empty vector hands the lines over and clears the log in one step, so
        // the next call returns only what came after this one.
        std::vector<std::string> log;
        log.swap(m_notices.log);
        return log;
    }

    CClientState m_state;
    ScopedStateMainLua m_lua;
    SRecordedNotices m_notices;
    ManualClock m_clock { 1000 };
    ScopedClock m_scopedClock;
};

TEST_F(ShortcutsTest, SetEntryRemovesDuplicatesOfTheShownPage)
{
    ASSERT_EQ(m_lua.Error(), "");
    // A reference to the bank itself, so the reset for each case below empties the state's own
    // entries.
    auto& bank = m_state.m_shortcutBanks[0];
    struct Case {
        const char* what;
        std::vector<std::pair<int, SShortcutEntry>> before;
        SShortcutEntry set;
        int slot;
        int bar;
        std::vector<int> emptied; // bank entries of bar 0 that end empty
        std::vector<int> kept;
        std::vector<std::string> log;
    };
    // A page is nine entries. In the first case the duplicate at 0 is on the shown page and goes,
    // while the one at 9 is on the next page and stays. The removal is reported before the new
    // entry, hence "311 0 0" ahead of "311 2 0". Bar 2 still sends its message though no bank
    // changes, while slot 40 sends none.
    const Case cases[] = {
        { "a fixed-level skill stands once per page, whatever its level",
            { { 0, ShortcutsEntry(1, 29, 1) }, { 9, ShortcutsEntry(1, 29, 1) } }, ShortcutsEntry(1, 29, 3), 2, 0, { 0 },
            { 9 }, { "311 0 0", "311 2 0" } },
        { "a choosable skill may stand at other levels",
            { { 0, ShortcutsEntry(1, 28, 1) }, { 1, ShortcutsEntry(1, 28, 3) } }, ShortcutsEntry(1, 28, 3), 4, 0, { 1 },
            { 0 }, { "311 1 0", "311 4 0" } },
        { "another kind with the same id stays", { { 5, ShortcutsEntry(2, 29, 1) } }, ShortcutsEntry(1, 29, 1), 2, 0,
            {}, { 5 }, { "311 2 0" } },
        { "bar 2 has no bank", { { 7, ShortcutsEntry(1, 29, 1) } }, ShortcutsEntry(1, 29, 1), 7, 2, {}, { 7 },
            { "311 7 2" } },
        { "a slot outside the bank writes nothing", { { 0, ShortcutsEntry(1, 29, 1) } }, ShortcutsEntry(1, 29, 1), 40,
            0, {}, { 0 }, {} },
        { "clearing", { { 3, ShortcutsEntry(1, 29, 1) } }, ShortcutsEntry(1, 0, 0), 3, 0, { 3 }, {}, { "311 3 0" } },
    };
    for (const Case& c : cases) {
        bank = {};
        for (const auto& [index, entry] : c.before) {
            bank[index] = entry;
        }
        // Drops lines left from earlier work, so the comparison sees this case's messages alone.
        TakeLog();
        m_state.SetShortcutEntry(c.set.kind, static_cast<int>(c.set.id), c.set.level, c.slot, c.bar);
        EXPECT_EQ(TakeLog(), c.log) << c.what;
        for (int index : c.emptied) {
            EXPECT_EQ(bank[index], SShortcutEntry {}) << c.what << " " << index;
        }
        for (int index : c.kept) {
            EXPECT_NE(bank[index], SShortcutEntry {}) << c.what << " " << index;
        }
        // The new entry can be looked up only if something was written: not when clearing, not for
        // a bar without a bank, and not for a slot past the end.
        if (c.set.id != 0 && c.bar == 0 && c.slot < CClientState::kShortcutSlots) {
            EXPECT_EQ(bank[c.slot], c.set) << c.what;
        }
    }
}

TEST_F(ShortcutsTest, PagesChooseTheBankIndex)
{
    m_state.m_shortcutBarPages = { 3, 4 };
    // Bar 0 is three pages on: 5 + 3 * 9 = 32.
    EXPECT_EQ(m_state.GetShortcutSlotIndex(5, 0), 32);
    EXPECT_EQ(m_state.GetShortcutSlotIndex(5, 1), 5); // 5 + 36, wrapped once
    // Bar 2 has no page of its own, so the slot comes back unchanged.
    EXPECT_EQ(m_state.GetShortcutSlotIndex(5, 2), 5);
    m_state.m_shortcutBarPages = { 0, 0 };
    EXPECT_EQ(m_state.GetShortcutSlotIndex(5, 0), 5);

    // Shown page 1 with bar 1 three pages on: the page's nine are 0..8 and slot 5 is 32.
    m_state.m_shortcutPage = 1;
    // The page searched for duplicates starts at 9 + 3 * 9 = 36, which wraps to 0. The entry to
    // write takes only the bar's page, 5 + 27 = 32. So the duplicate at 0 is removed although the
    // new entry lands outside those nine.
    m_state.m_shortcutBarPages = { 0, 3 };
    m_state.m_shortcutBanks[1][0] = ShortcutsEntry(1, 29, 1);
    m_state.SetShortcutEntry(1, 29, 2, 5, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "311 0 1", "311 32 1" }));
    EXPECT_EQ(m_state.m_shortcutBanks[1][32], ShortcutsEntry(1, 29, 2));

    // A page that puts the nine outside the bank writes nothing.
    m_state.m_shortcutPage = 7;
    m_state.m_shortcutBarPages = { 0, 0 };
    // Slot 5 would be a valid index by itself; it is the shown page that stops both the write and
    // the message.
    m_state.SetShortcutEntry(1, 29, 2, 5, 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ShortcutsTest, CooldownDisplaysLeaveWithTheirEntry)
{
    // Times are 32-bit milliseconds that wrap. From 0xFFFFFF00 to 0x100 is 0x200, or 512 ms ahead,
    // so that cooldown still runs; with the two swapped it ended 512 ms ago.
    const struct {
        std::uint32_t now;
        std::uint32_t end;
        bool removed;
    } cases[] = {
        { 1000, 5000, true },
        { 5000, 1000, false }, // already over
        { 0xFFFFFF00u, 0x100u, true }, // running across the clock's wrap
        { 0x100u, 0xFFFFFF00u, false },
    };
    for (const auto& c : cases) {
        m_clock.SetMs(c.now);
        m_state.m_shortcutBanks[0] = {};
        m_state.m_shortcutBanks[0][0] = ShortcutsEntry(1, 29, 1);
        m_state.m_shortcutCooldowns = { BarCooldown(29, c.end, { 4, 0 }) };
        // Setting the skill at slot 2 empties slot 0 as a duplicate. While the cooldown runs, the
        // gauge at slot 0 goes with it and the one at slot 4 stays, leaving one of two.
        m_state.SetShortcutEntry(1, 29, 1, 2, 0);
        EXPECT_EQ(m_state.m_shortcutCooldowns.front().shortcutGauges.size(), c.removed ? 1u : 2u)
            << c.now << " " << c.end;
    }

    // Clearing a slot takes the first display record of that slot, over all cooldowns.
    m_state.m_shortcutCooldowns = { BarCooldown(7, 0, { 1 }), BarCooldown(8, 0, { 3 }), BarCooldown(9, 0, { 3 }) };
    // The clock still stands at 0x100 from the last case, so these ends of 0 have passed; clearing
    // removes the gauge all the same. Cooldowns 8 and 9 both show slot 3, and only 8 loses its
    // gauge.
    m_state.SetShortcutEntry(1, 0, 0, 3, 0);
    EXPECT_EQ(m_state.m_shortcutCooldowns.front().shortcutGauges.size(), 1u);
    EXPECT_TRUE(std::next(m_state.m_shortcutCooldowns.begin())->shortcutGauges.empty());
    EXPECT_EQ(m_state.m_shortcutCooldowns.back().shortcutGauges.size(), 1u);
}

TEST_F(ShortcutsTest, SpareEntriesAndPackedEntries)
{
    ASSERT_EQ(m_lua.Error(), "");
    m_state.m_spareShortcuts[0] = ShortcutsEntry(2, 29, 1); // another kind, same fixed-level skill
    m_state.SetSpareShortcutEntry(1, 29, 5, 1);
    EXPECT_EQ(m_state.m_spareShortcuts[0], SShortcutEntry {});
    EXPECT_EQ(m_state.m_spareShortcuts[1], ShortcutsEntry(1, 29, 5));
    // Spare entries are reported with numbers that follow the 36 of a bank, so spare 0 is 36 and
    // spare 1 is 37. Unlike in a bank, the duplicate was removed although its kind differed.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "311 36 0", "311 37 0" }));
    m_state.SetSpareShortcutEntry(1, 29, 5, 2); // no such entry
    EXPECT_TRUE(TakeLog().empty());
    // Id 0 clears whatever the other values are: kind 1 and level 5 must not be left behind in the
    // entry.
    m_state.SetSpareShortcutEntry(1, 0, 5, 0);
    EXPECT_EQ(m_state.m_spareShortcuts[0], SShortcutEntry {});
    TakeLog();

    // Kind in the low byte, then the id's four bytes, then the level.
    const std::uint64_t packed = 1u | (29ull << 8) | (3ull << 40);
    EXPECT_TRUE(CClientState::IsShortcutForSkill(packed, 1, 29, 3));
    EXPECT_TRUE(CClientState::IsShortcutForSkill(packed, 1, 29, 9)); // level not choosable
    EXPECT_FALSE(CClientState::IsShortcutForSkill(packed, 2, 29, 3));
    // The ull suffixes matter, since a shift by 40 does not fit a 32-bit int. Skill 28 has a
    // choosable level, so here the level must match too: 3 does and 9 does not.
    const std::uint64_t choosable = 1u | (28ull << 8) | (3ull << 40);
    EXPECT_TRUE(CClientState::IsShortcutForSkill(choosable, 1, 28, 3));
    EXPECT_FALSE(CClientState::IsShortcutForSkill(choosable, 1, 28, 9));

    m_state.m_shortcutBanks[1][20] = ShortcutsEntry(1, 10010, 1);
    m_state.m_shortcutBanks[0][3] = ShortcutsEntry(1, 10020, 1);
    m_state.m_shortcutBanks[0][4] = ShortcutsEntry(0, 10005, 1);
    // Only the kind 1 entry with id 10010 is reported, with its index 20 and bar 1. The one with
    // id 10020 and the one of kind 0 send nothing.
    m_state.RefreshGuildSkillShortcuts();
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "311 20 1" }));

    // Empties the first bank but leaves the second; ClearShortcutData below clears that one as
    // well.
    m_state.ClearShortcutSlots();
    EXPECT_EQ(m_state.m_shortcutBanks[0][3], SShortcutEntry {});
    EXPECT_EQ(m_state.m_shortcutBanks[1][20], ShortcutsEntry(1, 10010, 1));
    m_state.ClearShortcutData();
    EXPECT_EQ(m_state.m_shortcutBanks[1][20], SShortcutEntry {});
}

TEST_F(ShortcutsTest, NamedItemsMoveAsPairs)
{
    m_state.SetShortcutItemName("potion", 7, 2);
    m_state.SetShortcutItemName("potion", 8, 4); // the same name with another value stays
    EXPECT_EQ(m_state.m_shortcutItemNames[2], "potion");
    EXPECT_EQ(m_state.GetShortcutItemValue(2), 7);
    // Name and value together identify an item. Potion 7 moves from slot 2 to slot 5, and slot 2
    // falls back to "nothing" and 0, while potion 8 in slot 4 is another item and stays.
    m_state.SetShortcutItemName("potion", 7, 5);
    EXPECT_EQ(m_state.m_shortcutItemNames[2], "nothing");
    EXPECT_EQ(m_state.GetShortcutItemValue(2), 0);
    EXPECT_EQ(m_state.m_shortcutItemNames[4], "potion");
    EXPECT_EQ(m_state.GetShortcutItemValue(5), 7);

    // 35 is the last valid index. A write to 36 is dropped, and a read outside the range, below or
    // above, gives 0.
    m_state.SetShortcutItemValue(9, 35);
    m_state.SetShortcutItemValue(9, 36);
    EXPECT_EQ(m_state.GetShortcutItemValue(35), 9);
    EXPECT_EQ(m_state.GetShortcutItemValue(36), 0);
    EXPECT_EQ(m_state.GetShortcutItemValue(-1), 0);
    m_state.ClearShortcutItemValues();
    EXPECT_EQ(m_state.GetShortcutItemValue(35), 0);
}

} // namespace
