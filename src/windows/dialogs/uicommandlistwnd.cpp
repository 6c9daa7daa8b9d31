/*
 * Lists chat commands in two columns behind a two-page tab strip and runs the one that is clicked.
 * The tab's page picks the source list, and drawing, hit testing and scrolling all go through the
 * same entry accessors, so an entry index only has meaning for the page being shown. Rows start at
 * m_firstRow: ScrollTo proposes a position and UpdateScroll clamps it to the current range. The
 * mouse handlers turn a point into an entry with HitTest, and m_selected carries it to OnDraw.
 */
#include "windows/dialogs/uicommandlistwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uitab.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <algorithm>

namespace {

constexpr int kCmdListSwitchPage = 0;
constexpr int kCmdListTabHeight = 89;
constexpr int kCmdListAfterSelectWnd = 305;
constexpr int kCmdListPageUpMsg = 9;
constexpr int kCmdListPageDownMsg = 10;
constexpr int kCmdListTabSetMsg = 13;
constexpr int kCmdListActionCursor = 2;

int ColumnWidth(int windowWidth)
{
    // The 40 pixels are the 25 left of the first column and the 15 the scroll bar takes on the
    // right. A window 280 wide gives columns of 120, starting at 25 and 145 and ending at 265,
    // where the bar begins.
    return (windowWidth - 40) / 2;
}

} // namespace

void UICommandListWnd::OnCreate(int width, int height)
{
    m_tab = new UITab;
    m_tab->Create(20, kCmdListTabHeight);
    m_tab->Move(0, 17);
    m_tab->SetTabCount(2);
    m_tab->SetTabSet(1);
    AddChild(m_tab);
    m_tab->SendMsg(this, kCmdListTabSetMsg, kCmdListSwitchPage, 0, 0, 0);
    m_scrollBar = new UIScrollBar;
    AddChild(m_scrollBar);
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 38);
    MakeBaseButton();
    MakeCloseButton("Alt+Y", 0);
    // Has to be set before UpdateScroll, which derives the range from it. Only whole rows count: a
    // height of 238 gives 200 / 20 = 10.
    m_visibleRows = (height - 38) / kRowHeight;
    UpdateScroll();
}

int UICommandListWnd::ShownPage() const
{
    return m_tab ? m_tab->GetIndex() : kCmdListSwitchPage;
}

int UICommandListWnd::EntryCount() const
{
    return ShownPage() == kCmdListSwitchPage ? int(CmdSwitchList().size())
                                             : int(g_clientState.m_commandListCommands.size());
}

// Does no bounds check: the entry must come from HitTest or lie below EntryCount for the page now
// shown.
int UICommandListWnd::EntryCommand(int entry) const
{
    return ShownPage() == kCmdListSwitchPage ? CmdSwitchList()[std::size_t(entry)].command
                                             : g_clientState.m_commandListCommands[std::size_t(entry)].id;
}

std::string UICommandListWnd::EntryText(int entry) const
{
    if (ShownPage() == kCmdListSwitchPage) {
        return CmdSwitchList()[std::size_t(entry)].text;
    }
    // A command may carry no text, and building a std::string from a null pointer is undefined.
    const char* text = g_clientState.m_commandListCommands[std::size_t(entry)].text;
    return text ? text : "";
}

int UICommandListWnd::EntrySwitchValue(int entry) const
{
    // A command without a switch value reads as 0, the same as a switch that is off.
    return GetCmdSwitchValue(g_clientState, EntryCommand(entry)).value_or(0);
}

int UICommandListWnd::ScrollRange() const
{
    // Rounds up so that an odd last entry still gets a row: 7 entries make 4 rows, and with 3
    // visible the range is 1.
    const int totalRows = (EntryCount() + kColumns - 1) / kColumns;
    return std::max(totalRows - m_visibleRows, 0);
}

void UICommandListWnd::UpdateScroll()
{
    const int range = ScrollRange();
    const int totalRows = (EntryCount() + kColumns - 1) / kColumns;
    m_canScroll = range > 0;
    if (m_canScroll) {
        m_scrollBar->SetRange(range, m_visibleRows, totalRows);
        // The shown page may have become shorter than the old position allows, so the first row is
        // pulled back into the range before the bar is told.
        m_firstRow = std::clamp(m_firstRow, 0, range);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, totalRows);
    }
    m_scrollBar->Invalidate();
}

int UICommandListWnd::HitTest(int x, int y) const
{
    if (x < 0 || y <= 16 || y >= m_visibleRows * kRowHeight + 17) {
        return -1;
    }
    // The last pixel of an odd-width window would give column 2: it belongs to column 1.
    const int column = std::min(x / std::max(GetWidth() / 2, 1), kColumns - 1);
    // Example for a window 280 wide with m_firstRow 2: the point (150, 60) is in column 150 / 140
    // = 1 and visible row 43 / 20 = 2, so the entry is 4 + 1 + 4 = 9.
    const int entry = kColumns * m_firstRow + column + kColumns * ((y - 17) / kRowHeight);
    return entry < EntryCount() ? entry : -1;
}

void UICommandListWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int titleHeight = DrawTitleBar(false, "", 0);
    DrawBackground(titleHeight, 0, "");
    CBitmapRes* left = GetUIBitmap("유저인터페이스\\basic_interface\\itemwin_left.bmp");
    // Adding 7 rounds the number of 8-pixel tiles up, so the border has no gap at the bottom: a
    // height of 238 leaves 196 pixels and takes 25 tiles.
    for (int i = 0; i < (height - 42 + 7) / 8; ++i) {
        DrawBitmap(0, 19 + 8 * i, left, false);
    }
    CBitmapRes* right = GetUIBitmap("유저인터페이스\\basic_interface\\itemwin_right.bmp");
    const int rightX = width - (right ? int(right->Width()) : 0);
    for (int i = 0; i < (height - 38 + 7) / 8; ++i) {
        DrawBitmap(rightX, 17 + 8 * i, right, false);
    }
    DrawBox(18, 17, 1, height - 21, 0xFF000000u | GetColorChipColor(14, 6));
    DrawButtonBar(0, 0, 1);
    const char* title = GetServiceType() == 12 ? "Lista de Comandos" : "Command List";
    TextOutWithShadow(17, 2, title, 0, kBlack, kWhite, 0, 12);

    const int page = ShownPage();
    const int columnWidth = ColumnWidth(width);
    const int first = kColumns * m_firstRow;
    const int last = std::min(EntryCount(), first + kColumns * m_visibleRows);
    for (int entry = first; entry < last; ++entry) {
        const int visible = entry - first;
        const int column = visible % kColumns;
        const int rowTop = 19 + visible / kColumns * kRowHeight;
        const int textY = 22 + visible / kColumns * kRowHeight;
        if (entry == m_selected) {
            // The white box is one pixel smaller on each side, which leaves the first box showing
            // as a thin frame round the selected entry.
            DrawBox(columnWidth * column + 25, rowTop, columnWidth, kRowHeight, 0xFF000000u | GetColorChipColor(6, 2));
            DrawBox(columnWidth * column + 26, rowTop + 1, columnWidth - 2, kRowHeight - 2, 0xFF000000u | kWhite);
        }
        if (page == kCmdListSwitchPage) {
            DrawBitmap(columnWidth * column + 27, textY,
                GetUIBitmap(EntrySwitchValue(entry) != 0 ? "유저인터페이스\\basic_interface\\grp_online.bmp"
                                                         : "유저인터페이스\\basic_interface\\grp_offline.bmp"),
                true);
        }
        // Switch entries start their text 10 pixels further right to leave room for the on/off
        // icon.
        TextOut(
            columnWidth * column + (page == kCmdListSwitchPage ? 50 : 40), textY, EntryText(entry), 0, 0, 12, kBlack);
    }
}

void UICommandListWnd::Select(int entry)
{
    // Hovering calls this for each mouse move, so an unchanged entry must not cause a redraw.
    if (entry != m_selected) {
        m_selected = entry;
        Invalidate();
    }
}

void UICommandListWnd::OnLBtnDown(int x, int y)
{
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // A click beside the entries gives -1: it clears the selection and runs nothing, but the
    // window told below still gets its message.
    Select(HitTest(x, y));
    if (m_selected != -1) {
        GetUIHost().SendModeMsg(GMSG_RUN_CHAT_COMMAND, EntryCommand(m_selected), 0, 0, 0);
    }
    Invalidate();
    if (UIWindow* window = GetUIHost().GetWindow(kCmdListAfterSelectWnd)) {
        window->SendMsg(this, 60, 0, 0, 0, 0);
    }
}

void UICommandListWnd::OnLBtnDblClk(int x, int y)
{
    // Only the title bar treats a double click as a press. In the list it is dropped, so this
    // handler does not run the command a second time.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UICommandListWnd::OnMouseHover(int x, int y)
{
    Select(HitTest(x, y));
    if (m_selected == -1) {
        return;
    }
    UIHost& host = GetUIHost();
    host.SetCursorAction(kCmdListActionCursor);
    // Only the help command passes its real switch value to the script; other entries pass -1.
    const int value = ShownPage() == kCmdListSwitchPage && EntryCommand(m_selected) == kHelpCommand
        ? EntrySwitchValue(m_selected)
        : -1;
    std::string help;
    CLuaBridge* lua = MainLuaBridge();
    if (!lua || !lua->Call("l_GetCmdHelpMsg", "sd>s", EntryText(m_selected), value, &help) || help.empty()) {
        return;
    }
    int screenX = (x - 40) / kRowHeight * kRowHeight + 40;
    // Snapping to the row grid keeps the balloon still while the mouse moves within a row: each y
    // from 57 to 76 gives 41.
    int screenY = (y - 17) / kRowHeight * kRowHeight + 1;
    GetGlobalCoor(screenX, screenY);
    host.ShowBalloonText(help, screenX, screenY, 0xFFFFFFFF, false);
}

void UICommandListWnd::OnWheel(int delta)
{
    if (!m_canScroll) {
        return;
    }
    // With fewer than four rows visible the step is one less than the page, so one row stays in
    // view. A negative delta scrolls down.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(this, kScrollMsg, delta < 0 ? step : -step, 0, 0, 0);
}

// Takes a position outside the range as well, since UpdateScroll clamps it. The answer is the
// distance really moved: from row 5 with a range of 6, asking for 8 answers 1.
std::intptr_t UICommandListWnd::ScrollTo(int position)
{
    const int old = m_firstRow;
    if (position == old) {
        return 0;
    }
    m_firstRow = position;
    UpdateScroll();
    Invalidate();
    return m_firstRow - old;
}

std::intptr_t UICommandListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        break;
    case kScrollMsg:
        // Clamped before the cast, because a pointer-sized value could lose its high bits in an
        // int or overflow the sum.
        return ScrollTo(m_firstRow + int(std::clamp<std::intptr_t>(value1, -0xFFFF, 0xFFFF)));
    case kCmdListPageUpMsg:
        return ScrollTo(m_firstRow - m_visibleRows + 1);
    case kCmdListPageDownMsg:
        return ScrollTo(m_firstRow + m_visibleRows - 1);
    case 22:
        UpdateScroll();
        Invalidate();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
