/*
 * Pages through the guild storage log held in the client state, on three tabs that each read their
 * own list. The constructor records the list sizes and page counts, and the destructor empties the
 * lists. Changing page or tab only moves the cursors and blanks the rows; the next OnDraw calls
 * FillPage, which writes the entries and advances m_nextEntry. That index therefore normally
 * stands just past the page on show, and the page steps count on it.
 */
#include "windows/social/uiguildstoragelog.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStorageLogTitleMsg = 2547;
constexpr int kStorageLogNoticeMsg = 2548;
// The order sets the tab index, so it has to match the cases in TabList and the sizes taken in the
// constructor.
constexpr int kTabMsgs[UIGuild_Storage_Log::kTabs] = { 2544, 2545, 2546 };
struct SColumnHead {
    int msgId;
    int x;
};
// There are five heads for four text columns because the first one, at x = 6, stands over the in
// or out icon.
constexpr SColumnHead kColumnHeads[] = { { 2542, 6 }, { 2538, 70 }, { 2539, 150 }, { 2540, 200 }, { 2541, 320 } };
struct SColumnBox {
    int x;
    int width;
};
// Indexed by EColumn, in the same order as the texts put together in FillPage.
constexpr SColumnBox kColumnBoxes[UIGuild_Storage_Log::kColumns] = { { 50, 100 }, { 150, 20 }, { 190, 80 }, { 280, 130 } };
// Texts and icons both start here and step by the row height, which keeps them level: row 9 sits
// at 60 + 9 * 15 = 195 and ends at 210, above the buttons.
constexpr int kStorageLogRowTop = 60;
constexpr int kStorageLogRowHeight = 15;
constexpr std::uint32_t kStorageLogNoticeColor = 0x0000FF;
constexpr std::uint32_t kSelectedTabColor = 0xC89623;
constexpr std::uint32_t kDefaultTabColor = 0xFFFFFFFF;
constexpr std::uint8_t kPutInKind = 1;

std::string BasicInterfaceStem(std::string_view name)
{
    return "유저인터페이스\\basic_interface\\" + std::string(name);
}

// The log handler keeps each list within kMaxEntries; the bound keeps the counts in range
// whatever fills them.
int BoundedSize(std::size_t entries)
{
    return int(std::min(entries, SGuildStorageLog::kMaxEntries));
}

} // namespace

UIGuild_Storage_Log::UIGuild_Storage_Log()
{
    const SGuildStorageLog& log = g_clientState.m_guildStorageLog;
    const std::size_t sizes[kTabs] = { log.all.size(), log.kindOne.size(), log.otherKinds.size() };
    for (int i = 0; i < kTabs; ++i) {
        m_listSizes[std::size_t(i)] = BoundedSize(sizes[i]);
        // Rounds up: 25 entries make (25 + 9) / 10 = 3 pages. An empty list gives 0, which
        // PageLabel shows as 1.
        m_pageCounts[std::size_t(i)] = (m_listSizes[std::size_t(i)] + kRows - 1) / kRows;
    }
}

UIGuild_Storage_Log::~UIGuild_Storage_Log()
{
    g_clientState.m_guildStorageLog.Clear();
}

void UIGuild_Storage_Log::OnCreate(int /*width*/, int /*height*/)
{
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            auto* text = new UIStaticText;
            text->Create(kColumnBoxes[column].width, kStorageLogRowHeight);
            text->Move(kColumnBoxes[column].x, kStorageLogRowTop + kStorageLogRowHeight * row);
            AddChild(text);
            m_texts[std::size_t(column)][std::size_t(row)] = text;
        }
    }
    AddStateButton<UIBitmapButton>(*this, kPreviousButton, 160, 229, PlainABNames(BasicInterfaceStem("stickon")));
    AddStateButton<UIBitmapButton>(*this, kNextButton, 215, 229, PlainABNames(BasicInterfaceStem("stickoff")));
    AddStateButton<UIBitmapButton>(*this, kCloseButton, 350, 225, PlainABNames(BasicInterfaceStem("btn_close")));
    m_tabControl = new UITabControl;
    m_tabControl->Setup(UITabControl::kTop, 20, 50, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(0, 17);
    for (const int msgId : kTabMsgs) {
        m_tabControl->AddTab(GetMsgString(msgId));
    }
    AddChild(m_tabControl);
}

const std::vector<SGuildStorageLogEntry>& UIGuild_Storage_Log::TabList() const
{
    const SGuildStorageLog& log = g_clientState.m_guildStorageLog;
    switch (m_tab) {
    case 1: return log.kindOne;
    case 2: return log.otherKinds;
    default: return log.all;
    }
}

std::string UIGuild_Storage_Log::PageLabel() const
{
    // The second page of 25 entries reads "02 / 03", an empty tab "01 / 01".
    const int count = m_pageCounts[std::size_t(m_tab)];
    char label[32];
    std::snprintf(label, sizeof label, "%02d / %02d", m_page, count == 0 ? 1 : count);
    return label;
}

void UIGuild_Storage_Log::FillPage()
{
    const std::vector<SGuildStorageLogEntry>& list = TabList();
    // The list may have been emptied or rebuilt since the window was made: its size now bounds
    // the reads as well.
    const int end = std::min(m_listSizes[std::size_t(m_tab)], BoundedSize(list.size()));
    // Both cursors outlive the call, so a repeated draw adds nothing: a full page stops at cursor
    // 11, a part page when m_nextEntry reaches the end. With 25 entries, page 3 writes entries 20
    // to 24 and leaves the cursor at 6.
    while (m_rowCursor <= kRows && m_nextEntry < end) {
        const SGuildStorageLogEntry& entry = list[std::size_t(m_nextEntry)];
        const auto row = std::size_t(m_rowCursor - 1);
        // One kind is stored for each row written, in row order; OnDraw relies on that to put each
        // icon beside its text.
        m_rowKinds.push_back(entry.kind);
        const std::string texts[kColumns]
            = { entry.itemName, std::to_string(std::uint32_t(entry.count)), entry.firstText, entry.secondText };
        // Entries with flagB equal to 1 are written in red, the others in black. The colour is set
        // on every fill because the row controls are reused from page to page.
        const int red = entry.flagB == 1 ? 255 : 0;
        for (int column = 0; column < kColumns; ++column) {
            UIStaticText* text = m_texts[std::size_t(column)][row];
            if (text) {
                text->SetColor(red, 0, 0);
                text->SetTextEllipsis(texts[column]);
            }
        }
        ++m_rowCursor;
        ++m_nextEntry;
    }
}

void UIGuild_Storage_Log::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kStorageLogTitleMsg), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    if (m_tabControl) {
        for (int i = 0; i < m_tabControl->GetTabCount(); ++i) {
            m_tabControl->SetTabColor(i, i == m_tab ? kSelectedTabColor : kDefaultTabColor);
        }
        m_tabControl->Invalidate();
    }
    TextOut(234, 23, GetMsgString(kStorageLogNoticeMsg), 0, 0, 11, kStorageLogNoticeColor);
    for (const SColumnHead& head : kColumnHeads) {
        TextOut(head.x, 47, GetMsgString(head.msgId), 0, 0, 12, 0);
    }
    TextOut(175, 228, PageLabel(), 0, 0, 12, 0);
    // Has to run before the icon loop, which draws only the kinds gathered here.
    FillPage();
    int y = kStorageLogRowTop;
    for (const std::uint8_t kind : m_rowKinds) {
        DrawBitmap(6, y, GetBasicInterfaceBitmap(kind == kPutInKind ? "in.bmp" : "out.bmp"), true);
        y += kStorageLogRowHeight;
    }
}

void UIGuild_Storage_Log::ShowNextPage()
{
    // Also stops on an empty tab, where the count is 0 and the page is 1.
    if (m_page >= m_pageCounts[std::size_t(m_tab)]) {
        return;
    }
    // m_nextEntry is left alone: filling the current page has already brought it to the first
    // entry of the next one.
    m_rowCursor = 1;
    ++m_page;
    m_rowKinds.clear();
    SendMsg(this, kClearRowsMsg, 0, 0, 0, 0);
}

void UIGuild_Storage_Log::ShowPreviousPage()
{
    if (m_page <= 1) {
        return;
    }
    // Back to the first entry of the previous page: a full page put ten entries behind the
    // cursor, a part page only the entries it shows.
    if (m_rowCursor == kRows + 1) {
        // On a full page 3 the index is 30, and 30 - 20 = 10 is where page 2 begins.
        m_nextEntry -= 2 * kRows;
    } else {
        // If page 3 shows only five of 25 entries, 25 - 5 - 10 = 10 leads to the same place.
        m_nextEntry = m_nextEntry - m_nextEntry % kRows - kRows;
    }
    m_nextEntry = std::max(m_nextEntry, 0);
    m_rowCursor = 1;
    --m_page;
    m_rowKinds.clear();
    SendMsg(this, kClearRowsMsg, 0, 0, 0, 0);
}

void UIGuild_Storage_Log::SwitchTab(int tab)
{
    if (tab < 0 || tab >= kTabs) {
        return;
    }
    // All the page state starts over together, since the old position has no meaning in another
    // list. The page counts stay, as they are kept per tab.
    m_tab = tab;
    m_page = 1;
    m_rowCursor = 1;
    m_nextEntry = 0;
    m_rowKinds.clear();
    SendMsg(this, kClearRowsMsg, 0, 0, 0, 0);
}

void UIGuild_Storage_Log::ClearRows()
{
    for (auto& column : m_texts) {
        for (UIStaticText* text : column) {
            if (text) {
                // Every row is blanked because FillPage writes only as many as it has entries for;
                // otherwise a short last page would keep old text below its own.
                text->SetTextEllipsis("");
            }
        }
    }
    Invalidate();
}

std::intptr_t UIGuild_Storage_Log::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        if (value1 == kCloseButton) {
            GetUIHost().DeleteWindow(kWindowId);
        } else if (value1 == kNextButton) {
            ShowNextPage();
        } else if (value1 == kPreviousButton) {
            ShowPreviousPage();
        }
        return 0;
    case kTabMsg:
        SwitchTab(int(value1));
        return 0;
    case kClearRowsMsg:
        ClearRows();
        return 0;
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
