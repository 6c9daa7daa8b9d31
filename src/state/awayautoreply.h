#pragma once

#include <string>

// The away auto-reply text: typed in the auto-reply window and sent back to whoever whispers
// while the auto-reply is on. Empty at start; process-wide, main thread only.
extern std::string g_autoReplyText;
// Whether the auto-reply is on: whispers then go out even when they repeat the last line.
extern bool g_autoReplyOn;
