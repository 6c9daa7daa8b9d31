#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIEditCtrl;
class UIStaticText;

// Asks for the password of a private chat room before joining it (window 29, opened by the
// room's title balloon with message 47 and the room id). OK hands the room id and the
// password to the game mode (message 45) and closes; the masked edit is wiped then and when
// the window goes.
//
// Made and owned by the window manager; main thread only.
class UIPasswordWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 29;
    static constexpr int kOkButton = 167;

    ~UIPasswordWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 47 keeps the room id (value 1); 6 with 167 joins. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    std::int32_t GetRoomId() const { return m_roomId; }
    UIEditCtrl* PasswordEdit() const { return m_passwordEdit; }
    UIStaticText* Prompt() const { return m_prompt; }

private:
    UIEditCtrl* m_passwordEdit = nullptr; // children
    UIStaticText* m_prompt = nullptr;
    std::int32_t m_roomId = 0;
};
