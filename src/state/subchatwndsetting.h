#pragma once

#include <array>
#include <string>

// One chat tab of the main chat window or one separate sub chat window, as the chat-window
// settings script describes it and the chat windows save it.
struct SSubChatWndSetting {
    static constexpr int kOptionCount = 22;

    std::string tabName;
    std::array<bool, kOptionCount> options {}; // option flags 1 to 22
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
