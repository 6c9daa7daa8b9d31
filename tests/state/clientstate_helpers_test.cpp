/*
 * Checks the small helpers of CClientState that map a value to a value: skill levels, text and
 * name checks, number codes, item colours and alpha, head palettes and job names. Nearly all the
 * tests walk a table of cases chosen at the edges of a range, where a wrong bound would show.
 * Helpers that need a state get their members filled directly, time comes from a manual clock
 * installed for the test's scope, and the colour test supplies its own hook.
 */
#include "clientstatetesthooks.h"
#include "state/clientstate.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(ClientStateHelpers, SkillUseLevelsOutsideTheirTablesAreZero)
{
    CClientState state;
    // The tables get different fill values, so a result also tells which table answered. Their
    // sizes set the last valid ids: 5252 for the main table, 8044 for 45 entries from 8000, 8442
    // for 243 entries from 8200 and 10019 for 20 entries from 10000.
    state.m_skillUseLevels.assign(5253, 1);
    state.m_skillUseLevels10000.assign(20, 2);
    state.m_skillUseLevels8000.assign(45, 3);
    state.m_skillUseLevels8200.assign(243, 4);
    state.m_skillEffectA.assign(5253, 5);
    struct Case {
        int id;
        int level;
        int level8000;
        int level8200;
        int tableA;
    };
    // Id 0 has level 0 although its slot holds 1, while table A does answer for it. Id 8442 is
    // known just to GetSkillUseLevel8200; the general lookup covers the 8000 and 10000 tables but
    // not that one.
    for (const Case& c :
        std::vector<Case> { { 0, 0, 0, 0, 5 }, { 5252, 1, 0, 0, 5 }, { 5253, 0, 0, 0, -1 }, { 8000, 3, 3, 0, -1 },
            { 8044, 3, 3, 0, -1 }, { 8045, 0, 0, 0, -1 }, { 8442, 0, 0, 4, -1 }, { 8443, 0, 0, 0, -1 },
            { 10001, 2, 0, 0, -1 }, { 10019, 2, 0, 0, -1 }, { 10020, 0, 0, 0, -1 }, { -5, 0, 0, 0, -1 } }) {
        EXPECT_EQ(state.GetSkillUseLevel(c.id), c.level) << c.id;
        EXPECT_EQ(state.GetSkillUseLevel8000(c.id), c.level8000) << c.id;
        EXPECT_EQ(state.GetSkillUseLevel8200(c.id), c.level8200) << c.id;
        EXPECT_EQ(state.GetSkillEffectA(c.id), c.tableA) << c.id;
        EXPECT_EQ(state.GetSkillEffectB(c.id), -1) << "empty table " << c.id;
    }
}

TEST(ClientStateHelpers, TextChecks)
{
    struct Case {
        std::string text;
        bool number;
        std::string after;
    };
    for (Case c : std::vector<Case> { { "1,234", true, "1234 " }, { "1,,2", false, "1,2 " }, { "12a", false, "12a" },
             { "", true, "" }, { "1 2,", true, "1 2 " } }) {
        // IsNumberText edits its argument, so it gets a copy. The length stays the same: a removed
        // comma pulls the rest to the left and a blank fills the end, as in "1,234" to "1234 ". Of
        // two neighbouring commas one survives and makes "1,,2" no number.
        std::string text = c.text;
        EXPECT_EQ(CClientState::IsNumberText(text), c.number) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
    EXPECT_TRUE(CClientState::HasControlChar("a\tb"));
    EXPECT_TRUE(CClientState::HasControlChar("a\x7F"));
    // Bytes from 0x80 up are parts of multi-byte letters. As signed chars they are negative, so a
    // bare comparison with 0x20 would wrongly report them.
    EXPECT_FALSE(CClientState::HasControlChar("\xC7\xD1\xB1\xDB name"));
}

TEST(ClientStateHelpers, LookAlikeNames)
{
    // A result of 0 means that the names look alike, 1 that they differ enough.
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Two changed letters are still alike (Hanna and Hxnxa), three are not (Hanna and Hxyza). Two
    // extra letters in front pass as well, but six extra ones do not, so containing the other name
    // is not enough. The last pair differs in its three final letters and still counts as alike.
    for (const Case& c : std::vector<Case> { { "Illa", "lIla", 0 }, { "Bob", "Alice", 1 }, { "xyBob", "Bob", 0 },
             { "xBob", "Bob", 0 }, { "Bob", "", 1 }, { "Hanna", "Hxnxa", 0 }, { "Hanna", "Hxyza", 1 },
             { "Haanna", "Hanna", 0 }, { "Robert", "Rxbxrx", 1 }, { "abcdefgh", "ab", 1 },
             { "aaaaaaaaaaaaaaaaaaaaaaaXYZ", "aaaaaaaaaaaaaaaaaaaaaaaQRS", 0 } }) {
        EXPECT_EQ(CClientState::IsLookAlikeName(c.a, c.b), c.result) << c.a << " / " << c.b;
    }
}

TEST(ClientStateHelpers, NumberCodes)
{
    // The dash stands before the last three digits, so 1000 has it at position 1 and 100 has none.
    // There is just one however long the number is: ten digits give 11 characters. Zero gives an
    // empty code.
    std::string thousand = CClientState::MakeNumberCode(1000);
    ASSERT_EQ(thousand.size(), 5u);
    EXPECT_EQ(thousand[1], '-');
    EXPECT_EQ(CClientState::MakeNumberCode(100).find('-'), std::string::npos);
    EXPECT_EQ(CClientState::MakeNumberCode(100).size(), 3u);
    EXPECT_EQ(CClientState::MakeNumberCode(0), "");
    EXPECT_EQ(CClientState::MakeNumberCode(12345).size(), 6u);
    EXPECT_EQ(CClientState::MakeNumberCode(4294967295u).size(), 11u);

    std::set<char> digits;
    for (std::uint32_t d = 1; d <= 9; ++d) {
        digits.insert(CClientState::MakeNumberCode(d)[0]);
    }
    // Zero alone has no code, so its character is taken from the second place of 10.
    digits.insert(CClientState::MakeNumberCode(10)[1]);
    EXPECT_EQ(digits.size(), 10u) << "the code is a permutation of the digits";
}

TEST(ClientStateHelpers, ItemNameColours)
{
    SRecordedNotices notices;
    SClientStateHooks hooks = notices.Hooks();
    // A colour of 0 means that the hook has none to give, and the later rules decide.
    hooks.enchantColor = [](const SItemInfo& item) { return item.m_cards[0] != 0 ? 0xFF00FF00u : 0u; };
    SetClientStateHooks(hooks);
    struct Case {
        std::uint8_t identified;
        int card;
        std::uint16_t viewKind;
        std::uint32_t color;
    };
    // The cases follow the precedence: grey for an unidentified item even with a card, then the
    // hook's colour, then yellow for view kind 2, and white when nothing applies.
    for (const Case& c : std::vector<Case> { { 0, 4001, 2, 0xFFAAAAAA }, { 1, 4001, 2, 0xFF00FF00 },
             { 1, 0, 2, 0xFFFFFF00 }, { 1, 0, 0, 0xFFFFFFFF } }) {
        SItemInfo item;
        item.m_isIdentified = c.identified;
        item.m_cards[0] = c.card;
        item.m_viewKind = c.viewKind;
        EXPECT_EQ(CClientState::GetItemNameColor(item), c.color);
    }
}

TEST(ClientStateHelpers, TimeValues)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    CClientState state;
    // The values are two alpha ends and a period in milliseconds. Alpha climbs from the lower end
    // to the higher in half a period and falls back in the other half: item 1 at 250 gives 255 *
    // 250 / 500, cut to 127. Item 2 has its ends swapped and still starts at 50. Periods of 0 and
    // 1 give the higher end, ends outside 0 to 255 are clamped, and an unlisted item is opaque.
    state.m_transparentItemInfo = { { 1, { 0, 255, 1000 } }, { 2, { 200, 50, 1000 } }, { 3, { 10, 20, 0 } },
        { 4, { 10, 20, 1 } }, { 5, { 30, 30, 0 } }, { 6, { -50, 400, 1000 } } };
    struct Case {
        std::uint32_t now;
        int itemId;
        int alpha;
    };
    for (const Case& c : std::vector<Case> { { 0, 1, 0 }, { 500, 1, 255 }, { 250, 1, 127 }, { 750, 1, 127 },
             { 3000, 1, 0 }, { 500, 2, 200 }, { 0, 2, 50 }, { 0, 3, 20 }, { 7, 4, 20 }, { 1, 5, 30 }, { 0, 99, 255 },
             { 0, 6, 0 }, { 500, 6, 255 } }) {
        clock.SetMs(c.now);
        EXPECT_EQ(state.GetTransparentItemAlpha(c.itemId), c.alpha) << c.itemId << " at " << c.now;
    }

    state.m_loginTime = 1000;
    clock.SetMs(1100);
    // 72 is taken off the elapsed time: 1100 - 1000 - 72 = 28.
    EXPECT_EQ(state.GetConnectionAge(), 28u);
    clock.SetMs(5);
    EXPECT_EQ(state.GetConnectionAge(), 5u - 1000u - 72u) << "wraps like the millisecond timer";
}

TEST(ClientStateHelpers, SmallValueHelpers)
{
    CClientState state;
    // Filled with 9 so that the reset to zeros is visible. The choices are checked just for their
    // range, 0 to 11.
    state.m_makeCharDefaults.values.fill(9);
    state.ResetCharSelectState();
    for (int choice : state.m_makeCharDefaults.choices) {
        EXPECT_GE(choice, 0);
        EXPECT_LT(choice, 12);
    }
    EXPECT_EQ(state.m_makeCharDefaults.values, (std::array<int, 12> {}));

    int bits = 0x41;
    // Clears bit 0x40 in place, 0x41 to 1, and returns the address it was given.
    EXPECT_EQ(CClientState::ClearOptionFlag40(bits), &bits);
    EXPECT_EQ(bits, 1);

    struct Case {
        int palette;
        int kind;
        int result;
    };
    // A palette of 0 is replaced: kind 1 gives 2 and kind 6 gives 7, while kinds 0 and 7, outside
    // that range, give 1. A palette that is already set, like 3, stays.
    for (const Case& c : std::vector<Case> { { 0, 1, 2 }, { 0, 6, 7 }, { 0, 7, 1 }, { 0, 0, 1 }, { 3, 5, 3 } }) {
        int palette = c.palette;
        CClientState::FillDefaultHeadPalette(palette, c.kind);
        EXPECT_EQ(palette, c.result);
    }

    state.m_jobSpriteNamesAlt = { "novice", "swordman" };
    EXPECT_EQ(state.GetJobResourceText(1), "swordman");
    EXPECT_EQ(state.GetJobResourceText(2), "");
    EXPECT_EQ(state.GetJobResourceText(-1), "");
}

} // namespace
