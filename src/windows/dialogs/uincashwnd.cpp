/*
 * Runs the cash shop: a paged goods grid on the left, a cart on the right, tabs, search and
 * buying, plus a small launcher window. g_clientState owns the tab lists and the purchase list;
 * the window draws from its own copies, m_itemList and m_cart, which must be reloaded after the
 * lists change. An open or tab change selects the tab, recounts the pages and then reloads the
 * goods, in that order. A drag starts at a press, may pass through the count window and is settled
 * in FinishDrop, which also keeps m_total in step. The cart is emptied by kPurchasedMsg, not by
 * sending the purchase.
 */
#include "windows/dialogs/uincashwnd.h"

#include "appbase/setupsettings.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/saturating.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/cashshoppurchase.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kCashBasic = "유저인터페이스\\basic_interface\\";
constexpr const char* kCashInterface = "유저인터페이스\\";
constexpr const char* kCashCollection = "유저인터페이스\\collection\\";
constexpr const char* kCashCategoryKey = "\\Orvent";
constexpr const char* kCashCategoryValue = "CASH_CATEGORY";
constexpr int kCashTradeWnd = 31;
constexpr int kCashItemInfoWnd = 12;
constexpr int kCashItemInfoMsg = 24;
constexpr int kCashCountMsg = 13;
constexpr int kCashRowHeight = 106;
constexpr int kCashGridTop = 56;
constexpr int kCashTabTop = 32;
// The x that divides goods from cart. HitEntry and OnDropItem both use it, so moving the cart
// means changing it together with the fixed x values in DrawCart.
constexpr int kCashCartX = 444;
constexpr int kCashCartRows = 4;
// A goods or cart name wider than this goes over two lines.
constexpr int kCashNameWidth = 160;
constexpr std::uint32_t kCashRed = ColorRefFromRgb(0xFF0000);
constexpr std::uint32_t kCashWhite = 0xFFFFFF;
constexpr int kCashPurposeIntoCart = 19;
constexpr int kCashPurposeOutOfCart = 20;
constexpr std::uint16_t kCashClosePacket = 0x084A;
constexpr std::uint16_t kCashRefreshPacket = 0x09C3;
constexpr std::uint16_t kCashCallPacket = 0x0844;
// While one of these windows exists, the button of UInCash_CallWnd sends nothing.
constexpr std::array<int, 4> kCashBlockingWindows = { 22, 184, 334, 335 };

// Indexed by tab number, in step with kCashTabTips and the offsets in CashTabY, so a new tab needs
// an entry in all three. The names are also bitmap file stems: "a.bmp" or "b.bmp" is put straight
// after them.
constexpr std::array<const char*, 10> kCashTabNames
    = { "신규", "인기", "한정", "임대장비", "영구장비", "버프", "회복", "기타", "특가", "검색" };
constexpr std::array<int, 10> kCashTabTips = { 1846, 1847, 1848, 1849, 1850, 1851, 1852, 1853, 2520, 1095 };

// Appended piece by piece: g++ 12 warns falsely about the bounds of a join with `+` whose first
// part has a length it can see.
std::string CashPath(std::string_view folder, std::string_view name, std::string_view tail = {})
{
    std::string path(folder);
    path += name;
    path += tail;
    return path;
}

// The tab number is not checked and must be 0 to 9. Tab 0 lies at 32 + 42 = 74, tab 9 at 32 + 447
// = 479.
int CashTabY(int tab)
{
    static constexpr std::array<int, 10> kOffsets = { 42, 87, 132, 177, 222, 267, 312, 357, 402, 447 };
    return kCashTabTop + kOffsets[std::size_t(tab)];
}

// The first three names go to AddStateButton in order; the fourth is set separately as the
// disabled picture.
UIBitmapButton* AddCashButton(UIWindow& parent, int id, int x, int y, const std::array<std::string, 4>& names)
{
    auto* button = AddStateButton<UIBitmapButton>(parent, id, x, y, { names[0], names[1], names[2] });
    button->SetBitmapName(names[3], UIBitmapButton::kDisabled);
    return button;
}

// The disabled picture repeats the "_a" one, so a set needs three files for four states.
std::array<std::string, 4> CashABNames(std::string_view stem)
{
    const std::string base = CashPath(kCashInterface, stem);
    return { CashPath(base, ".bmp"), CashPath(base, "_a.bmp"), CashPath(base, "_b.bmp"), CashPath(base, "_a.bmp") };
}

std::string CashShopKey()
{
    return ProgramSubkey(kCashCategoryKey);
}

void EndCashDrag()
{
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void CashLine(int msgId)
{
    GetUIHost().SendMsg(kChatLineMsg, GetMsgString(msgId), kCashRed, 0, 0);
}

int CashBox(const std::string& text, int kind)
{
    return GetUIHost().ShowMsgBox(text, kind, "메시지", 280, 120);
}

// "h:mm:ss" of what is left of a timed sale; an ended sale shows no time left.
std::string SaleTimeLeft(const SItemInfo& item)
{
    const std::uint32_t now = plat::Ms32();
    const std::uint32_t passed = plat::MsSince(now, item.m_saleEnd.startMs);
    // The comparison comes before the subtraction because both values are unsigned: an ended sale
    // would otherwise wrap round to a huge time. With 3,725,000 ms left this gives 3725 seconds,
    // printed as "1:02:05".
    const std::uint32_t leftSec = passed >= item.m_saleEnd.lengthMs ? 0 : (item.m_saleEnd.lengthMs - passed) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", leftSec / 3600, leftSec / 60 % 60, leftSec % 60);
    return text;
}

std::string CashAmount(std::int64_t amount)
{
    return FormatNumberWithCommas64(amount);
}

} // namespace

// Works in 64 bits, so a large count times a large price is not cut to 32. A cart change must add
// or subtract exactly this amount to keep m_total right.
std::int64_t UInCashWnd::Price(const SItemInfo& item, std::int64_t count)
{
    return count * std::int64_t(item.m_salePrice);
}

void UInCashWnd::StoreInfo()
{
    // m_savedRect is the record that SendMsg attached when kLayoutMsg came in.
    StoreLayoutRecord(*this, m_savedRect);
}

void UInCashWnd::OnCreate(int width, int height)
{
    g_clientState.ClearShopItemLists();
    m_cart.clear();
    m_pageCount = 1;
    m_page = 1;
    g_clientState.ClearCashShopTab(kSearchTab);
    // Fills m_itemList for the current m_tab. This can run before the controls exist because
    // ReloadGoods touches none of them.
    SendMsg(this, kReloadMsg, 0, 0, 0, 0);
    MakeCloseButton("Alt+X", 0);

    const char* label = GetMsgString(2071);
    m_searchLabel = new UIStaticText;
    // The label is measured first because the edit box starts where its text ends, and the find
    // button is in turn placed from the edit box.
    const int labelWidth = GetTextWidth(label, -1, 0, 12);
    m_searchLabel->Create(labelWidth, 12);
    m_searchLabel->Move(20, 26);
    m_searchLabel->SetText(label, 0);
    AddChild(m_searchLabel);
    m_searchEdit = new UIEditCtrl2;
    m_searchEdit->Create(64, 18);
    m_searchEdit->Move(20 + labelWidth, 22);
    m_searchEdit->SetMaxLength(20);
    m_searchEdit->SetFillColor(215, 215, 215);
    AddChild(m_searchEdit);

    // The buttons must be added in tab order, since SelectTab uses the tab number as the index
    // into m_buttons. The disabled picture is the selected one, which is how the chosen tab stands
    // out.
    for (int tab = 0; tab < kTabCount; ++tab) {
        const std::string stem = CashPath(kCashBasic, kCashTabNames[std::size_t(tab)]);
        const std::string selected = CashPath(stem, "a.bmp");
        UIBitmapButton* button = AddCashButton(
            *this, kFirstTabButton + tab, 4, CashTabY(tab), { CashPath(stem, "b.bmp"), selected, selected, selected });
        button->SetToolTip(GetMsgString(kCashTabTips[std::size_t(tab)]));
        m_buttons.push_back(button);
    }
    // A page button has either a literal tooltip or a message number; the -1 is not looked up,
    // because the literal wins.
    const struct {
        int id;
        const char* stem;
        int x;
        int toolTipMsg;
        const char* toolTip;
    } pages[] = { { kFirstPageButton, "OV_FirstPage", 203, 1844, nullptr }, { kPrevPageButton, "OV_PrevPage", 216, -1, "<=" },
        { kNextPageButton, "OV_NextPage", 276, -1, "=>" }, { kLastPageButton, "OV_LastPage", 290, 1845, nullptr } };
    for (const auto& page : pages) {
        const std::string name = CashPath(kCashBasic, page.stem, ".bmp");
        UIBitmapButton* button = AddCashButton(*this, page.id, page.x, height - 55, { name, name, name, name });
        button->SetToolTip(page.toolTip ? page.toolTip : GetMsgString(page.toolTipMsg));
    }
    AddCashButton(*this, kBuyButton, width - 150, height - 40, CashABNames("btn_buy"))->SetToolTip(GetMsgString(1842));
    AddCashButton(*this, kEmptyCartButton, width - 100, height - 40, CashABNames("btn_cancel"))
        ->SetToolTip(GetMsgString(1843));
    AddCashButton(*this, kCloseButton, width - 50, height - 40, CashABNames("btn_close"))->SetToolTip(GetMsgString(1299));
    AddCashButton(*this, kFindButton, m_searchEdit->GetX() + m_searchEdit->GetWidth() + 10, 22, CashABNames("btn_find"))
        ->SetToolTip(GetMsgString(1095));
    // Parked outside the window until SelectTab moves it into view for the special tab.
    m_refreshButton = AddCashButton(*this, kRefreshButton, -100, -100, CashABNames("btn_refresh"));
    m_refreshButton->SetToolTip(GetMsgString(2521));

    m_freeCashEdit = new UIEditCtrl2;
    m_freeCashEdit->Create(64, 14);
    m_freeCashEdit->Move(358, height - 38);
    m_freeCashEdit->SetMaxLength(64);
    m_freeCashEdit->SetFillColor(215, 215, 215);
    AddChild(m_freeCashEdit);

    m_cartBar = new UIScrollBar;
    m_cartBar->Setup(width - 15, 17, 1, kCashTabTop + 431);
    m_cartBar->SetRange(4, 4, 8);
    m_cartBar->SetPos(0);
    // Hidden until the cart reaches four entries; FinishDrop shows it and AfterCartShrank or
    // EmptyCart hides it again.
    m_cartBar->SetShow(0);
    AddChild(m_cartBar);
}

void UInCashWnd::OnDraw()
{
    const int height = GetHeight();
    DrawBitmap(0, 0, GetUIBitmap(CashPath(kCashBasic, "OV_BackGround3.bmp")), false);
    const std::string pages = std::to_string(m_page) + " / " + std::to_string(m_pageCount);
    TextOutRightAligned(270, height - 55, pages, -1, 0, 12, 0);
    const std::string free = FormatMsg(1857, CashAmount(m_freeCash));
    const std::string owned = FormatMsg(1858, CashAmount(m_ownedCash));
    TextOutWithShadow(74, height - 36, free, -1, 0, kCashWhite, 0, 12);
    TextOutWithShadow(74, height - 17, owned, -1, 0, kCashWhite, 0, 12);
    TextOut(260, height - 36, GetMsgString(1306), -1, 0, 12, 0);
    TextOut(427, height - 36, "C", -1, 0, 12, 0);
    const std::string total = "Total              :      " + CashAmount(m_total);
    TextOutWithShadow(260, height - 17, total, -1, 0, kCashWhite, 0, 12);
    TextOut(427, height - 17, "C", -1, 0, 12, 0);
    DrawGoods();
    DrawCart();
}

void UInCashWnd::DrawGoods()
{
    // m_page counts from 1, so page 1 starts at index 0.
    const std::size_t first = std::size_t(m_page - 1) * kGoodsPerPage;
    for (std::size_t k = 0; k < kGoodsPerPage && first + k < m_itemList.size(); ++k) {
        const SItemInfo& item = m_itemList[first + k];
        // The cells run down the left column first, then down the right one. Cell 5 is the second
        // row on the right: x0 = 257, y0 = 56 + 106 = 162. HitEntry repeats this layout for the
        // mouse, so the two must change together.
        const int x0 = k < 4 ? 71 : 257;
        const int y0 = kCashGridTop + int(k % 4) * kCashRowHeight;
        DrawBitmap(x0, y0, GetUIBitmap(CashPath(kCashCollection, item.GetResName(), ".bmp")), true);
        DrawCentredName(x0 + 90, y0 + 4, item);
        TextOut(x0 + 112, y0 + 64, GetMsgString(1854), -1, 0, 12, 0);
        TextOutRightAligned(x0 + 152, y0 + 84, " " + CashAmount(item.m_price) + " C", -1, 0, 12, 0);
        if (m_tab == kSpecialTab) {
            const std::string stock = item.m_count < 0 ? std::string(GetMsgString(1855)) + " : ??"
                                                       : std::string(GetMsgString(1855)) + " : " + std::to_string(item.m_count);
            TextOutOpaque(x0 + 10, y0 + 85, stock, -1, 0, 12, ColorRefFromRgb(0xFF9600), ColorRefFromRgb(0xA0A0A0));
            TextOut(x0 + 110, y0 + 20, GetMsgString(2522), -1, 0, 12, 0);
            TextOutRightAligned(x0 + 160, y0 + 40, SaleTimeLeft(item), -1, 0, 12, 0);
        }
    }
}

void UInCashWnd::DrawCart()
{
    // The size test lets the list end before the fourth row. With five entries scrolled to 2,
    // entries 2, 3 and 4 are drawn and the last row stays blank.
    for (int g = 0; g < kCashCartRows && std::size_t(m_cartScroll + g) < m_cart.size(); ++g) {
        const SItemInfo& item = m_cart[std::size_t(m_cartScroll + g)];
        const int y0 = kCashGridTop + kCashRowHeight * g;
        DrawBitmap(453, y0, GetUIBitmap(CashPath(kCashCollection, item.GetResName(), ".bmp")), true);
        DrawCentredName(535, y0 + 4, item);
        TextOut(565, y0 + 24, GetMsgString(1854), -1, 0, 12, 0);
        TextOut(550, y0 + 42, " " + CashAmount(item.m_price) + " C", -1, 0, 12, 0);
        TextOut(565, y0 + 66, GetMsgString(1855), -1, 0, 12, 0);
        TextOutRightAligned(590, y0 + 84, " " + std::to_string(item.m_count) + " " + GetMsgString(1856), -1, 0, 12, 0);
    }
}

void UInCashWnd::DrawCentredName(int centreX, int y, const SItemInfo& item)
{
    const int nameWidth = GetTextWidth(MakeItemNameParts(item, true, false).text, -1, 0, 12);
    // A wrapped name is centred by the full line width: one of 200 pixels counts as 160 and starts
    // 80 left of the centre, while one of 100 starts 50 left.
    const int shown = std::min(nameWidth, kCashNameWidth);
    DrawItemNameWrapped(centreX - shown / 2, y, kCashNameWidth, item, 12);
}

// Finds the goods or cart entry under a point and returns a copy, or an item with an empty id for
// a miss. A hit also sets m_lastHit: a cell on the current page for goods, the complement of the
// index for a cart entry. A miss leaves the old m_lastHit, so callers must test the id before they
// read it.
SItemInfo UInCashWnd::HitEntry(int x, int y)
{
    if (x < 64 || x > 620 || y < 50 || y > kCashTabTop + 440) {
        return {};
    }
    int row = 0;
    // A row includes its lower edge: y = 162 is still row 0, and 163 is row 1. Points from 50 to
    // 56, just above the grid, count as row 0 too.
    while (kCashGridTop + kCashRowHeight * (row + 1) < y) {
        ++row;
    }
    if (row >= kCashCartRows) {
        return {};
    }
    if (x < kCashCartX) {
        const int cell = (x < 252 ? 0 : 4) + row;
        const std::size_t index = std::size_t(m_page - 1) * kGoodsPerPage + std::size_t(cell);
        if (index >= m_itemList.size()) {
            return {};
        }
        m_lastHit = cell;
        return m_itemList[index];
    }
    const std::size_t index = std::size_t(m_cartScroll + row);
    if (index >= m_cart.size()) {
        return {};
    }
    // The complement makes even entry 0 negative (~0 is -1), so the sign alone tells cart from
    // goods.
    m_lastHit = ~int(index);
    return m_cart[index];
}

void UInCashWnd::OnLBtnDown(int x, int y)
{
    // A press in the title strip goes to the frame window. The code then runs on, but HitEntry
    // rejects y below 50, so no item drag starts from there.
    if (y < 17) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const SItemInfo hit = HitEntry(x, y);
    if (hit.m_itemId.empty()) {
        return;
    }
    const bool fromCart = m_lastHit < 0;
    if (fromCart) {
        // Turns the mark back into a plain index. From here on the sign no longer tells the
        // source, which is why fromCart was taken first.
        m_lastHit = ~m_lastHit;
    } else {
        // The sale state is kept apart from the item, and FinishDrop writes it into the new cart
        // entry.
        m_draggedTag = std::uint16_t(hit.m_saleState);
    }
    // m_dragItem changes only when the drag really begins. FinishDrop takes the item from it and
    // the count from the drag record.
    if (PickUpForDrag(fromCart ? kDragFromPurchaseCart : kDragFromStorage, hit, 1, -1)) {
        m_dragItem = hit;
    }
}

// A double click on a cart entry takes out its whole count; one on goods does nothing.
void UInCashWnd::OnLBtnDblClk(int x, int y)
{
    const SItemInfo hit = HitEntry(x, y);
    if (hit.m_itemId.empty() || m_lastHit >= 0) {
        return;
    }
    // The client list is changed first, then copied by RebuildCart. AfterCartShrank comes last
    // because it goes by the new size of m_cart.
    g_clientState.DecreasePurchaseItem(hit);
    m_total = SaturatingAdd(m_total, -Price(hit, hit.m_count));
    RebuildCart();
    AfterCartShrank();
}

void UInCashWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo hit = HitEntry(x, y);
    // Here it is the cart entries that are ignored; only goods open the item window.
    if (hit.m_itemId.empty() || m_lastHit < 0) {
        return;
    }
    UIHost& host = GetUIHost();
    if (UIWindow* info = host.MakeWindow(kCashItemInfoWnd)) {
        // The pointer is to a local copy that dies when this handler returns, so the receiver must
        // not keep it.
        info->SendMsg(this, kCashItemInfoMsg, reinterpret_cast<std::intptr_t>(&hit), 0, 0, 0);
    }
}

void UInCashWnd::OnWheel(int delta)
{
    if (m_cart.size() > 3) {
        // Message 10 moves towards the end of the cart, 9 towards its start.
        SendMsg(this, delta < 0 ? 10 : 9, 0, 0, 0, 0);
    }
}

// Decides what a drop means by where it came from and which side of the cart edge it landed on:
// cart to goods takes out, goods to cart puts in. A drop on its own side, a null record or an open
// window 31 just ends the drag.
void UInCashWnd::OnDropItem(int x, int /*y*/, SItemDragRecord* item)
{
    UIHost& host = GetUIHost();
    if (!item || host.GetWindow(kCashTradeWnd)) {
        EndCashDrag();
        return;
    }
    int purpose = 0;
    int value = 0;
    if (item->m_kind == kDragFromPurchaseCart && x <= kCashCartX) {
        const int inCart = g_clientState.GetPurchaseCountById(m_dragItem.m_itemId);
        // With at most one in the cart there is no number to ask for, so the drop is finished at
        // once.
        if (inCart <= 1) {
            SendMsg(this, kFinishDropMsg, 0, 0, 0, 0);
            return;
        }
        purpose = kCashPurposeOutOfCart;
        value = inCart;
    } else if (item->m_kind == kDragFromStorage && x > kCashCartX) {
        purpose = kCashPurposeIntoCart;
    } else {
        EndCashDrag();
        return;
    }
    host.ShowWindow(kCountWindowId, 1);
    UIWindow* count = host.GetWindow(kCountWindowId);
    if (!count) {
        EndCashDrag();
        return;
    }
    // The drag is left running here, because FinishDrop still needs its record for the kind and
    // the count. The value is the number in the cart when taking out, and 0 when putting in.
    count->SendMsg(this, kCashCountMsg, purpose, value, 0, 0);
}

// Settles a drop through the live drag record, so it must run before the drag is ended; without a
// record it does nothing. Each branch updates the client list and m_total by the same count.
void UInCashWnd::FinishDrop()
{
    IGameModeView* view = GetGameModeView();
    SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (!drag) {
        return;
    }
    SItemInfo entry = m_dragItem;
    if (drag->m_kind == kDragFromPurchaseCart) {
        entry.m_count = drag->m_count;
        g_clientState.DecreasePurchaseItem(entry);
        m_total = SaturatingAdd(m_total, -Price(entry, drag->m_count));
        RebuildCart();
        AfterCartShrank();
    } else if (drag->m_kind == kDragFromStorage) {
        // Tests the number of entries, not of pieces: a cart that already holds kCartMax entries
        // takes no further drop.
        if (m_cart.size() > kCartMax - 1) {
            EndCashDrag();
            return;
        }
        int count = drag->m_count;
        if (m_tab == kSpecialTab) {
            // The stock is read from the tab list at the drop rather than from m_dragItem, which
            // dates from the press. An offer that is gone counts as stock 0 and is refused.
            const SItemInfo* offer = g_clientState.FindCashShopItem(kSpecialTab, entry.ItemIdNumber());
            const int stock = offer ? offer->m_count : 0;
            if (stock < 1) {
                CashBox(GetMsgString(2523), kMsgBoxKindOk);
                EndCashDrag();
                return;
            }
            // The cap also takes in what the cart already holds of this item. The drop goes on
            // with the capped count, or ends if nothing is left to add.
            const SOfferCap cap = CapOfferDrag(stock, g_clientState.GetPurchaseCountById(entry.m_itemId), count);
            if (cap.capped) {
                CashBox(FormatMsg(2524, stock), kMsgBoxKindOk);
            }
            if (cap.count < 1) {
                EndCashDrag();
                return;
            }
            count = cap.count;
        }
        entry.m_count = count;
        entry.m_saleState = std::int16_t(m_draggedTag);
        g_clientState.AddPurchaseItem(entry);
        m_total = SaturatingAdd(m_total, Price(entry, count));
        RebuildCart();
        const int entries = int(m_cart.size());
        // Scrolls so that the newest entries show: with four entries the cart starts at 1, with
        // five at 5 - 3 = 2. The last range value is the number of entries plus one, as in
        // AfterCartShrank.
        if (entries == 4) {
            m_cartBar->SetShow(1);
            m_cartScroll = 1;
            m_cartBar->SetRange(4, 4, 5);
        } else if (entries >= 5 && entries < kCartMax) {
            // The eighth entry leaves the cart where the seventh put it.
            m_cartScroll = entries - 3;
            m_cartBar->SetRange(4, 4, entries + 1);
        }
        m_cartBar->SetPos(m_cartScroll);
    }
    RebuildCart();
    EndCashDrag();
    Invalidate();
}

// Call it after RebuildCart, since it reads the size of m_cart. Up to three entries need no bar
// and start at 0.
void UInCashWnd::AfterCartShrank()
{
    const int entries = int(m_cart.size());
    if (entries <= 3) {
        m_cartScroll = 0;
        m_cartBar->SetPos(0);
        m_cartBar->SetRange(4, 4, 4);
        m_cartBar->SetShow(0);
    } else {
        m_cartBar->SetRange(4, 4, entries + 1);
        // Pulls the scroll back when the end of the cart moves up: at 3 with six entries, removing
        // one gives min(3, 2) = 2.
        m_cartScroll = std::min(m_cartScroll, entries - 3);
        m_cartBar->SetPos(m_cartScroll);
    }
    Invalidate();
}

// m_cart is a plain copy in the order of the client list. A change made to m_cart alone is lost at
// the next rebuild.
void UInCashWnd::RebuildCart()
{
    m_cart.clear();
    for (int n = 0; n < g_clientState.GetPurchaseItemCount(); ++n) {
        m_cart.push_back(g_clientState.GetPurchaseItemAt(n));
    }
}

void UInCashWnd::ScrollCart(int step, int highest)
{
    // The limit is entries - 3 and goes negative for a small cart. It is raised to 0 first because
    // std::clamp needs its low bound not to exceed the high one.
    m_cartScroll = std::clamp(m_cartScroll + step, 0, std::max(highest, 0));
    m_cartBar->SetPos(m_cartScroll);
    Invalidate();
}

void UInCashWnd::ReloadGoods()
{
    m_itemList.clear();
    for (int n = 0; n < g_clientState.GetCashShopTabCount(m_tab); ++n) {
        SItemInfo item = g_clientState.GetCashShopItemAt(m_tab, n);
        // The special tab leaves out offers whose sale state has all 16 bits set. The cast
        // matters: a signed 16-bit -1 would be widened to int -1 and never equal 0xFFFF.
        if (m_tab == kSpecialTab && std::uint16_t(item.m_saleState) == 0xFFFF) {
            continue;
        }
        m_itemList.push_back(item);
    }
    Invalidate();
}

// Changes the tab buttons and m_tab but not the goods; callers follow it with kResetPagesMsg. The
// old button is released before the new one is marked, so choosing the current tab again also
// works.
void UInCashWnd::SelectTab(int tab)
{
    UIBitmapButton* old = m_buttons[std::size_t(m_tab)];
    old->SetDisabledMark(false);
    old->SetState(0);
    m_tab = tab;
    // The chosen tab stays in view, drawn with its disabled picture.
    m_buttons[std::size_t(tab)]->SetDisabledMark(true);
    if (tab == kSpecialTab) {
        m_refreshButton->Move(GetWidth() - m_refreshButton->GetWidth() - 10, 22);
    } else {
        m_refreshButton->Move(-100, -100);
    }
}

// Clears the client list along with the copy; otherwise the next RebuildCart would bring the
// entries back.
void UInCashWnd::EmptyCart()
{
    m_total = 0;
    g_clientState.ClearPurchaseList();
    m_cart.clear();
    m_cartScroll = 0;
    m_cartBar->SetPos(0);
    m_cartBar->SetShow(0);
    Invalidate();
}

// Checks the payment, asks the player and sends the cart. The free cash field says how much of the
// total comes from free cash; the rest comes from owned cash.
void UInCashWnd::Buy()
{
    if (m_total <= 0) {
        return;
    }
    const std::optional<std::int32_t> entry = ReadFreeCashEntry(m_freeCashEdit->GetText());
    // The sum is made in 64 bits so that two large balances cannot overflow. With a total of 500,
    // 300 free and 400 owned, an entry of 200 passes (600 covers 500), but 50 fails (450 does
    // not).
    if (!entry || *entry > m_freeCash || std::int64_t(*entry) + m_ownedCash < m_total) {
        CashLine(1254);
        return;
    }
    const std::int32_t used = *entry;
    if (used > m_total) {
        CashLine(1860);
        return;
    }
    // When free cash is used the question names both parts: a total of 500 with 200 free asks
    // about 300 and 200.
    const std::string question = used != 0 ? FormatMsg(1312, m_total - used, used) : FormatMsg(1253, m_total);
    if (CashBox(question, kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
        return;
    }
    std::vector<SCashShopPurchaseEntry> records;
    for (const SItemInfo& item : m_cart) {
        records.push_back({ item.ItemIdNumber(), item.m_count, std::uint16_t(item.m_saleState) });
    }
    // No packet is sent if none could be built. The cart and the total stay as they are until
    // kPurchasedMsg brings the new balances.
    if (const auto packet = BuildCashShopPurchase(used, records)) {
        SendWindowVariablePacket(*packet);
    }
}

// Collects matches from the tabs before the special one into the search tab, then opens that tab.
// An empty text leaves the last result in place.
void UInCashWnd::Search()
{
    const std::string text = m_searchEdit->GetText();
    if (text.empty()) {
        return;
    }
    g_clientState.ClearCashShopTab(kSearchTab);
    auto& found = g_clientState.m_cashShopTabs[kSearchTab];
    for (int tab = 0; tab < kSpecialTab; ++tab) {
        for (const SItemInfo& item : g_clientState.m_cashShopTabs[std::size_t(tab)]) {
            // The same item can stand in several tabs, so its id is checked against the matches
            // found so far.
            const bool listed = std::any_of(
                found.begin(), found.end(), [&](const SItemInfo& other) { return other.m_itemId == item.m_itemId; });
            if (!listed && item.GetAuxText().find(text) != std::string::npos) {
                found.push_back(item);
            }
        }
    }
    if (found.empty()) {
        CashBox(GetMsgString(1069), kMsgBoxKindOk);
    }
    m_searchEdit->SetText("");
    // Goes through the normal tab press, which selects the tab, stores it in the registry and
    // reloads the goods. This happens without matches too, and then shows an empty page.
    SendMsg(this, kButtonMsg, kFirstTabButton + kSearchTab, 0, 0, 0);
}

// The page buttons break out to the redraw at the end; m_itemList holds the whole tab, so turning
// a page needs no reload. The other buttons return by themselves.
void UInCashWnd::PressButton(int id)
{
    switch (id) {
    case kCloseButton:
        SendWindowTablePacket(kCashClosePacket, 2, [](CPacketWriter&) { });
        // The close packet goes out first, and the return follows directly because the window must
        // not be used once it is deleted.
        GetUIHost().DeleteWindow(kWindowId);
        return;
    case kBuyButton:
        Buy();
        return;
    case kPrevPageButton:
        m_page = std::max(m_page - 1, 1);
        break;
    case kNextPageButton:
        m_page = std::min(m_page + 1, m_pageCount);
        break;
    case kFirstPageButton:
        m_page = 1;
        break;
    case kLastPageButton:
        m_page = m_pageCount;
        break;
    case kFindButton:
        Search();
        return;
    case kEmptyCartButton:
        EmptyCart();
        return;
    case kRefreshButton:
        // Sends one request for each item of the tab, not just for those on the current page.
        for (const SItemInfo& item : m_itemList) {
            SendWindowTablePacket(kCashRefreshPacket, 10, [&](CPacketWriter& packet) {
                packet.U32(2, std::uint32_t(g_clientState.m_accountId));
                packet.U32(6, std::uint32_t(item.ItemIdNumber()));
            });
        }
        return;
    default:
        if (id >= kFirstTabButton && id < kFirstTabButton + kTabCount) {
            SelectTab(id - kFirstTabButton);
            plat::RegistryStore& store = plat::Registry();
            if (store.CreateKey(plat::RegRoot::Machine, CashShopKey())) {
                store.SetNumber32(plat::RegRoot::Machine, CashShopKey(), kCashCategoryValue, std::uint32_t(m_tab));
            }
            // Must follow SelectTab, since the page count and the reload both go by m_tab.
            SendMsg(this, kResetPagesMsg, 0, 0, 0, 0);
        }
        return;
    }
    Invalidate();
}

std::intptr_t UInCashWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    const int entries = int(m_cart.size());
    switch (message) {
    case kButtonMsg:
        PressButton(int(value1));
        return 0;
    case 7:
        if (entries >= 4) {
            // The sign of value1 gives the direction, and its size is ignored: each message moves
            // the cart by one entry.
            ScrollCart(value1 < 0 ? -1 : 1, entries - 3);
        }
        return 0;
    case 9:
        ScrollCart(-1, entries - 3);
        return 0;
    case 10:
        // Stops at 4 even for a longer cart, the same place FinishDrop leaves it with seven
        // entries (7 - 3 = 4).
        ScrollCart(1, std::min(entries - 3, 4));
        return 0;
    case kLayoutMsg:
        m_savedRect = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kFinishDropMsg:
        FinishDrop();
        return 0;
    case kReloadMsg:
        ReloadGoods();
        return 0;
    case kOpenMsg: {
        const auto stored = plat::Registry().QueryNumber32(plat::RegRoot::Machine, CashShopKey(), kCashCategoryValue);
        // The stored number may be out of range, so it is limited while still unsigned; a huge
        // value then picks the last tab instead of turning negative. A missing value picks tab 0.
        SelectTab(int(std::min<std::uint32_t>(stored.value_or(0), kTabCount - 1)));
        m_ownedCash = std::int32_t(value1);
        m_freeCash = std::int32_t(value2);
        return SendMsg(this, kResetPagesMsg, 0, 0, 0, 0);
    }
    case kResetPagesMsg:
        // Rounds up, so a partly filled page counts: at eight goods a page, 9 goods give (9 + 7) /
        // 8 = 2. An empty tab still has one page, which keeps m_page at 1 or more.
        m_pageCount = std::max(1, (g_clientState.GetCashShopTabCount(m_tab) + kGoodsPerPage - 1) / kGoodsPerPage);
        m_page = 1;
        return SendMsg(this, kReloadMsg, 0, 0, 0, 0);
    case kPurchasedMsg:
        m_ownedCash = std::int32_t(value1);
        m_freeCash = std::int32_t(value2);
        m_freeCashEdit->SetText("0");
        EmptyCart();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UInCash_CallWnd::OnCreate(int /*width*/, int /*height*/)
{
    const std::string name = CashPath(kCashBasic, "OV_CashShop.bmp");
    AddStateButton<UIBitmapButton>(*this, kCallButton, 0, 0, { name, name, name });
}

// Handles button messages itself and passes the rest to UIWindow. The button sends its packet only
// if none of the blocking windows is there; otherwise the press is swallowed.
std::intptr_t UInCash_CallWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    UIHost& host = GetUIHost();
    const bool blocked = std::any_of(
        kCashBlockingWindows.begin(), kCashBlockingWindows.end(), [&](int id) { return host.GetWindow(id) != nullptr; });
    if (value1 == kCallButton && !blocked) {
        SendWindowTablePacket(kCashCallPacket, 2, [](CPacketWriter&) { });
    }
    return 0;
}
