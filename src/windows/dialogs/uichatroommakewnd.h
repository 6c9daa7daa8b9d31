#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIEditCtrl;
class UIRadioBtn;
class UIStaticText;
struct SChatRoomInfo;

// The window that opens a chat room (id 27): title, member limit, room kind, public or private
// and a password. OK checks the title and the password and hands the settings to the game
// mode (message 43); the drop-down list window (26) offers the limits and the kinds. The
// password edit is masked and wiped once the game mode took it, and when the window goes.
//
// Made and owned by the window manager; main thread only.
class UIChatRoomMakeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 27;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kRadioId = 198;
    static constexpr int kLimitListButton = 211;
    static constexpr int kKindListButton = 212;
    static constexpr int kDefaultLimit = 20;

    UIChatRoomMakeWnd();
    ~UIChatRoomMakeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (167 OK, 168 / 184 close, 198 a radio button as the sender, 211 / 212 a list), 39 the
    // chosen list entry. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetChosenLimit() const { return m_chosenLimit; }
    int GetChosenKind() const { return m_chosenKind; }
    bool IsPrivate() const { return m_private != 0; }
    const std::string& GetWindowTitle() const { return m_windowTitle; }
    UIEditCtrl* TitleEdit() const { return m_titleEdit; }
    UIEditCtrl* PasswordEdit() const { return m_passwordEdit; }
    UIStaticText* LimitLabel() const { return m_limitLabel; }
    UIWindow* CloseButton() const { return m_closeButton; }

protected:
    // The window's own id (the list reports to it; close deletes it) and the game-mode message
    // of OK.
    virtual int OwnWindowId() const { return kWindowId; }
    virtual int OkModeMessage() const;
    void SetPrivate(bool privateRoom);
    // The limit to send; the limit field shows its label when the list offers it.
    void SetChosenLimit(int limit);

    std::string m_windowTitle;
    std::int32_t m_chosenLimit = 0;

private:
    void PressOk();
    void OpenList(int list);
    void TakeListChoice(int index);

    std::vector<std::string> m_limitLabels;
    std::vector<int> m_limitValues;
    std::vector<std::string> m_kindLabels;
    std::vector<int> m_kindValues;
    std::int32_t m_chosenKind = 0;
    std::int32_t m_private = 0;
    std::int32_t m_openList = 0;
    // Children.
    UIEditCtrl* m_titleEdit = nullptr;
    UIEditCtrl* m_passwordEdit = nullptr;
    std::array<UIRadioBtn*, 2> m_radios {}; // public, private
    UIStaticText* m_limitLabel = nullptr;
    UIStaticText* m_kindLabel = nullptr;
    UIWindow* m_closeButton = nullptr;
};

// The window that changes the settings of the player's own room (id 30): the make window
// filled from the room's record (message 34); OK sends game-mode message 44.
class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
public:
    static constexpr int kChangeWindowId = 30;

    UIChatRoomChangeWnd();

    // 34 (the room's SChatRoomInfo) fills the window; the rest as the make window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    int OwnWindowId() const override { return kChangeWindowId; }
    int OkModeMessage() const override;
};
