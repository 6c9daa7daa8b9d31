#pragma once

// The companion-AI folder swap at start-up: a downloaded "AI_patch" folder becomes "AI", the
// player's old "AI" is kept as "AI_backup" (replacing an older backup). Nothing happens when
// either "AI_patch" or "AI" is missing. When the patch cannot take the place of "AI", the old
// "AI" comes back, so the client never starts without one. Names are under the install root.
void SwapAiFolders();
