#pragma once

#include <string>
#include <vector>

class UIWindow;

// What the window manager asks of the chat window (window id 1) about its input lines; the
// chat window's class implements it. A chat window without it counts as one without input
// lines. Main thread only.
class IChatWindow {
public:
    virtual ~IChatWindow() = default;

    // The message input line and the second input line (the whisper name); null without one.
    virtual UIWindow* GetInputLine() const = 0;
    virtual UIWindow* GetSecondInputLine() const = 0;
    // The message input line's text becomes empty.
    virtual void ClearInputLine() = 0;
    // The second input line takes its own current text, which commits an unfinished
    // input-method composition.
    virtual void CommitSecondInputLine() = 0;

    // The names offered as whisper targets; null for a chat window without the list.
    virtual std::vector<std::string>* WhisperNames() { return nullptr; }
    // The current position in the whisper names; null for a chat window without the list.
    virtual int* WhisperNamePosition() { return nullptr; }
    // The whisper target shown in the second input line becomes the list's entry.
    virtual void SelectWhisperName(int /*index*/) { }
    // The tab control and the panel that holds the input lines; null without one.
    virtual UIWindow* GetTabControl() const { return nullptr; }
    virtual UIWindow* GetInputPanel() const { return nullptr; }
    // The input controls are placed for the manager's chat-input-active flag.
    virtual void LayoutInput() { }
    // Opens or closes the input line for typing (the Enter-to-chat key).
    virtual void ToggleInput() { }
};
