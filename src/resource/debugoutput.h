#pragma once

#include <string>

// Texts meant for a developer watching the program, never for the player (a picture in a
// depth the readers do not support). They go to standard error unless a test or a tool
// routes them elsewhere.
using DebugOutputFn = void (*)(const std::string& text);
// nullptr goes back to standard error.
void SetDebugOutput(DebugOutputFn write);
void WriteDebugOutput(const std::string& text);
