// The replay snapshot's character and status sections: the own values in their tag order.
#include "state/clientstate.h"

#include "gamedata/guildinfo.h"
#include "state/clientstatefields.h"
#include "state/replayfield.h"

namespace {

// Saves and restores the player's own values as two tagged sections, character and status. Each
// table row ties a tag to an accessor that returns a reference to the value, and the same table
// serves the writer and the reader. Writing leaves the client state alone. Reading puts values
// straight into the live client state and, for the guild id, into the shared guild record; the
// status reader then refreshes the item window.
constexpr std::uint16_t kCharacterBegin = 1000;
// Each section closes with its begin tag plus 1, so 1001 and 2001 are taken as well. The field
// tags start at 1010 and 2010.
constexpr std::uint16_t kStatusBegin = 2000;
// Only the low half of these 64-bit values is stored.
constexpr std::uint16_t kLowHalf = 4;

// The auto& parameter binds to a const state when writing and to a mutable one when reading, so
// one accessor serves both directions. It returns the whole array, and StateIntAt picks the
// element by its template index.
constexpr auto kBaseStats = [](auto& s) -> auto& { return s.m_own.m_baseStats; };
// Indexed like the base stats, with tags 6 higher: element 3 of the stats has tag 1027 and its
// cost has 1033.
constexpr auto kStatCosts = [](auto& s) -> auto& { return s.m_own.m_baseStatCosts; };
// All 14 stored elements have consecutive tags, so element i has tag 1036 + i, up to 1049 for
// element 13.
constexpr auto kCombat = [](auto& s) -> auto& { return s.m_own.m_combatParams; };
// Elements 0 and 1 are stored, under tags 1068 and 1069.
constexpr auto kStates = [](auto& s) -> auto& { return s.m_own.m_stateValues; };
// Tags do not follow the index here: 1078, 1079 and 1080 hold elements 5, 6 and 3. Element 4 is
// not stored, so a restored view keeps whatever that element held before.
constexpr auto kViewedLooks = [](auto& s) -> auto& { return s.m_viewedChar.looks; };
// The viewed character's name field of the equipment-view packet.
constexpr std::uint16_t kViewedNameBytes = 24;
constexpr auto kWorldValues = [](auto& s) -> auto& { return s.m_own.m_worldValues; };
// Three settings are stored, under tags 1094 to 1096; a further one would need a free tag after
// 1100.
constexpr auto kPartySettings = [](auto& s) -> auto& { return s.m_partySettings; };

// The tags are the recorded format. Giving a tag to another member would make existing recordings
// load into the wrong value, so a new field should take an unused tag. The rows with kLowHalf lose
// the upper 32 bits: 5000000000 is stored as 705032704. The accessors reach into several parts of
// the state, among them the own values, the homunculus, the viewed character and the shop slot
// counts, so restoring this section touches more than the character itself.
constexpr StateField kCharacterFields[] = {
    StateInt(1010, [](auto& s) -> auto& { return s.m_accountId; }),
    StateInt(1011, [](auto& s) -> auto& { return s.m_charId; }),
    StateInt(1012, [](auto& s) -> auto& { return s.m_own.m_spareValue; }),
    StateInt(1013, [](auto& s) -> auto& { return s.m_statusScale; }),
    StateInt(1014, [](auto& s) -> auto& { return s.m_job; }),
    StateInt(1015, [](auto& s) -> auto& { return s.m_own.m_param1; }),
    StateInt(1016, [](auto& s) -> auto& { return s.m_baseLevel; }),
    StateInt(1017, [](auto& s) -> auto& { return s.m_own.m_param9; }),
    StateInt(1018, [](auto& s) -> auto& { return s.m_own.m_param22; }),
    StateInt(1019, [](auto& s) -> auto& { return s.m_own.m_param55; }),
    StateInt(1020, [](auto& s) -> auto& { return s.m_own.m_param12; }),
    StateInt(1021, [](auto& s) -> auto& { return s.m_play.guildSkillPoints; }),
    StateInt(1022, [](auto& s) -> auto& { return s.m_homun.m_skillPoints; }),
    StateInt(1023, [](auto& s) -> auto& { return s.m_own.m_furtherValue; }),
    StateIntAt<0>(1024, kBaseStats),
    StateIntAt<1>(1025, kBaseStats),
    StateIntAt<2>(1026, kBaseStats),
    StateIntAt<3>(1027, kBaseStats),
    StateIntAt<4>(1028, kBaseStats),
    StateIntAt<5>(1029, kBaseStats),
    StateIntAt<0>(1030, kStatCosts),
    StateIntAt<1>(1031, kStatCosts),
    StateIntAt<2>(1032, kStatCosts),
    StateIntAt<3>(1033, kStatCosts),
    StateIntAt<4>(1034, kStatCosts),
    StateIntAt<5>(1035, kStatCosts),
    StateIntAt<0>(1036, kCombat),
    StateIntAt<1>(1037, kCombat),
    StateIntAt<2>(1038, kCombat),
    StateIntAt<3>(1039, kCombat),
    StateIntAt<4>(1040, kCombat),
    StateIntAt<5>(1041, kCombat),
    StateIntAt<6>(1042, kCombat),
    StateIntAt<7>(1043, kCombat),
    StateIntAt<8>(1044, kCombat),
    StateIntAt<9>(1045, kCombat),
    StateIntAt<10>(1046, kCombat),
    StateIntAt<11>(1047, kCombat),
    StateIntAt<12>(1048, kCombat),
    StateIntAt<13>(1049, kCombat),
    StateInt(1050, [](auto& s) -> auto& { return s.m_ammoIndex; }),
    StateInt(1051, [](auto& s) -> auto& { return s.m_own.m_money; }),
    StateInt(1052, [](auto& s) -> auto& { return s.m_own.m_param0; }),
    StateInt(1053, [](auto& s) -> auto& { return s.m_own.m_param4; }),
    StateInt(1054, [](auto& s) -> auto& { return s.m_own.m_param23; }, kLowHalf),
    StateInt(1055, [](auto& s) -> auto& { return s.m_own.m_param2; }, kLowHalf),
    StateInt(1056, [](auto& s) -> auto& { return s.m_own.m_param3; }),
    StateInt(1057, [](auto& s) -> auto& { return s.m_own.m_gameModeOption; }),
    StateInt(1058, [](auto& s) -> auto& { return s.m_own.m_initValue; }),
    StateInt(1059, [](auto& s) -> auto& { return s.m_own.m_selectedCharValue; }),
    StateInt(1060, [](auto& s) -> auto& { return s.m_head; }),
    StateInt(1061, [](auto& s) -> auto& { return s.m_own.m_lookType2; }),
    StateInt(1062, [](auto& s) -> auto& { return s.m_own.m_lookType2Third; }),
    StateInt(1063, [](auto& s) -> auto& { return s.m_bodyPalette; }),
    StateInt(1064, [](auto& s) -> auto& { return s.m_headPalette; }),
    StateInt(1065, [](auto& s) -> auto& { return s.m_accessoryBottom; }),
    StateInt(1066, [](auto& s) -> auto& { return s.m_accessoryTop; }),
    StateInt(1067, [](auto& s) -> auto& { return s.m_accessoryMid; }),
    StateIntAt<0>(1068, kStates),
    StateIntAt<1>(1069, kStates),
    StateInt(1070, [](auto& s) -> auto& { return s.m_effectState; }),
    StateInt(1071, [](auto& s) -> auto& { return s.m_robe; }),
    // The equipment-view packet's job, sex, head and look words 1, 2, 3, 6, 7 and 4.
    StateInt(1072, [](auto& s) -> auto& { return s.m_viewedChar.job; }),
    StateInt(1073, [](auto& s) -> auto& { return s.m_viewedChar.sex; }),
    StateInt(1074, [](auto& s) -> auto& { return s.m_viewedChar.head; }),
    StateIntAt<0>(1075, kViewedLooks),
    StateIntAt<1>(1076, kViewedLooks),
    StateIntAt<2>(1077, kViewedLooks),
    StateIntAt<5>(1078, kViewedLooks),
    StateIntAt<6>(1079, kViewedLooks),
    StateIntAt<3>(1080, kViewedLooks),
    MakeReplayField<CClientState>(
        1081, EReplayFieldKind::FixedText, [](auto& s) -> auto& { return s.m_viewedChar.name; }, kViewedNameBytes),
    StateInt(1082, [](auto& s) -> auto& { return s.m_own.m_flagByte; }),
    StateIntAt<0>(1083, kWorldValues),
    StateIntAt<1>(1084, kWorldValues),
    StateInt(1085, [](auto& s) -> auto& { return s.m_own.m_mapEntryByte; }),
    StateInt(1086, [](auto& s) -> auto& { return s.m_own.m_cartCount; }),
    StateInt(1087, [](auto& s) -> auto& { return s.m_own.m_cartMaxCount; }),
    StateInt(1088, [](auto& s) -> auto& { return s.m_own.m_cartWeight; }),
    StateInt(1089, [](auto& s) -> auto& { return s.m_own.m_cartMaxWeight; }),
    StateInt(1090, [](auto& s) -> auto& { return s.m_sellShopSlotCount; }),
    StateInt(1091, [](auto& s) -> auto& { return s.m_buyShopSlotCount; }),
    StateInt(1092, [](auto& s) -> auto& { return s.m_own.m_chatValue; }),
    StateInt(1093, [](auto& s) -> auto& { return s.m_own.m_furtherValue2; }),
    StateIntAt<0>(1094, kPartySettings),
    StateIntAt<1>(1095, kPartySettings),
    StateIntAt<2>(1096, kPartySettings),
    MakeReplayField<CClientState>(1097, EReplayFieldKind::Text, [](auto& s) -> auto& { return s.m_own.m_myShopTitle; }),
    StateInt(1098, [](auto& s) -> auto& { return s.m_own.m_chatCommandFlag; }),
    StateInt(1099, [](auto& s) -> auto& { return s.m_dispatcherValue; }),
    StateInt(1100, [](auto& s) -> auto& { return s.m_own.m_lookType13; }),
};

// Six bonuses, with element i under tag 2010 + i.
constexpr auto kBonuses = [](auto& s) -> auto& { return s.m_own.m_statBonuses; };
// Five choices from the character creation defaults, under tags 2019 to 2023.
constexpr auto kSelectValues = [](auto& s) -> auto& { return s.m_makeCharDefaults.choices; };
// Elements 0 to 4 are stored, each whole under its own tag from 2024 to 2028. Each element has its
// own table row, so a further record would need a new row and a new tag.
constexpr auto kSelectRecords = [](auto& s) -> auto& { return s.m_own.m_charSelectRecords; };
// Four values, with element i under tag 2034 + i.
constexpr auto kOwnValues = [](auto& s) -> auto& { return s.m_own.m_ownValues; };
// Used for the character select records, whose elements are stored as arrays where the StateInt
// rows store single numbers.
constexpr auto kArray = EReplayFieldKind::Array;

// The row for tag 2033 ignores the state it is given and refers to the global guild record.
// Writing therefore saves whatever guild id that record holds at the time, and reading replaces it
// for all other users of g_GuildInfo.
constexpr StateField kStatusFields[] = {
    StateIntAt<0>(2010, kBonuses),
    StateIntAt<1>(2011, kBonuses),
    StateIntAt<2>(2012, kBonuses),
    StateIntAt<3>(2013, kBonuses),
    StateIntAt<4>(2014, kBonuses),
    StateIntAt<5>(2015, kBonuses),
    StateInt(2016, [](auto& s) -> auto& { return s.m_own.m_attackRange; }),
    StateInt(2017, [](auto& s) -> auto& { return s.m_own.m_weight; }),
    StateInt(2018, [](auto& s) -> auto& { return s.m_own.m_maxWeight; }),
    StateIntAt<0>(2019, kSelectValues),
    StateIntAt<1>(2020, kSelectValues),
    StateIntAt<2>(2021, kSelectValues),
    StateIntAt<3>(2022, kSelectValues),
    StateIntAt<4>(2023, kSelectValues),
    MakeReplayElement<CClientState, 0>(2024, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 1>(2025, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 2>(2026, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 3>(2027, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 4>(2028, kArray, kSelectRecords),
    StateInt(2029, [](auto& s) -> auto& { return s.m_own.m_hp; }),
    StateInt(2030, [](auto& s) -> auto& { return s.m_own.m_maxHp; }),
    StateInt(2031, [](auto& s) -> auto& { return s.m_own.m_sp; }),
    StateInt(2032, [](auto& s) -> auto& { return s.m_own.m_maxSp; }),
    // The own guild id lives in the own guild record, which the emblem requests read.
    StateInt(2033, [](auto&) -> auto& { return g_GuildInfo.m_guildId; }),
    StateIntAt<0>(2034, kOwnValues),
    StateIntAt<1>(2035, kOwnValues),
    StateIntAt<2>(2036, kOwnValues),
    StateIntAt<3>(2037, kOwnValues),
    MakeReplayField<CClientState>(2038, EReplayFieldKind::Text, [](auto& s) -> auto& { return s.m_own.m_navigationText; }),
};

} // namespace

// Writes an empty block as the begin mark, then the fields in table order, then an empty block
// with tag 1001 as the end mark. The reader starts from the same begin tag, so both methods have
// to keep using kCharacterBegin.
std::vector<std::uint8_t> CClientState::MakeReplayCharacterSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kCharacterBegin, {});
    WriteReplayFields<CClientState>(out, kCharacterFields, *this);
    MakeReplayBlock(out, kCharacterBegin + 1, {});
    return out;
}

int CClientState::ReadReplayCharacterSection(std::span<const std::uint8_t> data)
{
    // Values go directly into this object by tag, with no copy to fall back on if the read fails.
    // Nothing is refreshed afterwards, unlike in the status section.
    return ReplayReadResult(ReadReplaySection(data, kCharacterBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kCharacterFields, *this, tag, payload); }));
}

// Same framing as the character section, with 2000 and 2001 as the marks.
std::vector<std::uint8_t> CClientState::MakeReplayStatusSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kStatusBegin, {});
    WriteReplayFields<CClientState>(out, kStatusFields, *this);
    MakeReplayBlock(out, kStatusBegin + 1, {});
    return out;
}

int CClientState::ReadReplayStatusSection(std::span<const std::uint8_t> data)
{
    // The 64-bit result is kept because its sign decides about the refresh before it is converted
    // for the caller.
    const std::int64_t read = ReadReplaySection(data, kStatusBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kStatusFields, *this, tag, payload); });
    // The refresh comes after the fields are applied, so the window is updated from the restored
    // values, such as the weight. A negative result skips it, while 0 still refreshes.
    if (read >= 0) {
        RefreshItemWnd();
    }
    return ReplayReadResult(read);
}
