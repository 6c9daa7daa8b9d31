#pragma once

#include <cstdint>
#include <string_view>

class IBalloonText;

// What the mode base asks of the window manager. The window manager registers it at start-up
// (SModeHooks::windows); while it is not set, the cursor is not reported, no balloon is shown,
// no chat line is written and no logo is drawn.
class IModeWindows {
public:
    virtual ~IModeWindows() = default;
    // The cursor's action changed (message 15) / its frame for this frame (message 16).
    virtual void OnCursorAction(int action) = 0;
    virtual void OnCursorFrame(int frame) = 0;
    // A new balloon text window of 8 x 8, added to the windows; null when it cannot be made.
    virtual IBalloonText* CreateBalloonText() = 0;
    virtual void BringToFront(IBalloonText* balloon) = 0;
    // Deletes the window after the window manager's current pass.
    virtual void PostDelete(IBalloonText* balloon) = 0;
    // A line in the chat window (message 1) in the colour 0x00BBGGRR.
    virtual void AddChatLine(std::string_view text, std::uint32_t color) = 0;
    // Draws the bitmap "qen_logo.bmp" with its top-left corner at (x, y).
    virtual void DrawLogo(int x, int y) = 0;
};
