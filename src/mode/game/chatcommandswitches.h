#pragma once

#include <cstdint>
#include <string>

// The command switches the game mode owns (the others are the client state's, the sound
// manager's, the camera's and the frame pacer's, whose "/skip" is g_fixedFrameStepping): the
// chat commands flip them, other parts of the client read them. Plain globals for the life of
// the process. Main thread only.
extern int g_battlefieldChat; // "/battlechat": plain chat goes to the battlefield
extern std::uint8_t g_guildEmblemsOn; // "/emblem"
// The chat-log file that "/autosavechat" chose (relative to the install root); empty before
// the first start of chat saving.
extern std::string g_chatLogFileName;
