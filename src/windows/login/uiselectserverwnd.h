#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIServerListBox;

// The server selection window (id 2): a list the login mode fills, whose chosen row is
// reported by a mode message the login mode names (message 80) and remembered in the client's
// registry key under a value name it also names. Used for the services and for the other
// choices the login mode offers in the same window.
//
// Made by the window manager's factory for the login mode; main thread only.
class UISelectServerWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 2;
    static constexpr int kChooseButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kExitButton = 204;
    static constexpr int kReplayButton = 383;
    // The login mode's sub-state that offers places to escape to.
    static constexpr int kEscapeSubState = 30;

    void OnCreate(int width, int height) override;
    void OnDestroy() override { }
    void OnDraw() override;
    // 6 buttons (167 choose, 168 cancel, 204 exit question, 383 to the replays); 18, 19 and 40 go to the list (40
    // with the saved choice); 80 sets up (mode message id, value name text); 89 brings the
    // exit button in. 0 for those; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIServerListBox* List() const { return m_list; }
    UIBitmapButton* ExitButton() const { return m_exitButton; }
    int GetSavedChoice() const { return m_savedChoice; }
    int GetChoiceMsgId() const { return m_choiceMsgId; }
    const std::string& GetValueName() const { return m_valueName; }

private:
    void Setup(int choiceMsgId, const char* valueName);
    void Choose();
    void AskExit();
    void OpenReplays();

    UIServerListBox* m_list = nullptr; // children
    UIBitmapButton* m_exitButton = nullptr;
    std::string m_valueName;
    int m_savedChoice = 0;
    int m_choiceMsgId = 0;
};
