#pragma once

#include <string>

// Data readers and the file object report a file they cannot use in a box captioned
// "Error" whose text names the file. The box belongs to the application frame (it first
// returns the screen to the desktop), which registers it at start-up; until then, and in
// tools, the text goes to standard error as "Error: <text>". Inside a CErrorBoxCapture of the
// calling thread both kinds of box are kept there instead.
using ErrorBoxFn = void (*)(const std::string& text);
void SetErrorBox(ErrorBoxFn show);
void ShowErrorBox(const std::string& text);

// The number box of the same frame (a box captioned "Error" whose text is the number and a
// line break), for readers that report a value. Until it is registered, and in tools, the
// number goes to standard error as "Error: <number>".
using ErrorNumberBoxFn = void (*)(int number);
void SetErrorNumberBox(ErrorNumberBoxFn show);
void ShowErrorNumberBox(int number);
