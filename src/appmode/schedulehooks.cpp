#include "appmode/schedulehooks.h"

namespace {

SScheduleHooks& Hooks()
{
    static SScheduleHooks hooks;
    return hooks;
}

} // namespace

void SetScheduleHooks(SScheduleHooks hooks)
{
    Hooks() = std::move(hooks);
}

void AddScheduleChatLine(std::string_view text, std::uint32_t colour)
{
    if (Hooks().addChatLine) {
        Hooks().addChatLine(text, colour);
    }
}

bool SendSchedulePacket(std::span<const std::uint8_t> packet)
{
    return Hooks().sendPacket && Hooks().sendPacket(packet);
}

std::string SchedulePlayerName(std::uint32_t characterId)
{
    return Hooks().playerName ? Hooks().playerName(characterId) : std::string();
}
