#pragma once

// The entry-queue manager's row of the start-up chain: CreateEntryQueueMgr makes the manager
// and connects it where its callers reach it (the game mode's queue replies, the battle-field
// buttons, the login's reset); DestroyEntryQueueMgr disconnects and destroys it.
bool CreateEntryQueueMgr();
void DestroyEntryQueueMgr();
