#pragma once

#include <array>
#include <cstdint>

// One character of the account as the character selection windows show it. The login mode
// decodes it from the character server's record and hands out its address as the answer to
// mode message 8 with the character's index (null when there is none); the address stays
// valid until the mode's character list changes.
struct SCharSelectEntry {
    int m_job = 0;
    // When the character is deleted for good: seconds since 1970, 0 when no deletion is set.
    std::int32_t m_deleteTime = 0;
    // Two counters of add-ons bought for the character; either above 0 shows the add-on mark.
    std::array<std::int32_t, 2> m_addOnCounts {};
};
