/*
 * Runs the recording window as a small state machine. A button changes m_state in SendMsg, and
 * ApplyLayout then moves the children out of sight and places those of the new state; the children
 * are created once and stay alive through the changes. Check boxes go to OnCheckBox, which keeps
 * the option bytes consistent and hands them to the replay manager. While a name of the player's
 * own is wanted, ConfirmName stands between the start button and the recording. Tick turns the
 * picture and writes the elapsed time at each clock message.
 */
#include "windows/replays/uireplayreccontrolwnd.h"

#include "gamedata/msgstringtable.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/replays/uireplaybutton.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <cstdio>

namespace {

constexpr int kRedrawMsg = 60;
constexpr int kReplayStateMsg = 123;
constexpr int kStartModeMsg = 272;
constexpr int kStopModeMsg = 273;
constexpr int kEmptyNameMsg = 1972;
constexpr int kTaggedNameMsg = 2812;
// A child is hidden by moving it here, far outside the window, which is 194 wide.
constexpr int kRecOutOfSight = -1000;
constexpr std::uint32_t kClockStepMs = 200;
constexpr std::uint32_t kImageStepMs = 250;
constexpr std::string_view kRecControlFolder = "유저인터페이스\\replay_interface\\";
constexpr const char* kOptionLabels[]
    = { "Basicinfo", "Equip", "Item", "Skill", "Guild", "Party", "Chatting", "Shortcut", "Status", "ALL" };

std::array<std::string, 3> ReplayNames(std::string_view stem)
{
    const std::string base = std::string(kRecControlFolder).append(stem);
    return { base + "a.bmp", base + "a.bmp", base + "b.bmp" };
}

} // namespace

UIReplayRECControlWnd::UIReplayRECControlWnd(int state)
    : m_state(state)
{
}

void UIReplayRECControlWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_buttons[0] = AddStateButton<UIReplayButton>(*this, kStart, 0, 0, ReplayNames("btn_start_"));
    m_buttons[1] = AddStateButton<UIReplayButton>(*this, kStop, 0, 0, ReplayNames("btn_stop_"));
    // The name's OK button shows the start pictures, since confirming the name starts the
    // recording.
    m_buttons[2] = AddStateButton<UIBitmapButton>(*this, kNameOk, 0, 0, ReplayNames("btn_start_"));
    m_buttons[3] = AddStateButton<UIBitmapButton>(*this, kSetup, 0, 0, ReplayNames("btn_save_"));
    m_buttons[4] = AddStateButton<UIBitmapButton>(*this, kSetupDone, 0, 0, ReplayNames("btn_setup_"));
    m_buttons[5] = AddStateButton<UIBitmapButton>(*this, kClose, 0, 0, ReplayNames("btn_close_"));

    const char* checked = "유저인터페이스\\checkbox_1.bmp";
    const char* unchecked = "유저인터페이스\\checkbox_0.bmp";
    for (int i = 0; i < kOptionCount; ++i) {
        // The byte and its box start from the same manager setting; without a manager the options
        // start off.
        m_optionBytes[std::size_t(i)] = g_ReplayMgr ? g_ReplayMgr->GetRecordOption(i) : 0;
        m_options[std::size_t(i)] = MakeCheckBoxEx(kCheckBoxId, 70, 12, kOptionLabels[i], 0, 0,
            m_optionBytes[std::size_t(i)] != 0, nullptr, 12, 0, checked, unchecked);
    }
    // Without a file list both flags start at 0, so a start goes straight to recording.
    m_nameFlags = { std::uint8_t(g_ReplayFileList && g_ReplayFileList->IsUserDefinedName()),
        std::uint8_t(g_ReplayFileList && g_ReplayFileList->IsRepeatedNameCheck()) };
    m_nameBoxes[0] = MakeCheckBoxEx(
        kCheckBoxId, 150, 12, "User Defined File Name", 0, 0, m_nameFlags[0] != 0, nullptr, 12, 0, checked, unchecked);
    m_nameBoxes[1] = MakeCheckBoxEx(
        kCheckBoxId, 150, 12, "Repeated File Check", 0, 0, m_nameFlags[1] != 0, nullptr, 12, 0, checked, unchecked);

    m_nameEdit = new UIEditCtrl;
    m_nameEdit->Create(151, 18);
    m_nameEdit->SetFillColor(232, 232, 232);
    AddChild(m_nameEdit);
    m_clock = new UIStaticText;
    m_clock->Create(70, 14);
    AddChild(m_clock);
    // This comes last because the layout places the children made above, which have only
    // provisional positions until now.
    ApplyLayout();
}

void UIReplayRECControlWnd::Place(UIWindow* child, int x, int y)
{
    if (child) {
        child->Move(x, y);
    }
}

// Clears the ground for a layout, so each state lists only what it shows. The picture goes back to
// 0 too, and a recording shows none until the first Tick.
void UIReplayRECControlWnd::HideAll()
{
    for (UIWindow* child : Children()) {
        child->Move(kRecOutOfSight, kRecOutOfSight);
    }
    m_shownImage = 0;
}

void UIReplayRECControlWnd::ApplyLayout()
{
    HideAll();
    auto* setup = static_cast<UIButton*>(m_buttons[3]);
    auto* close = static_cast<UIButton*>(m_buttons[5]);
    switch (m_state) {
    case kIdle:
        Resize(194, 34);
        Place(m_buttons[0], 110, 5);
        Place(setup, 136, 5);
        Place(close, 162, 5);
        // Recording disables these two buttons, so idle has to enable them again.
        setup->SetEnable(true);
        close->SetEnable(true);
        break;
    case kRecording:
        // The clock first changes one step after the start.
        m_lastClockMs = plat::Ms32();
        // There is no resize here: the window keeps the size of the state before, 34 high when it
        // comes from idle.
        Place(m_buttons[1], 110, 5);
        Place(setup, 136, 5);
        Place(close, 162, 5);
        // Setup and close stay visible but disabled, so neither the options nor the close button
        // can be used during a recording.
        setup->SetEnable(false);
        close->SetEnable(false);
        Place(m_clock, 42, 12);
        break;
    case kOptions: {
        Resize(194, 200);
        // Picture 5 belongs to the options alone; Tick chooses among 1 to 4.
        m_shownImage = 5;
        Place(m_buttons[4], 162, 5);
        Place(m_clock, 42, 12);
        // The places follow the option order. Guild (4) and Status (8) stay out of sight, yet
        // their bytes still change with ALL and Basicinfo and still reach the manager.
        static constexpr std::pair<int, int> kPlaces[]
            = { { 17, 63 }, { 17, 81 }, { 17, 99 }, { 17, 117 }, { kRecOutOfSight, kRecOutOfSight }, { 104, 81 }, { 104, 99 },
                  { 104, 117 }, { kRecOutOfSight, kRecOutOfSight }, { 104, 63 } };
        for (int i = 0; i < kOptionCount; ++i) {
            Place(m_options[std::size_t(i)], kPlaces[i].first, kPlaces[i].second);
        }
        Place(m_nameBoxes[0], 17, 160);
        Place(m_nameBoxes[1], 17, 178);
        break;
    }
    case kNameEntry:
        Place(m_buttons[2], 162, 5);
        Place(m_nameEdit, 7, 8);
        // The focus goes to the edit at each layout of this state, so after a refused name the
        // player can type on at once.
        GetUIHost().SetFocusEdit(m_nameEdit);
        break;
    default:
        break;
    }
    Invalidate();
}

void UIReplayRECControlWnd::OnDraw()
{
    const int width = GetWidth();
    ClearDC(0xFFFFFF);
    // The frames nest by one pixel a step, so each is two pixels narrower and lower than the one
    // before: 194 by 34, 192 by 32, 190 by 30 and 188 by 28.
    DrawBox(0, 0, width, 34, 0xF5B899);
    DrawBoxLine(0, 0, width, 34, 0x945A63);
    DrawBoxLine(1, 1, width - 2, 32, 0xF7C6AD);
    DrawBoxLine(2, 2, width - 4, 30, 0xFFFFFF);
    DrawBoxLine(3, 3, width - 6, 28, 0xAD7B84);
    if (m_state == kOptions) {
        // The panel fills what lies below the 34 pixel bar. At a height of 200 the white boxes
        // reach from 38 to 133 and from 138 to 195.
        DrawBox(0, 34, width, GetHeight() - 34, 0xDEDEDE);
        DrawBox(4, 38, width - 8, 95, 0xFFFFFF);
        DrawBox(4, 138, width - 8, 57, 0xFFFFFF);
        TextOut(10, 42, GetMsgString(1973), 0, 0, 12, 0x7F3C00);
        TextOut(10, 142, GetMsgString(1974), 0, 0, 12, 0x7F3C00);
    }
    // 0 means no picture; 3 loads replay_recrun_3.bmp, and a bitmap that is not found is left out.
    if (m_shownImage > 0) {
        const std::string name = std::string(kRecControlFolder).append("replay_recrun_" + std::to_string(m_shownImage) + ".bmp");
        if (CBitmapRes* image = GetUIBitmap(name)) {
            DrawBitmap(6, 5, image, false);
        }
    }
}

// The record comes with kLayoutMsg; until then m_layoutRecord is null.
void UIReplayRECControlWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

const std::string& UIReplayRECControlWnd::ClockText() const
{
    return m_clock->GetFullText();
}

std::intptr_t UIReplayRECControlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kStart:
            // With user defined names on, no start message goes out yet; ConfirmName sends it once
            // a name is accepted.
            if (m_nameFlags[0] != 0) {
                m_state = kNameEntry;
            } else {
                m_state = kRecording;
                host.SendModeMsg(kStartModeMsg, 0, 0, 0, 0);
            }
            break;
        case kStop:
            m_state = kIdle;
            // The idle layout is set before the mode hears of the stop, and the return keeps the
            // shared layout below from running a second time.
            ApplyLayout();
            host.SendModeMsg(kStopModeMsg, 0, 0, 0, 0);
            return 0;
        case kNameOk:
            ConfirmName();
            break;
        case kSetup:
            m_state = kOptions;
            break;
        case kSetupDone:
            // Nothing is left to store here, as OnCheckBox has passed on each change when it was
            // made.
            m_state = kIdle;
            break;
        case kClose:
            m_state = kIdle;
            host.PostDelete(this);
            return 0;
        case kCheckBoxId:
            OnCheckBox(sender, int(value2));
            break;
        default:
            break;
        }
        // A check box or an unknown button comes here too and just gets the same state laid out
        // again.
        ApplyLayout();
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kRedrawMsg:
        Invalidate();
        return 0;
    case kStorePosMsg:
        if (g_ReplayMgr) {
            g_ReplayMgr->SetRecordWindowPos(GetX(), GetY());
        }
        return 0;
    case kClockMsg:
        Tick();
        return 0;
    case kReplayStateMsg:
    case kIgnoredMsg:
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Keeps byte and box in step but does not tell the manager; OnCheckBox does that once, after its
// last change. The option must lie in 0 to kAll, as nothing checks it.
void UIReplayRECControlWnd::SetOption(int option, int state)
{
    m_optionBytes[std::size_t(option)] = std::uint8_t(state != 0);
    m_options[std::size_t(option)]->SetCheckQuiet(state != 0 ? 1 : 0);
}

void UIReplayRECControlWnd::OnCheckBox(UIWindow* box, int state)
{
    for (int i = 0; i < 2; ++i) {
        if (box == m_nameBoxes[std::size_t(i)]) {
            m_nameFlags[std::size_t(i)] = std::uint8_t(state != 0);
            if (g_ReplayFileList) {
                if (i == 0) {
                    g_ReplayFileList->SetUserDefinedName(state != 0);
                } else {
                    g_ReplayFileList->SetRepeatedNameCheck(state != 0);
                }
            }
            return;
        }
    }
    int option = 0;
    // The boxes share one id, so the sender's address tells which was pressed; a box found nowhere
    // is ignored.
    while (option < kOptionCount && box != m_options[std::size_t(option)]) {
        ++option;
    }
    if (option == kOptionCount) {
        return;
    }
    if (option == kAll) {
        // Ticking ALL ticks the nine before it, while unticking it leaves them as they are.
        if (state != 0) {
            for (int i = kBasicInfo; i < kAll; ++i) {
                SetOption(i, 1);
            }
        }
    } else if (option == kBasicInfo) {
        // The other options depend on Basicinfo, so taking it away clears them, ALL included.
        if (state == 0) {
            for (int i = kEquip; i <= kAll; ++i) {
                SetOption(i, 0);
            }
        }
    } else if (state != 0) {
        // The same rule the other way round: with everything off, ticking Skill sets bytes 0 and
        // 3. Ticking the last missing option does not tick ALL.
        if (m_optionBytes[kBasicInfo] == 0) {
            SetOption(kBasicInfo, 1);
        }
    } else if (m_optionBytes[kAll] != 0) {
        // With one option gone ALL no longer holds; the remaining options keep their state.
        SetOption(kAll, 0);
    }
    // Only the byte is written, since the pressed box already shows its new state. This must come
    // before the copy below, or the manager would get the old value of this option.
    m_optionBytes[std::size_t(option)] = std::uint8_t(state != 0);
    if (g_ReplayMgr) {
        g_ReplayMgr->SetRecordOptions(m_optionBytes);
    }
}

void UIReplayRECControlWnd::ConfirmName()
{
    const std::string typed = m_nameEdit->GetText();
    // A refused name returns with m_state still at name entry and the text kept, so the player can
    // correct it.
    if (typed.empty()) {
        AskPlayer(GetMsgString(kEmptyNameMsg), kMsgBoxKindOk, false);
        return;
    }
    if (typed.find("<ITEML>") != std::string::npos || typed.find("</ITEML>") != std::string::npos) {
        AskPlayer(GetMsgString(kTaggedNameMsg), kMsgBoxKindOk, false);
        return;
    }
    // The typed name becomes a file name in the replay folder.
    if (g_ReplayFileList) {
        // The name has to be set before the start message, so that it is in place when the mode
        // starts the recording.
        g_ReplayFileList->SetCustomName(plat::SafeComponent(typed));
    }
    GetUIHost().SetFocusEdit(nullptr);
    m_nameEdit->SetText("");
    GetUIHost().SendModeMsg(kStartModeMsg, 0, 0, 0, 0);
    // The manager's mode tells whether the start worked, so this must follow the message. If it
    // failed, the window stays at name entry, now with an empty edit.
    const bool started = g_ReplayMgr && g_ReplayMgr->GetMode() != CReplayMgr::kIdle;
    m_state = started ? kRecording : kNameEntry;
}

void UIReplayRECControlWnd::Tick()
{
    const std::uint32_t now = plat::Ms32();
    // Each picture stands for a quarter of a second: at 12780 ms the remainder 780 gives 3, so
    // picture 4 is shown. The result lies in 1 to 4.
    m_shownImage = int(now % 1000 / kImageStepMs) + 1;
    Invalidate();
    // The picture changes on every tick, but the text is rewritten only after more than 200 ms.
    if (plat::MsSince(now, m_lastClockMs) <= kClockStepMs) {
        return;
    }
    m_lastClockMs = now;
    const std::uint32_t seconds = g_ReplayMgr ? plat::MsSince(now, g_ReplayMgr->GetTimeBase()) / 1000 : 0;
    const std::uint32_t hours = seconds / 3600;
    char text[32];
    // 3725 seconds give "001:02:05". The hours widen past three digits when needed; 32 bits of
    // milliseconds reach at most 1193 hours, which fits the buffer.
    std::snprintf(text, sizeof(text), "%03u:%02u:%02u", hours, seconds / 60 % 60, seconds % 60);
    m_clock->SetText(text, 0);
    if (hours == 100) {
        m_clock->Move(124, 47);
    } else if (hours == 1000) {
        m_clock->Move(116, 47);
    }
}
