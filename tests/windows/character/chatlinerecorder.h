#pragma once

#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <vector>

struct SRecordedChatLine {
    std::string text;
    std::uint32_t color = 0;
    bool operator==(const SRecordedChatLine&) const = default;
};

// The chat window of window tests: records the lines the window manager hands it (message 37).
class ChatLineRecorder final : public UIWindow {
public:
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        if (message == 37) {
            lines.push_back({ reinterpret_cast<const char*>(value1), std::uint32_t(value2) });
        }
        return 0;
    }

    // Registers the recorder as the manager's chat window, makes it and forgets earlier lines.
    static void Install(UIWindowMgr& windows)
    {
        windows.RegisterWindowClass(kChatWindowId, { [](int) -> UIWindow* {
            auto* chat = new ChatLineRecorder;
            chat->Create(100, 60);
            return chat;
        } });
        windows.MakeWindow(kChatWindowId);
        lines.clear();
    }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const SRecordedChatLine& line : lines) {
            texts.push_back(line.text);
        }
        return texts;
    }

    static inline std::vector<SRecordedChatLine> lines;
};
