#pragma once

namespace plat {

// SIGINT and SIGTERM ask the program to end the way the window's close button does, so the
// quit saves still run. Start-up calls CatchQuitSignals once; the window pump asks
// TakeQuitSignal each round and turns a caught signal into one close request.
void CatchQuitSignals();
// True once after a quit signal arrived; async-signal-safe on the writing side.
bool TakeQuitSignal();

} // namespace plat
