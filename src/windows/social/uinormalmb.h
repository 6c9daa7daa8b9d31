#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class UITextViewer;

// The general message box: a framed, non-modal box with a title, a text viewer, an optional
// picture left of the text and the buttons of its type. A press runs the function registered
// for the button or, without one, tells the owner window (message 6 with 471, the button id);
// either way the box then queues itself for deletion. The owner is kept by its serial and
// looked up at the press, so an owner gone by then hears nothing.
//
// Made by its user, set up once and handed to the window manager (AddWindow); main thread only.
class UINormalMB : public UIFrameWnd {
public:
    // Button types.
    static constexpr int kTypeOk = 0;
    static constexpr int kTypeYesNo = 2;
    static constexpr int kTypeCancel = 4;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kYesButton = 170;
    static constexpr int kNoButton = 171;
    // The owner hears message 6 with this first value and the button id second.
    static constexpr int kResultCode = 471;
    static constexpr int kReplaceTextMsg = 57;
    static constexpr int kDefaultTitleMsg = 3700;
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;

    // Fills the box, created at width x height in the middle of the screen. A null title shows
    // message string 3700; a null picture leaves the text the whole width. okIsDefault matters
    // to type 2 only; a type other than 0, 2 and 4 makes no button.
    void Setup(UIWindow* owner, const char* text, int type, bool okIsDefault, const char* title, int width,
        int height, const char* picture);
    // Runs `onPress` instead of telling the owner when button `buttonId` is pressed (replaces
    // an earlier one).
    void SetButtonCallback(int buttonId, std::function<void()> onPress);

    void OnDraw() override;
    // 6 a press; 57 a new text (first value), wrapped at 38 characters. Others go to
    // UIFrameWnd::SendMsg, which turns 0 and 1 into presses of the default and cancel buttons.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The confirmation box of the game mode: type 2 with OK as default, message string
    // `msgStringId`, no owner; `onYes` runs when 170 is pressed, never on any other answer.
    // False when no window manager takes the box (it is then dropped unshown).
    static bool ShowConfirmation(int msgStringId, std::function<void()> onYes);
    // The same box owned by `owner`, which hears the answer as message 6 with 471 and the
    // button id. Null when no window manager takes the box.
    static UINormalMB* AskOwner(UIWindow& owner, int msgStringId);

    UITextViewer* Viewer() const { return m_viewer; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetText() const { return m_text; }

private:
    // Sets up the confirmation box for the owner (null: none) and hands it to the window
    // manager; null when it is not taken.
    static UINormalMB* AddConfirmation(UIWindow* owner, int msgStringId, std::function<void()> onYes);

    std::optional<std::uint32_t> m_ownerSerial;
    UITextViewer* m_viewer = nullptr; // a child
    std::string m_text;
    std::string m_title;
    std::map<int, std::function<void()>> m_buttonFunctions;
};
