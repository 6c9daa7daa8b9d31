#pragma once

// True while a replay is being played back; the replay manager sets it when it changes mode.
// Nothing is downloaded for what a replay shows. Main thread only.
extern bool g_ReplayPlaying;
