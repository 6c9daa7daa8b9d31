#pragma once

// The replay recorder and player in the start-up chain: made in mode 1 with the snapshot
// producers of the client state and the route guide and the packets that open a recording;
// the file list beside it. Destroying the manager closes an open recording properly.
bool CreateReplayMgr();
void DestroyReplayMgr();
