/*
 * Lets the player create a party, view or change its sharing rules, and invite someone by name.
 * One class serves three forms of the settings window, told apart by the height it is created
 * with. The choices are copied from the client state into the window, edited through the radio
 * buttons, and sent to the mode only on OK. A settings-changed message copies them again, or
 * closes the window in the Options form. The invitation window is separate and shares only the
 * name edit, the two buttons and the red chat line.
 */
#include "windows/dialogs/uipartysettingwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kPartyControlMsg = 6;
constexpr int kPartyRadioStateMsg = 13;
constexpr int kPartyPlacementMsg = 34;
constexpr int kPartySettingsChangedMsg = 60;

constexpr int kPartySettingsHeight = 245;
constexpr int kPartyCreationHeight = 220;
constexpr int kPartyTitleStripHeight = 16;
constexpr int kPartyMaxNameBytes = 23;

constexpr int kPartyChatLineType = 1;
constexpr int kPartyShowChatType = 3;
constexpr std::uint32_t kPartyLeaderOnlyColor = ColorRefFromRgb(0x64FFFF);

// Chat lines of a refused party name or invitation.
constexpr int kPartyNameHasHashMsg = 2839;
constexpr int kPartyNameHasLinkMsg = 2812;
constexpr int kPartyNoPartyNameMsg = 2073;
constexpr int kPartyNoCharNameMsg = 2072;
constexpr int kPartyLeaderOnlyMsg = 294;

// The labels of the radio buttons by group and choice.
constexpr int kPartyRadioTexts[3][2] = { { 287, 288 }, { 289, 290 }, { 739, 740 } };

void PartyRedLine(int messageId)
{
    GetUIHost().SendMsg(kPartyChatLineType, GetMsgString(messageId), kRed, 0, 0);
}

void PartyAddOkCancel(UIFrameWnd& window, int width, int height)
{
    AddStateButton<UIBitmapButton>(window, UIPartySettingWnd::kOkButton, width - 92, height - 24,
        PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(window, UIPartySettingWnd::kCancelButton, width - 46, height - 24,
        PlainABNames("유저인터페이스\\btn_cancel"));
}

UIEditCtrl* PartyAddNameEdit(UIWindow& window, int width, int x, int y)
{
    auto* edit = new UIEditCtrl;
    edit->Create(width, 20);
    edit->Move(x, y);
    edit->SetMaxLength(kPartyMaxNameBytes);
    edit->SetFillColor(230, 230, 230);
    window.AddChild(edit);
    GetUIHost().SetFocusEdit(edit);
    return edit;
}

} // namespace

// Exactly 245 gives Settings and 220 gives Creation; every other height falls to Options. A change
// to the window's created size must therefore be matched in these constants.
UIPartySettingWnd::EForm UIPartySettingWnd::FormOf(int height)
{
    if (height == kPartySettingsHeight) {
        return EForm::Settings;
    }
    return height == kPartyCreationHeight ? EForm::Creation : EForm::Options;
}

// A player without a party may choose freely, because the choices then describe the party to be
// created. Inside a party only the leader may.
bool UIPartySettingWnd::MayChoose()
{
    return g_clientState.GetPartyMemberCount() == 0 || g_clientState.m_isPartyLeader != 0;
}

void UIPartySettingWnd::ReadChoices()
{
    const std::array<int, 3>& settings = g_clientState.m_partySettings;
    // A stored experience value of 2 shows as choice 0, since the group has buttons for 0 and 1
    // only. The three values must stay in the order of the group indices.
    m_choices = { settings[kExperience] == 2 ? 0 : settings[kExperience], settings[kPickup], settings[kDistribution] };
}

void UIPartySettingWnd::SetRadios()
{
    for (int group = 0; group < 3; ++group) {
        for (int choice = 0; choice < 2; ++choice) {
            // The experience buttons exist only in the Settings form, so their slots are null in
            // the other two.
            if (UIRadioBtn* radio = m_radios[std::size_t(group)][std::size_t(choice)]) {
                radio->SendMsg(this, kPartyRadioStateMsg, m_choices[std::size_t(group)] == choice ? 1 : 0, 0, 0, 0);
            }
        }
    }
}

void UIPartySettingWnd::OnCreate(int width, int height)
{
    m_form = FormOf(height);
    // Shifts the two lower groups to make room for what the form puts above them. The first pickup
    // button lands at 107 in Settings, 87 in Creation and 42 in Options.
    m_offset = m_form == EForm::Settings ? 70 : m_form == EForm::Creation ? 50 : 5;
    ReadChoices();
    const int radioHeight = GetServiceType() == 12 ? 17 : 12;
    const auto addRadio = [&](EGroup group, int choice, int y, bool enabled) {
        auto* radio = new UIRadioBtn;
        radio->Create(160, radioHeight);
        radio->Move(20, y);
        radio->SetText(GetMsgString(kPartyRadioTexts[group][choice]));
        radio->SetEnabled(enabled ? 1 : 0);
        AddChild(radio);
        m_radios[group][std::size_t(choice)] = radio;
    };
    if (m_form == EForm::Settings) {
        // The experience rule needs an actual leader, while the other two groups are also open to
        // a player without a party.
        const bool leader = g_clientState.m_isPartyLeader != 0;
        addRadio(kExperience, 0, 42, leader);
        addRadio(kExperience, 1, 62, leader);
    } else if (m_form == EForm::Creation) {
        m_nameEdit = PartyAddNameEdit(*this, 100, 20, 38);
    }
    const bool mayChoose = MayChoose();
    addRadio(kPickup, 0, m_offset + 37, mayChoose);
    addRadio(kPickup, 1, m_offset + 57, mayChoose);
    addRadio(kDistribution, 0, m_offset + 102, mayChoose);
    addRadio(kDistribution, 1, m_offset + 122, mayChoose);
    SetRadios();

    PartyAddOkCancel(*this, width, height);
    m_defaultButtonId = kOkButton;
    MakeCloseButton("Alt+P", 0);
    if (m_nameEdit) {
        GetUIHost().SetFocusEdit(m_nameEdit);
    }
}

void UIPartySettingWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(m_form == EForm::Creation ? 2054 : 291), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    if (m_form == EForm::Settings) {
        TextOut(10, 22, GetMsgString(292), 0, 0, 12, kBlack);
    } else if (m_form == EForm::Creation) {
        TextOut(10, 22, GetMsgString(2057), 0, 0, 12, kBlack);
    }
    TextOut(10, m_offset + 17, GetMsgString(293), 0, 0, 12, kBlack);
    TextOut(10, m_offset + 82, GetMsgString(738), 0, 0, 12, kBlack);
}

void UIPartySettingWnd::OnLBtnDown(int x, int y)
{
    // Only a press in the title strip, y up to and including 16, reaches the frame's handler;
    // lower ones are dropped.
    if (y <= kPartyTitleStripHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIPartySettingWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_placement);
}

void UIPartySettingWnd::ClickRadio(UIWindow* sender)
{
    if (!MayChoose()) {
        // A refused click leaves m_choices alone and prints the leader-only line in the chat.
        GetUIHost().SendMsg(kPartyShowChatType, "", 0, 0, 0);
        GetUIHost().SendMsg(kPartyChatLineType, GetMsgString(kPartyLeaderOnlyMsg), kPartyLeaderOnlyColor, 0, 0);
        return;
    }
    for (std::size_t group = 0; group < m_radios.size(); ++group) {
        for (std::size_t choice = 0; choice < 2; ++choice) {
            // The null test matters: in a form without experience buttons a null sender would
            // equal their empty slots and change that choice.
            if (sender && m_radios[group][choice] == sender) {
                m_choices[group] = int(choice);
                // Every button is set again from m_choices, which is what switches off the other
                // one of the pair.
                SetRadios();
                return;
            }
        }
    }
}

void UIPartySettingWnd::PressOk()
{
    UIHost& host = GetUIHost();
    // The settings are read before the window may be deleted below.
    const std::array<int, 3> choices = m_choices;
    const EForm form = m_form;
    const std::string name = m_nameEdit ? m_nameEdit->GetText() : std::string();
    const bool hasMembers = g_clientState.GetPartyMemberCount() != 0;
    // The creation form stays open until its name has passed the checks, so a refused name can be
    // corrected.
    if (form != EForm::Creation) {
        host.DeleteWindow(kWindowId);
    }
    if (!hasMembers) {
        if (form == EForm::Creation) {
            if (name.find('#') != std::string::npos) {
                PartyRedLine(kPartyNameHasHashMsg);
                return;
            }
            if (name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos) {
                PartyRedLine(kPartyNameHasLinkMsg);
                return;
            }
            if (name.empty()) {
                PartyRedLine(kPartyNoPartyNameMsg);
                return;
            }
            // The name goes to the mode before the create request below, which carries only the
            // rules. From the deletion on, only local copies are used, never members of the
            // window.
            host.SendModeMsg(GMSG_SET_PARTY_NAME, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
            host.DeleteWindow(kWindowId);
            host.DeleteWindow(kCreateWindowId);
        }
        host.SendModeMsg(GMSG_REQ_PARTY_CREATE, 0, choices[kPickup], choices[kDistribution], 0);
        return;
    }
    // For an ordinary member OK only closes the window.
    if (g_clientState.m_isPartyLeader == 0) {
        return;
    }
    const std::array<int, 3>& current = g_clientState.m_partySettings;
    // The server is asked only about a real change: {0, 1, 0} against a stored {0, 0, 0} sends a
    // request, equal sets send none.
    if (choices != current) {
        host.SendModeMsg(GMSG_REQ_PARTY_OPTION, choices[kExperience], choices[kPickup], choices[kDistribution], 0);
    }
}

std::intptr_t UIPartySettingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kPartyControlMsg:
        if (value1 == kOkButton) {
            PressOk();
        } else if (value1 == kCancelButton || value1 == kCloseButtonId) {
            // The window may be open under either id, so both are deleted.
            GetUIHost().DeleteWindow(kWindowId);
            GetUIHost().DeleteWindow(kCreateWindowId);
        } else if (value1 == kRadioId) {
            ClickRadio(sender);
        }
        return 0;
    case kPartyPlacementMsg:
        m_placement = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kPartySettingsChangedMsg:
        // Returns straight after the deletion, because the refresh below would touch the window's
        // members.
        if (m_form == EForm::Options) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        Invalidate();
        // Choices the player has picked but not confirmed are replaced by the stored settings.
        ReadChoices();
        SetRadios();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIPartyInvitationToWnd::OnCreate(int width, int height)
{
    m_inviteEdit = PartyAddNameEdit(*this, 120, 20, 42);
    PartyAddOkCancel(*this, width, height);
}

void UIPartyInvitationToWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(2056), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    TextOut(10, 22, GetMsgString(2058), 0, 0, 12, kBlack);
}

std::intptr_t UIPartyInvitationToWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kPartyControlMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButton) {
        const std::string name = m_inviteEdit->GetText();
        // The window stays open after OK; with the old name selected, typing the next one replaces
        // it.
        m_inviteEdit->SelectAll();
        if (name.empty()) {
            PartyRedLine(kPartyNoCharNameMsg);
        } else {
            GetUIHost().SendModeMsg(GMSG_REQ_PARTY_INVITE, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
        }
    } else if (value1 == kCancelButton) {
        GetUIHost().DeleteWindow(kInviteWindowId);
    }
    return 0;
}
