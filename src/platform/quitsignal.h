#pragma once

namespace plat {

// SIGINT and SIGTERM ask the program to end the way the window's close button does, so the
// quit saves still run. Start-up calls CatchQuitSignals once; the window pump asks
// TakeQuitSignal each round and turns a caught signal into one close request.
void CatchQuitSignals();
// True once after a quit signal arrived; async-signal-safe on the writing side.
bool TakeQuitSignal();
// True from the moment a quit signal arrived while EnforceQuitDeadline's watcher runs: the
// program's time to end is counted, so a shut-down leaves out what only shows (the fade).
bool QuitDeadlineRunning();
// Whether a quit signal arrived that the pump has not taken yet; leaves it for the pump. Long
// work between two pumps asks it to stop early, so the quit's saves run within the deadline.
bool IsQuitSignalPending();

// After a quit signal the program gets `graceMs` to end by itself; then the signal's default
// action ends it. A start-up step, a modal box of the system or a stuck shut-down never looks
// at the pump, and a person pressing Ctrl-C must not wait for it. Starts one watcher thread
// that sleeps until a signal arrives; call it once, after CatchQuitSignals.
void EnforceQuitDeadline(int graceMs);

} // namespace plat
