#pragma once

#include <cstdint>
#include <string>

// The settings of a chat room, shared by the chat-room windows, the game mode (which keeps
// those of the room the player is in) and the packet handlers. Plain record.
struct SChatRoomInfo {
    std::string title;
    std::string password;
    std::int32_t kindFlag = 0; // 0: the room is private
    std::int32_t memberCount = 0;
    std::int32_t memberLimit = 0;
    std::int32_t roomId = 0;
};
