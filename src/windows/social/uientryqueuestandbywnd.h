#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class UITextViewer;

// Where the own character waits in a battle-field queue (id 209): three lines of the queue's
// name, its member count and the place. Its cancel button asks the server to cancel (the
// window stays until the answer closes it); its close button only hides the wait, which goes
// on.
//
// Made by the window manager's factory, then built by Init; main thread only.
class UIEntryQueueStandByWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 209;
    static constexpr int kCancelWaitingButton = 0;
    static constexpr int kCloseButton = 1;

    void Init();
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Keeps the three values and shows them as three lines.
    void SetInfo(std::string_view queueName, int first, int second);

    const std::string& GetQueueName() const { return m_queueName; }
    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }
    const std::string& GetLine(int index) const { return m_lines[index]; }

private:
    std::string m_queueName;
    int m_first = 0;
    int m_second = 0;
    UITextViewer* m_viewer = nullptr; // child
    std::string m_lines[3];
};
