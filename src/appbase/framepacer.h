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

// The most logic steps one frame runs. A frame that took longer than that many intervals (a
// world too big for one step, a machine that stopped the process) drops the rest of its
// backlog: catching it all up would make the next frame longer still, and the game would
// never draw or read the server again.
inline constexpr int kMaxFrameSteps = 5;

// The whole intervals passed since the clock mark, at most kMaxFrameSteps; the mark moves on by
// all of them, so only the rest of an interval carries over to the next frame. With fixed
// stepping off it answers 1 whatever the count, and the mark still moves by whole intervals.
int GetFrameSteps();

// Whether a frame is to be drawn now: always, every frame is drawn.
bool IsFrameDue();

// Fixed stepping on (1, the start value) or off (0): the game mode's "/skip" switches it.
extern int g_fixedFrameStepping;
