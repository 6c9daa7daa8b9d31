/*
 * Checks the rules that decide from a job id, a weapon value or an option word, mostly through
 * tables of edge cases. These rules are free or static functions without state, except for the
 * attack motion, which turns item ids into types through a hook and a Lua script. That test
 * therefore runs once with neither and once with both installed, and then puts the hooks back.
 */
#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/optionbits.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Bits are counted from zero: 0x20 is 1 << 5, 0x4000000 is 1 << 26 and 0x10000000 is 1 << 28. A
// "changed" check compares the bit in two words, so equal words answer false even when the bit is
// set.
TEST(OptionBits, TestAndChangedTest)
{
    EXPECT_FALSE(IsOptionBit5Changed(0x20, 0x20));
    EXPECT_TRUE(IsOptionBit5Changed(0x20, 0));
    EXPECT_TRUE(IsOptionBit5(0x20));
    EXPECT_FALSE(IsOptionBit4(0x20));
    EXPECT_TRUE(IsOptionBit28(0x10000000));
    EXPECT_TRUE(IsOptionBit26Changed(0, 0x4000000));
    EXPECT_TRUE(IsZero(0));
    EXPECT_FALSE(IsZero(0x80000000));
    // 1 | 0x40 = 0x41: setting bit 6 keeps the bits that were already there.
    EXPECT_EQ(SetOptionBit6(1), 0x41u);
}

TEST(OptionBits, TextChecks)
{
    EXPECT_TRUE(IsAsciiText(""));
    EXPECT_TRUE(IsAsciiText("abc ~"));
    EXPECT_FALSE(IsAsciiText("a한"));
    // Empty text has no edge at all, yet it counts as having a blank there, so a caller that
    // refuses edge blanks refuses empty text too.
    EXPECT_TRUE(CClientState::HasEdgeBlank(""));
    EXPECT_TRUE(CClientState::HasEdgeBlank(" ab"));
    EXPECT_TRUE(CClientState::HasEdgeBlank("ab "));
    EXPECT_FALSE(CClientState::HasEdgeBlank("a b"));
    for (int ch : { '-', 'h', 'o' }) {
        EXPECT_FALSE(IsNotHyphenHO(ch));
    }
    // The check is case sensitive: 'h' is one of the three characters, 'H' is not.
    EXPECT_TRUE(IsNotHyphenHO('H'));
    EXPECT_TRUE(IsNotHyphenHO(0));
}

TEST(JobRules, PlayerAndNpcRanges)
{
    // The rows sit on the edges of the two accepted ranges, 0 to 30 and 4001 to 5999, with the
    // first value outside each edge.
    const std::pair<int, bool> pc[] = { { 0, true }, { 30, true }, { 4001, true }, { 5999, true }, { 31, false },
        { 4000, false }, { 6000, false }, { -1, false } };
    for (const auto& [job, expected] : pc) {
        EXPECT_EQ(CClientState::IsPcJob(job), expected) << job;
    }
    // Here the edges are 45 to 999 and an upper range that ends at 19998.
    const std::pair<int, bool> npc[] = { { 44, false }, { 45, true }, { 999, true }, { 1000, false }, { 10001, true },
        { 19998, true }, { 19999, false } };
    for (const auto& [job, expected] : npc) {
        EXPECT_EQ(CClientState::IsNpcJob(job), expected) << job;
    }
    EXPECT_TRUE(CClientState::IsJobSet4054(4054));
    EXPECT_TRUE(CClientState::IsJobSet4054(4178));
    // 4113 lies between two members and is still no member, so the set cannot be replaced by a
    // comparison with its lowest and highest id.
    EXPECT_FALSE(CClientState::IsJobSet4054(4113));
}

TEST(JobRules, ShieldSprites)
{
    struct Case {
        int job;
        int view;
        bool expected;
    };
    // The highest accepted small view depends on the job: 4 for job 7, 2 for job 4 and 1 for job
    // 0. View 2001 is accepted for job 0 but refused for 13 and 4219. The neighbours 4218 and 4219
    // differ as well, so these ids cannot be treated as one block.
    const Case cases[] = { { 7, 1, true }, { 7, 4, true }, { 7, 5, false }, { 13, 2001, false }, { 13, 1, false },
        { 0, 1, true }, { 0, 2, false }, { 0, 2001, true }, { 4, 2, true }, { 4, 3, false }, { 24, 1, false },
        { 4253, 1, false }, { 4219, 2001, false }, { 4218, 3, true } };
    for (const Case& c : cases) {
        EXPECT_EQ(CClientState::HasShieldSprite(c.job, c.view), c.expected) << c.job << " " << c.view;
    }
}

TEST(JobRules, WeaponsDrawnFromTheJobSprite)
{
    struct Case {
        int job;
        std::uint64_t weapon;
        bool expected;
    };
    // The weapon is a 64-bit value with one part in the upper 32 bits. For job 4001 the value 2
    // passes, but 2 with a 1 in the upper half does not, so the upper half must not be cut off
    // before the comparison. Job 4050 accepts even all bits set, and a negative job still gets an
    // answer.
    const Case cases[] = { { 4001, 2, true }, { 4001, 2 + (1ULL << 32), false }, { 4001, 3, false },
        { 4050, 0xFFFFFFFFFFFFFFFFULL, true }, { 4051, 0, true }, { 20, 1, true }, { 20, 11, false }, { 1, 9, true },
        { 1, 10, false }, { 24, 17, true }, { 4222, 22, true }, { -5, 1, true }, { -5, 2, false } };
    for (const Case& c : cases) {
        EXPECT_EQ(CClientState::IsJobWeaponAllowed(c.job, c.weapon), c.expected) << c.job << " " << c.weapon;
    }
}

TEST(JobRules, SecondAttackMotion)
{
    CClientState state; // no Lua state: the weapon id is its own type
    struct Case {
        int job;
        int variant;
        // Signed so that the table can hold -7; the cast at the call turns it into the large
        // unsigned value the method takes.
        std::int64_t weapon;
        bool expected;
    };
    // The variant can turn the answer round: job 9 accepts weapon 23 with variant 0 and refuses it
    // with variant 1, while weapon 1 passes with variant 1.
    const Case cases[] = { { 0, 1, 2, true }, { 0, 0, 2, false }, { 0, 2, 2, false }, { 0, 0, 1, true },
        { 4004, 0, 11, false }, { 4004, 0, 3, true }, { 4004, 0, -7, true }, { 9, 0, 23, true }, { 9, 1, 1, true },
        { 9, 1, 23, false }, { 7, 0, 4, true }, { 15, 0, 0, true }, { 4300, 0, 1, false } };
    for (const Case& c : cases) {
        EXPECT_EQ(state.UsesSecondAttackMotion(c.job, c.variant, static_cast<std::uint64_t>(c.weapon)), c.expected)
            << c.job << " " << c.variant << " " << c.weapon;
    }

    // Item ids become types through the item table; the assassins' pairs through the pair's
    // class (two daggers make 25). The script maps type 3 to 16.
    SClientStateHooks hooks;
    // Item 1201 becomes type 3, which the script then turns into 16, and item 1202 becomes type 4,
    // which the script leaves as it is.
    hooks.itemViewClass = [](int itemId) { return itemId == 1201 ? 3 : itemId == 1202 ? 4 : 0; };
    SetClientStateHooks(hooks);
    TempInstallRoot root;
    root.WriteFile("Weapons.lua", "function GetRealWeaponId(t) if t == 3 then return 16 end return t end\n");
    state.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(state.m_luaBridge->Open());
    ASSERT_TRUE(state.m_luaBridge->LoadFile("Weapons", false, true));
    EXPECT_TRUE(state.UsesSecondAttackMotion(12, 0, 1201));
    // Packs two weapons into one value, 1201 in the lower 32 bits and 1202 in the upper. The ULL
    // suffix is needed, as shifting a plain int by 32 is undefined.
    EXPECT_TRUE(state.UsesSecondAttackMotion(12, 0, 1201 | (1202ULL << 32)));
    EXPECT_TRUE(state.UsesSecondAttackMotion(7, 0, 1202 | (1202ULL << 32)));
    EXPECT_EQ(state.GetRealWeaponId(3), 16);
    // The hooks are shared by the whole process and this test has no fixture to reset them, so
    // they are cleared by hand before the next test runs.
    SetClientStateHooks({});
}

} // namespace
