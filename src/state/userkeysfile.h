#pragma once

#include <string>

// The player's own hotkeys live in this script file (without its ".lua"), run at start-up
// after the hotkey script and written by the hotkey scripts themselves.
inline constexpr const char* kUserKeysFile = "SaveData\\UserKeys";

// The file's native path under the install root, as the scripts' file functions take it;
// empty when it cannot be placed there.
std::string UserKeysFilePath();
