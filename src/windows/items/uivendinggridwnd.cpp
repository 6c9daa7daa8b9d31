/*
 * Gives the vending windows their common behaviour on top of UIItemBaseWnd. A derived window
 * builds its children through MakeTitle and MakeGripAndScrollBar; grip drags and a stored
 * placement then both arrive in SendMsg and end in the virtual ResizeTo. GetReplayData writes the
 * state section that the replay message reads back through the OnReplay hooks. For one-column
 * lists, LayOutListRows derives m_rowCount and m_baseHeight from the current height, and
 * ResizeList and FitListRows rerun it before they place the controls.
 */
#include "windows/items/uivendinggridwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/replayblock.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/items/vendingrules.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kVendingGridMsgResize = 14;
constexpr int kVendingGridMsgReplayState = 123;
constexpr int kVendingGridItemInfoWnd = 12;
constexpr int kVendingGridMsgItemInfo = 24;
constexpr int kVendingGridMsgCommit = 38;
constexpr int kVendingGridCountWordMsg = 588;
constexpr int kVendingGridLeastListRows = 4;

} // namespace

UIVendingGridWnd::UIVendingGridWnd(int windowId, int kind, std::uint16_t replayTag, int gripType)
    : m_windowId(windowId)
    , m_kind(kind)
    , m_replayTag(replayTag)
    , m_gripType(gripType)
{
}

void UIVendingGridWnd::MakeTitle(int width, std::string_view text)
{
    m_title = new UIStaticText;
    m_title->Create(width, 15);
    m_title->Move(16, 2);
    m_title->SetText(text, 0);
    AddChild(m_title);
}

void UIVendingGridWnd::MakeGripAndScrollBar()
{
    // The grip and bar are placed from the present size, so the window needs its size before this
    // runs.
    const int width = GetWidth();
    const int height = GetHeight();
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    // The same type comes back as value1 of the resize message, where SendMsg compares it with
    // m_gripType.
    m_resizer->SetType(m_gripType);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
}

void UIVendingGridWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIVendingGridWnd::ResizeTo(int width, int height)
{
    const SVendingGridSize size = SnapVendingGridSize(width, height);
    ApplySlotSize(size.width, size.height);
}

std::intptr_t UIVendingGridWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kVendingGridMsgResize:
        // A resize from another grip type is swallowed here and does not reach the base class.
        if (value1 == m_gripType) {
            ResizeTo(static_cast<int>(value2), static_cast<int>(value3));
        }
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, m_windowId);
        if (m_layoutRecord) {
            // The stored size goes through the window's own resize message, so an overridden
            // ResizeTo snaps it by the same rule as a grip drag. Passing m_gripType satisfies the
            // check in that branch.
            SendMsg(this, kVendingGridMsgResize, m_gripType, m_layoutRecord->w, m_layoutRecord->h, 0);
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        return 0;
    case kVendingGridMsgReplayState: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        if (m_replayTag == 0 || !bytes || value2 <= 0) {
            return 0;
        }
        const auto data = std::span(bytes, static_cast<std::size_t>(value2));
        const auto read = WalkReplaySection(data, m_replayTag,
            [this](std::uint16_t tag, std::span<const std::uint8_t> payload) { OnReplayValue(tag, payload); });
        // OnReplayValue runs during the walk, OnReplayContent only once the section has ended. A
        // window should therefore collect values in the first and apply them in the second.
        if (read.ended) {
            OnReplayContent();
        }
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIVendingGridWnd::GetReplayData()
{
    std::vector<std::uint8_t> data;
    if (m_replayTag == 0) {
        return data;
    }
    MakeReplayBlock(data, m_replayTag, {});
    AppendReplayValues(data);
    // The section is closed by an empty entry tagged one above the header: tag 10 opens it and tag
    // 11 ends it. The two tags must therefore stay a pair for each window.
    MakeReplayBlock(data, static_cast<std::uint16_t>(m_replayTag + 1), {});
    return data;
}

void UIVendingGridWnd::ShowItemInfo(const SItemInfo& item)
{
    if (UIWindow* info = GetUIHost().MakeWindow(kVendingGridItemInfoWnd)) {
        info->SendMsg(this, kVendingGridMsgItemInfo, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UIVendingGridWnd::ShowCellBalloon(int x, int y, std::string_view text, std::uint32_t color)
{
    // Integer division drops the offset inside the cell: a point 5 pixels into the second column
    // gives kGridLeft + kSlotPitch. The title height is not added back to the top, which lifts the
    // balloon above the cell.
    int left = kGridLeft + (x - kGridLeft) / kSlotPitch * kSlotPitch;
    int top = (y - kTitleHeight) / kSlotPitch * kSlotPitch + 1;
    GetGlobalCoor(left, top);
    GetUIHost().ShowBalloonText(text, left, top, color, false);
}

bool UIVendingGridWnd::TakesAltMove(const SItemInfo& item)
{
    // Index 0 marks an empty cell.
    if (item.m_index == 0) {
        return false;
    }
    if (!IsKeyHeld(plat::VK_MENU)) {
        ShowItemInfo(item);
        return false;
    }
    return true;
}

bool UIVendingGridWnd::MoveStackTo(int windowId, EItemDragSource source, const SItemInfo& item)
{
    // The target is looked up before the pick-up, so a closed window leaves no drag begun.
    UIWindow* target = GetUIHost().GetWindow(windowId);
    if (!target) {
        return false;
    }
    // The commit message carries only zeros, so the drag has to hold the whole stack before it is
    // sent.
    PickUpForDrag(source, item, item.m_count, -1);
    target->SendMsg(this, kVendingGridMsgCommit, 0, 0, 0, 0);
    return true;
}

void UIVendingGridWnd::RefillFrom(const std::list<SItemInfo>& items)
{
    // By iteration: the list is linked, and a look-up by position walks it from its start.
    m_itemList.assign(items.begin(), items.end());
    UpdateScrollBar();
    Invalidate();
}

void UIVendingGridWnd::ShowStackBalloon(int x, int y, const SItemInfo& item, int optionsMsg)
{
    std::string text;
    // An unidentified item takes the plain text even when it has options, so the balloon does not
    // give their number away.
    if (item.m_isIdentified != 0 && item.m_optionCount > 0) {
        text = FormatMsg(optionsMsg, item.GetFullName(), item.m_optionCount, item.m_count);
    } else {
        text = item.GetFullName() + " " + std::to_string(item.m_count) + " " + GetMsgString(kVendingGridCountWordMsg);
    }
    ShowCellBalloon(x, y, text, CClientState::GetItemNameColor(item));
}

bool UIVendingGridWnd::IsWindowOpen(int windowId)
{
    return GetUIHost().GetWindow(windowId) != nullptr;
}

int UIVendingGridWnd::ListIndexAtY(int y) const
{
    if (y < kTitleHeight) {
        return -1;
    }
    // The x is fixed at the grid's left edge, so a row is found by height alone, wherever the
    // pointer is across it.
    return GetListIndexAt(kGridLeft, y);
}

void UIVendingGridWnd::SelectRowAt(int y)
{
    const int row = ListIndexAtY(y);
    if (row != m_selectedRow) {
        m_selectedRow = row;
        Invalidate();
    }
}

void UIVendingGridWnd::LayOutListRows()
{
    m_columnCount = 1;
    // 38 pixels are kept for the parts around the rows. A height of 38 + 3 * kSlotPitch + 5 gives
    // 3 rows and a base height of 43; the spare 5 pixels stay in the base, so FitListRows can add
    // whole rows to it.
    m_rowCount = std::max(0, (GetHeight() - 38) / kSlotPitch);
    m_baseHeight = GetHeight() - m_rowCount * kSlotPitch;
}

void UIVendingGridWnd::ResizeList(int width, int height)
{
    if (width != GetWidth() || height != GetHeight()) {
        // The order matters: the row layout reads the new height, and the scroll bar is updated
        // last, after the rows and its own place are settled.
        Resize(width, height);
        LayOutListRows();
        PlaceGripAndScrollBar();
        UpdateScrollBar();
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIVendingGridWnd::FitListRows(int entries)
{
    // A row per entry and at least four; only a list longer than the screen holds scrolls.
    const int fitting = std::max(0, (g_screenHeight - m_baseHeight) / kSlotPitch);
    const int rows = std::min(std::max(kVendingGridLeastListRows, entries), fitting);
    // SnapVendingListHeight(0) is 120, the least height. It is applied after the screen limit and
    // so wins over it.
    const int height = std::max(SnapVendingListHeight(0), m_baseHeight + kSlotPitch * rows);
    if (height != GetHeight()) {
        Resize(GetWidth(), height);
    }
    LayOutListRows();
    PlaceGripAndScrollBar();
    UpdateScrollBar();
}

void UIVendingGridWnd::DrawListFrame()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", width);
    // At title height or less only the title bar is drawn.
    if (height <= kTitleHeight) {
        return;
    }
    const int body = height - kTitleHeight - kButtonBarHeight;
    DrawGridEdges(body);
    DrawGridButtonBar();
    const int rows = body / kSlotPitch;
    for (int row = 0; row < rows; ++row) {
        DrawItemWinMid(kGridLeft, kTitleHeight + kSlotPitch * row);
    }
    // The list area is painted anew each frame, so that scrolled rows leave nothing behind.
    DrawBox(72, kTitleHeight, kSlotPitch * ((width - kGridLeft) / kSlotPitch - 1), kSlotPitch * rows, ChipColor(2, 2));
}

void UIVendingGridWnd::DrawSelectionBox(int row)
{
    // The row counts from the top of the drawn area, whereas m_selectedRow is a list position; a
    // caller has to allow for scrolling and hidden entries.
    DrawBox(72, 19 + kSlotPitch * row, 191, 28, ChipColor(6, 2));
}
