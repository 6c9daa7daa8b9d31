#pragma once

#include <string>

// One hotkey as the hotkey script describes it: two numbers and two texts in the order the
// script returns them. What they mean belongs to the hotkey scripts and windows.
struct UserHotKeyInfo {
    int m_first = 0;
    int m_second = 0;
    std::string m_firstText;
    std::string m_secondText;
};
