#pragma once

#include <cstdint>
#include <deque>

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
    // Once per frame: the raw state becomes this frame's state. Nothing while inactive. The
    // presses and releases since the last frame are shown one a frame, in the order they came
    // and where the pointer was at each, so a click, a double click or a drag made within one
    // long frame reads as the player made it, only later. A double click is timed by the
    // arrival of its presses, not by the frames that show them.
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
        // The time of the last press that can start a double click; none after start-up, a
        // movement or a double click, so the clock's value at start never makes one.
        bool hasPress = false;
        std::uint32_t pressMs = 0;
    };
    // A press or release not shown yet: which button, where the pointer was and when it came.
    struct SEdge {
        bool right = false;
        bool down = false;
        int x = 0;
        int y = 0;
        std::uint32_t ms = 0;
    };
    // Far more than a person clicks within a frame; further ones only move the raw state,
    // which the frames catch up with once the queue is shown.
    static constexpr std::size_t kMaxPendingEdges = 64;

    void QueueEdge(bool right, bool down);
    void MoveTo(int x, int y);
    void ShowEdge(Button& button, bool down, std::uint32_t atMs) const;
    void ShowSteady(Button& button, std::uint32_t nowMs) const;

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
    std::deque<SEdge> m_edges;
    bool m_active = true;
};

extern CMouse g_mouse;
