// The cash shop's children: the banner, the cart with its rows, and the goods cells.
#include "windows/character/uicashshopwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/saturating.h"
#include "platform/clock.h"
#include "resource/bitmapres.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar_custom.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/character/cashshopwndsupport.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

// The message that hands a record to the item information window.
constexpr int kItemInfoMsg = 24;
// The formatted-text alignment that ends a line at its x.
constexpr int kStockTextRightAligned = 2;
// The indicators stand in one line at this height, one step apart.
constexpr int kIndicatorY = 41;
constexpr int kIndicatorStep = 12;

// A resource name "abc" gives "유저인터페이스\collection\abc.bmp".
std::string CollectionPath(std::string_view resName)
{
    std::string path = "유저인터페이스\\collection\\";
    path += resName;
    path += ".bmp";
    return path;
}

// The window gets a pointer to the caller's record, not a copy made here. Nothing happens when the
// window cannot be made.
void ShowItemInformation(UIWindow& source, const SItemInfo& item)
{
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        info->SendMsg(&source, kItemInfoMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

// The kind tells the drop code where the drag began: kDragFromStorage for a goods cell,
// kDragFromPurchaseCart for a cart row. Without a game mode view no drag starts.
void BeginDrag(int kind, const SItemInfo& item, int count)
{
    if (IGameModeView* view = GetGameModeView()) {
        view->BeginItemDrag(kind, item, count, -1);
    }
}

// The full name over the slot, raised by `raise` pixels.
void ShowNameBalloon(const UIWindow& slot, const SItemInfo& item, int raise)
{
    // The point starts in the slot's own coordinates and is turned into screen coordinates in
    // place.
    int x = 0;
    int y = -raise;
    slot.GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(item.GetAuxText(), x, y, 0xFFFFFFFF, false);
}

// Null when the window is null or is not the shop.
UICashShopWnd* Shop(UIWindow* window)
{
    return dynamic_cast<UICashShopWnd*>(window);
}

} // namespace

// The clock starts at creation, so the first entry gets its full time before the first change.
UICashShopWnd_Banner::UICashShopWnd_Banner()
    : m_changedMs(plat::Ms32())
{
}

// Only stores copies of both texts. The entry takes part in the rotation after the next
// MakeIndicators.
void UICashShopWnd_Banner::AddEntry(std::string_view image, std::string_view address)
{
    m_entries.push_back({ std::string(image), std::string(address) });
}

// May be called again after more entries were added: it makes only the missing indicators, then
// places all of them anew, because each position depends on the count.
void UICashShopWnd_Banner::MakeIndicators()
{
    const int count = int(m_entries.size());
    for (int k = int(m_indicators.size()); k < count; ++k) {
        auto* indicator = new UIBmpRadioBtn;
        indicator->SetBitmap(CashShopPath("btn_ad_off.bmp"), UIBmpRadioBtn::kNormal);
        indicator->SetBitmap(CashShopPath("btn_ad_off.bmp"), UIBmpRadioBtn::kOver);
        indicator->SetBitmap(CashShopPath("btn_ad_on.bmp"), UIBmpRadioBtn::kChosen);
        indicator->SetId(UIBmpRadioBtn::kWindowId);
        AddChild(indicator);
        indicator->SendMsg(this, UICashShopWnd::kSetChosenMsg, k == m_shown ? 1 : 0, 0, 0, 0);
        m_indicators.push_back(indicator);
    }
    for (int k = 0; k < count; ++k) {
        // With a width of 531 and three entries the indicators stand at x 483, 495 and 507, the
        // first entry leftmost.
        m_indicators[std::size_t(k)]->Move(GetWidth() + kIndicatorStep * (k - count) - kIndicatorStep, kIndicatorY);
    }
    Invalidate();
}

// Acts once more than five seconds have passed since the last change, and does nothing before the
// indicators exist.
void UICashShopWnd_Banner::OnProcess()
{
    if (m_indicators.empty() || plat::MsSince(plat::Ms32(), m_changedMs) <= kRotateMs) {
        return;
    }
    // Wraps around: after the last of three, index 2, comes 0. The step is sent as a press of that
    // indicator, so rotation and clicks change the entry through the same code.
    const std::size_t next = (std::size_t(m_shown) + 1) % m_indicators.size();
    SendMsg(m_indicators[next], kButtonMsg, UIBmpRadioBtn::kWindowId, 0, 0, 0);
}

void UICashShopWnd_Banner::OnDraw()
{
    // The index check also covers the banner without entries, where m_shown is 0.
    if (std::size_t(m_shown) < m_entries.size()) {
        DrawBitmap(0, 0, GetUIBitmap(CashShopPath(m_entries[std::size_t(m_shown)].image)), false);
    }
}

void UICashShopWnd_Banner::OnSetCursor(int /*x*/, int /*y*/)
{
    GetUIHost().SetCursorAction(2);
}

void UICashShopWnd_Banner::OnLBtnUp(int /*x*/, int /*y*/)
{
    if (std::size_t(m_shown) < m_entries.size()) {
        OpenCashShopAddress(m_entries[std::size_t(m_shown)].address);
    }
}

// A press counts only when the sender is one of the indicators. The message goes on to the base
// class in either case.
std::intptr_t UICashShopWnd_Banner::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == UIBmpRadioBtn::kWindowId) {
        const auto found = std::find(m_indicators.begin(), m_indicators.end(), sender);
        if (found != m_indicators.end()) {
            for (UIBmpRadioBtn* indicator : m_indicators) {
                indicator->SendMsg(this, UICashShopWnd::kSetChosenMsg, indicator == sender ? 1 : 0, 0, 0, 0);
            }
            m_shown = int(found - m_indicators.begin());
            // Restarts the wait, so an entry chosen by a click is also shown for the full time.
            m_changedMs = plat::Ms32();
            Invalidate();
        }
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UICashShopWnd_CartItem::OnCreate(int /*width*/, int /*height*/)
{
    // The remove button uses one picture for all three states.
    const std::string close = CashShopPath("btn_close.bmp");
    AddStateButton<UIBitmapButton>(*this, kRemoveButton, 161, 2, { close, close, close });
    AddStateButton<UIBitmapButton>(*this, kPlusButton, 82, 29,
        { CashShopPath("btn_plus_normal.bmp"), CashShopPath("btn_plus_over.bmp"), CashShopPath("btn_plus_press.bmp") });
    AddStateButton<UIBitmapButton>(*this, kMinusButton, 82, 38,
        { CashShopPath("btn_minus_normal.bmp"), CashShopPath("btn_minus_over.bmp"),
            CashShopPath("btn_minus_press.bmp") });
}

void UICashShopWnd_CartItem::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(CashShopPath("img_shop_itemBg2.bmp")), false);
    // The name is cut to 112 pixels from x 48, the same strip up to x 160 in which OnMouseHover
    // shows the full name.
    TextOut(48, 12, GetShortenedText(112, m_item.GetAuxText(), 0, 11, false), -1, 0, 11, 0x902418);
    // Drawn at half size, so a 75 x 100 picture takes 37 x 50. A missing picture leaves the place
    // empty.
    if (CBitmapRes* picture = GetUIBitmap(CollectionPath(m_item.GetResName()))) {
        DrawBitmapScaled(4, 0, picture->Width() / 2, picture->Height() / 2, picture, true);
    }
    // The price of one piece; the count is drawn separately and not multiplied in.
    TextOutRightAligned(160, 34, std::to_string(m_item.m_price) + " C", -1, 0, 12, 0);
    TextOutCentered(50, 33, std::to_string(m_item.m_count), 32, 0, 11, 0);
}

void UICashShopWnd_CartItem::OnLBtnDown(int /*x*/, int /*y*/)
{
    if (!m_item.m_itemId.empty()) {
        // The drag starts with the whole ordered count, from which the shop decides whether to ask
        // how many pieces to take out.
        BeginDrag(kDragFromPurchaseCart, m_item, m_item.m_count);
    }
}

// A double click on the row does the same as its remove button.
void UICashShopWnd_CartItem::OnLBtnDblClk(int /*x*/, int /*y*/)
{
    SendMsg(this, kButtonMsg, kRemoveButton, 0, 0, 0);
}

void UICashShopWnd_CartItem::OnMouseHover(int x, int y)
{
    if (x >= 48 && x <= 160 && y >= 12 && y <= 23 && !m_item.m_itemId.empty()) {
        ShowNameBalloon(*this, m_item, 10);
    }
}

void UICashShopWnd_CartItem::OnRBtnUp(int x, int /*y*/)
{
    // Only the strip at the left, where the picture is drawn, opens the item information.
    if (x >= 4 && x <= 41 && !m_item.m_itemId.empty()) {
        ShowItemInformation(*this, m_item);
    }
}

// The row does not scroll itself; the cart moves all rows.
void UICashShopWnd_CartItem::OnWheel(int delta)
{
    if (UIWindow* cart = GetParent()) {
        cart->OnWheel(delta);
    }
}

// A drop on a row counts as a drop on the cart.
void UICashShopWnd_CartItem::OnDropItem(int x, int y, SItemDragRecord* item)
{
    if (UIWindow* cart = GetParent()) {
        cart->OnDropItem(x, y, item);
    }
}

// The three buttons become messages to the cart, which owns the real records; m_item is only the
// copy drawn here. The row never changes its own count.
std::intptr_t UICashShopWnd_CartItem::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIWindow* cart = GetParent();
    if (message == kButtonMsg && cart && (value1 == kRemoveButton || value1 == kPlusButton || value1 == kMinusButton)) {
        // The cart may show a box while it works, and a redraw in those frames refills this row.
        // The copy keeps the record the player pressed.
        const SItemInfo item = m_item;
        if (value1 == kRemoveButton) {
            cart->SendMsg(this, UICashShopWnd_Cart::kRemoveMsg, item.ItemIdNumber(), 0, 0, 0);
        } else {
            cart->SendMsg(this, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item),
                value1 == kPlusButton ? 1 : -1, 0, 0);
        }
        Invalidate();
        return 0;
    }
    // Sent by the cart's OnDraw for each visible record; it also shows a row that was hidden.
    if (message == UICashShopWnd::kRefillMsg && value1 != 0) {
        m_item = *reinterpret_cast<const SItemInfo*>(value1);
        SetShow(1);
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UICashShopWnd_Cart::OnCreate(int width, int height)
{
    m_bar = new UIScrollBar_Custom;
    // The bar is 7 pixels wide at the right edge: x 178 in a cart 185 wide, clear of the rows,
    // which end at 175.
    m_bar->SetupSized(width - 7, 0, height, UIScrollBar::kVertical, 7, 7);
    m_bar->SetArrowBitmaps(CashShopPath("shop_scroll_up.bmp"), CashShopPath("shop_scroll_down.bmp"));
    m_bar->SetThumbBitmaps(
        CashShopPath("shop_bar_up.bmp"), CashShopPath("shop_bar_mid.bmp"), CashShopPath("shop_bar_down.bmp"));
    AddChild(m_bar);
    for (int i = 0; i < kRows; ++i) {
        auto* slot = new UICashShopWnd_CartItem;
        slot->Create(172, 54);
        // Rows stand 57 pixels apart, so the sixth starts at y 290 and ends at 344, inside the
        // cart's height of 350.
        slot->Move(3, 5 + 57 * i);
        slot->SetShow(0);
        AddChild(slot);
        m_slots.push_back(slot);
    }
}

// Hands the records to the rows on each draw, so code that changes m_records or m_first needs only
// Invalidate to bring the rows up to date. With m_first at 2 the rows show records 2 to 7.
void UICashShopWnd_Cart::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(CashShopPath("img_shop_cart_bg.bmp")), false);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const std::size_t index = std::size_t(m_first) + i;
        if (index < m_records.size()) {
            m_slots[i]->SendMsg(
                this, UICashShopWnd::kRefillMsg, reinterpret_cast<std::intptr_t>(&m_records[index]), 0, 0, 0);
        } else {
            m_slots[i]->SetShow(0);
        }
    }
}

void UICashShopWnd_Cart::OnWheel(int delta)
{
    // A negative wheel delta moves one row down, any other one row up.
    SendMsg(this, 7, delta < 0 ? 1 : -1, 0, 0, 0);
}

// Accepts goods dragged from a cell and asks for the count. Any other drag is ended without a
// change, so a row dropped back on the cart stays as it was.
void UICashShopWnd_Cart::OnDropItem(int x, int y, SItemDragRecord* item)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(UICashShopWnd::kTradeWindowId)) {
        UIWindow::OnDropItem(x, y, item);
        return;
    }
    if (item && item->m_kind == kDragFromStorage) {
        host.ShowWindow(UICashShopWnd::kCountWindowId, 1);
        if (UIWindow* count = host.GetWindow(UICashShopWnd::kCountWindowId)) {
            // The shop is given as the sender, not the cart: the adding itself is done by the
            // shop's FinishDrop.
            count->SendMsg(GetParent(), UICashShopWnd::kCountWindowMsg, UICashShopWnd::kPurposeIntoCart, 0, 0, 0);
            return;
        }
    }
    EndCashShopDrag();
}

// The pointer leads into m_records, so it must not be kept across a change of the cart.
const SItemInfo* UICashShopWnd_Cart::Find(int itemId) const
{
    const auto found = std::find_if(
        m_records.begin(), m_records.end(), [&](const SItemInfo& record) { return record.ItemIdNumber() == itemId; });
    return found == m_records.end() ? nullptr : &*found;
}

std::int64_t UICashShopWnd_Cart::Total() const
{
    return PriceTotal(m_records, &SItemFields::m_price);
}

void UICashShopWnd_Cart::Clear()
{
    // Records go first: the scroll message then finds none and sets m_first back to 0.
    m_records.clear();
    SendMsg(this, 7, 0, 0, 0, 0);
    Invalidate();
}

// The shop keeps its total in 32 bits, so the 64-bit sum passes through ClampedCount on the way.
void UICashShopWnd_Cart::ReportTotal()
{
    if (UIWindow* shop = GetParent()) {
        shop->SendMsg(this, UICashShopWnd::kTotalMsg, ClampedCount(Total()), 0, 0, 0);
    }
}

// Adds delta pieces to the record with the item's id, or appends a new one. It answers -1 for a
// null item or a full cart and 0 otherwise, also when the count was cut to the limit.
std::intptr_t UICashShopWnd_Cart::Change(const SItemInfo* item, int delta)
{
    if (!item) {
        return -1;
    }
    const int itemId = item->ItemIdNumber();
    const auto found = std::find_if(
        m_records.begin(), m_records.end(), [&](const SItemInfo& record) { return record.ItemIdNumber() == itemId; });
    if (found == m_records.end()) {
        // Only a new id can meet this limit: a ninth distinct record is refused, while more pieces
        // of the eight present are still taken.
        if (int(m_records.size()) >= kMaxRecords) {
            GetUIHost().ShowMsgBox(FormatMsg(3312, kMaxRecords), kMsgBoxKindOk, "메시지", 280, 120);
            return -1;
        }
        SItemInfo record = *item;
        // In a goods list m_count may be the stock; in the cart it is the ordered count, so it is
        // replaced in the copy.
        record.m_count = delta;
        m_records.push_back(std::move(record));
        // Moves one row down after the append: a seventh record brings m_first from 0 to 1, while
        // up to six records stay at 0.
        SendMsg(this, 7, 1, 0, 0, 0);
    } else {
        // Added in 64 bits so a large delta cannot overflow. A count of 98 plus 5 gives 103, which
        // becomes 100 after the box.
        const std::int64_t count = std::int64_t(found->m_count) + delta;
        if (count > kMaxCount) {
            // The box runs frames; the record is found again after it.
            GetUIHost().ShowMsgBox(FormatMsg(1704, kMaxCount), kMsgBoxKindOk, "메시지", 280, 120);
            for (SItemInfo& record : m_records) {
                if (record.ItemIdNumber() == itemId) {
                    record.m_count = kMaxCount;
                }
            }
        } else {
            // The floor is 1, so the minus button never removes a record; that takes the remove
            // message.
            found->m_count = int(std::max<std::int64_t>(count, 1));
        }
        SendMsg(this, 7, 0, 0, 0, 0);
    }
    ReportTotal();
    Invalidate();
    return 0;
}

// The record must be gone before the two calls below, since both the total and the scroll range
// are worked out from m_records. An id the cart does not hold changes no record.
void UICashShopWnd_Cart::Remove(int itemId)
{
    std::erase_if(m_records, [&](const SItemInfo& record) { return record.ItemIdNumber() == itemId; });
    ReportTotal();
    SendMsg(this, 7, 0, 0, 0, 0);
    Invalidate();
}

// Moves the first shown row and sets the bar to match. A delta of 0 only fits both to the present
// number of records, which is why changes and removals send it.
void UICashShopWnd_Cart::Scroll(int delta)
{
    const int records = int(m_records.size());
    // Eight records allow a first row of at most 2, and six or fewer allow only 0.
    const int highest = std::max(records - kRows, 0);
    if (records == 0) {
        m_first = 0;
        return;
    }
    // The cart shrank to one screen while scrolled down, for example from 7 records to 6 with
    // m_first at 1, so it returns to the top.
    if (highest == 0 && m_first > 0) {
        m_first = 0;
        m_bar->SetRange(0, kRows, records);
        m_bar->SetPos(0);
        Invalidate();
        return;
    }
    const int first = m_first + delta;
    // A step above the first record is dropped and m_first stays.
    if (first < 0) {
        Invalidate();
        return;
    }
    // Also pulls the view back after a removal: from 8 records to 7 with m_first at 2, it becomes
    // 1.
    m_first = std::min(first, highest);
    m_bar->SetRange(highest, kRows, records);
    m_bar->SetPos(m_first);
    Invalidate();
}

std::intptr_t UICashShopWnd_Cart::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kChangeMsg: {
        const std::intptr_t answer = Change(reinterpret_cast<const SItemInfo*>(value1), int(value2));
        // The base class still gets the message, but the sender receives the answer from Change.
        UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
        return answer;
    }
    case kRemoveMsg:
        // A removal without a sender is ignored.
        if (sender) {
            Remove(int(value1));
        }
        break;
    // All three messages carry a number of rows in value1 and scroll by it.
    case 7:
    case 9:
    case 10:
        Scroll(int(value1));
        break;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

void UICashShopWnd_Item::OnCreate(int /*width*/, int /*height*/)
{
    // Hover and press share one picture. The disabled picture is set separately for special goods
    // that cannot be added.
    m_addButton = AddStateButton<UIBmpTextButton>(*this, kAddButton, 83, 85,
        { CashShopPath("btn_add_normal.bmp"), CashShopPath("btn_add_press.bmp"), CashShopPath("btn_add_press.bmp") });
    m_addButton->SetBitmapName(CashShopPath("btn_add_disable.bmp"), UIBitmapButton::kDisabled);
    m_addButton->SetText(GetMsgString(1779));
}

std::string UICashShopWnd_Item::StockText() const
{
    char count[24] = "??";
    if (m_item.m_count >= 0) {
        std::snprintf(count, sizeof count, "%d", m_item.m_count);
    }
    std::string text = GetMsgString(1855);
    text += " : ^b";
    text += count;
    text += "^/b";
    return text;
}

std::string UICashShopWnd_Item::TimeLeftText() const
{
    const std::uint32_t passed = plat::MsSince(plat::Ms32(), m_item.m_saleEnd.startMs);
    // The comparison comes first because the numbers are unsigned: a finished sale would otherwise
    // wrap to a huge time. With 3,723,000 ms left this is 3723 seconds, drawn as "1:02:03".
    const std::uint32_t leftSec = passed >= m_item.m_saleEnd.lengthMs ? 0 : (m_item.m_saleEnd.lengthMs - passed) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", leftSec / 3600, leftSec / 60 % 60, leftSec % 60);
    return text;
}

void UICashShopWnd_Item::OnDraw()
{
    if (m_item.m_itemId.empty()) {
        return;
    }
    DrawBitmap(0, 0, GetUIBitmap(CashShopPath("img_shop_itemBg.bmp")), false);
    TextOutCentered(0, 6, GetShortenedText(168, m_item.GetAuxText(), 0, 12, true), GetWidth(), 0, 12, 0xA44F3B, true);
    DrawBitmap(5, 23, GetUIBitmap(CollectionPath(m_item.GetResName())), true);
    TextOutRightAligned(160, 50, std::to_string(m_item.m_price), -1, 0, 12, 0xFFFFFF, true);
    // The stock and the time are worked out anew on each draw, and the shop redraws these cells
    // every frame.
    if (m_special) {
        TextOutFormattedLine(160, 30, StockText(), 0, kStockTextRightAligned, 0, 12, 0x313131, false);
        TextOutCenteredWithOutline(5, 96, GetMsgString(2522), 80, -1, 0, 0xFFFFFF, 0, 12);
        TextOutCenteredWithOutline(5, 110, TimeLeftText(), 80, -1, 0, 0xFFFFFF, 0, 12);
    }
}

void UICashShopWnd_Item::OnLBtnDown(int /*x*/, int /*y*/)
{
    if (!m_item.m_itemId.empty()) {
        // A drag from a cell starts with one piece.
        BeginDrag(kDragFromStorage, m_item, 1);
    }
}

void UICashShopWnd_Item::OnMouseHover(int /*x*/, int y)
{
    // Only the strip with the shortened name, above the picture, shows the full name.
    if (y <= 23 && !m_item.m_itemId.empty()) {
        ShowNameBalloon(*this, m_item, 20);
    }
}

void UICashShopWnd_Item::OnRBtnUp(int x, int y)
{
    // Limited to the area of the picture, which is drawn from (5, 23).
    if (x >= 5 && x <= 80 && y >= 23 && y <= 123 && !m_item.m_itemId.empty()) {
        ShowItemInformation(*this, m_item);
    }
}

void UICashShopWnd_Item::OnDropItem(int x, int y, SItemDragRecord* item)
{
    // A drop on a cell is handled as a drop on the shop itself.
    if (UICashShopWnd* shop = Shop(GetParent())) {
        shop->OnDropItem(x, y, item);
    }
}

std::intptr_t UICashShopWnd_Item::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == UICashShopWnd::kRefillMsg && value1 != 0) {
        m_item = *reinterpret_cast<const SItemInfo*>(value1);
        SetShow(1);
        // The shop sends its current tab in value2, so the same cell can change between plain and
        // special goods.
        m_special = value2 == UICashShopWnd::kSpecialTab;
        m_addButton->SetGreyed(m_special && m_item.m_count <= 0);
        Invalidate();
    } else if (message == kButtonMsg && value1 == kAddButton) {
        if (UIWindow* shop = GetParent()) {
            // The cell may be refilled with other goods while the shop handles the message, so a
            // copy is sent.
            const SItemInfo item = m_item;
            shop->SendMsg(this, UICashShopWnd::kAddMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
