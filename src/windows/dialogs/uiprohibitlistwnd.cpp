/*
 * Shows the logged prohibitions of one account and starts the commands on them. ListLines filters
 * the shared log in g_clientState by account and server each time the window is drawn, so no copy
 * is kept here; OnProcess only watches the log's size to know when to redraw. The command button
 * opens a drop-down list, which reports the chosen entry back as a message that RunCommand turns
 * into a mode message, either directly or through a number input asking for minutes.
 */
#include "windows/dialogs/uiprohibitlistwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uinonevisiblebutton.h"
#include "ui/uicntwnd.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <cstdio>

namespace {

constexpr int kProhibitControlMsg = 6;
constexpr int kProhibitAccountMsg = 34;
constexpr int kProhibitCommandMsg = 39;

// The drop-down list window and its messages.
constexpr int kProhibitListWindowId = 26;
constexpr int kProhibitListAddMsg = 31;
constexpr int kProhibitListSelectMsg = 40;
constexpr int kProhibitListReportToMsg = 83;
// The number input's set-up messages: the mode message it reports to, the prompt, the first
// number.
constexpr int kProhibitCntResultMsg = 80;
constexpr int kProhibitCntPromptMsg = 29;
constexpr int kProhibitCntNumberMsg = 81;

// A lift removes the whole prohibition.
constexpr int kProhibitLiftAllMinutes = 30000;

constexpr int kProhibitTitleMsg = 714;
constexpr int kProhibitShortenPromptMsg = 389;
constexpr int kProhibitGivePromptMsg = 390;

// Cuts the result to 255 bytes and the terminator. The values go through C varargs, so strings
// must be passed as char pointers.
std::string ProhibitFormat(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

} // namespace

void UIProhibitListWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("", 0);
    // Carries the same id as the visible button made next, so a press on either takes the
    // kCommandButton path in SendMsg.
    auto* hidden = new UINoneVisibleButton;
    hidden->Create(120, 18);
    hidden->Move(350, 59);
    hidden->SetId(kCommandButton);
    AddChild(hidden);
    auto* command = AddStateButton<UIBitmapButton>(*this, kCommandButton, 0, 44,
        { "유저인터페이스\\basic_interface\\txtbox_btn_a.bmp", "유저인터페이스\\basic_interface\\txtbox_btn_b.bmp",
            "유저인터페이스\\basic_interface\\txtbox_btn_c.bmp" });
    // The width is known only once the button exists, so the x of 0 above is provisional; this
    // puts the right edge at x = 270.
    command->Move(270 - command->GetWidth(), 44);
    command->SetToolTip("Command");
}

void UIProhibitListWnd::OnProcess()
{
    // Counts the whole log, so an entry for another account also causes a redraw, while one
    // changed in place does not.
    const auto count = static_cast<std::int32_t>(g_clientState.m_prohibitionLog.size());
    if (count != m_entryCount) {
        m_entryCount = count;
        Invalidate();
    }
}

std::string UIProhibitListWnd::EntryLine(const ProhibitionLogEntry& entry)
{
    // Date and time are packed fields: the year in the upper 16 bits, then month and day in a byte
    // each; hour, minute and second in the three low bytes. A time of 0x0E1E0F gives 14, 30 and
    // 15.
    return ProhibitFormat("ProhibitTime : %u분   LogTime : %d년 %d월 %d일   %d시 %d분 %d초", entry.minutes,
        entry.date >> 16 & 0xFFFF, entry.date >> 8 & 0xFF, entry.date & 0xFF, entry.time >> 16 & 0xFF,
        entry.time >> 8 & 0xFF, entry.time & 0xFF);
}

std::vector<std::string> UIProhibitListWnd::ListLines() const
{
    std::vector<std::string> lines;
    for (const ProhibitionLogEntry& entry : g_clientState.m_prohibitionLog) {
        // The same account id can be logged for several servers, so both the id and the server
        // name have to match.
        if (entry.aid != m_accountId || entry.ServerName() != g_clientState.m_worldName) {
            continue;
        }
        // The header takes its names from the first matching entry; later entries add just their
        // own line.
        if (lines.empty()) {
            lines.push_back(ProhibitFormat("AID : %d        CharacterName : %s", m_accountId, std::string(entry.CharName()).c_str()));
            lines.push_back("ServerName : " + std::string(entry.ServerName()));
        }
        lines.push_back(EntryLine(entry));
    }
    return lines;
}

void UIProhibitListWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kProhibitTitleMsg), 0);
    DrawBackground(17, 0, "");
    for (const bool right : { false, true }) {
        CBitmapRes* corner
            = GetUIBitmap(right ? "유저인터페이스\\sysboxs_rd.bmp" : "유저인터페이스\\sysboxs_ld.bmp");
        if (corner) {
            DrawBitmap(right ? GetWidth() - corner->Width() : 0, GetHeight() - corner->Height(), corner, true);
        }
    }
    const std::vector<std::string> lines = ListLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The two header lines sit at 25 and 41, and the entries follow from 65 in steps of 18, so
        // index 4, the third entry, is drawn at y = 101.
        const int y = i == 0 ? 25 : i == 1 ? 41 : 65 + 18 * int(i - 2);
        TextOut(10, y, lines[i], 0, 0, 12, kBlack);
    }
}

void UIProhibitListWnd::OpenCommandList()
{
    UIWindow* list = GetUIHost().MakeWindow(kProhibitListWindowId);
    if (!list) {
        return;
    }
    // The order of these texts has to match ECommand, because the list answers with an entry
    // index: 719 is index 0 (give), 720 lifts and 721 shortens.
    for (const int text : { 719, 720, 721 }) {
        list->SendMsg(this, kProhibitListAddMsg, reinterpret_cast<std::intptr_t>(GetMsgString(text)), 0, 0, 0);
    }
    list->SendMsg(this, kProhibitListSelectMsg, 0, 0, 0, 0);
    list->Resize(130, 48);
    list->SendMsg(this, kProhibitListReportToMsg, kWindowId, 0, 0, 0);
    int x = 160;
    int y = 44;
    // Turns the window's local position into screen coordinates in place, since the list is a
    // window of its own and not a child.
    GetGlobalCoor(x, y);
    list->Move(x, y);
}

UIWindow* UIProhibitListWnd::MakeNumberInput()
{
    return new UICntWnd;
}

// Sets the input up completely before it is handed to the host: where its result goes, the prompt
// and a first number of 1. The mode message travels with the input, so the entered minutes do not
// come back through this window.
void UIProhibitListWnd::AskMinutes(int modeMessage, int promptMessage)
{
    UIWindow* input = MakeNumberInput();
    input->Create(182, 46);
    // Keeps the place of a 640 by 480 layout: at 1024 by 768 the input goes to x = 192 + 200 = 392
    // and y = 320.
    input->Move((g_screenWidth - 640) / 2 + 200, 200 * g_screenHeight / 480);
    input->SendMsg(this, kProhibitCntResultMsg, modeMessage, 0, 0, 0);
    input->SendMsg(this, kProhibitCntPromptMsg, reinterpret_cast<std::intptr_t>(GetMsgString(promptMessage)), 0, 0, 0);
    input->SendMsg(this, kProhibitCntNumberMsg, 1, 0, 0, 0);
    if (!GetUIHost().AddWindow(input)) {
        // Nobody took it: without a window manager there is nothing to ask through.
        UIWindow::Destroy(input);
    }
}

// Giving needs the operator list, lifting and shortening the privileged list; without the right
// the command is dropped silently.
void UIProhibitListWnd::RunCommand(int index)
{
    const auto ownAid = static_cast<std::uint32_t>(g_clientState.m_accountId);
    switch (index) {
    case kGive:
        if (IsOperatorAid(ownAid)) {
            AskMinutes(GMSG_CHAT_BAN_INCREASE, kProhibitGivePromptMsg);
        }
        break;
    case kLift:
        if (IsPrivilegedAid(ownAid)) {
            // Lifting uses the same mode message as shortening, with a fixed large number of
            // minutes instead of an entered one.
            GetUIHost().SendModeMsg(GMSG_CHAT_BAN_DECREASE, kProhibitLiftAllMinutes, 0, 0, 0);
        }
        break;
    case kShorten:
        if (IsPrivilegedAid(ownAid)) {
            AskMinutes(GMSG_CHAT_BAN_DECREASE, kProhibitShortenPromptMsg);
        }
        break;
    default:
        break;
    }
}

std::intptr_t UIProhibitListWnd::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    switch (message) {
    case kProhibitControlMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        } else if (value1 == kCommandButton) {
            OpenCommandList();
        }
        break;
    case kProhibitAccountMsg:
        m_accountId = static_cast<std::int32_t>(value1);
        // Needed here because a new account id leaves the log's size unchanged, so OnProcess would
        // not ask for a redraw.
        Invalidate();
        break;
    case kProhibitCommandMsg:
        RunCommand(int(value1));
        break;
    default:
        break;
    }
    return 0;
}
