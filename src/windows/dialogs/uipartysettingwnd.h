#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>

class UIEditCtrl;
class UIRadioBtn;
struct SPlacementRecord;

// The party's choices in one class with three forms, chosen by the height the window manager
// creates it with: the settings of a party with members (id 53, 245 high: experience sharing,
// item pickup and distribution), the options of a party still being named (id 53, 180 high:
// pickup and distribution) and the creation form (id 207, 220 high: a party name and the same
// two choices). OK sends the choices to the game mode; only the leader may change them.
//
// Made and owned by the window manager; main thread only.
class UIPartySettingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 53;
    static constexpr int kCreateWindowId = 207;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kRadioId = 198;
    enum class EForm { Settings, Options, Creation };
    // The three choice groups, in the order of the client state's party settings.
    enum EGroup { kExperience = 0, kPickup = 1, kDistribution = 2 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only a press on the title strip reaches the frame (dragging).
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    // 6 (167 OK, 168 / 184 close, 198 a radio button as the sender), 34 the placement record,
    // 60 the party's settings changed. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The form of a created height: 245 settings, 220 creation, anything else options.
    static EForm FormOf(int height);
    EForm GetForm() const { return m_form; }
    int GetChoice(EGroup group) const { return m_choices[group]; }
    // The radio button of a group's choice (0 or 1); null where the form has none.
    UIRadioBtn* Radio(EGroup group, int choice) const { return m_radios[group][std::size_t(choice)]; }
    UIEditCtrl* NameEdit() const { return m_nameEdit; }

protected:
    // The client state's settings; a shared experience value of 2 shows as the first choice.
    void ReadChoices();
    void SetRadios();
    SPlacementRecord* m_placement = nullptr; // the window manager's

private:
    void PressOk();
    void ClickRadio(UIWindow* sender);
    // The party has no members yet, or the own character leads it.
    static bool MayChoose();

    EForm m_form = EForm::Options;
    std::int32_t m_offset = 0;
    std::array<int, 3> m_choices {};
    std::array<std::array<UIRadioBtn*, 2>, 3> m_radios {}; // children
    UIEditCtrl* m_nameEdit = nullptr; // child, creation form only
};

// Asks for the name of a character to invite into the party (window 208). Enter does nothing:
// only the OK button sends the invitation. Made and owned by the window manager; main thread
// only.
class UIPartyInvitationToWnd : public UIPartySettingWnd {
public:
    static constexpr int kInviteWindowId = 208;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 167: the name to the game mode (59), or a red line when it is empty; 6 with 168
    // closes. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* InviteEdit() const { return m_inviteEdit; }

private:
    UIEditCtrl* m_inviteEdit = nullptr; // child
};
