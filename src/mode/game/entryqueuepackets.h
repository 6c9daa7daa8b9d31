#pragma once

#include <cstdint>
#include <string_view>

// The entry-queue manager as the map server's queue replies reach it: one operation per reply,
// with the reply's fields (names up to 24 bytes). The manager lives above the game mode and
// registers itself in SGameModeHooks::entryQueue; while none is registered the replies are
// taken and dropped. Main thread only.
class IEntryQueuePackets {
public:
    virtual ~IEntryQueuePackets() = default;

    // The result of applying to a queue, with the queue's name.
    virtual void OnApplyResult(std::uint8_t result, std::string_view queueName) = 0;
    // The own place in a queue that is waited for, a signed number as the server sends it.
    virtual void OnWaiting(std::string_view queueName, std::int32_t place) = 0;
    virtual void OnCancelResult(std::uint8_t result) = 0;
    virtual void OnNotice() = 0;
    virtual void OnReplyResult(std::uint8_t result) = 0;
    // The queue is ready; the two names are kept.
    virtual void OnReady(std::string_view firstName, std::string_view secondName) = 0;
    // The move to the queue's map (kind 1 plays the forward sound).
    virtual void OnMove(std::uint8_t kind) = 0;
    // No queue any more; the waiting mark is cleared.
    virtual void OnReset() = 0;
};
