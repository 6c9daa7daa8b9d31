#pragma once

#include <array>
#include <cstdint>
#include <string>

// The own character's values that the status, look and single-value packets set and that only
// their handlers and windows give a meaning to; the replay snapshot carries them. "Status
// parameter N" is the value the status-parameter packets set for id N, "look type N" the value
// the look-change packet sets for type N; values named after packet bytes are that packet
// field as the client keeps it. Values the client state holds elsewhere already (account,
// character and job ids, base level, the head and palette looks) are not repeated here.
struct SOwnStatusValues {
    int m_spareValue = 0; // set by no packet
    std::int64_t m_param1 = 0;
    int m_param9 = 0; // also the first value of the status information packet
    std::int64_t m_param22 = 0;
    int m_param55 = 0;
    int m_param12 = 0;
    int m_furtherValue = 0;
    std::array<int, 6> m_baseStats {}; // status parameters 13 to 18
    std::array<int, 6> m_baseStatCosts {}; // what raising each of them costs
    // Status parameters 53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52 and 51, in this order.
    std::array<int, 14> m_combatParams {};
    int m_money = 0; // status parameter 20
    std::int64_t m_bankBalance = 0; // the bank's answers set it
    int m_param0 = 0;
    int m_param4 = 0; // negative while a ban lasts: its minutes
    std::int64_t m_param23 = 0;
    std::int64_t m_param2 = 0;
    int m_param3 = 0;
    int m_gameModeOption = 0;
    int m_initValue = 0;
    int m_selectedCharValue = 0; // from the selected character's record
    std::array<std::int32_t, 2> m_lookType2 {};
    int m_lookType2Third = 0;
    std::array<int, 2> m_stateValues {}; // the first two of the own three; the third is m_effectState
    std::uint8_t m_sideValue = 0; // actors of another side show a word window
    std::uint8_t m_nameFont = 0;
    // 1 while the server expects to hear of the end of the own character's progress bar.
    std::uint8_t m_progressBarFlag = 0;
    std::uint8_t m_flagByte = 0;
    std::array<int, 2> m_worldValues {};
    std::uint8_t m_mapEntryByte = 0;
    int m_cartCount = 0;
    int m_cartMaxCount = 0;
    int m_cartWeight = 0;
    int m_cartMaxWeight = 0;
    int m_attackRange = 0; // in cells; the own player attacks from this far
    // The two teams' scores of a battlefield; the score display draws them while both are 0 or
    // more.
    std::array<int, 2> m_battlefieldScores { -1, -1 };
    // The cell of the store the store search found; the minimap marks it while both are 0 or
    // more.
    std::array<int, 2> m_storeSearchMark { -1, -1 };
    int m_chatValue = 0;
    int m_furtherValue2 = 0;
    std::string m_myShopTitle;
    std::uint8_t m_chatCommandFlag = 0;
    int m_lookType13 = 0;

    // The status values of the second section.
    std::array<int, 6> m_statBonuses {}; // of parameters 13 to 18
    int m_weight = 0; // status parameter 24
    int m_maxWeight = 0; // status parameter 25
    std::array<std::array<std::uint8_t, 48>, 5> m_charSelectRecords {};
    int m_hp = 0; // status parameter 5
    int m_maxHp = 0; // 6
    int m_sp = 0; // 7
    int m_maxSp = 0; // 8
    std::array<int, 4> m_ownValues {}; // the first is read by the chat window
    std::string m_navigationText; // read by the minimap and the navigation windows
};
