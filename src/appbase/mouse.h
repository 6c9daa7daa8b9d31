#pragma once

#include <cstdint>

namespace plat {
class Window;
}

// The mouse as the game reads it: the window procedure feeds raw messages in as they arrive,
// and once per frame the current mode calls Update, which turns them into a state that holds
// for the whole frame (position, movement, wheel, and one of five states per button). One
// static object, g_mouse; main thread only.
class CMouse {
public:
    enum ButtonState { BUTTON_NONE = 0, BUTTON_PRESSED = 1, BUTTON_HELD = 2, BUTTON_RELEASED = 3, BUTTON_DOUBLE = 4 };

    static constexpr std::uint32_t kDoubleClickMs = 500;

    virtual ~CMouse() = default;

    // One raw mouse message of the main window (WM_MOUSEMOVE, button and wheel messages).
    // `window`, when given, captures the mouse while the left button is down.
    void OnMessage(plat::Window* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Once per frame: the raw state becomes this frame's state. Nothing while inactive. A press
    // since the last frame makes this frame pressed (or double) and the next released, whatever
    // the raw state is now, so a click between two frames is never lost.
    void Update();
    void ResetButtons();
    // Moves raw and current position together (the game cursor off screen, say).
    void SetX(int x);
    void SetY(int y);
    void CenterOnScreen(int screenWidth, int screenHeight);

    // Cleared while the window is inactive, so a button held while switching away is not seen
    // as held for ever; the first message after it clears the buttons again.
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetDx() const { return m_dx; }
    int GetDy() const { return m_dy; }
    int GetWheel() const { return m_wheel; }
    ButtonState GetLBtn() const { return m_left.state; }
    ButtonState GetRBtn() const { return m_right.state; }

private:
    struct Button {
        ButtonState state = BUTTON_NONE;
        bool wasDown = false; // down at the last frame
        bool rawDown = false; // down now, from the messages
        // A press arrived since the last frame. It counts even when the release came before the
        // frame too: a quick click, a touchpad tap or a scripted click is shorter than a frame.
        bool pressedSinceUpdate = false;
        // The time of the last press that can start a double click; none after start-up, a
        // movement or a double click, so the clock's value at start never makes one.
        bool hasPress = false;
        std::uint32_t pressMs = 0;
    };
    void UpdateButton(Button& button, bool moved, std::uint32_t nowMs) const;

    int m_x = 0;
    int m_y = 0;
    int m_dx = 0;
    int m_dy = 0;
    int m_wheel = 0;
    int m_rawX = 0;
    int m_rawY = 0;
    int m_rawWheel = 0;
    Button m_left;
    Button m_right;
    bool m_active = true;
};

extern CMouse g_mouse;
