#pragma once

#include "appbase/windowinput.h"

class UIWindowMgr;

// The window procedure's way into the window manager: key-downs, the key-is-text flag, the
// chat input, the letter shortcuts, the video window and the input method's windows. The
// manager must outlive it. Main thread only.
class CWindowMgrInput final : public IWindowInput {
public:
    explicit CWindowMgrInput(UIWindowMgr& windows)
        : m_windows(windows)
    {
    }

    void ShowCandidates(const std::vector<std::string>& candidates, int selected) override;
    void HideCandidates() override;
    void ShowComposition(const std::string& text) override;
    void HideComposition() override;
    bool HasFocusEdit() const override;
    void ShowReading() override;
    void HideReading() override;
    bool HasVideoWindow() const override;
    void SendKeyToVideoWindow(std::uintptr_t key) override;
    bool OnKeyDown(std::uintptr_t key, std::intptr_t lParam, bool firstPress) override;
    bool IsKeyboardInputOn() const override;
    void ResetChatEdits() override;
    bool IsChatEditFocused() const override;
    bool OnSlotKey(std::uintptr_t key, std::intptr_t lParam) override;
    std::optional<std::intptr_t> SendKeyToFocusEdit(std::uintptr_t key, std::intptr_t lParam) override;
    bool IsSlotKeyChatMode() const override;
    bool HasBrowserWindow() const override;

private:
    UIWindowMgr& m_windows;
};
