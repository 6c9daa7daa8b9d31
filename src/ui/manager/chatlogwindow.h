#pragma once

// The chat window and the chat-room window save their lines to a log file when the window
// manager asks (message types 6 and 7); their classes implement this. Main thread only.
class IChatLogWindow {
public:
    virtual ~IChatLogWindow() = default;
    virtual void SaveChatLog() = 0;
};
