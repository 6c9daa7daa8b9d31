#pragma once

#include <cstdint>
#include <deque>

// The latency measurement of the client-time packets: while `measuring` is on, each sending
// time waits in `pending` for the server's reply, and `firstPending` holds the time at the
// head of the list once one is there (0 while none was set). The replies take them out. Main
// thread only.
struct SClientTimeState {
    bool measuring = false;
    std::deque<std::uint32_t> pending;
    std::uint32_t firstPending = 0;

    // Notes a sending time while measuring.
    void NoteSent(std::uint32_t time);
};

extern SClientTimeState g_clientTimeState;
