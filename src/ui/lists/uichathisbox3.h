#pragma once

#include "ui/lists/uichathisbox2.h"

// A chat history box with thin bars, its own font size, plain lines without a data text and
// a switchable auto-scroll. Owned by its window; main thread only.
class UIChatHisBox3 : public UIChatHisBox2 {
public:
    static constexpr int kThinBarInset = 10;

    // As AddDisplayLine with an empty data text; link lines wrap narrower, and the view
    // follows the newest row only while auto-scroll is on.
    void AddPlainDisplayLine(std::string_view text, std::uint32_t color) override;

    void SetAutoScroll(int on) { m_autoScroll = on; }
    void SetFontSize(int size) { m_fontSize = size; }

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;

private:
    int m_autoScroll = 1;
    int m_fontSize = 12;
};
