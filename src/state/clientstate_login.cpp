/*
 * Unpacks the fixed-layout character record into the client state. The job goes through SetOwnJob,
 * which also refreshes windows, while the other values are read at their offsets and stored
 * directly. HP and SP are compared first, so that only changes are reported. The palettes are
 * copied from the look values once those are final, and a last item window refresh runs when
 * everything is in place.
 */
#include "state/characterrecord.h"
#include "state/clientstate.h"

namespace {

constexpr int kFirstRaisedPaletteJob = 4001;
constexpr int kLastRaisedPaletteJob = 4007;

} // namespace

void CClientState::ApplyCharacterRecord(const SCharacterRecord& record)
{
    using R = SCharacterRecord;
    // The refreshes inside SetOwnJob run while the fields below still hold their old values; the
    // RefreshItemWnd at the end is the one that sees the new ones.
    SetOwnJob(record.Get<std::int16_t>(R::kJob));
    m_charId = static_cast<int>(record.Get<std::uint32_t>(R::kCharacterId));
    m_charValues.status[2] = record.Get<std::int16_t>(62);
    m_baseLevel = record.Get<std::int16_t>(R::kBaseLevel);
    m_own.m_param12 = record.Get<std::int16_t>(R::kSkillPoints);
    m_own.m_param9 = record.Get<std::int16_t>(R::kStatusPoints);
    for (std::size_t i = 0; i < m_own.m_baseStats.size(); ++i) {
        m_own.m_baseStats[i] = record.bytes[R::kStats + i];
    }
    m_own.m_param1 = record.Get<std::int64_t>(R::kBaseExp);
    // The order here must match `stored` below, since the two arrays are paired by position.
    const int counters[]
        = { static_cast<int>(record.Get<std::uint32_t>(R::kHp)), static_cast<int>(record.Get<std::uint32_t>(R::kMaxHp)),
              record.Get<std::int16_t>(R::kSp), record.Get<std::int16_t>(R::kMaxSp) };
    int* stored[] = { &m_own.m_hp, &m_own.m_maxHp, &m_own.m_sp, &m_own.m_maxSp };
    for (std::size_t i = 0; i < std::size(counters); ++i) {
        // OnCountersFull runs once for each value that differs, so up to four times, and not at
        // all when the record repeats what is stored.
        if (*stored[i] != counters[i]) {
            *stored[i] = counters[i];
            OnCountersFull();
        }
    }
    m_own.m_money = static_cast<int>(record.Get<std::uint32_t>(12));
    m_own.m_param2 = record.Get<std::int64_t>(16);
    m_charValues.status[0] = static_cast<int>(record.Get<std::uint32_t>(40));
    m_charValues.status[1] = static_cast<int>(record.Get<std::uint32_t>(44));
    m_own.m_param55 = static_cast<int>(record.Get<std::uint32_t>(24));
    m_own.m_flagByte = record.bytes[119];
    m_head = record.Get<std::int16_t>(R::kLook1);
    m_charValues.clearedValue = 0;
    // Look values 1 to 9 stand at offsets 66, 68, 70 (not kept) and 76 to 86.
    constexpr std::size_t kLookOffsets[] = { 66, 68, 70, 76, 78, 80, 82, 84, 86 };
    for (std::size_t i = 0; i < std::size(kLookOffsets); ++i) {
        // looks[2] is left alone and keeps whatever it held before.
        if (i != 2) {
            m_charValues.looks[i] = record.Get<std::int16_t>(kLookOffsets[i]);
        }
    }
    const int job = record.Get<std::int16_t>(R::kJob);
    // Jobs 4001 to 4007 get at least palette 1: job 4007 with a stored 0 ends with 1, job 4008
    // keeps its 0. This has to come before looks[8] is copied to m_bodyPalette.
    if (job >= kFirstRaisedPaletteJob && job <= kLastRaisedPaletteJob && m_charValues.looks[8] < 1) {
        m_charValues.looks[8] = 1;
    }
    m_bodyPalette = m_charValues.looks[8];
    m_headPalette = m_charValues.looks[7];
    m_charValues.status[3] = static_cast<int>(record.Get<std::uint32_t>(142));
    // Status values A and B and the option bits are the character's three state words (body
    // condition, ailments, option), which its actor takes when the map is entered.
    m_own.m_stateValues
        = { static_cast<int>(record.Get<std::uint32_t>(28)), static_cast<int>(record.Get<std::uint32_t>(32)) };
    m_charValues.optionBits = static_cast<int>(record.Get<std::uint32_t>(36));
    m_effectState = m_charValues.optionBits;
    RefreshItemWnd();
}
