#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the timed tasks reach in subsystems built above the application frame: the chat
// window, the connection and the player-name dictionary. Registered by those subsystems at
// start-up. An unset hook means that service does not exist yet: no line is shown, no packet
// goes out and no name is known. The tasks that use them are made only by the login mode,
// the packet handlers and the client state, which come with those services. Main thread only.
struct SScheduleHooks {
    // A chat line in the window manager's chat window (its message 1); colour 0x00BBGGRR.
    std::function<void(std::string_view text, std::uint32_t colour)> addChatLine;
    // One whole packet to the server; false when there is no connection.
    std::function<bool(std::span<const std::uint8_t> packet)> sendPacket;
    // The cached name of a character id; empty while it is not known, and then asked for.
    std::function<std::string(std::uint32_t characterId)> playerName;
};

// Replaces every hook at once; an empty record removes them.
void SetScheduleHooks(SScheduleHooks hooks);
// The hooks set now, for a subsystem that sets its own and keeps the others.
const SScheduleHooks& ScheduleHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListScheduleHooks(const SScheduleHooks& hooks);

// The hooks' answers, with the defaults above.
void AddScheduleChatLine(std::string_view text, std::uint32_t colour);
bool SendSchedulePacket(std::span<const std::uint8_t> packet);
std::string SchedulePlayerName(std::uint32_t characterId);
