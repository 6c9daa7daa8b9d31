#pragma once

#include <cstdint>

// One record of a thread's message queue. The two values are pointer-sized so that a
// message can carry a pointer to a record.
struct NMessage {
    std::uint32_t id = 0;
    std::intptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// The one message the library itself sends: it asks a thread's body to return.
constexpr std::uint32_t kQuitMessageId = 0x50000;
