#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string_view>

class UICheckBox;
class UIEditCtrl;
class UIStaticText;
struct SPlacementRecord;

// The recording window (198) of the game: start and stop a replay recording (game-mode
// messages 272 and 273), its running clock with the turning record picture, the options panel
// with what the recording keeps (ten option bytes, copied to the replay manager at each change)
// and how files are named, and the entry of a file name of the player's own. States: 0 idle,
// 1 recording, 2 options, 3 name entry; each has its own layout.
//
// Owned by the window manager; main thread only.
class UIReplayRECControlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 198;
    enum EState : int { kIdle = 0, kRecording = 1, kOptions = 2, kNameEntry = 3 };
    // Button ids.
    enum : int { kStart = 403, kStop = 404, kNameOk = 405, kSetup = 406, kSetupDone = 407, kClose = 408 };
    static constexpr int kCheckBoxId = 196;
    static constexpr int kClockMsg = 116;
    static constexpr int kStorePosMsg = 87;
    // The option boxes, in the order of the option bytes.
    enum : int {
        kBasicInfo = 0,
        kEquip,
        kItem,
        kSkill,
        kGuild,
        kParty,
        kChatting,
        kShortcut,
        kStatus,
        kAll,
        kOptionCount
    };

    explicit UIReplayRECControlWnd(int state);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    bool WantsFullRedraw() const override { return true; }
    void StoreInfo() override;
    // 6 runs a button or a check box (196, the box as sender), 34 takes the placement record,
    // 60 redraws, 87 stores the position in the replay manager, 116 runs the clock, 123 and
    // 234 are ignored. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetState() const { return m_state; }
    UICheckBox* OptionBox(int option) const { return m_options[std::size_t(option)]; }
    UICheckBox* UserNameBox() const { return m_nameBoxes[0]; }
    UICheckBox* RepeatCheckBox() const { return m_nameBoxes[1]; }
    const std::array<std::uint8_t, kOptionCount>& OptionBytes() const { return m_optionBytes; }
    UIEditCtrl* NameEdit() const { return m_nameEdit; }
    const std::string& ClockText() const;
    UIStaticText* Clock() const { return m_clock; }
    // The record picture shown (1 to 5), 0 for none.
    int GetShownImage() const { return m_shownImage; }

private:
    void ApplyLayout();
    void HideAll();
    void Place(UIWindow* child, int x, int y);
    void OnCheckBox(UIWindow* box, int state);
    void SetOption(int option, int state);
    void ConfirmName();
    void Tick();

    int m_state;
    std::array<UIWindow*, 6> m_buttons {}; // children, in id order from 403
    std::array<UICheckBox*, kOptionCount> m_options {}; // children
    std::array<UICheckBox*, 2> m_nameBoxes {}; // children
    std::array<std::uint8_t, kOptionCount> m_optionBytes {};
    std::array<std::uint8_t, 2> m_nameFlags {};
    UIEditCtrl* m_nameEdit = nullptr; // a child
    UIStaticText* m_clock = nullptr; // a child
    int m_shownImage = 0;
    std::uint32_t m_lastClockMs = 0;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
