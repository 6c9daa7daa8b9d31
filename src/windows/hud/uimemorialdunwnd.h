#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string_view>

class UIBasicButton;
class UIBitmapButton;

// The memorial dungeon window (id 137): the party's reserved instance dungeon, waiting in the
// queue (state 0), open to enter until a deadline (1), entered with a mission time limit (2)
// or lost (3). The state is the client state's memorial dungeon record, which the dungeon
// packets write before they send this window message 60; the window only shows it and
// answers its buttons. The window manager makes it only while the record names a dungeon.
//
// Made by the window manager's factory; main thread only.
class UIMemorialDunWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 137;
    static constexpr int kOkButton = 167;
    // No control of the window carries it; whoever sends it asks for the state packet.
    static constexpr int kStatePacketButton = 168;
    static constexpr int kDestroyButton = 194;
    static constexpr int kRefreshMsg = 60;
    // The game mode's message that asks the server to destroy the dungeon.
    static constexpr int kDestroyModeMsg = 304;
    static constexpr std::uint16_t kStatePacket = 0x02CF;
    static constexpr int kParkedAt = -100;
    static constexpr int kFoldedHeight = 17;

    // Pulled back to x 0 past the right edge of the screen and to y 310 past the bottom edge;
    // the client state keeps the place for the next opening.
    void Move(int x, int y) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 0 presses the default button; 6 with 167 closes and forgets the dungeon, 168 sends the
    // state packet (states 0 and 1 only), 184 hides (in state 2 also clears the shown flag),
    // 194 asks the game mode to destroy the dungeon when the player leads the party; 60 lays
    // the buttons out again. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Parks what the state does not show: OK only in state 3 (centred, the default button),
    // destroy only in state 1 for the party leader.
    void LayoutButtons();
    // Empties the client state's dungeon record; the window manager runs it when it deletes
    // the window.
    static void ClearDungeonInfo();

    // The record's fields under the names the window gives them.
    static int State();
    static int QueuePlace();
    static std::int32_t MissionTimeLimit();
    static std::int32_t EntryDeadline();

    UIBitmapButton* OkButton() const { return m_okButton; }
    UIBasicButton* DestroyButton() const { return m_destroyButton; }

private:
    void DrawCentredColoredText(int y, std::string_view text);
    // Draws the text split into lines of the body's width, `lineGap` apart from y; answers the
    // y below the last line.
    int DrawWrappedLines(int x, int y, int lineGap, std::string_view text);
    void SendStatePacket();

    UIBitmapButton* m_okButton = nullptr;
    UIBasicButton* m_destroyButton = nullptr;
};
