#pragma once

#include "ui/window/uiframewnd.h"

#include <string>
#include <string_view>

// The macro reporter's user information (287): the name and job of a listed character, one at
// a time, toggled by a click on the name in the reporter and closed by its close button. Made
// by the reporter through the window manager; owned by it; main thread only.
class UIMacroUserInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 287;

    bool IsClickThrough() const override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 184 closes the window; every message then goes to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetUser(std::string_view name, std::string_view jobText);
    const std::string& GetName() const { return m_name; }
    const std::string& GetJobText() const { return m_jobText; }

private:
    std::string m_name;
    std::string m_jobText;
};
