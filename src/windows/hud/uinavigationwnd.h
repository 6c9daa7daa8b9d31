#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <vector>

// A label of the navigation's key table: the text shown for a key at a place of the window.
struct SNaviLabel {
    int key = 0;
    int x = 0;
    int y = 0;
    std::string text;
    std::uint32_t color = 0;
    std::uint32_t shadowColor = 0;
};

// The global table of navigation labels; main thread only.
extern std::vector<SNaviLabel> g_naviLabels;

// The second navigation window class. Nothing creates it (the navigation window in use is
// another class); what is built of it is the drawing of the labels of its current key.
// Main thread only.
class UINavigationWnd : public UIFrameWnd {
public:
    static constexpr std::uint32_t kLabelShadowColor = 0x1E1E1E;
    static constexpr std::uint32_t kLabelColor = 0xE6E6E6;

    // Ends with the labels of the current key.
    void OnDraw() override;

    // Draws every label of `key` in the table with a one-pixel shadow, in the window's own
    // label colours (the entries' colours are not used).
    void DrawKeyLabels(int key);

    void SetCurrentKey(int key) { m_currentKey = key; }
    int CurrentKey() const { return m_currentKey; }

private:
    int m_currentKey = 0;
};
