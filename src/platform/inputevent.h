#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One input event of the window system, before it becomes window messages. The SDL window
// makes these from SDL events; the headless window replays them from a script. Positions are
// in the window's client coordinates (the game's resolution, already mapped from a scaled
// full-screen window).
namespace plat {

// Where a key sits on the keyboard, as the window system's key data carries it: the key's
// scan code (set 1), and whether the keyboard sends it behind the extended prefix (the right
// Ctrl and Alt, the navigation block and arrows, the keypad's Enter and divide, Num Lock,
// Print Screen and the system keys).
struct KeyPosition {
    std::uint8_t scanCode = 0;
    bool extended = false;
};

struct InputEvent {
    enum class Kind {
        KeyDown, // virtualKey, repeat, character, capsLock, withoutText
        KeyUp, // virtualKey
        KeyTaken, // a key-down the input method took: virtualKey, repeat
        Text, // text: typed text, UTF-8
        Composition, // text: the pre-edit string, UTF-8, empty when it ended; cursor in characters
        Candidates, // candidates: the input method's whole list, UTF-8, empty when it closed;
                    // cursor: the selected one, counted from 0; candidatePageSize: how many
                    // candidates one page of the input method holds
        Reading, // text: the reading the input method shows for the keys typed (its auxiliary
                 // text), UTF-8, empty when it has none
        MouseMove, // x, y
        ButtonDown, // button, x, y
        ButtonUp, // button, x, y
        Wheel, // wheelDelta, x, y (desktop coordinates)
        FocusGained,
        FocusLost,
        Moved, // x, y: the client area's new top-left on the desktop
        Exposed,
        PointerEntered,
        PointerLeft,
        CloseRequested, // the user asked to close the window
        Quit, // the process was asked to end (a signal, or the last window's close)
        FrameEnd, // headless scripts only: the pump stops here until it is called again
    };
    enum class Button { Left, Right, Middle };

    Kind kind = Kind::FrameEnd;
    // Keys: the side-specific virtual key (VK_LSHIFT, not VK_SHIFT).
    int virtualKey = 0;
    // Keys: where the key sits; a scan code of 0 (a scripted event) stands for the key's place on
    // the common layout.
    KeyPosition position;
    bool repeat = false;
    // Key-down: the printable ASCII character the key gives without modifiers in the current
    // layout (0 for none), and the Caps Lock state; used while composition is off.
    char character = 0;
    bool capsLock = false;
    // Key-down: the window system took the key while its text input was off, so no typed text
    // follows it even if composition is on by the time it is read: it types its character.
    bool withoutText = false;
    // Key-down: the key typed a character of the layout's AltGr level with the right Alt held;
    // that Alt is then the layout's AltGr, which the window system reports as Ctrl and Alt held.
    bool altGraph = false;
    Button button = Button::Left;
    int x = 0;
    int y = 0;
    // Wheel: in WHEEL_DELTA units per notch, positive away from the user.
    int wheelDelta = 0;
    std::string text;
    int cursor = 0;
    std::vector<std::string> candidates;
    int candidatePageSize = 0;

    static InputEvent Of(Kind kind)
    {
        InputEvent event;
        event.kind = kind;
        return event;
    }
    static InputEvent Key(bool down, int virtualKey, bool repeat = false, char character = 0)
    {
        InputEvent event = Of(down ? Kind::KeyDown : Kind::KeyUp);
        event.virtualKey = virtualKey;
        event.repeat = repeat;
        event.character = character;
        return event;
    }
    static InputEvent Typed(std::string utf8)
    {
        InputEvent event = Of(Kind::Text);
        event.text = std::move(utf8);
        return event;
    }
    static InputEvent Composing(std::string utf8, int cursorChars)
    {
        InputEvent event = Of(Kind::Composition);
        event.text = std::move(utf8);
        event.cursor = cursorChars;
        return event;
    }
    static InputEvent CandidateList(std::vector<std::string> utf8, int selected, int pageSize)
    {
        InputEvent event = Of(Kind::Candidates);
        event.candidates = std::move(utf8);
        event.cursor = selected;
        event.candidatePageSize = pageSize;
        return event;
    }
    static InputEvent ReadingText(std::string utf8)
    {
        InputEvent event = Of(Kind::Reading);
        event.text = std::move(utf8);
        return event;
    }
    static InputEvent Pointer(Kind kind, int x, int y, Button button = Button::Left)
    {
        InputEvent event = Of(kind);
        event.x = x;
        event.y = y;
        event.button = button;
        return event;
    }
    static InputEvent WheelTurn(int delta, int x, int y)
    {
        InputEvent event = Pointer(Kind::Wheel, x, y);
        event.wheelDelta = delta;
        return event;
    }
};

} // namespace plat
