#pragma once

#include <cstdint>

// NInter is anything that accepts messages posted to it by object id through the message
// manager. PushMessage may be called from any thread and must not block for long, because
// the manager's lock is held while it runs.
class NInter {
public:
    virtual void PushMessage(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam) = 0;
    virtual ~NInter() = default;
};
