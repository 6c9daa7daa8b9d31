#pragma once

#include <cstdint>

// The frame pacer: the game mode advances its world in fixed logic steps and asks once per
// frame how many whole step intervals have passed. Process-wide, main thread only.

// Sets the step interval to 1000 / stepsPerSecond ms (integer division: 60 gives 16 ms) and
// restarts the clock. A rate of 0 is refused (false, nothing changed).
bool SetFrameRate(std::uint32_t stepsPerSecond);

// Restarts the clock where a gap in time must not be caught up (start-up, the window
// activated again, a map entered). Returns the time it restarted at.
std::uint32_t ResetFrameClock();

// The whole intervals passed since the clock mark; the mark moves on by them, so the rest
// carries over to the next frame. With fixed stepping off it answers 1 whatever the count,
// and the mark still moves by whole intervals.
int GetFrameSteps();

// Whether a frame is to be drawn now: always, every frame is drawn.
bool IsFrameDue();

// Fixed stepping on (1, the start value) or off (0): a chat command of the game mode switches
// it.
extern int g_fixedFrameStepping;
