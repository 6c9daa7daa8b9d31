#pragma once

// The game mode's messages that the escape and restart boxes send.

// Restart (1st value: 0 at the save point, 1 back to the character selection).
inline constexpr int kRestartModeMsg = 25;
inline constexpr int kRestartAtSavePoint = 0;
inline constexpr int kRestartToCharSelect = 1;
// Ask the server to let the client leave the game.
inline constexpr int kLeaveGameModeMsg = 88;
// Ask the server to revive the dead character with an item it carries.
inline constexpr int kReviveModeMsg = 250;
