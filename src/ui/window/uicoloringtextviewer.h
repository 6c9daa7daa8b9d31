#pragma once

#include "ui/lists/uilistbox.h"

#include <cstdint>

// A list box whose lines are drawn with colour codes, the colour in force at the end of one
// line carrying on into the next line and into the next draw. The rounded tooltip's child;
// owned by its parent, main thread only.
class UIColoringTextViewer : public UIListBox {
public:
    static constexpr int kWrapBytes = 35;

    // Clears (the colour key while transparent, else the background colour) and draws the
    // visible lines, at most the line limit when one is set.
    void OnDraw() override;
    // 29: value 1 is a NUL-terminated text, wrapped into lines of at most 35 bytes (value 3: break at CR) and
    // added as items. Others go to UIListBox.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    std::uint32_t GetTextColor() const { return m_textColor; }
    void SetTextColor(std::uint32_t color) { m_textColor = color; }
    int GetLineLimit() const { return m_lineLimit; }
    // 0: no limit of its own.
    void SetLineLimit(int lines) { m_lineLimit = lines; }
    void SetBackgroundColor(std::uint32_t color) { m_background = color; }

private:
    std::uint32_t m_textColor = 0;
    int m_lineLimit = 0;
    std::uint32_t m_background = 0;
};
