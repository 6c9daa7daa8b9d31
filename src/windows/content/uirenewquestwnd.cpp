/*
 * Keeps three lists of quest keys and shows nine entries of the current one through a fixed set of
 * row controls, reused as the list scrolls. Messages reach SendMsg, which routes them to
 * scrolling, tab choice, row controls or a rebuild. After a change to m_tab, m_topRow or the
 * lists, UpdateScroll has to run: it bounds m_topRow and then has UpdateRows refit the controls,
 * while OnDraw paints texts and row backgrounds from the same state. The selection is an index
 * into the current list, so it is reset or searched again when that list is refilled.
 */
#include "windows/content/uirenewquestwnd.h"

#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uitab.h"
#include "ui/uihost.h"
#include "ui/window/windowreplayrecord.h"
#include "windows/content/uirenewquestscrollbar.h"
#include "windows/windowlinks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kQwQuestDisplayId = 204;
constexpr int kQwDetailWindowId = 322;
constexpr int kQwLockPacketId = 0x02B6;
// Nine rows of 46 pixels from y 24 end at 438, the lower bound for hits, so the row height, the
// bounds and kRows have to change together.
constexpr int kQwRowHeight = 46;
constexpr int kQwRowsTop = 24;
constexpr int kQwRowsBottom = 438;
constexpr int kQwRowsLeft = 38;
constexpr int kQwRowsRight = 368;
constexpr int kQwTitleBarHeight = 16;
constexpr int kQwWheelRows = 3;
// One less than the nine visible rows, so a page step keeps one row from the page before.
// RebuildLists also uses it as the index of the last visible row.
constexpr int kQwPageRows = 8;
constexpr int kQwShortenWidth = 250;
constexpr std::uint32_t kQwKeyColor = 0xFFFF00FF;
constexpr std::uint32_t kQwSelectedTitleColor = 0xE47B2E; // (46,123,228)
constexpr std::uint32_t kQwTitleColor = 0x955322; // (34,83,149)
constexpr std::uint32_t kQwSummaryColor = 0x38302E; // (46,48,56)
constexpr std::uint32_t kQwCaptionColor = 0x212121; // (33,33,33)
constexpr const char* kQwFolder = "유저인터페이스\\renew_questui\\";
constexpr const char* kQwDefaultIcon = "유저인터페이스\\renew_questui\\ico_nq.bmp";

// The flag byte at the start of a record, the title, summary, icon and its tooltip, whichever
// list the record comes from.
const SQuestInfo* FindRecord(int tab, std::uint32_t key)
{
    if (!g_RenewQuestMgr) {
        return nullptr;
    }
    if (tab == UIRenewQuestWnd::kRecommendedTab) {
        return g_RenewQuestMgr->FindRecommendedQuestInfo(key);
    }
    // For the two ongoing tabs the result points at an SOngoingQuestInfo, which UpdateRows relies
    // on when it casts the pointer down.
    return g_RenewQuestMgr->FindOngoingQuestInfo(key);
}

std::string IconPath(const SQuestInfo& record)
{
    return record.iconName.empty() ? std::string(kQwDefaultIcon) : kQwFolder + record.iconName;
}

// The icon takes the bitmap and its size, surface included.
void SetIcon(UIStaticBitmap& icon, std::string_view path)
{
    icon.SetBitmap(path);
    icon.Resize(icon.GetWidth(), icon.GetHeight());
}

} // namespace

void UIRenewQuestWnd::OnCreate(int, int)
{
    m_tabs = new UITab;
    m_tabs->Create(29, 342);
    m_tabs->Move(0, 17);
    m_tabs->SetTabSet(-1);
    AddChild(m_tabs);
    m_tabs->SendMsg(this, 13, m_tab, 0, 0, 0);

    // The simple quest window's request answers nothing even when it made the window: the
    // window is read back by its id.
    GetUIHost().MakeWindow(kQwQuestDisplayId);
    const UIWindow* display = GetUIHost().GetWindow(kQwQuestDisplayId);
    m_questView = MakeCheckBoxEx(kQuestViewId, 10, 12, GetMsgString(2019), 38, 447, display && display->IsShown(),
        nullptr, 12, kQwCaptionColor, "유저인터페이스\\renew_questui\\checkbox_on.bmp",
        "유저인터페이스\\renew_questui\\checkbox_off.bmp");
    m_closeButton = AddStateButton<UIBitmapButton>(
        *this, kCloseButtonId, 327, 442, PlainABNames("유저인터페이스\\basic_interface\\btn_close"));

    m_scrollBar = new UIRenewQuestScrollBar;
    m_scrollBar->Setup(374, 17, UIScrollBar::kVertical, 422);
    AddChild(m_scrollBar);

    for (int row = 0; row < kRows; ++row) {
        // The check box and the lock of a row share one id, 372 plus the row, so OnRowControl
        // tells them apart by the sender pointer. Both stay hidden, like the icon, until
        // UpdateRows finds a record for the row.
        const int id = kFirstRowId + row;
        const std::size_t index = std::size_t(row);
        m_rowChecks[index] = MakeCheckBoxEx(id, 14, 14, nullptr, 350, 27 + kQwRowHeight * row, false,
            GetMsgString(3409), 12, 0, "유저인터페이스\\renew_questui\\bt_check_on.bmp",
            "유저인터페이스\\renew_questui\\bt_check_off.bmp");
        m_rowChecks[index]->SetHidden(true);
        m_rowLocks[index] = MakeCheckBoxEx(id, 20, 17, nullptr, 344, 46 + kQwRowHeight * row, false, nullptr, 12, 0,
            "유저인터페이스\\renew_questui\\bt_lock_open.bmp", "유저인터페이스\\renew_questui\\bt_lock.bmp");
        m_rowLocks[index]->SetHidden(true);
        auto* icon = new UIStaticBitmap;
        icon->Move(46, 31 + kQwRowHeight * row);
        SetIcon(*icon, kQwDefaultIcon);
        icon->SetShow(0);
        AddChild(icon);
        m_rowIcons[index] = icon;
    }
    // This has to come last: the rebuild ends in UpdateRows, which uses the row controls without a
    // null test. Kind 0 with key 0 fills all three lists and starts at the top.
    SendMsg(this, kRebuildMsg, 0, 0, 0, 0);
}

void UIRenewQuestWnd::OnDestroy()
{
    GetUIHost().DeleteWindow(kQwDetailWindowId);
    UIFrameWnd::OnDestroy();
}

void UIRenewQuestWnd::OnDraw()
{
    ClearDC(kQwKeyColor);
    char background[96];
    std::snprintf(background, sizeof background, "유저인터페이스\\renew_questui\\bg_quest%d.bmp", m_tab + 1);
    DrawBackground(0, 0, background);
    TextOut(45, 2, GetMsgString(3400), 0, 0, 13, 0);
    const std::vector<std::uint32_t>& list = CurrentList();
    for (int row = 0; row < kRows; ++row) {
        const int entry = m_topRow + row;
        if (entry < 0 || entry >= int(list.size())) {
            break;
        }
        const SQuestInfo* record = FindRecord(m_tab, list[std::size_t(entry)]);
        if (!record) {
            break;
        }
        const int top = kQwRowHeight * row;
        const bool selected = entry == m_selection;
        // The selected row sinks by one pixel while pressed. For row 2 the background then goes to
        // 92 + 24 + 1 = 117 and the icon to 92 + 31 + 1 = 124.
        const int shift = selected && m_pressed ? 1 : 0;
        const char* rowBitmap = !selected ? "유저인터페이스\\renew_questui\\bg_questList.bmp"
            : m_pressed                   ? "유저인터페이스\\renew_questui\\bg_questList_press.bmp"
                                          : "유저인터페이스\\renew_questui\\bg_questList_check.bmp";
        DrawBitmap(kQwRowsLeft, top + kQwRowsTop + shift, GetUIBitmap(rowBitmap), true);
        // The icon is a child control and is not painted here, so it is moved on each draw and
        // returns to its place once the press has ended.
        m_rowIcons[std::size_t(row)]->Move(46, top + 31 + shift);
        if (!record->title.empty()) {
            TextOut(80, top + 30 + shift, record->title, 0, 0, 12, selected ? kQwSelectedTitleColor : kQwTitleColor, true);
        }
        if (!record->summary.empty()) {
            TextOut(80, top + 48 + shift, record->summary, 0, 0, 12, kQwSummaryColor);
        }
    }
}

void UIRenewQuestWnd::OnLBtnDown(int x, int y)
{
    if (y <= kQwTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    int entry = 0;
    if (!HitTestRow(x, y, entry)) {
        return;
    }
    m_pressed = true;
    m_selection = entry;
    Invalidate();
    ShowInDetail(CurrentList()[std::size_t(entry)]);
}

void UIRenewQuestWnd::OnLBtnUp(int x, int y)
{
    m_pressed = false;
    Invalidate();
    UIFrameWnd::OnLBtnUp(x, y);
}

void UIRenewQuestWnd::OnWheel(int delta)
{
    if (m_scrollActive) {
        // A positive delta moves towards the start of the list. Going through message 7 leaves the
        // bounds to Scroll.
        SendMsg(m_scrollBar, 7, delta > 0 ? -kQwWheelRows : kQwWheelRows, 0, 0, 0);
    }
}

bool UIRenewQuestWnd::HitTestRow(int x, int y, int& entry) const
{
    if (x < kQwRowsLeft || x > kQwRowsRight || y < kQwRowsTop || y > kQwRowsBottom) {
        return false;
    }
    // A y of 120 gives (120 - 24) / 46 = 2, and with m_topRow at 5 the entry is 7. The entry is
    // written even when the result is false, so callers may use it only after true.
    entry = (y - kQwRowsTop) / kQwRowHeight + m_topRow;
    return entry >= 0 && entry < int(CurrentList().size());
}

std::intptr_t UIRenewQuestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        if (value1 == kQuestViewId) {
            // Of the button messages only this switch is recorded, which matches what
            // OnReplayEvent accepts; closing and the row controls leave no trace in the replay.
            RecordMessage(message, value1, value2);
        }
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        } else if (value1 == kQuestViewId) {
            GetUIHost().ShowWindow(kQwQuestDisplayId, value2 != 0 ? 1 : 0);
        } else if (value1 >= kFirstRowId && value1 < kFirstRowId + kRows) {
            OnRowControl(sender, int(value1), int(value2));
        }
        return 0;
    case 7:
        return Scroll(int(value1));
    case 9:
        return Scroll(-kQwPageRows);
    case 10:
        return Scroll(kQwPageRows);
    case kTabMsg:
        RecordMessage(message, value1, value2);
        ChooseTab(int(value1));
        return 0;
    case kRebuildMsg:
        OnRebuild(int(value1), std::uint32_t(value2));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIRenewQuestWnd::OnReplayEvent(int message, std::span<const std::int32_t, 4> values)
{
    if (message == kTabMsg && values[0] >= 0 && values[0] <= 2) {
        SendMsg(nullptr, kTabMsg, values[0], 0, 0, 0);
    } else if (message == 6 && values[0] == kQuestViewId && (values[1] == 0 || values[1] == 1)) {
        // The box is set to the recorded value first, and the message then shows or hides the
        // display. A null sender will do, because neither replayed message reads it.
        m_questView->SetCheckQuiet(values[1]);
        SendMsg(nullptr, 6, kQuestViewId, values[1], 0, 0);
    }
}

void UIRenewQuestWnd::RecordMessage(int message, std::intptr_t value1, std::intptr_t value2)
{
    if (!windowreplay::IsRecording()) {
        return;
    }
    const std::array<std::int32_t, 5> values { message, std::int32_t(value1), std::int32_t(value2), 0, 0 };
    windowreplay::Write(windowreplay::MakeQuestEvent(kWindowId, values), windowreplay::kStamped);
}

void UIRenewQuestWnd::OnRowControl(UIWindow* sender, int id, int ticked)
{
    const std::size_t row = std::size_t(id - kFirstRowId);
    const bool isLock = sender && sender == m_rowLocks[row];
    const bool isCheck = sender && sender == m_rowChecks[row];
    const std::vector<std::uint32_t>& list = CurrentList();
    // The sum is unsigned, so a negative m_topRow would turn into a huge number here; the test
    // below therefore checks m_topRow itself as well.
    const std::size_t entry = std::size_t(m_topRow) + row;
    if ((!isLock && !isCheck) || m_topRow < 0 || entry >= list.size() || !g_RenewQuestMgr) {
        return;
    }
    const std::uint32_t key = list[entry];
    if (m_tab == kRecommendedTab) {
        if (isLock) {
            // The state has to change before the rebuild, because RebuildLists orders the
            // recommended tab by it. The rebuild with key 0 also returns selection and scroll
            // position to the top, after which the entry may stand for another quest.
            g_RenewQuestMgr->SetRecommendedQuestState(key, ticked != 0);
            SendMsg(this, kRebuildMsg, 2, 0, 0, 0);
            g_RenewQuestMgr->SaveRecommendedActiveList();
        }
        return;
    }
    if (isCheck) {
        // This tick moves no quest between the lists, so saving it and redrawing the display
        // window, if there is one, is enough.
        g_RenewQuestMgr->SetOngoingQuestView(key, ticked != 0);
        g_RenewQuestMgr->SaveOngoingSimpleViewList();
        if (UIWindow* display = GetUIHost().GetWindow(kQwQuestDisplayId)) {
            display->Invalidate();
        }
        return;
    }
    // The lists follow once the server has answered and the quest manager asks for a rebuild.
    SendWindowTablePacket(kQwLockPacketId, 7, [&](CPacketWriter& packet) {
        // The key fills offsets 2 to 5 and the tick offset 6, which accounts for the length of 7
        // passed above.
        packet.U32(2, key);
        packet.U8(6, ticked != 0 ? 1 : 0);
    });
}

std::intptr_t UIRenewQuestWnd::Scroll(int rows)
{
    const int before = m_topRow;
    // UpdateScroll may pull the new position back, so the return value is the distance really
    // moved. With 12 entries and m_topRow at 2, Scroll(3) aims at 5, is held at 3 and returns 1.
    m_topRow += rows;
    if (m_topRow != before) {
        UpdateScroll();
        Invalidate();
    }
    return m_topRow - before;
}

void UIRenewQuestWnd::OnRebuild(int kind, std::uint32_t key)
{
    if (key == 0) {
        RebuildLists(kind, 0);
        m_selection = 0;
        m_topRow = 0;
        UpdateScroll();
        Invalidate();
        return;
    }
    // The search uses the lists as they were before the refill, so a key that only the manager
    // knows so far ends in the message box. The position of the list found is also its tab number.
    const auto holder = std::find_if(m_lists.begin(), m_lists.end(),
        [key](const std::vector<std::uint32_t>& list) { return std::ranges::find(list, key) != list.end(); });
    if (holder == m_lists.end()) {
        GetUIHost().ShowMsgBox("not found quest info", kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    // The tab has to be switched before RebuildLists, which looks for the key in the current tab
    // only. Going through SendMsg also records the switch while a replay is being recorded.
    SendMsg(this, kTabMsg, holder - m_lists.begin(), 0, 0, 0);
    RebuildLists(kind, key);
    UpdateScroll();
    Invalidate();
}

void UIRenewQuestWnd::RebuildLists(int kind, std::uint32_t key)
{
    // Without a manager, or with a kind other than 0 to 2, the lists keep their contents and only
    // the selection below is renewed.
    if (g_RenewQuestMgr && (kind == 0 || kind == 1)) {
        m_lists[kOngoingTab].clear();
        m_lists[kOnHoldTab].clear();
        for (const auto& [id, quest] : g_RenewQuestMgr->OngoingQuests()) {
            m_lists[quest.state == 1 ? kOngoingTab : kOnHoldTab].push_back(id);
        }
    }
    if (g_RenewQuestMgr && (kind == 0 || kind == 2)) {
        std::vector<std::uint32_t>& recommended = m_lists[kRecommendedTab];
        recommended.clear();
        // Two passes put the quests with state 1 first and the rest after them, each group in the
        // manager's order: 5 with state 0, then 7 and 9 with state 1, become 7, 9, 5.
        for (const std::uint8_t group : { 1, 0 }) {
            for (const auto& [number, quest] : g_RenewQuestMgr->RecommendedQuests()) {
                if ((quest.state == 1) == (group == 1)) {
                    recommended.push_back(number);
                }
            }
        }
    }
    if (key == 0) {
        m_selection = 0;
        m_topRow = 0;
        return;
    }
    const std::vector<std::uint32_t>& list = CurrentList();
    const auto found = std::ranges::find(list, key);
    if (found == list.end()) {
        // A key the rebuilt tab no longer holds: nothing is selected, and nothing shown.
        m_selection = -1;
        return;
    }
    m_selection = int(found - list.begin());
    // Entry 12 gives a top row of 12 - 8 = 4, which makes it the last of the nine visible rows.
    if (m_selection > kQwPageRows) {
        m_topRow = m_selection - kQwPageRows;
        UpdateScroll();
        Invalidate();
    }
    ShowInDetail(key);
}

void UIRenewQuestWnd::UpdateScroll()
{
    const std::vector<std::uint32_t>& list = CurrentList();
    const int count = int(list.size());
    if (count == 0) {
        m_topRow = 0;
    } else {
        m_scrollActive = count > kRows;
        if (!m_scrollActive) {
            m_topRow = 0;
            m_scrollBar->SetRange(0, kRows, count);
        } else {
            // With 12 entries the maximum is 3, so the last page shows entries 3 to 11.
            const int maximum = count - kRows;
            m_scrollBar->SetRange(maximum, kRows, count);
            m_topRow = std::clamp(m_topRow, 0, maximum);
            m_scrollBar->SetPos(m_topRow);
        }
        m_scrollBar->Invalidate();
    }
    // Runs for an empty list too, so that rows of the list before are hidden. m_topRow has to be
    // final by now, since the rows are mapped from it.
    UpdateRows();
}

void UIRenewQuestWnd::UpdateRows()
{
    const std::vector<std::uint32_t>& list = CurrentList();
    for (int row = 0; row < kRows; ++row) {
        const std::size_t index = std::size_t(row);
        const int entry = m_topRow + row;
        const SQuestInfo* record
            = entry >= 0 && entry < int(list.size()) ? FindRecord(m_tab, list[std::size_t(entry)]) : nullptr;
        UICheckBox* check = m_rowChecks[index];
        UICheckBox* lock = m_rowLocks[index];
        UIStaticBitmap* icon = m_rowIcons[index];
        // Covers both a row past the end of the list and a key whose record has gone.
        if (!record) {
            check->SetHidden(true);
            lock->SetHidden(true);
            icon->SetShow(0);
            continue;
        }
        // A ticked lock is the open one, so state 1 shows as an open lock.
        lock->SetCheckQuiet(record->state);
        lock->SetHidden(false);
        if (m_tab == kRecommendedTab) {
            lock->SetToolTip(GetMsgString(3408));
            check->SetHidden(true);
        } else {
            lock->SetToolTip(GetMsgString(3407));
            check->SetCheckQuiet(static_cast<const SOngoingQuestInfo*>(record)->simpleView ? 1 : 0);
            check->SetHidden(false);
        }
        SetIcon(*icon, IconPath(*record));
        icon->SetToolTip(record->typeText.c_str());
        icon->SetShow(1);
    }
}

void UIRenewQuestWnd::ChooseTab(int tab)
{
    if (tab == m_tab) {
        return;
    }
    m_tab = std::clamp(tab, 0, 2);
    // m_tab is set before this because ShowInDetail, called while shortening, derives the quest's
    // kind from it.
    if (m_tab == kRecommendedTab && !s_recommendedShortened) {
        s_recommendedShortened = true;
        ShortenRecommendedTexts();
    }
    m_selection = 0;
    m_topRow = 0;
    UpdateScroll();
    Invalidate();
}

void UIRenewQuestWnd::ShortenRecommendedTexts()
{
    if (!g_RenewQuestMgr) {
        return;
    }
    for (const std::uint32_t key : m_lists[kRecommendedTab]) {
        const SRecommendedQuestInfo* quest = g_RenewQuestMgr->FindRecommendedQuestInfo(key);
        if (quest && quest->state == 0) {
            ShowInDetail(key);
            break;
        }
    }
    // The records are rewritten in place: the detail window shows the short forms from now on.
    for (const auto& [number, listed] : g_RenewQuestMgr->RecommendedQuests()) {
        // The number comes from the manager's own collection, so the lookup is used without a null
        // test. Only texts change and no quest is added or removed, so the loop can go on. Size
        // and last flag follow the way OnDraw writes each text.
        SRecommendedQuestInfo* quest = g_RenewQuestMgr->FindRecommendedQuestInfo(number);
        quest->title = GetShortenedText(kQwShortenWidth, quest->title, 0, 12, true);
        quest->summary = GetShortenedText(kQwShortenWidth, quest->summary, 0, 12, false);
    }
}

void UIRenewQuestWnd::ShowInDetail(std::uint32_t key)
{
    // The cast gives null both for a null window and for one without the interface, and then
    // nothing is shown.
    if (auto* detail = dynamic_cast<IQuestDetailWindow*>(GetUIHost().MakeWindow(kQwDetailWindowId))) {
        detail->ShowQuest(key, m_tab == kRecommendedTab ? 1 : 0);
    }
}
