/*
 * Lets the player choose a replay and hands it to the mode. A selection, made with the mouse or by
 * a forwarded message, ends in RefreshInfo, which opens the file, turns its head into text and
 * closes it again. Play opens the file once more and, if the server kind suits, leaves it open for
 * the mode. The list row is used directly as the index into the replay file list, so both must
 * have the same order.
 */
#include "windows/replays/uiselectreplaydatawnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/replays/uireplaylistbox.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kReplayBackModeMsg = 10025;
constexpr int kPlayModeMsg = 10027;
constexpr int kUnreadableMsg = 1969;
constexpr int kOtherServerMsg = 1970;

// A field may fill its bytes without a closing zero, so the search stops at the field's end. The
// bytes 'A', 'b', 0, 'x' give "Ab".
std::string FieldText(std::span<const std::uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t { 0 });
    return std::string(field.begin(), end);
}

} // namespace

std::string_view UISelectReplayDataWnd::ServerTypeName(int serverType)
{
    static constexpr std::string_view kNames[] = { "Primary", "Pelume", "Local", "InstantEvent", "PVP", "PK" };
    if (serverType < 0 || serverType >= int(std::size(kNames))) {
        return {};
    }
    return kNames[serverType];
}

std::array<std::string, UISelectReplayDataWnd::kInfoLines> UISelectReplayDataWnd::HeadLines(const SReplayHead& head)
{
    std::array<std::string, kInfoLines> lines;
    const std::string_view server = ServerTypeName(head.serverType);
    // The server type also serves as the check of the head: if it is unknown, none of the other
    // fields are read.
    if (server.empty()) {
        lines[1] = GetMsgString(kUnreadableMsg);
        return lines;
    }
    const std::uint32_t date = head.dateWord;
    const std::uint32_t time = head.timeWord;
    const std::uint32_t seconds = head.totalTimeMs / 1000;
    lines[0] = FormatMsg(1964, server);
    lines[1] = FormatMsg(1965, FieldText(head.name));
    lines[2] = FormatMsg(1966, FieldText(std::span(head.mapRecord).first(kReplayMapNameBytes)));
    // Date and time are packed in bytes. A date word of 0x0F0307D8 gives 2008, 3 and 15, and a
    // time word of 0x1E2D0C00 gives 12, 45 and 30; the lowest byte of the time is not used.
    lines[3] = FormatMsg(
        1967, date & 0xFFFF, (date >> 16) & 0xFF, date >> 24, (time >> 8) & 0xFF, (time >> 16) & 0xFF, time >> 24);
    lines[4] = FormatMsg(1968, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return lines;
}

void UISelectReplayDataWnd::OnCreate(int width, int height)
{
    m_list = new UIReplayListBox;
    // The list ends 43 pixels above the bottom, which leaves room for the buttons at height - 25.
    m_list->Create(6, 127, width - 12, height - 170, 0);
    m_list->SetBackgroundColor(240, 240, 240);
    // The list shares the play button's id, so a kButtonMsg carrying the list's id also runs Play.
    m_list->SetId(kPlayButton);
    AddChild(m_list);

    const std::string folder = "유저인터페이스\\";
    AddStateButton<UIBitmapButton>(*this, kPlayButton, 189, height - 25, PlainABNames(folder + "btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kBackButton, kOutOfSight, kOutOfSight, PlainABNames(folder + "btn_cancel"));
    m_exitButton = AddStateButton<UIBitmapButton>(
        *this, kExitButton, 234, height - 25, PlainABNames(folder + "login_interface\\btn_exit"));
    AddStateButton<UIBitmapButton>(*this, kServerListButton, kOutOfSight, kOutOfSight,
        PlainABNames(folder + "replay_interface\\btn_selectserver"));
    m_defaultButtonId = kPlayButton;

    for (int i = 0; i < kInfoLines; ++i) {
        auto* line = new UIStaticText;
        line->Create(width - 24, 14);
        // The five lines start at 36, 50, 64, 78 and 92, inside the box that OnDraw paints from 32
        // to 109.
        line->Move(12, 36 + 14 * i);
        AddChild(line);
        m_info[std::size_t(i)] = line;
    }
}

void UISelectReplayDataWnd::OnDraw()
{
    const int barHeight = DrawTitleBar(true, GetMsgString(2084), 0);
    DrawBackground(barHeight, 0, "");
    DrawBox(6, 32, 268, 77, 0xFFE7E7E7);
    TextOut(6, 19, GetMsgString(2085), 0, 0, 12, 0);
    TextOut(6, 112, GetMsgString(2086), 0, 0, 12, 0);
}

const std::string& UISelectReplayDataWnd::InfoLine(int index) const
{
    return m_info.at(std::size_t(index))->GetFullText();
}

std::intptr_t UISelectReplayDataWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kPlayButton) {
            Play();
        } else if (value1 == kBackButton || value1 == kServerListButton) {
            BackToServers();
        } else if (value1 == kExitButton) {
            AskExit();
        }
        return 0;
    case kUpMsg:
    case kDownMsg:
    case kSelectMsg:
        if (m_list) {
            // The list handles the message first, so that RefreshInfo reads the new selection.
            // Only kSelectMsg carries a value; the other two pass 0.
            m_list->SendMsg(this, message, message == kSelectMsg ? value1 : 0, 0, 0, 0);
        }
        RefreshInfo();
        return 0;
    case UIReplayListBox::kSelectionMsg:
        RefreshInfo();
        return 0;
    case kShowExitMsg:
        if (m_exitButton) {
            m_exitButton->Move(kExitButtonX, m_exitButton->GetY());
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

int UISelectReplayDataWnd::SelectedRow() const
{
    const int selected = m_list ? m_list->GetSelected() : -1;
    // A row beyond the end counts as none: row 4 in a list of 3 gives -1, so it never reaches the
    // file list.
    return selected >= 0 && selected < m_list->GetItemCount() ? selected : -1;
}

void UISelectReplayDataWnd::RefreshInfo()
{
    // The lines start empty, so without a selection the head of the replay before is wiped.
    std::array<std::string, kInfoLines> lines;
    const int selected = SelectedRow();
    if (selected >= 0 && g_ReplayFileList && g_ReplayMgr) {
        g_ReplayFileList->Select(selected);
        if (g_ReplayFileList->OpenFile(CReplayMgr::kFileRead) == 1) {
            lines = HeadLines(g_ReplayMgr->Head());
            // The head is already text by now, and closing the file lets Play open it afresh.
            g_ReplayMgr->CloseFile();
        } else {
            lines[1] = GetMsgString(kUnreadableMsg);
        }
    }
    for (int i = 0; i < kInfoLines; ++i) {
        m_info[std::size_t(i)]->SetText(lines[std::size_t(i)], 0);
    }
}

void UISelectReplayDataWnd::Play()
{
    if (SelectedRow() < 0) {
        return;
    }
    // This also selects the row in the file list, which the OpenFile below needs; Play makes no
    // such call itself.
    RefreshInfo();
    if (!g_ReplayFileList || !g_ReplayMgr || g_ReplayFileList->OpenFile(CReplayMgr::kFileRead) != 1) {
        AskPlayer(GetMsgString(kUnreadableMsg), kMsgBoxKindOk, false);
        return;
    }
    if (!g_ReplayMgr->IsServerTypePlayable(GetServerKind())) {
        // A replay for another server kind is closed again. Past this check the file stays open,
        // because the mode plays from it.
        g_ReplayMgr->CloseFile();
        AskPlayer(GetMsgString(kOtherServerMsg), kMsgBoxKindOk, false);
        return;
    }
    GetUIHost().SendModeMsg(kPlayModeMsg, 0, 0, 0, 0);
    GetUIHost().PostDelete(this);
    PlayButtonSound();
}

void UISelectReplayDataWnd::BackToServers()
{
    if (g_ReplayMgr) {
        // The manager goes idle before the mode is told to go back.
        g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    }
    GetUIHost().PostDelete(this);
    GetUIHost().SendModeMsg(kReplayBackModeMsg, 0, 0, 0, 0);
}

void UISelectReplayDataWnd::AskExit()
{
    // Any answer but yes leaves the window as it is.
    if (AskPlayer(GetMsgString(17), kMsgBoxKindYesNo, true) == kMsgBoxAnswerYes) {
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
}
