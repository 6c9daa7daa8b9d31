#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UIBitmapButton;

// The button bar of the basic information window (id 182): sixteen translucent picture
// buttons that open and close the main game windows (status, equipment, skills, items, party
// booking, party, guild, battle field, quests, world map, navigation, options, bank, replay
// recording, mail, achievements). The window manager makes it from the script's window
// information and draws its buttons through DrawButtons in place of the window's own surface.
//
// Made by the window manager's factory; main thread only.
class UIButtonsOfBasicWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 182;
    static constexpr int kButtonCount = 16;
    static constexpr std::uint32_t kButtonColor = 0x90FFFFFF;
    static constexpr std::uint32_t kStartAlpha = 128;
    static constexpr int kRefreshMsg = 60;
    // The one press that acts during replay playback whatever the replay allows.
    static constexpr int kAlwaysAllowedButton = 254;
    static constexpr std::uint16_t kBankPacket = 0x09AB;

    // The buttons in member order, which is also the order of creation and of drawing.
    enum EButton {
        kInfo,
        kSkill,
        kItem,
        kMap,
        kParty,
        kGuild,
        kQuest,
        kOption,
        kBooking,
        kRec,
        kBattleField,
        kNavigation,
        kBank,
        kStatus,
        kMail,
        kAchievement,
    };

    void OnCreate(int width, int height) override;
    // 60 lays the buttons out again; 6 with a button id acts (see the ids in the .cpp), unless
    // a replay being played back does not allow it. Every other message is ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Places the buttons left to right in rows, in the bar's own order (status first), and
    // sets the window's height to the rows used. The battle-field button is parked out of
    // sight while its option is off.
    void LayoutButtons();
    // One layout step: the position after `button` at (x, y), starting a row when the next
    // button of that width would not fit, and growing the window when that row does not.
    void AdvanceLayout(int& x, int& y, const UIWindow& button);
    // Draws each button's surface straight onto the screen at the bar's place, modulated by
    // kButtonColor; the battle-field button only while its option is on.
    void DrawButtons();
    // The buttons DrawButtons draws, in its order.
    std::vector<UIBitmapButton*> ButtonsToDraw() const;

    UIBitmapButton* Button(EButton which) const { return m_buttons[std::size_t(which)]; }
    // Whether a press of `buttonId` acts now: always outside replay playback; during playback
    // 254 always, the rest only as the replay's permission bytes allow.
    static bool IsPressAllowed(int buttonId);

private:
    static bool IsBattleFieldShown();
    static void ToggleWindow(int windowId);
    void Press(int buttonId);

    std::array<UIBitmapButton*, kButtonCount> m_buttons {};
};
