#pragma once

#include "appmode/modemsg.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"
#include "windows/windowsupport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The window manager as the mail windows see it: the windows a test lists by id, the
// deletions and windows they ask for, mode messages with their values (the name of a name
// check copied at the call), system lines, balloons and scripted yes/no boxes with a step that
// runs while the box is up, as packets do in the nested frames of a real box.
class MailHost final : public UIHost {
public:
    MailHost() { SetUIHost(this); }
    ~MailHost() override { SetUIHost(nullptr); }

    UIWindow* GetWindow(int windowId) override
    {
        const auto found = windows.find(windowId);
        return found == windows.end() ? nullptr : found->second;
    }
    UIWindow* MakeWindow(int windowId) override
    {
        made.push_back(windowId);
        return GetWindow(windowId);
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        for (const auto& [id, window] : windows) {
            if (window->GetSerial() == serial) {
                return window;
            }
        }
        return nullptr;
    }
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        windows.erase(windowId);
        return true;
    }
    std::intptr_t SendModeMsg(
        int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        const bool named = message == GMSG_REQ_CHECK_NAME && value1 != 0;
        modeMessages.push_back({ message, value1, value2, named ? reinterpret_cast<const char*>(value1) : "" });
        return 0;
    }
    std::intptr_t SendMsg(
        int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        lines.push_back(std::to_string(message) + " " + std::string(text) + " " + std::to_string(color));
        return 0;
    }
    int ShowMsgBox(std::string_view text, int, std::string_view, int, int) override
    {
        boxes.emplace_back(text);
        if (duringBox) {
            duringBox();
        }
        return answer;
    }
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t color, bool) override
    {
        balloons.push_back({ std::string(text), x, y, color });
    }

    struct SModeMsg {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        std::string text;
        bool operator==(const SModeMsg&) const = default;
    };
    struct SBalloon {
        std::string text;
        int x;
        int y;
        std::uint32_t color;
        bool operator==(const SBalloon&) const = default;
    };
    std::map<int, UIWindow*> windows;
    std::vector<int> made;
    std::vector<int> deleted;
    std::vector<SModeMsg> modeMessages;
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    std::vector<SBalloon> balloons;
    int answer = kMsgBoxAnswerYes;
    std::function<void()> duringBox;
};
