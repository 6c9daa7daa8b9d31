#include "windows/items/uiitemstoresubwnd.h"

#include "state/clientstate.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSubMsgButton = 6;
constexpr int kSubMsgResize = 14;
constexpr int kSubMsgRefill = 23;
constexpr int kSubMsgLayout = 34;
constexpr int kSubMsgPerform = 38;
constexpr int kSubMsgCounts = 55;
constexpr int kSubMsgRefillAgain = 229;
constexpr int kSubMsgApplySort = 347;
constexpr int kSubDoubleClickId = 215;
constexpr int kSubIconLeft = 10;
constexpr int kSubNameLeft = 50;
constexpr int kSubBottomRows = 38;

} // namespace

UIItemStoreSubWnd::UIItemStoreSubWnd()
    : UIItemStoreListWnd(kSubIconLeft)
{
    m_columnCount = 1;
    m_rowCount = 3;
    m_firstRow = 0;
}

int UIItemStoreSubWnd::SnapWidth(int wantedWidth)
{
    return wantedWidth < kMinWidth ? kMinWidth : kMinWidth + kSlotPitch * ((std::min(wantedWidth, 320) - kMinWidth) / kSlotPitch);
}

int UIItemStoreSubWnd::SnapHeight(int wantedHeight)
{
    const int height = std::clamp(wantedHeight, kMinHeight, 336);
    // A height of whole rows, as the window stores its own, is kept: the window opens again
    // as tall as it was closed.
    if ((height - kMinHeight) % kSlotPitch == 0) {
        return height;
    }
    // Between whole rows the offset 160, not the minimum 145: the division truncates toward
    // zero on purpose.
    return kMinHeight + kSlotPitch * ((height - 160) / kSlotPitch);
}

int UIItemStoreSubWnd::RecordKey() const
{
    return CategoryWindowId(m_category);
}

void UIItemStoreSubWnd::SetCategory(int category)
{
    m_category = std::clamp(category, 0, kCategoryCount - 1);
}

void UIItemStoreSubWnd::SetTitle(std::string_view title)
{
    if (m_title) {
        m_title->SetText(title, 0);
    }
}

void UIItemStoreSubWnd::OnCreate(int width, int height)
{
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - kSubBottomRows);
    AddChild(m_scrollBar);
    m_title = new UIStaticText;
    m_title->Create(width - 32, 15);
    m_title->Move(16, 2);
    m_title->SetText("서브창고", 0);
    AddChild(m_title);
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kCornerGrip);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    AddChild(m_resizer);
    PlaceSizedChildren();
}

void UIItemStoreSubWnd::PlaceSizedChildren()
{
    if (m_resizer) {
        m_resizer->Move(GetWidth() - 15, GetHeight() - 15);
    }
    PlaceScrollBar(GetHeight() - kSubBottomRows);
}

void UIItemStoreSubWnd::ResizeToRows(int wantedWidth, int wantedHeight)
{
    const int width = SnapWidth(wantedWidth);
    const int height = SnapHeight(wantedHeight);
    if (width != GetWidth() || height != GetHeight()) {
        m_firstRow = 0;
        Resize(width, height);
        PlaceSizedChildren();
        m_rowCount = (height - kSubBottomRows) / kSlotPitch;
        UpdateScrollBar();
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

void UIItemStoreSubWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIItemStoreSubWnd::Refill()
{
    TakeStorageEntries([this](const SItemInfo& entry, bool costume) {
        return CategoryOf(entry.m_itemType, costume) == m_category;
    });
    ApplySortOptions();
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreSubWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    OfferDropToStorage(drag);
}

void UIItemStoreSubWnd::OnLBtnDblClk(int /*x*/, int /*y*/)
{
    SendMsg(this, kSubMsgButton, kSubDoubleClickId, 0, 0, 0);
}

void UIItemStoreSubWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(true, "", width);
    DrawBox(0, kTitleHeight, width, height - kSubBottomRows, ChipColor(2, 2));
    DrawButtonBar(0, width, 1);
    DrawRows((height - kSubBottomRows) / kSlotPitch, kSubNameLeft, width - 76);
    TextOut(16, height - 20, m_footerText, 0, 0, 12, 0x000000);
}

std::intptr_t UIItemStoreSubWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSubMsgButton:
        return 0;
    case kSubMsgResize:
        if (value1 == kCornerGrip) {
            ResizeToRows(static_cast<int>(value2), static_cast<int>(value3));
        }
        return 0;
    case kSubMsgRefill:
    case kSubMsgRefillAgain:
        Refill();
        return 0;
    case kSubMsgLayout:
        m_layoutRecord = AttachLayoutRecord(*this, value1, RecordKey());
        if (m_layoutRecord) {
            ResizeToRows(m_layoutRecord->w, m_layoutRecord->h);
        }
        return 0;
    case kSubMsgPerform:
        PerformMoveToStorage();
        return 0;
    case kSubMsgCounts: {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(value1), static_cast<int>(value2));
        m_footerText = text;
        Invalidate();
        return 0;
    }
    case kSubMsgApplySort:
        if (g_clientState.m_bItemDefaultSort != 0) {
            SendMsg(this, kSubMsgRefillAgain, 0, 0, 0, 0);
            return 0;
        }
        ApplySortOptions();
        Invalidate();
        UpdateScrollBar();
        return 0;
    default:
        return UIItemStoreListWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
