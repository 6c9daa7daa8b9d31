#pragma once

#include "net/loginmode.h"
#include "net/loginscreen.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

// The login screen of the login-mode tests: records every call as a line ("make 3", "box
// <text>"), answers message boxes from a script (167 when the script is empty), and lets a
// test play the windows' part through hooks. A box may first run frames of the mode, as the
// window manager's modal loop does, while IsModalOpen answers true.
class ScriptedLoginScreen final : public ILoginScreen {
public:
    struct SBoxAnswer {
        int answer = CLoginMode::kAnswerOk;
        int framesFirst = 0;
    };

    CLoginMode* mode = nullptr; // for the frames a box runs
    std::vector<std::string> calls;
    std::vector<std::string> boxes;
    std::deque<SBoxAnswer> answers;
    std::set<int> windows;
    // Called after the window of the id was made, when the wait window opens and on every
    // frame's input step.
    std::function<void(int windowId)> onMakeWindow;
    std::function<void()> onWaitWindow;
    std::function<void()> onFrame;
    // Called when a box opens, before it runs its frames.
    std::function<void(std::string_view text)> onBox;
    bool modalOpen = false;
    bool scriptDirection = false;

    bool MakeWindow(int windowId) override
    {
        calls.push_back("make " + std::to_string(windowId));
        windows.insert(windowId);
        if (onMakeWindow) {
            onMakeWindow(windowId);
        }
        return true;
    }
    bool HasWindow(int windowId) override { return windows.contains(windowId); }
    std::intptr_t SendWindowMsg(
        int windowId, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        calls.push_back(
            "msg " + std::to_string(windowId) + " " + std::to_string(message) + " " + std::to_string(value1));
        return 0;
    }
    void AddListLine(int windowId, std::string_view line, std::string_view) override
    {
        calls.push_back("line " + std::to_string(windowId) + " " + std::string(line));
    }
    void CloseWindow(int windowId) override
    {
        calls.push_back("close " + std::to_string(windowId));
        windows.erase(windowId);
    }
    void PostDelete(int windowId) override { CloseWindow(windowId); }
    void RemoveAllWindows() override
    {
        calls.push_back("remove all");
        windows.clear();
    }
    void OpenWaitWindow(std::string_view text) override
    {
        calls.push_back("wait " + std::string(text));
        windows.insert(CLoginMode::kWaitWnd);
        if (onWaitWindow) {
            onWaitWindow();
        }
    }
    bool GetWindowSize(int, int& width, int& height) override
    {
        width = 100;
        height = 60;
        return true;
    }
    void MoveWindow(int windowId, int x, int y) override
    {
        calls.push_back("move " + std::to_string(windowId) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void ResizeWindow(int windowId, int width, int height) override
    {
        calls.push_back("resize " + std::to_string(windowId) + " " + std::to_string(width) + " " + std::to_string(height));
    }
    int ScreenWidth() override { return 800; }
    int ScreenHeight() override { return 600; }
    void SetWallpaper(std::string_view name) override { calls.push_back("wallpaper " + std::string(name)); }
    void InvalidateAll() override { }
    int ShowMsgBox(std::string_view text, int, std::string_view, int, int, bool) override
    {
        calls.push_back("box " + std::string(text));
        boxes.emplace_back(text);
        if (onBox) {
            onBox(text);
        }
        if (modalOpen) {
            return 168;
        }
        const SBoxAnswer answer = answers.empty() ? SBoxAnswer {} : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        modalOpen = true;
        for (int i = 0; i < answer.framesFirst && mode; ++i) {
            mode->OnUpdate();
        }
        modalOpen = false;
        return answer.answer;
    }
    bool IsModalOpen() override { return modalOpen; }
    void LoadShortcutBar() override { calls.push_back("shortcut bar"); }
    void SetScriptDirection(bool rightToLeft) override { scriptDirection = rightToLeft; }
    void OnProcess() override
    {
        if (onFrame) {
            onFrame();
        }
    }
    void ProcessWindows() override { }
    void DrawLoginBackground() override { }
    void CenterWallpaper() override { }
    void RenderWallpaper() override { }
    void RunOverlayStep() override { }
};
