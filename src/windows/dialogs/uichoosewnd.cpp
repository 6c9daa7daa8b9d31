/*
 * Shows an NPC's menu lines or a warp skill's destinations as a list and sends the chosen one to
 * the game mode. Entries arrive one message at a time, and the NPC or skill id comes in a message
 * of its own that must precede the press. Both windows keep a vector beside the list, holding line
 * numbers or raw names, that turns the selected row into the answer; vector and list must grow
 * together. Replay data is written from the rows or raw names and restored through the same adding
 * methods.
 */
#include "windows/dialogs/uichoosewnd.h"

#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "nlib/replayblock.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/npcpressguard.h"
#include "windows/dialogs/replaytext.h"
#include "windows/dialogs/uisaydialogwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kChoiceAddLineMsg = 27;
constexpr int kChoiceNpcIdMsg = 28;
constexpr int kChoiceWithdrawNextMsg = 32;
constexpr int kChoiceSkillIdMsg = 59;
constexpr int kChoiceReplayMsg = 123;
constexpr int kChoiceNotEquippedMsg = 666;
constexpr int kChoiceWarpTitleMsg = 213;
constexpr int kChoiceRandomMsg = 212;
constexpr int kChoiceCancelRowMsg = 218;
constexpr std::string_view kChoiceItemMarker = "^nItemID^";
// Nine digits give at most 999,999,999, which fits a 32-bit int, so the digit loop in ShownChoice
// can't overflow.
constexpr std::size_t kChoiceMaxItemDigits = 9;

constexpr std::uint16_t kChooseReplayStart = 21900;
// Row blocks use start + 3 in both sections, and the section closes with start + 1.
constexpr std::uint16_t kChooseReplayRow = 21903;
constexpr std::uint16_t kWarpReplayStart = 21950;
constexpr std::uint16_t kWarpReplayRow = 21953;
// The raw entry of the warp list's cancel row, which the list ends with and the cancel button
// answers.
constexpr const char* kWarpCancelEntry = "cancel";

// The list box at (12, 26), OK and cancel at the bottom right; Enter presses OK and a double
// click on a row too, because the list carries OK's id.
UIListBox* AddChoiceControls(UIFrameWnd& window, int width, int height)
{
    auto* list = new UIListBox;
    // The margins leave 256 x 65 for a 280 x 120 window. The lower bounds keep the list at least
    // 20 wide and 30 high in a very small one.
    list->Create(12, 26, std::max(width - 24, 20), std::max(height - 55, 30), 0);
    list->SetBackgroundColor(240, 240, 240);
    list->SetId(UIChooseWnd::kOkButton);
    window.AddChild(list);
    AddStateButton<UIBitmapButton>(
        window, UIChooseWnd::kOkButton, width - 92, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(
        window, UIChooseWnd::kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    window.SetDefaultButtonId(UIChooseWnd::kOkButton);
    return list;
}

// The row of a line naming an item by "^nItemID^" and one to nine digits: the item's base
// name (empty for id 0). Any other line is shown as written.
std::string ShownChoice(std::string_view line)
{
    // "^nItemID^501" gives the base name of item 501, and text after the digits is dropped. With
    // no digit, or with ten or more, the line is shown unchanged, marker included.
    if (!line.starts_with(kChoiceItemMarker)) {
        return std::string(line);
    }
    const std::string_view rest = line.substr(kChoiceItemMarker.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        ++digits;
    }
    if (digits == 0 || digits > kChoiceMaxItemDigits) {
        return std::string(line);
    }
    int id = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        id = id * 10 + (rest[i] - '0');
    }
    if (id == 0) {
        return {};
    }
    SItemInfo item;
    item.SetItemId(id);
    return item.GetBaseName();
}

std::span<const std::uint8_t> ReplayBytes(std::intptr_t data, std::intptr_t count)
{
    if (data == 0 || count <= 0) {
        return {};
    }
    return { reinterpret_cast<const std::uint8_t*>(data), std::size_t(count) };
}

} // namespace

void UIChooseWnd::OnCreate(int width, int height)
{
    m_list = AddChoiceControls(*this, width, height);
}

void UIChooseWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

void UIChooseWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIChooseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Stands before the switch, so while it refuses, every message is dropped: not just presses
    // but also added lines, the NPC id and replay data.
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case kButtonMsg:
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        if (value1 == kOkButton) {
            PressOk();
        } else if (value1 == kCancelButton) {
            UIHost& host = GetUIHost();
            // Cancel sends -1 in place of a line number and then ends the talk. It doesn't delete
            // the window itself, unlike OK.
            host.SendModeMsg(kChooseModeMsg, -1, m_npcId, 0, 0);
            host.SendModeMsg(kEndTalkModeMsg, 0, 0, 0, 0);
        }
        return 0;
    case kUpMsg:
    case kDownMsg:
        if (m_list) {
            m_list->SendMsg(this, message, 0, 0, 0, 0);
        }
        return 0;
    case kChoiceAddLineMsg:
        if (value1 != 0) {
            AddLine(reinterpret_cast<const char*>(value1));
        }
        return 0;
    case kChoiceNpcIdMsg:
        m_npcId = std::int32_t(value1);
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kChoiceReplayMsg:
        RestoreReplay(ReplayBytes(value1, value2));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Counts each line before deciding whether to show it, so the answer keeps the NPC's own
// numbering. If the second of three lines is withheld, the two rows hold numbers that lie two
// apart.
void UIChooseWnd::AddLine(std::string_view line)
{
    ++m_lineCounter;
    const std::string_view notEquipped = GetMsgString(kChoiceNotEquippedMsg);
    // The empty check matters because searching for an empty text succeeds in any line and would
    // hide them all.
    if (!m_list || (!notEquipped.empty() && line.find(notEquipped) != std::string_view::npos)) {
        return;
    }
    if (m_lineCounter >= kMaxLines) {
        // The flag limits the notice to one per window, however many lines follow.
        if (!m_overflowLogged) {
            std::fprintf(stderr, "NPC choice menu: lines beyond %d are not offered\n", kMaxLines);
            m_overflowLogged = true;
        }
        return;
    }
    m_list->AddItem(ShownChoice(line));
    // Must follow each AddItem: PressOk uses the list's row index to read this vector.
    m_rowLines.push_back(m_lineCounter);
}

void UIChooseWnd::PressOk()
{
    // A press the guard refuses at this time is dropped without an answer, and the window stays
    // open.
    if (!NpcPressGuard().TryPress(plat::Ms32())) {
        return;
    }
    if (!m_list || m_list->GetItemCount() == 0) {
        // With nothing to choose, OK acts as cancel. It runs through SendMsg, so a cancel press is
        // recorded after the OK.
        SendMsg(this, kButtonMsg, kCancelButton, 0, 0, 0);
        return;
    }
    const int selected = m_list->GetSelected();
    if (selected < 0 || selected >= int(m_rowLines.size())) {
        return;
    }
    // Sends the line's number and not the row's, as withheld lines make the two differ. Members
    // are read here, before the deletion below.
    GetUIHost().SendModeMsg(kChooseModeMsg, m_rowLines[std::size_t(selected)] + 1, m_npcId, 0, 0);
    GetUIHost().DeleteWindow(kWindowId);
}

// Records the rows as shown: item markers are already names, and withheld lines are missing. A
// restored menu therefore numbers its rows without gaps.
std::vector<std::uint8_t> UIChooseWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kChooseReplayStart, {});
    if (m_list) {
        for (const std::string& row : m_list->GetItems()) {
            MakeReplayBlock(out, kChooseReplayRow, ReplayTextBytes(row));
        }
    }
    MakeReplayBlock(out, kChooseReplayStart + 1, {});
    return out;
}

void UIChooseWnd::RestoreReplay(std::span<const std::uint8_t> bytes)
{
    // Checked on its own because the message to the say dialog below must go out only for a
    // section of this window.
    if (!BeginsReplaySection(bytes, kChooseReplayStart)) {
        return;
    }
    ReadReplaySection(bytes, kChooseReplayStart, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        if (tag == kChooseReplayRow) {
            const std::string row = ReplayText(payload);
            // Uses the normal add message, so the mail check and the line limit apply to replayed
            // rows too; `row` outlives the call.
            SendMsg(this, kChoiceAddLineMsg, reinterpret_cast<std::intptr_t>(row.c_str()), 0, 0, 0);
        }
    });
    if (UIWindow* say = GetUIHost().GetWindow(UISayDialogWnd::kWindowId)) {
        say->SendMsg(this, kChoiceWithdrawNextMsg, 0, 0, 0, 0);
    }
}

void UIChooseWarpWnd::OnCreate(int width, int height)
{
    auto* title = new UIStaticText;
    // At y 9 and 15 high the title ends at 24, just above the list, which starts at 26.
    title->Create(GetWidth() - 30, 15);
    title->Move(12, 9);
    title->SetFont(0, 12, false, false);
    title->SetText(GetMsgString(kChoiceWarpTitleMsg), 0);
    AddChild(title);
    m_list = AddChoiceControls(*this, width, height);
}

void UIChooseWarpWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

std::intptr_t UIChooseWarpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg: {
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        // Stays -1 without a list, so OK then does nothing; an OK with no row selected also leaves
        // the window open.
        const int selected = m_list ? m_list->GetSelected() : -1;
        if (value1 == UIChooseWnd::kOkButton && selected >= 0 && selected < int(m_rawEntries.size())) {
            // A copy, so the pointer in the message stays valid even if the window's entries
            // change while the game mode handles it.
            const std::string chosen = m_rawEntries[std::size_t(selected)];
            GetUIHost().SendModeMsg(kWarpModeMsg, reinterpret_cast<std::intptr_t>(chosen.c_str()), m_skillId, 0, 0);
            GetUIHost().DeleteWindow(kWindowId);
        } else if (value1 == UIChooseWnd::kCancelButton) {
            // Sends the same text as choosing the cancel row does, but doesn't need that row to be
            // in the list.
            GetUIHost().SendModeMsg(kWarpModeMsg, reinterpret_cast<std::intptr_t>(kWarpCancelEntry), m_skillId, 0, 0);
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    }
    case kUpMsg:
    case kDownMsg:
        if (m_list) {
            m_list->SendMsg(this, message, 0, 0, 0, 0);
        }
        return 0;
    case kChoiceAddLineMsg:
        if (value1 != 0) {
            AddDestination(reinterpret_cast<const char*>(value1));
        }
        return 0;
    case kChoiceSkillIdMsg:
        m_skillId = std::int32_t(value1);
        return 0;
    case kChoiceReplayMsg: {
        const SReplaySectionRead read = WalkReplaySection(ReplayBytes(value1, value2), kWarpReplayStart,
            [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
                if (tag == kWarpReplayRow) {
                    AddDestination(ReplayText(payload));
                }
            });
        // The end block gives the list its "cancel" row, which a list recorded here holds
        // already as its last: the row shows once.
        if (read.ended && (m_rawEntries.empty() || m_rawEntries.back() != kWarpCancelEntry)) {
            AddDestination(kWarpCancelEntry);
        }
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Stores the raw name and adds exactly one row for it, so both share an index. The raw name is
// what gets answered and recorded; the row shows only its translation. Without a list neither is
// added.
void UIChooseWarpWnd::AddDestination(std::string_view name)
{
    if (!m_list) {
        return;
    }
    m_rawEntries.emplace_back(name);
    // These comparisons are exact, case included; any other spelling is treated as a map name.
    if (name == "Random") {
        m_list->AddItem(GetMsgString(kChoiceRandomMsg));
    } else if (name == kWarpCancelEntry) {
        m_list->AddItem(GetMsgString(kChoiceCancelRowMsg));
    } else {
        m_list->AddItem(CClientState::GetMapDisplayName(CClientState::MakeRswName(name)));
    }
}

// Records raw names rather than the shown rows, because AddDestination translates them again on
// restore. A cancel row is written like any other entry.
std::vector<std::uint8_t> UIChooseWarpWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kWarpReplayStart, {});
    for (const std::string& entry : m_rawEntries) {
        MakeReplayBlock(out, kWarpReplayRow, ReplayTextBytes(entry));
    }
    MakeReplayBlock(out, kWarpReplayStart + 1, {});
    return out;
}
