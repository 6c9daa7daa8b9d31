// The replay snapshot's character and status sections: the own values in their tag order.
#include "state/clientstate.h"

#include "state/replayfield.h"

namespace {

using Field = SReplayField<CClientState>;
constexpr auto kInt = EReplayFieldKind::Integer;

template <class Get>
constexpr Field Int(std::uint16_t tag, Get get, std::uint16_t width = 0)
{
    return MakeReplayField<CClientState>(tag, kInt, get, width);
}

template <std::size_t I, class Get>
constexpr Field IntAt(std::uint16_t tag, Get get)
{
    return MakeReplayElement<CClientState, I>(tag, kInt, get);
}

constexpr std::uint16_t kCharacterBegin = 1000;
constexpr std::uint16_t kStatusBegin = 2000;
// Only the low half of these 64-bit values is stored.
constexpr std::uint16_t kLowHalf = 4;

constexpr auto kBaseStats = [](auto& s) -> auto& { return s.m_own.m_baseStats; };
constexpr auto kStatCosts = [](auto& s) -> auto& { return s.m_own.m_baseStatCosts; };
constexpr auto kCombat = [](auto& s) -> auto& { return s.m_own.m_combatParams; };
constexpr auto kStates = [](auto& s) -> auto& { return s.m_own.m_stateValues; };
constexpr auto kViewedLook = [](auto& s) -> auto& { return s.m_own.m_viewedLook; };
constexpr auto kWorldValues = [](auto& s) -> auto& { return s.m_own.m_worldValues; };
constexpr auto kValues07D8 = [](auto& s) -> auto& { return s.m_own.m_values07D8; };

constexpr Field kCharacterFields[] = {
    Int(1010, [](auto& s) -> auto& { return s.m_accountId; }),
    Int(1011, [](auto& s) -> auto& { return s.m_charId; }),
    Int(1012, [](auto& s) -> auto& { return s.m_own.m_spareValue; }),
    Int(1013, [](auto& s) -> auto& { return s.m_statusScale; }),
    Int(1014, [](auto& s) -> auto& { return s.m_job; }),
    Int(1015, [](auto& s) -> auto& { return s.m_own.m_param1; }),
    Int(1016, [](auto& s) -> auto& { return s.m_baseLevel; }),
    Int(1017, [](auto& s) -> auto& { return s.m_own.m_param9; }),
    Int(1018, [](auto& s) -> auto& { return s.m_own.m_param22; }),
    Int(1019, [](auto& s) -> auto& { return s.m_own.m_param55; }),
    Int(1020, [](auto& s) -> auto& { return s.m_own.m_param12; }),
    Int(1021, [](auto& s) -> auto& { return s.m_own.m_guildWindowValue; }),
    Int(1022, [](auto& s) -> auto& { return s.m_own.m_homunPacketValue; }),
    Int(1023, [](auto& s) -> auto& { return s.m_own.m_furtherValue; }),
    IntAt<0>(1024, kBaseStats),
    IntAt<1>(1025, kBaseStats),
    IntAt<2>(1026, kBaseStats),
    IntAt<3>(1027, kBaseStats),
    IntAt<4>(1028, kBaseStats),
    IntAt<5>(1029, kBaseStats),
    IntAt<0>(1030, kStatCosts),
    IntAt<1>(1031, kStatCosts),
    IntAt<2>(1032, kStatCosts),
    IntAt<3>(1033, kStatCosts),
    IntAt<4>(1034, kStatCosts),
    IntAt<5>(1035, kStatCosts),
    IntAt<0>(1036, kCombat),
    IntAt<1>(1037, kCombat),
    IntAt<2>(1038, kCombat),
    IntAt<3>(1039, kCombat),
    IntAt<4>(1040, kCombat),
    IntAt<5>(1041, kCombat),
    IntAt<6>(1042, kCombat),
    IntAt<7>(1043, kCombat),
    IntAt<8>(1044, kCombat),
    IntAt<9>(1045, kCombat),
    IntAt<10>(1046, kCombat),
    IntAt<11>(1047, kCombat),
    IntAt<12>(1048, kCombat),
    IntAt<13>(1049, kCombat),
    Int(1050, [](auto& s) -> auto& { return s.m_ammoIndex; }),
    Int(1051, [](auto& s) -> auto& { return s.m_own.m_money; }),
    Int(1052, [](auto& s) -> auto& { return s.m_own.m_param0; }),
    Int(1053, [](auto& s) -> auto& { return s.m_own.m_param4; }),
    Int(1054, [](auto& s) -> auto& { return s.m_own.m_param23; }, kLowHalf),
    Int(1055, [](auto& s) -> auto& { return s.m_own.m_param2; }, kLowHalf),
    Int(1056, [](auto& s) -> auto& { return s.m_own.m_param3; }),
    Int(1057, [](auto& s) -> auto& { return s.m_own.m_gameModeOption; }),
    Int(1058, [](auto& s) -> auto& { return s.m_own.m_initValue; }),
    Int(1059, [](auto& s) -> auto& { return s.m_own.m_selectedCharValue; }),
    Int(1060, [](auto& s) -> auto& { return s.m_head; }),
    Int(1061, [](auto& s) -> auto& { return s.m_own.m_lookType2; }),
    Int(1062, [](auto& s) -> auto& { return s.m_own.m_lookType2Third; }),
    Int(1063, [](auto& s) -> auto& { return s.m_bodyPalette; }),
    Int(1064, [](auto& s) -> auto& { return s.m_headPalette; }),
    Int(1065, [](auto& s) -> auto& { return s.m_accessoryBottom; }),
    Int(1066, [](auto& s) -> auto& { return s.m_accessoryTop; }),
    Int(1067, [](auto& s) -> auto& { return s.m_accessoryMid; }),
    IntAt<0>(1068, kStates),
    IntAt<1>(1069, kStates),
    Int(1070, [](auto& s) -> auto& { return s.m_effectState; }),
    Int(1071, [](auto& s) -> auto& { return s.m_lookType12; }),
    IntAt<0>(1072, kViewedLook),
    IntAt<1>(1073, kViewedLook),
    IntAt<2>(1074, kViewedLook),
    IntAt<3>(1075, kViewedLook),
    IntAt<4>(1076, kViewedLook),
    IntAt<5>(1077, kViewedLook),
    IntAt<6>(1078, kViewedLook),
    IntAt<7>(1079, kViewedLook),
    IntAt<8>(1080, kViewedLook),
    MakeReplayField<CClientState>(1081, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_own.m_viewedName; }),
    Int(1082, [](auto& s) -> auto& { return s.m_own.m_flagByte; }),
    IntAt<0>(1083, kWorldValues),
    IntAt<1>(1084, kWorldValues),
    Int(1085, [](auto& s) -> auto& { return s.m_own.m_mapEntryByte; }),
    Int(1086, [](auto& s) -> auto& { return s.m_own.m_cartCount; }),
    Int(1087, [](auto& s) -> auto& { return s.m_own.m_cartMaxCount; }),
    Int(1088, [](auto& s) -> auto& { return s.m_own.m_cartWeight; }),
    Int(1089, [](auto& s) -> auto& { return s.m_own.m_cartMaxWeight; }),
    Int(1090, [](auto& s) -> auto& { return s.m_own.m_value012D; }),
    Int(1091, [](auto& s) -> auto& { return s.m_own.m_value0810; }),
    Int(1092, [](auto& s) -> auto& { return s.m_own.m_chatValue; }),
    Int(1093, [](auto& s) -> auto& { return s.m_own.m_furtherValue2; }),
    IntAt<0>(1094, kValues07D8),
    IntAt<1>(1095, kValues07D8),
    IntAt<2>(1096, kValues07D8),
    MakeReplayField<CClientState>(1097, EReplayFieldKind::Text, [](auto& s) -> auto& { return s.m_own.m_myShopTitle; }),
    Int(1098, [](auto& s) -> auto& { return s.m_own.m_chatCommandFlag; }),
    Int(1099, [](auto& s) -> auto& { return s.m_dispatcherValue; }),
    Int(1100, [](auto& s) -> auto& { return s.m_own.m_lookType13; }),
};

constexpr auto kBonuses = [](auto& s) -> auto& { return s.m_own.m_statBonuses; };
constexpr auto kSelectValues = [](auto& s) -> auto& { return s.m_makeCharDefaults.choices; };
constexpr auto kSelectRecords = [](auto& s) -> auto& { return s.m_own.m_charSelectRecords; };
constexpr auto kOwnValues = [](auto& s) -> auto& { return s.m_own.m_ownValues; };
constexpr auto kArray = EReplayFieldKind::Array;

constexpr Field kStatusFields[] = {
    IntAt<0>(2010, kBonuses),
    IntAt<1>(2011, kBonuses),
    IntAt<2>(2012, kBonuses),
    IntAt<3>(2013, kBonuses),
    IntAt<4>(2014, kBonuses),
    IntAt<5>(2015, kBonuses),
    Int(2016, [](auto& s) -> auto& { return s.m_own.m_value0139; }),
    Int(2017, [](auto& s) -> auto& { return s.m_own.m_weight; }),
    Int(2018, [](auto& s) -> auto& { return s.m_own.m_maxWeight; }),
    IntAt<0>(2019, kSelectValues),
    IntAt<1>(2020, kSelectValues),
    IntAt<2>(2021, kSelectValues),
    IntAt<3>(2022, kSelectValues),
    IntAt<4>(2023, kSelectValues),
    MakeReplayElement<CClientState, 0>(2024, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 1>(2025, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 2>(2026, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 3>(2027, kArray, kSelectRecords),
    MakeReplayElement<CClientState, 4>(2028, kArray, kSelectRecords),
    Int(2029, [](auto& s) -> auto& { return s.m_own.m_hp; }),
    Int(2030, [](auto& s) -> auto& { return s.m_own.m_maxHp; }),
    Int(2031, [](auto& s) -> auto& { return s.m_own.m_sp; }),
    Int(2032, [](auto& s) -> auto& { return s.m_own.m_maxSp; }),
    Int(2033, [](auto& s) -> auto& { return s.m_own.m_emblemGuildId; }),
    IntAt<0>(2034, kOwnValues),
    IntAt<1>(2035, kOwnValues),
    IntAt<2>(2036, kOwnValues),
    IntAt<3>(2037, kOwnValues),
    MakeReplayField<CClientState>(2038, EReplayFieldKind::Text, [](auto& s) -> auto& { return s.m_own.m_navigationText; }),
};

} // namespace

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
    return ReplayReadResult(ReadReplaySection(data, kCharacterBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kCharacterFields, *this, tag, payload); }));
}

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
    const std::int64_t read = ReadReplaySection(data, kStatusBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kStatusFields, *this, tag, payload); });
    if (read >= 0) {
        RefreshItemWnd();
    }
    return ReplayReadResult(read);
}
