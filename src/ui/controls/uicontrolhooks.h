#pragma once

// A process-wide fact the controls read and that owners above this library provide.

// The replay player sets this while a replay plays; check boxes ignore clicks then.
void SetReplayPlaying(bool playing);
bool IsReplayPlaying();
