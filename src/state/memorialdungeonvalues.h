#pragma once

#include <string>

// The memorial dungeon state the dungeon packets set; its window shows it. The window's place
// is kept apart (CClientState::m_memorialDunWndX and Y).
struct SMemorialDungeonValues {
    int m_state = 0; // 1: the dungeon window is to be shown
    int m_value02CD67 = 0; // also bytes 6-9 of the follow-up packet
    int m_furtherValue = 0;
    std::string m_name;
    int m_value02CB63 = 0;
    int m_value02CD63 = 0;
    int m_value02CD67Second = 0;
};
