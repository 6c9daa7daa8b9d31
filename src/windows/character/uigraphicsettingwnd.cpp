/*
 * Runs a settings window with two tabs whose controls are all made once and moved out of sight
 * while their tab is not shown. Switches and volumes of the first tab act at once, while the
 * device, mode, detail and display choices of the second wait in members and check boxes until
 * they are applied. UpdateApplyButton compares those waiting choices with the saved globals, and
 * the level it returns decides whether Apply changes the running program or restarts it. Messages
 * from the controls arrive in SendMsg, which finds the control by id or by sender and passes the
 * change on.
 */
#include "windows/character/uigraphicsettingwnd.h"

#include "3dlib/3ddevice.h"
#include "3dlib/texmgr.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "state/displaysettings.h"
#include "state/renderdevices.h"
#include "state/viewsettings.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uinonevisiblebutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBarLessMsg = 11;
constexpr int kBarMoreMsg = 12;
constexpr int kTabMsg = 22;
constexpr int kRefreshOptionsMsg = 23;
constexpr int kListChoiceMsg = 39;
constexpr int kInvalidateMsg = 60;
constexpr int kListAddTextMsg = 31;
constexpr int kListSelectMsg = 40;
constexpr int kListOwnerMsg = 83;
constexpr int kBoxClosed = 168;
constexpr int kBoxOk = 170;
constexpr int kBoxCancel = 171;
constexpr int kMusicModeMsg = 90;
constexpr int kChatShowMsg = 3;
constexpr std::uint32_t kChatYellow = 0x64FFFF;
constexpr std::uint32_t kTabLine = 0xC3C3C3;
constexpr std::uint32_t kBoxOutline = 0xC0C0C0;
// Controls of the other tab are parked here instead of being destroyed, so they keep their check
// or position until the tab is shown again.
constexpr int kSettingOutOfSight = -200;
constexpr int kBoxWidth = 181;
constexpr int kBoxHeight = 16;
constexpr int kListRowHeight = 16;
constexpr int kListMaxHeight = 80;
constexpr int kBarLength = 181;
constexpr int kMaxVolume = 127;
constexpr int kMaxDetail = 2;
constexpr int kFirstX = 95; // the skin box: (x0, y0 - 36) of the first tab
constexpr int kFirstY = 43;
constexpr int kSecondX = 150; // the device box: (x1, y1) of the second tab
constexpr int kSecondY = 43;
constexpr const char kDropImage[] = "유저인터페이스\\basic_interface\\txtbox_btn_a.bmp";

// The command switches' numbers in the chat-command table.
constexpr int kSnapCmd = 46;
constexpr int kSkillSnapCmd = 45;
constexpr int kItemSnapCmd = 47;
constexpr int kFogCmd = 60;
constexpr int kAuraCmd = 104;
constexpr int kAura2Cmd = 105;
constexpr int kEffectCmd = 8;
constexpr int kLightMapCmd = 117;
constexpr int kNoCtrlCmd = 107;
constexpr int kNoShiftCmd = 103;
constexpr int kFarCameraCmd = 239;

using ESwitch = UIGraphicSettingWnd::ESwitch;
using EBar = UIGraphicSettingWnd::EBar;

// One check box: its caption is a message number, and dx and dy count from its tab's base point.
// Fog, with 0 and 32, lands at (95, 79 + 32) = (95, 111).
struct SSwitchPlace {
    ESwitch which;
    int caption;
    int width;
    int dx;
    int dy;
    bool secondTab;
};

// Places relative to (x0, y0) of the first tab or (x1, y1) of the second; the music and
// sound boxes stand right of their bars.
constexpr int kBesideBar = kBarLength + 55;
// OnCreate makes the boxes from these rows and LayoutTab places them, while other methods use the
// boxes without a null check, so a switch that is used needs its row here. The music box stands at
// 95 + 236 = 331, five pixels right of its bar, which runs from 145 to 326.
constexpr SSwitchPlace kSwitchPlaces[] = {
    { ESwitch::Snap, 1999, 48, 0, 0, false },
    { ESwitch::SkillSnap, 2000, 48, 100, 0, false },
    { ESwitch::ItemSnap, 2001, 48, 200, 0, false },
    { ESwitch::Fog, 3169, 48, 0, 32, false },
    { ESwitch::Aura, 3170, 90, 100, 32, false },
    { ESwitch::Aura2, 3171, 80, 200, 32, false },
    { ESwitch::Effect, 3172, 48, 0, 50, false },
    { ESwitch::LightMap, 3173, 70, 100, 50, false },
    { ESwitch::ExtendDamage, 3576, 60, 200, 50, false },
    { ESwitch::MapName, 3577, 60, 0, 68, false },
    { ESwitch::NoCtrl, 2002, 48, 0, 96, false },
    { ESwitch::NoShift, 3174, 60, 100, 96, false },
    { ESwitch::Music, 3089, 60, kBesideBar, 128, false },
    { ESwitch::Sound, 3089, 60, kBesideBar, 160, false },
    { ESwitch::FarCamera, 3089, 60, 0, 192, false },
    { ESwitch::FullScreen, 3177, 60, 0, 128, true },
    { ESwitch::MouseExclusive, 3178, 80, 0, 160, true },
    { ESwitch::Trilinear, 1998, 60, 0, 192, true },
    { ESwitch::Option3526, 3089, 60, 0, 224, true },
};

struct SBarPlace {
    EBar which;
    int dx;
    int dy;
    int range;
    bool secondTab;
};

// OnCreate picks these rows by index, 0 and 1 for the volumes and 2 and 3 for the details, so the
// order must stay as it is.
constexpr SBarPlace kBarPlaces[] = {
    { EBar::Music, 50, 128, kMaxVolume, false },
    { EBar::Effect, 50, 160, kMaxVolume, false },
    { EBar::Sprite, 0, 64, kMaxDetail, true },
    { EBar::Texture, 0, 96, kMaxDetail, true },
};

int FirstX0()
{
    return kFirstX;
}

int FirstY0()
{
    return kFirstY + 36;
}

// A command without a value reads as 0.
int SwitchValue(int command)
{
    return GetCmdSwitchValue(g_clientState, command).value_or(0);
}

void SetSwitch(int command, int value)
{
    SetCmdSwitchValue(g_clientState, command, value);
}

// The two aura commands hold the opposite of their boxes: a ticked box writes 0, and a stored 0
// ticks the box again. Any nonzero value becomes 0, so the result is always 0 or 1.
int Inverted(int value)
{
    return value == 0 ? 1 : 0;
}

// Frames run while the box waits for its answer, so a caller must ask IsListed before it touches
// the window again.
int BoxAnswer(int message)
{
    return GetUIHost().ShowMsgBox(GetMsgString(message), kMsgBoxKindYesNo, "메시지", 280, 120);
}

} // namespace

// Gives null for any other id. OpenDropDown uses the result unchecked, so it may only be called
// with one of these three ids, as SendMsg does.
UIButton* UIGraphicSettingWnd::GetBox(int boxId) const
{
    switch (boxId) {
    case kSkinBox:
        return m_skinBox;
    case kDeviceBox:
        return m_deviceBox;
    case kModeBox:
        return m_modeBox;
    default:
        return nullptr;
    }
}

void UIGraphicSettingWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("Alt+D", 0);
    // Only hardware devices get a name, so a device index counts hardware devices alone, as in
    // BuildModeList. In a list of one software device followed by hardware devices A and B, A is 0
    // and B is 1.
    for (const SRenderDeviceInfo& device : GetRenderDeviceList()) {
        if (device.hardware) {
            m_deviceNames.push_back(device.description);
        }
    }
    // Despite their names, the two globals hold the indices of the saved device and mode. They
    // must be copied before BuildModeList, which reads the selected device and replaces the
    // selected mode when it finds the current screen mode.
    m_selectedDevice = g_deviceCount;
    m_selectedMode = g_modeCount;
    BuildModeList();

    m_tabs = new UITabControl;
    m_tabs->Setup(UITabControl::kTop, 17, 20, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabs->AddTab(GetMsgString(3163));
    m_tabs->AddTab(GetMsgString(3164));
    AddChild(m_tabs);
    m_tabs->Move(0, 17);

    m_resetButton
        = AddStateButton<UIBitmapButton>(*this, kResetButton, 0, 0, PlainABNames("유저인터페이스\\btn_reset"));
    m_resetButton->SetToolTip(GetMsgString(3165));
    m_applyButton
        = AddStateButton<UIBitmapButton>(*this, kApplyButton, 0, 0, PlainABNames("유저인터페이스\\btn_apply"));
    m_closeButton
        = AddStateButton<UIBitmapButton>(*this, kCloseButtonId, 0, 0, PlainABNames("유저인터페이스\\btn_close"));

    auto* commandList = new UIBasicButton;
    const int commandListWidth = GetTextWidth(GetMsgString(3195), 0, 0, 12) + 10;
    commandList->Create(commandListWidth, 20);
    commandList->SetText(commandListWidth, GetMsgString(3195));
    commandList->SetId(kCommandListButton);
    AddChild(commandList);
    m_commandListButton = commandList;

    // These buttons only take the clicks and show the tool tip; DrawDropBox paints the frame, the
    // arrow image and the text over the same area.
    const auto makeBox = [this](int id, int toolTip) {
        auto* box = new UINoneVisibleButton;
        box->Create(kBoxWidth, kBoxHeight);
        box->SetId(id);
        box->SetToolTip(GetMsgString(toolTip));
        AddChild(box);
        return box;
    };
    m_skinBox = makeBox(kSkinBox, 3091);
    // Every check box gets the same id, so SendMsg can tell them apart only by the sender's
    // address. Storing each box at its enumerator's index lets FindSwitch turn that address back
    // into the switch.
    const auto makeSwitch = [this](const SSwitchPlace& place) {
        m_boxes[std::size_t(place.which)]
            = MakeCheckBox(UICheckBox::kDefaultId, place.width, 12, GetMsgString(place.caption), 0, 0, false, nullptr);
    };
    const auto makeBar = [this](const SBarPlace& place, int position) {
        auto* bar = new UIScrollBar;
        bar->Setup(0, 0, UIScrollBar::kHorizontal, kBarLength);
        bar->SetRange(place.range, 1, place.range + 1);
        bar->SetPos(position);
        AddChild(bar);
        m_bars[std::size_t(place.which)] = bar;
    };
    for (const SSwitchPlace& place : kSwitchPlaces) {
        if (!place.secondTab) {
            makeSwitch(place);
        }
    }
    makeBar(kBarPlaces[0], 0);
    makeBar(kBarPlaces[1], 0);
    m_deviceBox = makeBox(kDeviceBox, 3175);
    m_modeBox = makeBox(kModeBox, 3176);
    // The saved values are clamped so that the bars start at one of their three positions, 0 to 2.
    m_spriteDetail = std::clamp(g_spriteMode, 0, kMaxDetail);
    m_textureDetail = std::clamp(g_textureMode, 0, kMaxDetail);
    makeBar(kBarPlaces[2], m_spriteDetail);
    makeBar(kBarPlaces[3], m_textureDetail);
    for (const SSwitchPlace& place : kSwitchPlaces) {
        if (place.secondTab) {
            makeSwitch(place);
        }
    }
    // These three switches wait for Apply, so they are loaded from the saved state once, here, and
    // not in RefreshOptions; otherwise a refresh would throw away choices not yet applied.
    GetSwitchBox(ESwitch::FullScreen)->SetCheckQuiet(g_isFullScreenMode != 0 ? 1 : 0);
    GetSwitchBox(ESwitch::MouseExclusive)->SetCheckQuiet(g_clientState.m_bMouseExclusive != 0 ? 1 : 0);
    GetSwitchBox(ESwitch::Trilinear)->SetCheckQuiet(g_trilinearFilter != 0 ? 1 : 0);
    // Both calls need every box and bar to exist: RefreshOptions fills them without null checks,
    // and LayoutTab gives them their first real positions.
    RefreshOptions();
    LayoutTab();
}

// Rebuilds the modes and identifiers of the selected device from scratch. The result tells whether
// the current screen mode was met among the device's modes; if so, it becomes both the selected
// and the saved index, so that it does not count as a change. On false the selected mode is
// untouched and the caller has to choose one.
bool UIGraphicSettingWnd::BuildModeList()
{
    m_modeTexts.clear();
    m_modes.clear();
    m_deviceDescription.clear();
    m_deviceGuid = {};
    m_driverGuid = {};
    const SRenderDeviceInfo* chosen = nullptr;
    int hardwareIndex = 0;
    for (const SRenderDeviceInfo& device : GetRenderDeviceList()) {
        if (!device.hardware) {
            continue;
        }
        // The index counts hardware devices only, to match the rows of m_deviceNames.
        if (hardwareIndex++ == m_selectedDevice) {
            chosen = &device;
            break;
        }
    }
    // With no such device both lists stay empty, so HasModeSelected answers false for any index.
    if (!chosen) {
        return false;
    }
    m_deviceDescription = chosen->description;
    m_deviceGuid = chosen->device.deviceGuid;
    m_driverGuid = chosen->device.driverGuid;
    bool found = false;
    for (const plat::DisplayMode& mode : chosen->modes) {
        const bool depthListed = mode.bitsPerPixel == 32 || (!kListOnly32BitModes && mode.bitsPerPixel == 16);
        // Keeps modes 664 to 1440 high and at most 2048 wide: 1024 x 768 x 32 is listed, 800 x 600
        // is too low and 2560 x 1440 too wide. Text and mode are added together, because one
        // drop-down row indexes both lists.
        if (mode.height >= 664 && mode.height <= 1440 && mode.width <= 2048 && depthListed) {
            char text[48];
            std::snprintf(text, sizeof(text), "%d x %d x %d", mode.width, mode.height, mode.bitsPerPixel);
            m_modeTexts.emplace_back(text);
            m_modes.push_back({ mode.width, mode.height, mode.bitsPerPixel });
        }
        if (mode.width == g_screenWidth && mode.height == g_screenHeight && mode.bitsPerPixel == g_bitPerPixel) {
            m_selectedMode = int(m_modes.size()) - 1;
            g_modeCount = m_selectedMode;
            found = true;
        }
    }
    return found;
}

// The index can be -1 or come from the saved settings without fitting the present list, so it has
// to pass here before it is used on m_modes or m_modeTexts.
bool UIGraphicSettingWnd::HasModeSelected() const
{
    return m_selectedMode >= 0 && std::size_t(m_selectedMode) < m_modes.size();
}

// Returns 2 when the device, the mode or full screen differs from the saved state, which needs a
// restart, 1 when only settings differ that the running program can take over, and 0 when nothing
// does. The button is shown or hidden on the way, so this must run after each change to a waiting
// choice.
int UIGraphicSettingWnd::UpdateApplyButton()
{
    // The saved flag is brought to 0 or 1 first, so a saved 5 and a ticked box count as equal.
    const auto differs
        = [this](ESwitch which, int saved) { return GetSwitchBox(which)->GetCheck() != (saved != 0 ? 1 : 0); };
    int level = 0;
    if (m_selectedDevice != g_deviceCount || m_selectedMode != g_modeCount
        || differs(ESwitch::FullScreen, g_isFullScreenMode)) {
        level = 2;
    } else if (m_spriteDetail != g_spriteMode || m_textureDetail != g_textureMode
        || differs(ESwitch::MouseExclusive, g_clientState.m_bMouseExclusive)
        || differs(ESwitch::Trilinear, g_trilinearFilter)) {
        level = 1;
    }
    if (level == 0) {
        m_applyButton->Move(kSettingOutOfSight, kSettingOutOfSight);
    } else {
        // The place is measured from the close button, which must already have been moved. With
        // the close button at x 200 and an apply button 42 wide, it lands at 200 - 42 - 10 = 148.
        m_applyButton->Move(
            m_closeButton->GetX() - m_applyButton->GetWidth() - 10, GetHeight() - m_applyButton->GetHeight() - 3);
    }
    return level;
}

// Places every control for the current tab and the window's present size. Nothing is made or reset
// here, so switching tabs back and forth loses no choice that waits for Apply.
void UIGraphicSettingWnd::LayoutTab()
{
    const bool second = m_currentTab == 1;
    const auto place = [](UIWindow* control, bool shown, int x, int y) {
        if (shown) {
            control->Move(x, y);
        } else {
            control->Move(kSettingOutOfSight, kSettingOutOfSight);
        }
    };
    const int bottom = GetHeight() - 3;
    m_closeButton->Move(GetWidth() - m_closeButton->GetWidth() - 10, bottom - m_closeButton->GetHeight());
    place(m_resetButton, !second, 5, bottom - m_resetButton->GetHeight());
    place(m_commandListButton, !second, 5 + m_resetButton->GetWidth() + 5, bottom - m_resetButton->GetHeight());
    place(m_skinBox, !second, kFirstX, kFirstY);
    place(m_deviceBox, second, kSecondX, kSecondY);
    place(m_modeBox, second, kSecondX, kSecondY + 32);
    // Each box goes to its tab's base point plus its offset, or out of sight when its tab is not
    // the current one. Trilinear on the second tab, for example, lands at (150, 43 + 192) = (150,
    // 235).
    for (const SSwitchPlace& switchPlace : kSwitchPlaces) {
        const int x = switchPlace.secondTab ? kSecondX : FirstX0();
        const int y = switchPlace.secondTab ? kSecondY : FirstY0();
        place(GetSwitchBox(switchPlace.which), switchPlace.secondTab == second, x + switchPlace.dx, y + switchPlace.dy);
    }
    for (const SBarPlace& barPlace : kBarPlaces) {
        const int x = barPlace.secondTab ? kSecondX : FirstX0();
        const int y = barPlace.secondTab ? kSecondY : FirstY0();
        place(GetBar(barPlace.which), barPlace.secondTab == second, x + barPlace.dx, y + barPlace.dy);
    }
    // UpdateApplyButton does not look at the tab, so the first tab hides the button itself instead
    // of calling it. Coming back to the second tab compares again and shows the button if a choice
    // is still waiting.
    if (second) {
        UpdateApplyButton();
    } else {
        m_applyButton->Move(kSettingOutOfSight, kSettingOutOfSight);
    }
    Invalidate();
}

// Brings the first tab and the 3526 option in line with the live settings, after creation, after a
// reset and on kRefreshOptionsMsg. The device, mode, detail bars, full screen, mouse and trilinear
// choices are left alone because they may be waiting for Apply. Without a sound manager the music
// and sound boxes are cleared and the effect bar goes to 0.
void UIGraphicSettingWnd::RefreshOptions()
{
    const auto check = [this](ESwitch which, int value) { GetSwitchBox(which)->SetCheck(value != 0 ? 1 : 0); };
    check(ESwitch::Snap, SwitchValue(kSnapCmd));
    check(ESwitch::SkillSnap, SwitchValue(kSkillSnapCmd));
    check(ESwitch::ItemSnap, SwitchValue(kItemSnapCmd));
    check(ESwitch::Fog, SwitchValue(kFogCmd));
    check(ESwitch::Aura, Inverted(SwitchValue(kAuraCmd)));
    check(ESwitch::Aura2, Inverted(SwitchValue(kAura2Cmd)));
    check(ESwitch::Effect, SwitchValue(kEffectCmd));
    check(ESwitch::LightMap, SwitchValue(kLightMapCmd));
    check(ESwitch::NoCtrl, SwitchValue(kNoCtrlCmd));
    check(ESwitch::NoShift, SwitchValue(kNoShiftCmd));
    check(ESwitch::Music, g_SoundMgr && g_SoundMgr->IsMusicOn());
    check(ESwitch::Sound, g_SoundMgr && g_SoundMgr->IsEffectsOn());
    check(ESwitch::FarCamera, SwitchValue(kFarCameraCmd));
    check(ESwitch::ExtendDamage, g_clientState.m_bExtendDamage);
    check(ESwitch::MapName, g_clientState.m_bShowMapName);
    GetBar(EBar::Music)->SetPos(CSoundMgr::GetBgmVolume());
    GetBar(EBar::Music)->Invalidate();
    GetBar(EBar::Effect)->SetPos(g_SoundMgr ? g_SoundMgr->GetEffectVolume() : 0);
    GetBar(EBar::Effect)->Invalidate();
    // ApplySwitch answers a change of this switch with a chat line, so it is filled with the quiet
    // call and then redrawn explicitly.
    UICheckBox* option = GetSwitchBox(ESwitch::Option3526);
    option->SetCheckQuiet(g_clientState.m_msg3526Option != 0 ? 1 : 0);
    option->Invalidate();
}

// Carries out a box's new state, where a nonzero value means ticked. The game view can be null;
// then the setting is still stored and only its effect on the running scene is left out.
void UIGraphicSettingWnd::ApplySwitch(ESwitch which, int value)
{
    IGameModeView* game = GetGameModeView();
    UIHost& host = GetUIHost();
    switch (which) {
    case ESwitch::Snap:
        SetSwitch(kSnapCmd, value);
        break;
    case ESwitch::SkillSnap:
        SetSwitch(kSkillSnapCmd, value);
        break;
    case ESwitch::ItemSnap:
        SetSwitch(kItemSnapCmd, value);
        break;
    case ESwitch::Fog:
        SetSwitch(kFogCmd, value);
        if (game) {
            game->SetFog(value != 0);
        }
        break;
    case ESwitch::Aura:
    case ESwitch::Aura2:
        // The stored value is the opposite of the box, so ticking writes 0. RefreshOptions inverts
        // it again, and the two places must be changed together.
        SetSwitch(which == ESwitch::Aura ? kAuraCmd : kAura2Cmd, Inverted(value));
        if (game) {
            game->RestartActorStateEffects(0);
        }
        break;
    case ESwitch::Effect:
        SetSwitch(kEffectCmd, value);
        if (game) {
            const std::string map = game->GetCurrentMapName();
            // Snow is started or stopped only on these two maps, matched by their exact names;
            // elsewhere the switch is just stored.
            if (map == "xmas_fild01.rsw" || map == "xmas.rsw") {
                if (value != 0) {
                    game->StartSnow();
                } else {
                    game->StopSnow();
                }
            }
        }
        break;
    case ESwitch::LightMap:
        SetSwitch(kLightMapCmd, value);
        if (game) {
            // The game's call has the opposite sense: a ticked box passes false.
            game->SetNoLightMap(value == 0);
        }
        break;
    case ESwitch::NoCtrl:
        SetSwitch(kNoCtrlCmd, value);
        break;
    case ESwitch::NoShift:
        SetSwitch(kNoShiftCmd, value);
        break;
    case ESwitch::Music:
        if (g_SoundMgr) {
            g_SoundMgr->SetMusicOn(value != 0);
        }
        // Sent after the sound manager has its new state, and also when there is no manager.
        host.SendModeMsg(kMusicModeMsg, 0, 0, 0, 0);
        break;
    case ESwitch::Sound:
        if (g_SoundMgr) {
            g_SoundMgr->SetEffectsOn(value != 0);
        }
        break;
    case ESwitch::FarCamera:
        SetSwitch(kFarCameraCmd, value);
        // The view distance limit changes along with the switch: 480 when ticked, 400 when not.
        g_maxOutdoorViewDistance = value != 0 ? 480.0f : 400.0f;
        break;
    case ESwitch::Option3526:
        g_clientState.m_msg3526Option = value;
        host.SendMsg(kChatShowMsg, {}, 0, 0, 0);
        host.SendMsg(kChatLineMsg, GetMsgString(value != 0 ? 3527 : 3528), kChatYellow, 0, 0);
        break;
    case ESwitch::ExtendDamage:
        g_clientState.m_bExtendDamage = value;
        break;
    case ESwitch::MapName:
        g_clientState.m_bShowMapName = value;
        break;
    case ESwitch::FullScreen:
    case ESwitch::MouseExclusive:
    case ESwitch::Trilinear:
        // Nothing is stored for these three yet. Apply reads the boxes later, so here only the
        // button has to follow.
        UpdateApplyButton();
        break;
    case ESwitch::Count:
        break;
    }
}

// Moves a setting by delta within its range and returns the step really made, which SendMsg hands
// back to the bar. From volume 120 a step of 20 stops at 127 and returns 7; at either end a step
// outwards returns 0. Volumes start from the live setting and take effect at once, while details
// change only the waiting value.
std::intptr_t UIGraphicSettingWnd::MoveBar(EBar which, int delta)
{
    UIScrollBar* bar = GetBar(which);
    const auto setBar = [this, bar](int value) {
        bar->SetPos(value);
        bar->Invalidate();
        Invalidate();
    };
    switch (which) {
    case EBar::Music: {
        const int old = CSoundMgr::GetBgmVolume();
        const int now = std::clamp(old + delta, 0, kMaxVolume);
        setBar(now);
        if (g_SoundMgr) {
            g_SoundMgr->SetBgmVolume(now);
            // The target is read back from the manager after the volume is set, so both hold the
            // same value.
            g_SoundMgr->SetBgmTargetVolume(CSoundMgr::GetBgmVolume());
        }
        return now - old;
    }
    case EBar::Effect: {
        const int old = g_SoundMgr ? g_SoundMgr->GetEffectVolume() : 0;
        const int now = std::clamp(old + delta, 0, kMaxVolume);
        setBar(now);
        if (g_SoundMgr) {
            g_SoundMgr->SetEffectVolume(now);
            g_SoundMgr->SetEffect3dVolume(now);
        }
        return now - old;
    }
    case EBar::Sprite:
    case EBar::Texture: {
        // The reference lets one branch serve both details. The globals keep the old value until
        // Apply, which is how UpdateApplyButton sees the difference.
        int& detail = which == EBar::Sprite ? m_spriteDetail : m_textureDetail;
        const int old = detail;
        detail = std::clamp(old + delta, 0, kMaxDetail);
        setBar(detail);
        UpdateApplyButton();
        Invalidate();
        return detail - old;
    }
    case EBar::Count:
        break;
    }
    return 0;
}

// Opens the list for one of the three boxes. A list that is still open is deleted first, so the
// new one starts without the rows of another box.
void UIGraphicSettingWnd::OpenDropDown(int boxId)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(kDropDownWnd)) {
        host.DeleteWindow(kDropDownWnd);
    }
    UIWindow* list = host.MakeWindow(kDropDownWnd);
    if (!list) {
        return;
    }
    // The list carries the id of its box, which is how SendMsg later knows what a chosen row
    // belongs to.
    list->SetId(boxId);
    std::vector<std::string> texts;
    int selected = 0;
    if (boxId == kSkinBox) {
        // Row 0 is the built-in look and skin i stands in row i + 1. The current index -1
        // therefore selects row 0, and skin 2 selects row 3.
        texts.emplace_back(GetMsgString(3090));
        if (g_SkinMgr) {
            for (std::size_t i = 0; i < g_SkinMgr->GetSkinCount(); ++i) {
                texts.push_back(g_SkinMgr->GetSkinName(int(i)));
            }
        }
        selected = (g_SkinMgr ? g_SkinMgr->GetCurIndex() : -1) + 1;
    } else if (boxId == kDeviceBox) {
        texts = m_deviceNames;
        selected = m_selectedDevice;
    } else {
        texts = m_modeTexts;
        selected = m_selectedMode;
    }
    for (const std::string& text : texts) {
        // The text travels as a raw pointer in an integer; the vector keeps it valid until this
        // function returns.
        list->SendMsg(this, kListAddTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, kListSelectMsg, selected, 0, 0, 0);
    // The list is as high as its rows, up to five: 3 rows give 48 pixels, while 7 rows would need
    // 112 and are held at 80.
    list->Resize(kBoxWidth, std::min(int(texts.size()) * kListRowHeight, kListMaxHeight));
    list->SendMsg(this, kListOwnerMsg, kWindowId, 0, 0, 0);
    int x = 0;
    int y = 0;
    // The list is a window of its own, so the box's position is first turned into global
    // coordinates.
    GetBox(boxId)->GetGlobalCoor(x, y);
    list->Move(x + 1, y + 18);
}

// Takes a chosen row for the box that opened the list. A row outside the list or the one already
// in force is ignored, so choosing it again causes no skin change and no rebuilding. A skin acts
// at once, while a device or mode only waits for Apply.
void UIGraphicSettingWnd::OnDropDownChoice(int boxId, std::intptr_t index)
{
    switch (boxId) {
    case kSkinBox: {
        const std::intptr_t skinCount = g_SkinMgr ? std::intptr_t(g_SkinMgr->GetSkinCount()) : 0;
        // There is one row more than there are skins, so an index equal to the skin count is still
        // valid: with 4 skins, row 4 is skin 3.
        if (!g_SkinMgr || index < 0 || index > skinCount || int(index) - 1 == g_SkinMgr->GetCurIndex()) {
            return;
        }
        GetUIHost().InvalidateAllWindows();
        g_SkinMgr->SetCurSkin(int(index) - 1);
        return;
    }
    case kDeviceBox:
        if (index < 0 || std::size_t(index) >= m_deviceNames.size() || index == m_selectedDevice) {
            return;
        }
        m_selectedDevice = int(index);
        // A device without the saved mode starts at its first mode rather than keeping an
        // index into the other device's list.
        if (!BuildModeList()) {
            // With no usable mode the index becomes -1, which HasModeSelected rejects, so the mode
            // box shows an empty text.
            m_selectedMode = m_modes.empty() ? -1 : 0;
        }
        UpdateApplyButton();
        Invalidate();
        return;
    case kModeBox:
        if (index < 0 || std::size_t(index) >= m_modes.size() || index == m_selectedMode) {
            return;
        }
        m_selectedMode = int(index);
        UpdateApplyButton();
        Invalidate();
        return;
    default:
        return;
    }
}

// Compares addresses only and reads no member, because it is asked at a moment when the window may
// already be gone.
bool UIGraphicSettingWnd::IsListed(const UIWindow* window) const
{
    // The box ran frames: the window may have been closed in them.
    return GetUIHost().GetWindow(kWindowId) == window;
}

// Recomputes the level rather than trusting the button's state, asks the player, and then acts on
// it. Level 1 is taken over by the running program, level 2 stores the screen choice and restarts,
// and level 0 does nothing.
void UIGraphicSettingWnd::Apply()
{
    const int level = UpdateApplyButton();
    if (level == 1) {
        if (BoxAnswer(3167) == kBoxCancel || !IsListed(this)) {
            return;
        }
        g_spriteMode = m_spriteDetail;
        // Detail 0 halves both directions, 1 halves only the height, and 2 halves neither.
        g_spriteHalfWidth = m_spriteDetail == 0 ? 1 : 0;
        g_spriteHalfHeight = m_spriteDetail == 2 ? 0 : 1;
        g_textureMode = m_textureDetail;
        // Details 0, 1 and 2 give the divisors 4, 2 and 1, so a higher detail divides less.
        const int divisor = m_textureDetail == 0 ? 4 : (m_textureDetail == 1 ? 2 : 1);
        const bool divisorChanged = divisor != g_textureDetailDivisor;
        g_textureDetailDivisor = divisor;
        const int trilinear = GetSwitchBox(ESwitch::Trilinear)->GetCheck();
        // The filter and the mipmap flags are set before the textures are reloaded, so the reload
        // works with the new state. A changed divisor alone also needs a reload, and the else
        // keeps it to one when both have changed.
        if (trilinear != (g_trilinearFilter != 0 ? 1 : 0)) {
            g_trilinearFilter = trilinear;
            g_3dDevice.SetTrilinearFilter(trilinear != 0);
            g_3dDevice.UpdateMipmapFlags();
            g_TexMgr.ReloadAll();
        } else if (divisorChanged) {
            g_TexMgr.ReloadAll();
        }
        g_clientState.m_bMouseExclusive = std::uint8_t(GetSwitchBox(ESwitch::MouseExclusive)->GetCheck() != 0);
        // Saved and waiting values are compared again now that they have been stored, which takes
        // the button away once they agree.
        UpdateApplyButton();
        Invalidate();
    } else if (level == 2) {
        if (BoxAnswer(3168) == kBoxCancel || !IsListed(this)) {
            return;
        }
        const bool deviceValid = m_selectedDevice >= 0 && std::size_t(m_selectedDevice) < m_deviceNames.size();
        // The device, its identifiers and the screen size are stored together, and only when both
        // indices are in range. When full screen alone was changed, this block is skipped and the
        // restart keeps the present mode.
        if ((m_selectedDevice != g_deviceCount || m_selectedMode != g_modeCount) && deviceValid && HasModeSelected()) {
            g_deviceCount = m_selectedDevice;
            g_modeCount = m_selectedMode;
            // Cut one byte short of the field's size, which leaves room for a terminator.
            g_setupSettings.deviceName = m_deviceDescription.substr(0, SSetupSettings::kDeviceNameBytes - 1);
            g_setupSettings.guidDevice = m_deviceGuid;
            g_setupSettings.guidDriver = m_driverGuid;
            const SScreenMode& mode = m_modes[std::size_t(m_selectedMode)];
            g_screenWidth = mode.width;
            g_screenHeight = mode.height;
            g_bitPerPixel = mode.bitsPerPixel;
        }
        g_isFullScreenMode = GetSwitchBox(ESwitch::FullScreen)->GetCheck();
        // The restart flag is set before the connection is closed and the mode is told to quit, so
        // it is already in place when the mode ends.
        g_startup.restartPage = true;
        InstanceCQenConnection().Disconnect();
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
    }
}

// Goes on only after an OK answer. The skin, the listed commands and the sound settings go back to
// their defaults; the choices of the second tab are not touched.
void UIGraphicSettingWnd::Reset()
{
    if (BoxAnswer(3166) != kBoxOk || !IsListed(this)) {
        return;
    }
    GetUIHost().InvalidateAllWindows();
    // The built-in look, which the reset promises; index 0 would be the first skin folder.
    if (g_SkinMgr) {
        g_SkinMgr->SetCurSkin(-1);
    }
    // The values are those of the commands, not of the boxes. The aura fallback 1 therefore leaves
    // its box unticked, and the aura2 fallback 0 ticks its box.
    const struct {
        const char* key;
        int command;
        int fallback;
    } defaults[] = {
        { "/snap", kSnapCmd, 0 },
        { "/skillsnap", kSkillSnapCmd, 0 },
        { "/itemsnap", kItemSnapCmd, 0 },
        { "/fog", kFogCmd, 1 },
        { "/aura", kAuraCmd, 1 },
        { "/aura2", kAura2Cmd, 0 },
        { "/effect", kEffectCmd, 1 },
        { "/lightmap", kLightMapCmd, 1 },
        { "/noctrl", kNoCtrlCmd, 1 },
        { "/noshift", kNoShiftCmd, 0 },
    };
    for (const auto& entry : defaults) {
        SetSwitch(entry.command, g_clientState.GetDefaultOptionValue(entry.key, entry.fallback));
    }
    const bool musicOn = g_clientState.GetDefaultOptionValue("/bgm", 1) != 0;
    if (g_SoundMgr) {
        g_SoundMgr->SetMusicOn(musicOn);
    }
    GetUIHost().SendModeMsg(kMusicModeMsg, 0, 0, 0, 0);
    const bool soundOn = g_clientState.GetDefaultOptionValue("/sound", 1) != 0;
    const int bgmVolume = g_clientState.GetDefaultOptionValue("Bgm_Volume", 100);
    const int effectVolume = g_clientState.GetDefaultOptionValue("Effect_Volume", 100);
    if (g_SoundMgr) {
        g_SoundMgr->SetEffectsOn(soundOn);
        if (soundOn) {
            g_SoundMgr->SetButtonSoundOnly(false);
        }
        g_SoundMgr->SetBgmVolume(bgmVolume);
        g_SoundMgr->SetEffectVolume(effectVolume);
        g_SoundMgr->SetEffect3dVolume(effectVolume);
    }
    // Runs last because it reads the live settings back into the controls, so all of them must
    // have been written by now.
    RefreshOptions();
}

void UIGraphicSettingWnd::CloseWindow()
{
    GetUIHost().DeleteWindow(kWindowId);
}

// Returns the index of the sending box, which equals its ESwitch value because OnCreate stores the
// boxes that way, or -1 for another sender. A null sender is refused explicitly, since it could
// otherwise match an empty slot.
int UIGraphicSettingWnd::FindSwitch(const UIWindow* sender) const
{
    const auto found = std::find(m_boxes.begin(), m_boxes.end(), sender);
    return sender && found != m_boxes.end() ? int(found - m_boxes.begin()) : -1;
}

// Works as FindSwitch does, with the EBar value as the index.
int UIGraphicSettingWnd::FindBar(const UIWindow* sender) const
{
    const auto found = std::find(m_bars.begin(), m_bars.end(), sender);
    return sender && found != m_bars.end() ? int(found - m_bars.begin()) : -1;
}

// Paints what the invisible button leaves out. The outline starts one pixel outside the button,
// and the arrow image ends one pixel inside its right edge: an image 13 wide starts 181 - 13 - 1 =
// 167 pixels from the button's left. Without the image the frame and the text are still drawn.
void UIGraphicSettingWnd::DrawDropBox(const UIButton& box, const std::string& text)
{
    DrawBoxLine(box.GetX() - 1, box.GetY() - 1, kBoxWidth, kBoxHeight + 2, kBoxOutline);
    CBitmapRes* drop = GetUIBitmap(kDropImage);
    if (drop) {
        DrawBitmap(box.GetX() + kBoxWidth - drop->Width() - 1, box.GetY(), drop, true);
    }
    TextOut(box.GetX() + 3, box.GetY() + 4, text, 0, 0, 12, kBlack);
}

// Labels take their height from the controls beside them, so they follow LayoutTab when a row is
// moved. Only the current tab's labels are drawn, as the other tab's controls are out of sight.
void UIGraphicSettingWnd::OnDraw()
{
    DrawTitleBar(false, {}, 0);
    DrawBackground(17, 0, {});
    const int tabEnd = m_tabs->GetX() + m_tabs->GetWidth();
    // Continues the line under the tabs from their right end to the window's edge.
    DrawBox(tabEnd, 34, GetWidth() - tabEnd, 1, kTabLine);
    DrawButtonBar(0, 0, 1);
    // The title is drawn twice, white first and then black one pixel up and to the left, so the
    // white shows as an edge behind the black.
    TextOut(17, 4, GetMsgString(2374), 0, 0, 12, kWhite);
    TextOut(16, 3, GetMsgString(2374), 0, 0, 12, kBlack);
    const auto label = [this](int x, int y, int message) { TextOut(x, y, GetMsgString(message), 0, 0, 12, kBlack); };
    if (m_currentTab == 0) {
        label(18, m_skinBox->GetY() + 3, 1497);
        DrawDropBox(*m_skinBox, g_SkinMgr ? g_SkinMgr->GetCurSkinName() : std::string(CSkinMgr::kBasicSkin));
        label(18, GetSwitchBox(ESwitch::Snap)->GetY(), 278);
        label(18, GetSwitchBox(ESwitch::Fog)->GetY(), 3179);
        label(18, GetSwitchBox(ESwitch::NoCtrl)->GetY(), 3180);
        const int musicY = GetBar(EBar::Music)->GetY() + 2;
        label(18, musicY, 1485);
        label(FirstX0(), musicY, 1495);
        label(FirstX0(), GetBar(EBar::Effect)->GetY() + 2, 1496);
        label(18, GetSwitchBox(ESwitch::FarCamera)->GetY() + 2, 3509);
        return;
    }
    label(18, m_deviceBox->GetY() + 3, 3181);
    label(18, m_modeBox->GetY() + 3, 3182);
    // The saved index may not fit the hardware devices found now, so it is checked before use and
    // an empty text is drawn instead.
    const bool deviceShown = m_selectedDevice >= 0 && std::size_t(m_selectedDevice) < m_deviceNames.size();
    DrawDropBox(*m_deviceBox, deviceShown ? m_deviceNames[std::size_t(m_selectedDevice)] : std::string());
    DrawDropBox(*m_modeBox, HasModeSelected() ? m_modeTexts[std::size_t(m_selectedMode)] : std::string());
    label(18, GetBar(EBar::Sprite)->GetY() + 2, 324);
    label(18, GetBar(EBar::Texture)->GetY() + 2, 325);
    label(18, GetSwitchBox(ESwitch::FullScreen)->GetY(), 3183);
    label(18, GetSwitchBox(ESwitch::MouseExclusive)->GetY(), 3184);
    label(18, GetSwitchBox(ESwitch::Trilinear)->GetY(), 1998);
    label(18, GetSwitchBox(ESwitch::Option3526)->GetY(), 3526);
}

// Uses the record that kLayoutMsg attached in SendMsg.
void UIGraphicSettingWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

// Handled messages return 0, except bar messages, which return the step MoveBar really made.
// Buttons with other ids and other messages fall through to the frame window.
std::intptr_t UIGraphicSettingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kBoxClosed:
        case kCloseButtonId:
            CloseWindow();
            return 0;
        case UICheckBox::kDefaultId:
            // The shared id says only that some check box changed; the sender tells which one, and
            // value2 carries its new state. A box that is not in the table is ignored.
            if (const int which = FindSwitch(sender); which >= 0) {
                ApplySwitch(ESwitch(which), int(value2));
                if (UIWindow* commandList = GetUIHost().GetWindow(kCommandListWnd)) {
                    commandList->Invalidate();
                }
            }
            return 0;
        case kSkinBox:
        case kDeviceBox:
        case kModeBox:
            OpenDropDown(int(value1));
            return 0;
        case kApplyButton:
            Apply();
            return 0;
        case kResetButton:
            Reset();
            return 0;
        case kCommandListButton:
            // Works as a toggle: when there was no window to delete, one is made.
            if (!GetUIHost().DeleteWindow(kCommandListWnd)) {
                GetUIHost().MakeWindow(kCommandListWnd);
            }
            return 0;
        default:
            break;
        }
        break;
    case kBarStepMsg:
    case kBarLessMsg:
    case kBarMoreMsg:
        if (const int which = FindBar(sender); which >= 0) {
            // A step message brings its own signed amount, while the less and more messages stand
            // for -1 and 1.
            const int delta = message == kBarStepMsg ? int(value1) : (message == kBarLessMsg ? -1 : 1);
            return MoveBar(EBar(which), delta);
        }
        return 0;
    case kTabMsg:
        // Other tab numbers and the tab already shown are ignored, so the controls are laid out
        // only on a real change.
        if ((value1 == 0 || value1 == 1) && value1 != m_currentTab) {
            m_currentTab = int(value1);
            LayoutTab();
        }
        return 0;
    case kRefreshOptionsMsg:
        RefreshOptions();
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kListChoiceMsg: {
        // When the message names no sender, the open drop-down is looked up instead. Its id is the
        // box id that OpenDropDown gave it.
        const UIWindow* list = sender ? sender : GetUIHost().GetWindow(kDropDownWnd);
        if (list) {
            OnDropDownChoice(list->GetId(), value1);
        }
        return 0;
    }
    case kInvalidateMsg:
        Invalidate();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
