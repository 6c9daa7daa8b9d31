#pragma once

#include <string>

// The away auto-reply text: typed in the auto-reply window and sent back to whoever whispers
// while the away flag (the client state's m_play.awayReply) is on. Empty at start; process-wide,
// main thread only.
extern std::string g_autoReplyText;
