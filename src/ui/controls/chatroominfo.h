#pragma once

#include <cstdint>
#include <string>

// The settings of a chat room, shared by the chat-room windows, the game mode (which keeps
// those of the room the player is in), the packet handlers and the title board an actor's room
// shows over it. Plain record.
struct SChatRoomInfo {
    std::string title;
    std::string password;
    // 0: the room is private (a password is asked); 1 and 2 public; 3 shows no member count.
    std::int32_t kindFlag = 0;
    std::int32_t memberCount = 0;
    std::int32_t memberLimit = 0;
    std::int32_t roomId = 0;
};
