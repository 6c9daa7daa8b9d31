/*
 * Lists the items of a finished purchase with their prices and total. AddResultItem fills the list
 * but leaves the total text alone, so a refresh message has to follow to bring it up to date. The
 * mode message sets the window's height by way of the resize message. The shop lists in the client
 * state are cleared by OK and again by the destructor, so they are emptied however the window
 * ends.
 */
#include "windows/items/uipararesultwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kResultResultTitleMsg = 2530;

} // namespace

UIParaResultWnd::UIParaResultWnd()
    : UIShopGridWnd(shopwnd::kCornerGrip, 0)
{
    m_drawCount = 0;
}

UIParaResultWnd::~UIParaResultWnd()
{
    g_clientState.ClearShopItemLists();
}

int UIParaResultWnd::RowsFor(int height) const
{
    // The integer division drops a row that would fit only in part: if the slot pitch were 32, 100
    // free pixels would give 3 rows.
    return (height - m_extraMargin - m_bottomMargin - kTitleHeight) / kSlotPitch;
}

int UIParaResultWnd::ScrollLengthFor(int height) const
{
    // The same free height as in RowsFor, but in pixels. The two have to change together, or the
    // scroll bar no longer matches the rows.
    return height - m_extraMargin - m_bottomMargin - kTitleHeight;
}

void UIParaResultWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* /*drag*/)
{
}

void UIParaResultWnd::OnCreate(int width, int height)
{
    m_totalText = new UIStaticText;
    m_totalText->Create(160, 15);
    m_totalText->Move(12, height - 21);
    AddChild(m_totalText);
    m_titleText = MakeTitle(70, GetMsgString(kResultResultTitleMsg));
    MakeGripAndScrollBar(width, height, ScrollLengthFor(height));
    m_extraChild[0] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonOk, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    // Comes last because the refresh writes the total text and updates the scroll bar, which are
    // both made above.
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIParaResultWnd::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    Place(m_totalText, 12, height - 20);
    Place(m_extraChild[0], width - 61, height - 24);
    // Centres the window at its current size: 280 wide on a screen of 1024 gives 512 - 140 = 372.
    Move(g_screenWidth / 2 - width / 2, g_screenHeight / 2 - height / 2);
}

bool UIParaResultWnd::AddResultItem(const SItemInfo& item)
{
    // A full list refuses the item and stays as it was; the caller learns this only from the
    // return value.
    if (m_itemList.size() >= kMaxPurchaseResultRows) {
        return false;
    }
    SItemInfo added = item;
    added.m_isDamaged = 0;
    added.SetItemId(added.ItemIdNumber());
    m_itemList.push_back(std::move(added));
    return true;
}

void UIParaResultWnd::OnLBtnDown(int x, int y)
{
    // A press on the title strip goes to the base class first and then to SelectAt, like every
    // other press.
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
}

void UIParaResultWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // An index of 0 marks a place without an item, which gets no balloon.
    if (item.m_index != 0) {
        ShowSlotBalloon(x, y, item, ShopBalloonText(EShopBalloon::Priced, item, "Dazo"));
    }
}

void UIParaResultWnd::OnRBtnDown(int x, int y)
{
    // The selection has to be made first, since the next line shows whatever m_selected points at.
    SelectAt(x, y);
    ShowItemInfo(GetItemByListIndex(m_selected), 0);
}

void UIParaResultWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int rows = RowsFor(height);
    DrawShopFrame(height - m_bottomMargin - kTitleHeight);
    // The third value rounds the width down to whole slots and leaves one out: if the grid began
    // at 40 with a pitch of 32, a width of 280 would give (240 / 32 - 1) * 32 = 192.
    DrawShopRows({ rows, 72, ((width - kGridLeft) / kSlotPitch - 1) * kSlotPitch, rows, 100 },
        [](const SItemInfo& item) { return FormatShopPrice(item.m_price, item.m_salePrice, "Z"); });
}

std::intptr_t UIParaResultWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case shopwnd::kMsgButton:
        // Recorded for every button id, before the check for OK.
        RecordWindowEvent(static_cast<std::int32_t>(value1), static_cast<std::int32_t>(value2),
            static_cast<std::int32_t>(value3), static_cast<std::int32_t>(value4));
        if (value1 == shopwnd::kButtonOk) {
            UIHost& host = GetUIHost();
            host.SendModeMsg(GMSG_REQ_9D8, 0, 0, 0, 0);
            host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
            g_clientState.ClearShopItemLists();
        }
        return 0;
    case shopwnd::kMsgResize:
        if (value1 == m_gripKind) {
            ResizeShop(static_cast<int>(value2), static_cast<int>(value3));
        }
        return 0;
    case shopwnd::kMsgRefresh: {
        const std::int64_t total = PriceTotal(m_itemList);
        if (m_totalText) {
            m_totalText->SetText("Total : " + FormatNumberWithCommas64(total) + " Dazo", 0);
        }
        Invalidate();
        UpdateScrollBar();
        return 0;
    }
    case shopwnd::kMsgLayout:
        if (m_totalText) {
            m_totalText->SetText("Total : 0 Dazo", 0);
        }
        return 0;
    case shopwnd::kMsgMode:
        m_drawCount = 0;
        if (m_titleText) {
            m_titleText->SetText(GetMsgString(kResultResultTitleMsg), 0);
        }
        // Keeps the width and takes value 1 as the new height. m_gripKind is passed along because
        // the resize case ignores any other grip.
        SendMsg(this, shopwnd::kMsgResize, m_gripKind, GetWidth(), value1, 0);
        return 0;
    default:
        return UIShopGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
