#pragma once

#include <string>

// Data readers and the file object report a file they cannot use in a box captioned
// "Error" whose text names the file. The box belongs to the application frame (it first
// returns the screen to the desktop), which registers it at start-up; until then, and in
// tools, the text goes to standard error as "Error: <text>".
using ErrorBoxFn = void (*)(const std::string& text);
void SetErrorBox(ErrorBoxFn show);
void ShowErrorBox(const std::string& text);
