#pragma once

#include <string>
#include <string_view>

// The chat window's conversion of the chat tags in a window text to their display forms; the
// chat window's class (window id 1) implements it and the window manager answers
// UIHost::ConvertTagText through it. Without a chat window, or with one that lacks this
// interface, texts keep their chat tags. Main thread only.
class IChatTagText {
public:
    virtual ~IChatTagText() = default;

    virtual std::string ConvertTagText(std::string_view text) = 0;
};
