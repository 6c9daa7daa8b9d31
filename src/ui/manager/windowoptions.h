#pragma once

#include <array>
#include <cstdint>

// The per-window-id option flags: eight 32-bit flags for each window id 0 to 342. Flag 3: the
// window keeps working while a replay is played back; 5: its item actions are recorded into a
// replay; 6: the texts of its edit controls are recorded; 7: its state is written when a
// recording starts. Flags 0, 1, 2 and 4 are always 0.
class UIWindowOptions {
public:
    static constexpr int kWindowIds = 343;
    static constexpr int kFlags = 8;

    UIWindowOptions() { Reset(); }

    // Every flag 0, flag 3 of every id 1, then the exceptions of flags 3, 5, 6 and 7.
    void Reset();
    // The flag of the id; 0 outside flags 0 to 7 and ids 0 to 342.
    std::int32_t Get(int flag, int windowId) const;

private:
    std::array<std::array<std::int32_t, kFlags>, kWindowIds> m_flags {};
};
