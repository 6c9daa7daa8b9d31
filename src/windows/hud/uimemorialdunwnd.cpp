/*
 * Shows the memorial dungeon record kept in the client state and turns button presses into window
 * calls, mode messages or packets. The record's state steers the rest: LayoutButtons places or
 * parks the two buttons and picks the one Enter presses, OnDraw picks the texts, and
 * SendStatePacket refuses the later states. The window keeps no copy of the record, so the texts
 * follow it at the next draw, while the buttons follow only when message 60 runs LayoutButtons
 * again.
 */
#include "windows/hud/uimemorialdunwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/localdatetext.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kTitleMsgId = 1336;
constexpr int kHeadlineMsgId = 1337; // + state, for states 0 to 2
constexpr int kQueueMsgId = 1342;
constexpr int kDeadlineMsgId = 1343;
constexpr int kMissionMsgId = 1344;
constexpr int kLostMsgId = 1340;
constexpr int kReapplyMsgId = 1341;
constexpr int kDestroyCaptionMsgId = 3270;
constexpr int kDestroyButtonWidth = 125;
constexpr int kDungeonTextSize = 12;
constexpr int kStateWaiting = 0;
constexpr int kStateMayEnter = 1;
constexpr int kStateInside = 2;
constexpr int kStateLost = 3;
constexpr int kReturnY = 310;
constexpr std::uint32_t kFrameColor = 0x8E8E8E;

// The dungeon name's colour in the headline: royal blue (65, 105, 225) as a colour code.
std::string HeadlineNameColor()
{
    // Eight chars are exactly enough for the caret, six hex digits and the closing null: 65, 105
    // and 225 give ^4169E1. A longer code would be cut short by snprintf.
    char code[8];
    std::snprintf(code, sizeof(code), "^%02X%02X%02X", 65, 105, 225);
    return code;
}

} // namespace

void UIMemorialDunWnd::Move(int x, int y)
{
    // The limit is the last place where the whole window fits: on a 1024 wide screen a 280 wide
    // window may sit at x 744, while 745 sends it to 0. Negative values pass unchanged.
    if (x > g_screenWidth - m_width) {
        x = 0;
    }
    if (y > g_screenHeight - m_height) {
        y = kReturnY;
    }
    UIFrameWnd::Move(x, y);
    // Saved after the correction above, so a place past the right or bottom edge is not what the
    // next opening gets.
    g_clientState.m_memorialDunWndX = x;
    g_clientState.m_memorialDunWndY = y;
}

void UIMemorialDunWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("Alt+B", 0);
    // Both buttons start parked off the window; LayoutButtons at the end places them, so it has to
    // come after they are created.
    m_okButton = AddStateButton<UIBitmapButton>(*this, kOkButton, kParkedAt, kParkedAt,
        PlainABNames("유저인터페이스\\btn_ok"));
    m_destroyButton = new UIBasicButton;
    m_destroyButton->SetText(kDestroyButtonWidth, GetMsgString(kDestroyCaptionMsgId));
    m_destroyButton->Move(kParkedAt, kParkedAt);
    m_destroyButton->SetId(kDestroyButton);
    AddChild(m_destroyButton);
    LayoutButtons();
}

void UIMemorialDunWnd::LayoutButtons()
{
    const int state = State();
    // Parked before the state is looked at, so that only the leader's branch below can bring it
    // back. A change of state or leader therefore hides it at the next layout.
    if (m_destroyButton) {
        m_destroyButton->Move(kParkedAt, kParkedAt);
    }
    // A state outside 0 to 3 takes neither branch: the OK button and the default id then stay as
    // the last layout left them.
    if (state >= kStateWaiting && state <= kStateInside) {
        if (m_okButton) {
            m_okButton->Move(kParkedAt, kParkedAt);
        }
        m_defaultButtonId = kDefaultId;
        if (state == kStateMayEnter && g_clientState.m_isPartyLeader != 0 && m_destroyButton) {
            m_destroyButton->Move(41, 115);
        }
    } else if (state == kStateLost && m_okButton) {
        // A 280 wide window and a 42 wide button give x 119.
        m_okButton->Move((m_width - m_okButton->GetWidth()) / 2, m_height - 30);
        m_defaultButtonId = kOkButton;
    }
    Invalidate();
}

void UIMemorialDunWnd::ClearDungeonInfo()
{
    g_clientState.m_memorialDungeon = {};
}

int UIMemorialDunWnd::State()
{
    return g_clientState.m_memorialDungeon.m_state;
}

int UIMemorialDunWnd::QueuePlace()
{
    return g_clientState.m_memorialDungeon.m_value02CB63;
}

std::int32_t UIMemorialDunWnd::MissionTimeLimit()
{
    return g_clientState.m_memorialDungeon.m_value02CD63;
}

std::int32_t UIMemorialDunWnd::EntryDeadline()
{
    return g_clientState.m_memorialDungeon.m_value02CD67;
}

void UIMemorialDunWnd::DrawCentredColoredText(int y, std::string_view text)
{
    // Measured without the colour codes, which take no room on screen; counting them would push
    // the text to the left. A visible width of 160 in a 280 wide window starts at x 60.
    const int width = GetTextWidth(RemoveColorCodes(text), 0, 0, kDungeonTextSize);
    std::uint32_t color = 0;
    TextOutColored((m_width - width) / 2, y, text, 0, color, 0, kDungeonTextSize, false);
}

int UIMemorialDunWnd::DrawWrappedLines(int x, int y, int lineGap, std::string_view text)
{
    std::vector<std::string> lines;
    // The wrap width is the window's less 20, whatever x the caller passes.
    WrapColoredText(text, lines, m_width - 20);
    // Declared outside the loop, so the lines share one colour variable instead of each starting
    // with a fresh 0.
    std::uint32_t color = 0;
    for (const std::string& line : lines) {
        TextOutColored(x, y, line, 0, color, 0, kDungeonTextSize, false);
        y += lineGap;
    }
    // Three lines from y 55 with a gap of 15 are drawn at 55, 70 and 85, and 100 is returned.
    // Without lines y comes back unchanged.
    return y;
}

void UIMemorialDunWnd::OnDraw()
{
    const int w = m_width;
    const int h = m_height;
    DrawTitleBar(true, GetMsgString(kTitleMsgId), 0);
    // Folded, the window is just its title bar, and the heights computed below from h would turn
    // negative.
    if (h == kFoldedHeight) {
        return;
    }
    // The white body ends two rows above the bottom; the next two boxes fill those rows, each one
    // pixel narrower per side, which leaves the lower corners stepped.
    DrawBox(0, 17, w, h - 19, kWhite);
    DrawBox(1, h - 2, w - 2, 1, kWhite);
    DrawBox(2, h - 1, w - 4, 1, kWhite);

    const SMemorialDungeonValues& dungeon = g_clientState.m_memorialDungeon;
    const int state = State();
    // A state outside 0..3 comes from a packet the window does not understand: only the
    // frame is drawn, never a message picked by the state's number.
    if (state >= kStateWaiting && state <= kStateInside) {
        // The closing code returns to black, so message text after the name does not keep the
        // name's blue.
        const std::string headline = HeadlineNameColor() + "[" + dungeon.m_name + "]" + "^000000";
        DrawCentredColoredText(30, FormatMsg(kHeadlineMsgId + state, headline));
    }
    switch (state) {
    case kStateWaiting:
        // Half of the height under the title bar: a height of 151 gives y 67.
        DrawCentredColoredText((h - 17) / 2, FormatMsg(kQueueMsgId, QueuePlace()));
        break;
    case kStateMayEnter:
        // Zero stands for no deadline, and then only the headline is shown.
        if (EntryDeadline() != 0) {
            const std::string text = FormatMsg(kDeadlineMsgId, LocalDateText(std::uint32_t(EntryDeadline())));
            std::vector<std::string> lines;
            WrapColoredText(text, lines, w - 20);
            if (lines.size() < 2) {
                DrawCentredColoredText(55, text);
            } else {
                // With a height of 120 and three lines, 120 - 51 - 72 is -3; half of it rounds
                // down to -2, so the block starts at 38. Integer division would give 39.
                const int count = int(lines.size());
                // Rounded down: a block taller than the body starts above its middle.
                const int top = int(std::floor((h - 17 * count - 72) / 2.0)) + 40;
                // The text is wrapped a second time in there, by the same width less 20. Both
                // widths must stay equal, or the number of rows no longer matches the one the top
                // was computed from.
                DrawWrappedLines(10, top, 17, text);
            }
        }
        break;
    case kStateInside:
        if (MissionTimeLimit() != 0) {
            TextOut(10, 55, GetMsgString(kMissionMsgId), 0, 0, kDungeonTextSize, 0);
            DrawCentredColoredText(75, "^ff0000" + LocalDateText(std::uint32_t(MissionTimeLimit())) + "^ffffff");
        }
        break;
    case kStateLost: {
        // The second text has its row below the first, or below the first's last line where
        // the first wraps: never over it.
        const int below = DrawWrappedLines(5, 55, 15, GetMsgString(kLostMsgId));
        // One line above ends at 70, three lines end at 100, and the larger value wins.
        DrawWrappedLines(10, std::max(70, below), 15, GetMsgString(kReapplyMsgId));
        break;
    }
    default: break;
    }

    // The frame comes last, over the white body; its single pixels at the corners join the
    // straight edges into a rounded outline.
    DrawBox(2, 0, w - 4, 1, kFrameColor);
    DrawBox(1, 1, 1, 1, kFrameColor);
    DrawBox(0, 2, 1, h - 4, kFrameColor);
    DrawBox(1, h - 2, 1, 1, kFrameColor);
    DrawBox(w - 2, 1, 1, 1, kFrameColor);
    DrawBox(w - 1, 2, 1, h - 4, kFrameColor);
    DrawBox(2, h - 1, w - 4, 1, kFrameColor);
    DrawBox(w - 2, h - 2, 1, 1, kFrameColor);
}

void UIMemorialDunWnd::SendStatePacket()
{
    const int state = State();
    if (state != kStateWaiting && state != kStateMayEnter) {
        // The packet's value is defined for the first two states only.
        static bool logged = false;
        // The flag is static, so the line is logged once per run of the program, not once per
        // window or press.
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "quenmark: memorial dungeon state packet not sent in state %d\n", state);
        }
        return;
    }
    // Six bytes in all: the 32-bit state fills the last four, from offset 2.
    SendWindowTablePacket(kStatePacket, 6, [state](CPacketWriter& packet) { packet.U32(2, std::uint32_t(state)); });
}

std::intptr_t UIMemorialDunWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        // Enter goes through the same path as a click, with the id LayoutButtons chose: in state 3
        // it acts as the OK button.
        return SendMsg(this, kButtonMsg, m_defaultButtonId, 0, 0, 0);
    case kButtonMsg:
        switch (value1) {
        // The call may end this object, so nothing after it on this path may touch a member.
        case kOkButton: GetUIHost().DeleteWindow(kWindowId); break;
        case kStatePacketButton: SendStatePacket(); break;
        case kCloseButtonId:
            // Hiding keeps the window and its dungeon record, unlike the OK button, which deletes
            // the window.
            SetShow(0);
            if (State() == kStateInside) {
                g_clientState.m_isMemorialDunWndOpen = 0;
            }
            break;
        case kDestroyButton:
            // Checked again at the press, since the leader flag can have changed after the last
            // layout placed the button.
            if (g_clientState.m_isPartyLeader != 0) {
                GetUIHost().SendModeMsg(kDestroyModeMsg, 0, 0, 0, 0);
            }
            break;
        default: break;
        }
        // Button messages end here, those with unknown ids too; UIFrameWnd does not see them.
        return 0;
    case kRefreshMsg:
        LayoutButtons();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
