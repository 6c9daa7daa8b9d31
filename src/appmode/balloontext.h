#pragma once

#include <cstdint>
#include <string_view>

// The floating balloon text window of a mode as the mode base drives it. The window manager
// makes it and owns it; the mode keeps a pointer until it hands it back for deletion.
class IBalloonText {
public:
    virtual ~IBalloonText() = default;
    // Whether the text holds colour codes (which colour it and are not shown); set before
    // the text, which is wrapped by it.
    virtual void SetColorCodes(bool on) = 0;
    // The text, word-wrapped at `wrapWidth`; the window takes the size of the wrapped text.
    virtual void SetText(std::string_view text, int wrapWidth) = 0;
    virtual void SetTextColor(std::uint32_t bgr) = 0;
    virtual void SetBackgroundColor(std::uint32_t argb) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Move(int x, int y) = 0;
};
