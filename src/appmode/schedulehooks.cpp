/*
 * Keeps one hook record for the process and sends the timed tasks' requests through it. Each
 * request tests its hook first, since calling an empty std::function throws.
 */
#include "appmode/schedulehooks.h"

#include "nlib/hookmembers.h"

namespace {

SScheduleHooks& Hooks()
{
    // Built on first use, so hooks can be set even during static initialisation.
    static SScheduleHooks hooks;
    return hooks;
}

} // namespace

void SetScheduleHooks(SScheduleHooks hooks)
{
    Hooks() = std::move(hooks);
}

const SScheduleHooks& ScheduleHooks()
{
    return Hooks();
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

namespace {

constexpr NHookMemberList kScheduleHookMembers {
    HookMember("addChatLine", &SScheduleHooks::addChatLine),
    HookMember("sendPacket", &SScheduleHooks::sendPacket),
    HookMember("playerName", &SScheduleHooks::playerName),
};
// Stops the build when a hook is added to the record but not to the list above.
static_assert(kScheduleHookMembers.Count() == AggregateMemberCount<SScheduleHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListScheduleHooks(const SScheduleHooks& hooks)
{
    return kScheduleHookMembers.States(hooks);
}
