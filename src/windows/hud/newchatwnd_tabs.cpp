// The main chat window's tabs: routing lines to them and to the detached windows, and adding,
// deleting, detaching and docking tabs. Both record maps stay numbered 0..n-1 and the boxes
// follow the docked records' order.
#include "windows/hud/uinewchatwnd.h"

#include "appbase/clientinfo.h"
#include "appbase/mouse.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/uicolours.h"
#include "windows/hud/chatwndsupport.h"
#include "windows/hud/uisubchathiswnd.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kServiceDroppingLongNames = 10;

} // namespace

// A docked tab takes an admitted line twice: raw through AddLine, then as display pieces without
// colour codes. A detached window gets the raw text and the name by message. The filter of the
// matching record decides for each view, so one line can land in several places or in none.
void UINewChatWnd::RouteLine(const std::string& text, std::uint32_t colour, int type, std::string_view sender)
{
    // That service drops a line by the name it came with, even where the text names a shorter one.
    if (sender.size() > kMaxChatNameBytes && GetServiceType() == kServiceDroppingLongNames) {
        return;
    }
    std::string name = SenderNameOf(text, type, sender);
    if (name.size() > kMaxChatNameBytes) {
        name = CutChatName(name);
    }
    // The player's own lines carry an empty name. The comparison comes after the cut, so it sees
    // the shortened form of an overlong name.
    if (name == g_clientState.GetCharName()) {
        name.clear();
    }
    const bool keepWhole = CTagMgr::HasLinkTag(text);
    const std::vector<std::string> pieces = LinePieces(RemoveColorCodes(text), keepWhole);
    // Every box has the same width: each piece is measured once, not once per tab.
    std::vector<int> widths;
    if (!keepWhole) {
        for (const std::string& piece : pieces) {
            widths.push_back(GetTextWidth(piece, 0, 0, 12));
        }
    }
    // Box i belongs to the record with key i, so a gap in the numbering would leave a box without
    // lines.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatTabSettings, int(i));
        if (!record || !AdmitsChatLine(*record, type, colour)) {
            continue;
        }
        UIChatHisBox* box = m_boxes[i];
        box->AddLine(text, colour, name);
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            // widths is empty when keepWhole is set, so that test must come first. Otherwise a
            // piece may take the box width less 20: in a box 300 wide, a piece of 280 goes in as
            // one line and one of 281 goes to AddLineEx.
            if (keepWhole || box->GetWidth() - 20 >= widths[piece]) {
                box->AddDisplayLine(pieces[piece], colour, name);
            } else {
                box->AddLineEx(pieces[piece], colour, name);
            }
        }
    }
    if (!g_WindowMgr) {
        return;
    }
    for (const auto& [key, window] : g_WindowMgr->GetSubChatWnds()) {
        const SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatWndSettings, key);
        // A window whose key has no record gets nothing, so window keys must follow whenever the
        // detached records are renumbered.
        if (record && AdmitsChatLine(*record, type, colour)) {
            window->SendMsg(this, kChatAddLineMsg, ChatTextValue(text), colour, ChatTextValue(name), 0);
        }
    }
}

// An index outside the boxes is ignored. Unlike FocusTab, this leaves the tab control alone and
// tells ShowCurrentTab whether the tab really changed.
void UINewChatWnd::SelectTab(int index)
{
    if (index < 0 || std::size_t(index) >= m_boxes.size()) {
        return;
    }
    const bool changed = index != m_currentTab;
    m_currentTab = index;
    ShowCurrentTab(changed);
}

// Reports a change even for an unchanged index, because after a deletion the same number stands
// for another tab. The index is not checked, so callers must pass one that exists.
void UINewChatWnd::FocusTab(int index)
{
    m_currentTab = index;
    m_tabControl->SelectTab(index);
    ShowCurrentTab(true);
}

// The box starts parked to the left, outside the window, and is not yet in m_boxes. The caller
// appends it there, so that its position equals the key of its record.
UIChatHisBox* UINewChatWnd::MakeBox(int width, int height)
{
    auto* box = new UIChatHisBox;
    box->Create(0, 0, width, height, 1);
    box->SetId(kBoxId);
    box->Move(-GetWidth() - 100, kChatParked);
    AddChild(box);
    return box;
}

void UINewChatWnd::RecalcTabWidth()
{
    const int tabs = m_tabControl->GetTabCount();
    if (tabs > 0) {
        // Whole-number division: a strip of 200 with three tabs gives 66. This has to follow a
        // change in the number of tabs, since the room checks and the drag position use the
        // result.
        m_tabWidth = m_tabControl->GetWidth() / tabs;
    }
}

void UINewChatWnd::ClearHeader(int right)
{
    ClearDCRect(kColorKey, 3, 0, right, m_tabControl->GetHeight());
}

void UINewChatWnd::EnsureDockedTab()
{
    ChatRecordMap& docked = g_clientState.m_subChatTabSettings;
    if (!docked.empty()) {
        return;
    }
    // A hand-edited settings file may define only detached windows; the tab width divides by
    // the docked tabs, and delete and detach rely on one tab staying.
    SSubChatWndSetting record;
    // Only the record is made here, neither tab nor box. With two detached windows the name is
    // NewTab_3.
    record.tabName = "NewTab_" + std::to_string(g_clientState.m_subChatWndSettings.size() + 1);
    record.options.fill(true);
    docked.emplace(0, std::move(record));
    std::fprintf(stderr, "quenmark: the chat settings name no docked tab; one tab with every filter was added\n");
}

void UINewChatWnd::AddTab()
{
    ChatRecordMap& docked = g_clientState.m_subChatTabSettings;
    ChatRecordMap& detached = g_clientState.m_subChatWndSettings;
    const int docks = int(docked.size());
    const int windows = int(detached.size());
    if (docks + windows >= kRecordLimit) {
        GetUIHost().ShowMsgBox(GetMsgString(1578), 1, "메시지", 280, 120);
        return;
    }
    SSubChatWndSetting record;
    // The number counts both sets: two docked and one detached give NewTab_4. Records are found by
    // key, not by this name.
    record.tabName = "NewTab_" + std::to_string(docks + windows + 1);
    // Without room in the strip the new tab becomes a detached window. With a width of 400 there
    // are 310 for tabs, so at 80 each a fourth one (320) no longer fits.
    if (GetWidth() - 90 < (docks + 1) * m_tabWidth) {
        detached.emplace(windows, std::move(record));
        if (g_WindowMgr) {
            g_WindowMgr->MakeSubChatWnd(windows, -1, -1, 0, 0);
        }
        return;
    }
    // The name is read before the record is moved into the map on the next line; the other way
    // round it could be empty.
    m_tabControl->AddTab(record.tabName);
    docked.emplace(docks, std::move(record));
    RecalcTabWidth();
    m_boxes.push_back(MakeBox(GetWidth() - 8, GetHeight() - 44));
    ClearHeader(m_tabControl->GetWidth() + 3);
    FocusTab(docks);
    LayoutHeaderButtons();
}

void UINewChatWnd::DeleteTab()
{
    ChatRecordMap& docked = g_clientState.m_subChatTabSettings;
    // The last docked tab cannot be deleted.
    if (docked.size() < 2 || m_currentTab < 0 || std::size_t(m_currentTab) >= m_boxes.size()) {
        return;
    }
    // Record, box and tab leave at the same position, which keeps the three in step: deleting 1 of
    // 0, 1, 2 turns the old 2 into the new 1.
    docked.erase(m_currentTab);
    RenumberChatRecords(docked);
    UIChatHisBox* box = m_boxes[std::size_t(m_currentTab)];
    m_boxes.erase(m_boxes.begin() + m_currentTab);
    RemoveChild(box, true);
    m_tabControl->RemoveTab(m_currentTab);
    RecalcTabWidth();
    // Clears one tab width beyond the remaining strip: 183 for two tabs of 60 in a strip of 120.
    ClearHeader(m_tabWidth + m_tabControl->GetWidth() + 3);
    // The left neighbour takes over; after deleting tab 0 it is the tab that moved into its place.
    FocusTab(m_currentTab > 0 ? m_currentTab - 1 : 0);
    LayoutHeaderButtons();
    NotifyChatOptionWindow(this, m_currentTab, 1, 1);
}

void UINewChatWnd::DetachTab(UIWindow* sender)
{
    ChatRecordMap& docked = g_clientState.m_subChatTabSettings;
    ChatRecordMap& detached = g_clientState.m_subChatWndSettings;
    if (!IsChatDragOn() || docked.size() < 2 || m_currentTab < 0 || std::size_t(m_currentTab) >= m_boxes.size()) {
        return;
    }
    // Kept apart because FocusTab changes m_currentTab, while the drag position below still needs
    // the old place.
    const int tab = m_currentTab;
    const int key = int(detached.size());
    // The record moves with its name and filters. The count of detached records is the next free
    // key, as they are numbered from 0 without gaps.
    detached.emplace(key, std::move(docked.at(tab)));
    docked.erase(tab);
    RenumberChatRecords(docked);
    m_tabControl->RemoveTab(tab);
    RecalcTabWidth();
    UIChatHisBox* box = m_boxes[std::size_t(tab)];
    m_boxes.erase(m_boxes.begin() + tab);
    UIWindow* window = g_WindowMgr ? g_WindowMgr->MakeSubChatWnd(key, -1, -1, 0, 0) : nullptr;
    // The history has to be copied before RemoveChild takes the box away below.
    if (auto* subChat = dynamic_cast<UISubChatHisWnd*>(window)) {
        subChat->HistoryBox()->CopyFrom(*box);
    }
    RemoveChild(box, true);
    ClearHeader(m_tabWidth + m_tabControl->GetWidth() + 3);
    FocusTab(m_currentTab > 0 ? m_currentTab - 1 : 0);
    if (sender != this && window) {
        // A tab dragged out of the strip: the new window hangs under the mouse and the drag
        // goes on with it.
        GetUIHost().ReleaseCapture();
        window->Move(GetX(), GetY());
        // The press is placed as if the tab had stood first in the strip: with the chat window at
        // x 100, tabs 60 wide and the mouse at 250, tab 2 gives 250 - 120 - 100 = 30.
        window->OnLBtnDown(g_mouse.GetX() - m_tabWidth * tab - GetX(), g_mouse.GetY() - GetY());
    }
    LayoutHeaderButtons();
}

void UINewChatWnd::DockWindow(UIWindow* sender)
{
    auto* subChat = dynamic_cast<UISubChatHisWnd*>(sender);
    // A first check with the present tab width; the width of the window's own name is tested
    // further down.
    if (!subChat || !IsChatDragOn() || GetWidth() - 90 < m_tabWidth + m_tabControl->GetWidth()) {
        return;
    }
    ChatRecordMap& docked = g_clientState.m_subChatTabSettings;
    ChatRecordMap& detached = g_clientState.m_subChatWndSettings;
    const int index = subChat->GetIndex();
    SSubChatWndSetting* record = FindChatRecord(detached, index);
    if (!record) {
        return;
    }
    const int docks = int(docked.size());
    // All tabs are reckoned as wide as the new name: with three docked tabs and a name 80 wide,
    // 320 exceeds the 310 of a window 400 wide. Nothing has been changed yet, so the window simply
    // stays detached.
    if (GetWidth() - 90 < GetTextWidth(record->tabName, 0, 0, 12) * (docks + 1)) {
        ShowChatWnd();
        ShowChatWndLine(GetMsgString(1776), ColorRefFromRgb(0xFF0000));
        GetUIHost().BringToFront(subChat);
        return;
    }
    m_tabControl->AddTab(record->tabName);
    docked.emplace(docks, std::move(*record));
    RecalcTabWidth();
    // This ends the life of what record points to, so its name and contents must have been taken
    // by now.
    detached.erase(index);
    RenumberChatRecords(detached);
    UIChatHisBox* box = MakeBox(GetWidth() - 8, std::max(GetHeight() - 44, 24));
    // Copied while the detached window still exists; RemoveSubChatWnd comes afterwards.
    box->CopyFrom(*subChat->HistoryBox());
    m_boxes.push_back(box);
    if (g_WindowMgr) {
        g_WindowMgr->RemoveSubChatWnd(index);
        // Gives the windows the same new numbers as their records, which RouteLine relies on to
        // find each window's filter.
        g_WindowMgr->RenumberSubChatWnds();
    }
    ClearHeader(m_tabWidth + m_tabControl->GetWidth() + 3);
    FocusTab(docks);
    LayoutHeaderButtons();
}
