#pragma once

#include <string_view>

// What the window manager sets on a whisper window (window id 67), which the whisper window's
// class implements: the other player's name, the title and an optional second text. A window
// without it gets only its size, place and id. Main thread only.
class IWhisperWindow {
public:
    virtual ~IWhisperWindow() = default;
    virtual void SetWhisperName(std::string_view name) = 0;
    virtual void SetWhisperTitle(std::string_view title) = 0;
    virtual void SetSecondText(std::string_view text) = 0;
};
