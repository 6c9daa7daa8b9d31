/*
 * Shared behaviour of a one-column shop list built on the item grid: it makes the frame's
 * controls, keeps the window at snapped sizes, refills the rows from a list of items and draws
 * them. HandleShopListMsg turns the common messages into ResizeShop, TakeLayout or the window's
 * own Refill. Presses go through PressListItem, which sets m_selected, and DrawShopRows compares
 * that list position with each shown entry to mark the row.
 */
#include "windows/items/uishopgridwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/replayflag.h"
#include "nlib/replayblock.h"
#include "nlib/saturating.h"
#include "state/clientstate.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/hud/chatwndsupport.h"
#include "windows/items/shopwndsupport.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kGridShopFontSize = 12;
constexpr std::uint32_t kGridShopBlack = 0x000000;

} // namespace

UIShopGridWnd::UIShopGridWnd(int gripKind, int layoutKey)
    : m_gripKind(gripKind)
    , m_layoutKey(layoutKey)
{
    m_altButtonBar = 1;
}

void UIShopGridWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layout);
}

UIStaticText* UIShopGridWnd::MakeTitle(int width, std::string_view text)
{
    auto* title = new UIStaticText;
    title->Create(width, 15);
    title->Move(16, 2);
    title->SetShadow(true);
    title->SetText(text, 0);
    AddChild(title);
    return title;
}

void UIShopGridWnd::MakeGripAndScrollBar(int width, int height, int scrollLength)
{
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    // The grip is 16 pixels wide but starts 15 from the corner, so its last row and column pass
    // the edge. ResizeShop repeats these offsets, and both places have to change together.
    m_resizer->Move(width - 15, height - 15);
    m_resizer->SetType(m_gripKind);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, scrollLength);
    AddChild(m_scrollBar);
}

void UIShopGridWnd::ResizeShop(int wantedWidth, int wantedHeight)
{
    // The snapped size is compared, not the wanted one, so dragging the grip within one step
    // rebuilds nothing.
    const SShopSize size = SnapShopSize(wantedWidth, wantedHeight);
    if (size.width != GetWidth() || size.height != GetHeight()) {
        Resize(size.width, size.height);
        m_columnCount = 1;
        m_rowCount = RowsFor(size.height);
        Place(m_resizer, size.width - 15, size.height - 15);
        if (m_scrollBar) {
            m_scrollBar->Move(size.width - 15, 14);
            m_scrollBar->Resize(m_scrollBar->GetWidth(), ScrollLengthFor(size.height));
        }
        UpdateScrollBar();
    }
    PlaceBottomChildren();
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIShopGridWnd::TakeLayout(std::intptr_t value)
{
    m_layout = TakeLayoutRecord(value, m_layoutKey);
    if (!m_layout) {
        return;
    }
    // The stored size goes out as a resize message with the window's own grip kind, because
    // HandleShopListMsg ignores a resize meant for another kind. It is snapped there just like a
    // dragged size.
    SendMsg(this, shopwnd::kMsgResize, m_gripKind, m_layout->w, m_layout->h, 0);
    Move(m_layout->x, m_layout->y);
}

std::int64_t UIShopGridWnd::RefillList(const std::list<SItemInfo>& entries)
{
    m_itemList.clear();
    std::int64_t total = 0;
    for (const SItemInfo& entry : entries) {
        if (entry.m_index == 0) {
            continue;
        }
        // Skipped entries add nothing to the sum. With counts 2 and 3 at deal prices 100 and 50 it
        // runs 0, 200, 350.
        total = AddLineTotal(total, entry.m_count, entry.m_salePrice);
        m_itemList.push_back(entry);
    }
    return total;
}

void UIShopGridWnd::SelectAt(int x, int y)
{
    const int selected = GetListIndexAt(x, y);
    if (selected != m_selected) {
        m_selected = selected;
        Invalidate();
    }
}

void UIShopGridWnd::ShowItemInfo(const SItemInfo& item, int leftClick)
{
    if (item.m_index == 0) {
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(shopwnd::kItemInfoWnd)) {
        // The message carries the item's address, not a copy. In PressListItem that is a local
        // record, so the address holds only while the call runs.
        info->SendMsg(nullptr, shopwnd::kMsgItemInfo, reinterpret_cast<std::intptr_t>(&item), leftClick, 0, 0);
    }
}

void UIShopGridWnd::ShowSlotBalloon(int x, int y, const SItemInfo& item, const std::string& text)
{
    // Integer division drops the point's offset inside its slot. With 32-pixel slots, a point 40
    // pixels right of the grid's left edge gives 40 / 32 * 32 = 32, the left side of the second
    // slot.
    int slotLeft = (x - kGridLeft) / kSlotPitch * kSlotPitch + kGridLeft;
    // The top adds 1 instead of the title height, so the balloon is anchored above the slot's own
    // top.
    int slotTop = (y - kTitleHeight) / kSlotPitch * kSlotPitch + 1;
    GetGlobalCoor(slotLeft, slotTop);
    GetUIHost().ShowBalloonText(text, slotLeft, slotTop, CClientState::GetItemNameColor(item), false);
}

void UIShopGridWnd::DrawShopFrame(int body)
{
    const int width = GetWidth();
    DrawTitleBar(false, "", width);
    DrawGridEdges(body);
    DrawGridButtonBar();
}

void UIShopGridWnd::DrawShopRows(const SRowLook& look, const std::function<std::string(const SItemInfo&)>& priceText)
{
    for (int row = 0; row < look.stripRows; ++row) {
        DrawItemWinMid(kGridLeft, kTitleHeight + kSlotPitch * row);
    }
    // Painted after the strips and before the entries, so that the selection box, icons and text
    // stay on top.
    DrawBox(look.backLeft, kTitleHeight, look.backWidth, kSlotPitch * look.backRows, ChipColor(2, 2));
    const int right = GetWidth() - look.priceRightMargin;
    ForEachShownEntry([&](int listIndex, int slot, const SItemInfo& item) {
        const int column = slot % m_columnCount;
        // With one column, slot 2 gives column 0 and top 64, so its icon is drawn at y 85 and its
        // name at y 93.
        const int top = kSlotPitch * (slot / m_columnCount);
        if (listIndex == m_selected) {
            DrawBox(72 + kSlotPitch * column, 19 + top, 191, 28, ChipColor(6, 2));
        }
        if (m_drawCount != 0) {
            DrawItemIconWithCount(44 + kSlotPitch * column, 21 + top, &item, false, false);
        } else {
            DrawItemIcon(44 + kSlotPitch * column, 21 + top, &item, false);
        }
        if (look.nameWidth > 0) {
            DrawItemNameWrapped(76 + kSlotPitch * column, 29 + top, look.nameWidth, item, kGridShopFontSize);
        } else {
            DrawItemName(76 + kSlotPitch * column, 29 + top, item, 0, true);
        }
        const std::string price = priceText(item);
        if (!price.empty()) {
            TextOutRightAligned(right, 29 + top, price, 0, 0, kGridShopFontSize, kGridShopBlack);
        }
        return true;
    });
}

bool UIShopGridWnd::RefuseDropDuringTrade()
{
    if (!GetUIHost().GetWindow(shopwnd::kExchangeTradeWnd)) {
        return false;
    }
    EndDrag();
    return true;
}

void UIShopGridWnd::ShowRedLine(std::string_view text)
{
    ShowChatWnd();
    ShowChatWndLine(text, shopwnd::kRed);
}

void UIShopGridWnd::QuickMoveTo(int x, int y, int targetId)
{
    UIWindow* target = GetUIHost().GetWindow(targetId);
    IGameModeView* view = GetGameModeView();
    if (ShopMoveAll() == 0 || !target || !view) {
        return;
    }
    // The window's own press has to come first: it picks the item up, and only then is the drag
    // record fetched, recorded and dropped.
    OnLBtnDown(x, y);
    SItemDragRecord* drag = view->DragRecord();
    RecordItemMove(x, y, drag, targetId);
    target->OnDropItem(x, y, drag);
}

std::vector<std::uint8_t> UIShopGridWnd::MakeShopReplayData(std::uint16_t openTag)
{
    std::vector<std::uint8_t> data;
    MakeReplayBlock(data, openTag, {});
    MakeReplayBlock(data, static_cast<std::uint16_t>(openTag + 1), {});
    return data;
}

bool UIShopGridWnd::RestoreShopSection(std::span<const std::uint8_t> data, std::uint16_t openTag, int listId, int mode)
{
    if (!WalkReplaySection(data, openTag, [](std::uint16_t, std::span<const std::uint8_t>) {}).ended) {
        return false;
    }
    if (UIWindow* list = GetUIHost().MakeWindow(listId)) {
        // The mode is sent before the refresh, so that the refill already runs in the new mode.
        list->SendMsg(nullptr, shopwnd::kMsgMode, mode, 0, 0, 0);
        list->SendMsg(nullptr, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
    return true;
}

int UIShopGridWnd::ShopMoveAll()
{
    return g_WindowMgr ? g_WindowMgr->GetShopMoveAll() : 0;
}

void UIShopGridWnd::Place(UIWindow* child, int x, int y)
{
    if (child) {
        child->Move(x, y);
    }
}

SItemInfo UIShopGridWnd::PressListItem(int x, int y)
{
    if (y < kTitleHeight) {
        // There is no return here: a press on the title bar goes on to update the selection as
        // well.
        UIItemBaseWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    // During playback the row is still selected, but the caller gets no item to act on.
    if (g_ReplayPlaying) {
        return {};
    }
    SItemInfo taken = GetItemAt(x, y);
    if (taken.m_index == 0) {
        taken = GetItemByListIndex(m_selected);
        ShowItemInfo(taken, 1);
    }
    return taken;
}

bool UIShopGridWnd::HandleShopListMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    switch (message) {
    case shopwnd::kMsgResize:
        if (value1 == m_gripKind) {
            ResizeShop(static_cast<int>(value2), static_cast<int>(value3));
        }
        // A resize for another grip kind changes nothing and is still answered as handled.
        return true;
    case shopwnd::kMsgRefresh:
        Refill();
        return true;
    case shopwnd::kMsgLayout:
        TakeLayout(value1);
        return true;
    default:
        return false;
    }
}
