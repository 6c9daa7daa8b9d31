#pragma once

#include "ui/text/uichathisbox.h"

// The chat history box of the chat-room and whisper windows: its own opaque background,
// plain scroll bars, lines without shadow, right releases handed to the parent. Owned by its
// window; main thread only.
class UIChatHisBox2 : public UIChatHisBox {
public:
    void SetBackground(int red, int green, int blue)
    {
        m_red = red;
        m_green = green;
        m_blue = blue;
    }

    void Create(int x, int y, int width, int height, int transparent) override;
    bool IsClickThrough() const override { return false; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;

protected:
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
};
