/*
 * Checks how a character record, a byte buffer with fields at fixed offsets, is taken over into
 * the members of CClientState. A helper fills a record with mostly different values, so that a
 * field read at a wrong offset or with a wrong width shows as a mismatch. Both tests hand such a
 * record to ApplyCharacterRecord on a fresh state and then compare members; the second varies just
 * the job and the body palette.
 */
#include "state/characterrecord.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

namespace {

SCharacterRecord ChosenCharacterRecord(int job, std::int16_t bodyPalette)
{
    SCharacterRecord record;
    record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, 150001);
    // Needs more than 32 bits: cut to 32 it would read back as 0x3456789A.
    record.Set<std::int64_t>(SCharacterRecord::kBaseExp, 0x123456789A);
    record.Set<std::uint32_t>(12, 5000); // money
    record.Set<std::int64_t>(16, 77); // job experience
    record.Set<std::uint32_t>(24, 9); // job level
    record.Set<std::uint32_t>(36, 0x20); // option bits
    // Negative to pin the sign: the same 16 bits read as unsigned would give 65533.
    record.Set<std::int16_t>(SCharacterRecord::kStatusPoints, -3);
    record.Set<std::uint32_t>(SCharacterRecord::kHp, 40);
    record.Set<std::uint32_t>(SCharacterRecord::kMaxHp, 50);
    record.Set<std::int16_t>(SCharacterRecord::kSp, 11);
    record.Set<std::int16_t>(SCharacterRecord::kMaxSp, 12);
    record.Set<std::int16_t>(SCharacterRecord::kJob, static_cast<std::int16_t>(job));
    record.Set<std::int16_t>(SCharacterRecord::kLook1, 7);
    record.Set<std::int16_t>(SCharacterRecord::kBaseLevel, 33);
    record.Set<std::int16_t>(SCharacterRecord::kSkillPoints, 4);
    record.Set<std::int16_t>(SCharacterRecord::kLook8, 3);
    record.Set<std::int16_t>(SCharacterRecord::kLook9, bodyPalette);
    for (int i = 0; i < 6; ++i) {
        record.bytes[SCharacterRecord::kStats + i] = static_cast<std::uint8_t>(i + 1);
    }
    record.bytes[119] = 0x5A; // flag byte
    record.Set<std::uint32_t>(142, 0xF0); // status value F
    return record;
}

} // namespace

TEST(ChosenCharacter, TheRecordsValuesBecomeTheOwnValues)
{
    CClientState state;
    // Starts non-zero so that the 0 expected below proves that applying a record resets it.
    state.m_charValues.clearedValue = 99;
    state.ApplyCharacterRecord(ChosenCharacterRecord(0, 2));
    EXPECT_EQ(state.m_charId, 150001);
    EXPECT_EQ(state.m_job, 0);
    EXPECT_EQ(state.m_baseLevel, 33);
    // The experience, job level and points are the status parameters that the windows show
    // and the map server's packets change later.
    EXPECT_EQ(state.m_own.m_param1, 0x123456789A);
    EXPECT_EQ(state.m_own.m_param2, 77);
    EXPECT_EQ(state.m_own.m_param55, 9);
    EXPECT_EQ(state.m_own.m_param9, -3) << "signed";
    EXPECT_EQ(state.m_own.m_param12, 4);
    EXPECT_EQ(state.m_charValues.status[3], 0xF0);
    EXPECT_EQ(state.m_charValues.clearedValue, 0);
    EXPECT_EQ(state.m_own.m_hp, 40);
    EXPECT_EQ(state.m_own.m_maxHp, 50);
    EXPECT_EQ(state.m_own.m_sp, 11);
    EXPECT_EQ(state.m_own.m_maxSp, 12);
    EXPECT_EQ(state.m_own.m_money, 5000);
    EXPECT_EQ(state.m_own.m_baseStats, (std::array<int, 6> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(state.m_own.m_flagByte, 0x5A);
    EXPECT_EQ(state.m_head, 7);
    EXPECT_EQ(state.m_headPalette, 3);
    EXPECT_EQ(state.m_bodyPalette, 2);
    EXPECT_EQ(state.m_effectState, 0x20);
}

TEST(ChosenCharacter, JobsOf4001To4007HaveABodyPaletteOfAtLeastOne)
{
    // 4001 and 4007 are the ends of the range, where 0 and -2 are raised to 1. Their neighbours
    // 4000 and 4008 keep 0. 4003 keeps its 5, so the rule is a lower bound and not a fixed value.
    for (const auto& [job, palette, expected] : { std::tuple { 4001, 0, 1 }, std::tuple { 4007, -2, 1 },
             std::tuple { 4008, 0, 0 }, std::tuple { 4000, 0, 0 }, std::tuple { 4003, 5, 5 } }) {
        SCOPED_TRACE(job);
        CClientState state;
        state.ApplyCharacterRecord(ChosenCharacterRecord(job, static_cast<std::int16_t>(palette)));
        EXPECT_EQ(state.m_bodyPalette, expected);
    }
}
