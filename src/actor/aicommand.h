#pragma once

#include "actor/gameactor.h"

#include <cstdint>
#include <cstring>

// A companion command as the AI scripts read it: the six 32-bit values of the actor's command
// record (SAiMessage) in their order. Type 0 is no command. Plain record.
struct SAiCommand {
    std::int32_t type = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t level = 0;
    std::int32_t skillId = 0;
    std::int32_t targetId = 0;

    static SAiCommand From(const SAiMessage& message)
    {
        SAiCommand command;
        std::memcpy(&command, message.data(), sizeof(command));
        return command;
    }
    SAiMessage ToMessage() const
    {
        SAiMessage message {};
        std::memcpy(message.data(), this, sizeof(*this));
        return message;
    }
};
static_assert(sizeof(SAiCommand) == sizeof(SAiMessage));
