#pragma once

// What the window manager asks of a sub chat window (an extra chat history window): it takes
// the number under which the manager keeps it. The sub chat class implements it. Main thread
// only.
class ISubChatWindow {
public:
    virtual ~ISubChatWindow() = default;

    virtual void SetNumber(int number) = 0;
};
