/*
 * Runs the shop window: goods are copied from the client state's tab lists into m_shown, cut into
 * pages of nine and handed to the cells as refill messages. Button presses, drops and server
 * messages all meet in SendMsg, which passes them to the private steps. The cart child holds the
 * order and reports its total back, and Buy turns its records into one purchase packet. The open
 * or balance message brings the money and also restores the remembered tab and empties the cart.
 * Message boxes run frames, so what was read before one may be stale after it.
 */
#include "windows/character/uicashshopwnd.h"

#include "appbase/setupsettings.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/uihost.h"
#include "windows/cashshoppurchase.h"
#include "windows/character/cashshopwndsupport.h"
#include "windows/items/uiitemstorelistwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCategoryKey = "\\Orvent";
// The formatted-text alignment that centres a line in its width.
constexpr int kPageTextCentred = 6;
constexpr const char* kCategoryValue = "CASH_CATEGORY";
constexpr std::uint16_t kStockQueryPacket = 0x09C3;
// The hint is put into the search box as ordinary text, so Search and OnProcess both compare the
// box with this message to tell it from a query.
constexpr int kHintMsg = 3302;

std::string CategoryKey()
{
    return ProgramSubkey(kCategoryKey);
}

// Tab 3 in state "on" gives "img_shop_tap3_on.bmp" below the cash shop's picture folder.
std::string TabBitmap(int tab, const char* state)
{
    char name[64];
    std::snprintf(name, sizeof name, "img_shop_tap%d_%s.bmp", tab, state);
    return CashShopPath(name);
}

} // namespace

// The stored number is made signed before the clamp, so 12 becomes 9 and a value above the signed
// range turns negative and becomes 0.
int UICashShopWnd::StoredTab()
{
    const auto stored = plat::Registry().QueryNumber32(plat::RegRoot::Machine, CategoryKey(), kCategoryValue);
    return std::clamp(std::int32_t(stored.value_or(0)), 0, kSearchTab);
}

void UICashShopWnd::AddBannerEntry(std::string_view image, std::string_view address)
{
    // The cast also gives null when the window does not exist. Only the entry is stored here; its
    // indicator is made later by MakeIndicators.
    if (auto* shop = dynamic_cast<UICashShopWnd*>(GetUIHost().GetWindow(kWindowId))) {
        shop->m_banner->AddEntry(image, address);
    }
}

// Null for the search tab, which has no button, and for numbers outside the row.
UIBmpRadioBtn* UICashShopWnd::TabButton(int tab) const
{
    const auto found = m_tabButtons.find(tab);
    return found == m_tabButtons.end() ? nullptr : found->second;
}

void UICashShopWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", 0);

    m_banner = new UICashShopWnd_Banner;
    m_banner->Create(531, 51);
    m_banner->Move(3, 18);
    AddChild(m_banner);

    // All nine buttons share one id, so PressButton tells them apart by the sender's address in
    // m_tabButtons. Tab 2 sits at x 124 and takes caption message 3292.
    for (int tab = 0; tab < kTabButtons; ++tab) {
        auto* button = new UIBmpRadioBtn;
        button->SetBitmap(TabBitmap(tab, "off"), UIBmpRadioBtn::kNormal);
        button->SetBitmap(TabBitmap(tab, "off"), UIBmpRadioBtn::kOver);
        button->SetBitmap(TabBitmap(tab, "on"), UIBmpRadioBtn::kChosen);
        button->SetBitmap(TabBitmap(tab, "disable"), UIBmpRadioBtn::kDisabled);
        button->SetId(kTabButton);
        button->Move(8 + 58 * tab, 72);
        button->SetCaption(GetMsgString(3290 + tab));
        AddChild(button);
        button->SendMsg(this, kSetChosenMsg, tab == m_tab ? 1 : 0, 0, 0, 0);
        m_tabButtons[tab] = button;
    }
    const struct {
        int id;
        int x;
        const char* stem;
    } pages[] = { { kPrevPageButton, 236, "bt_arrowL" }, { kNextPageButton, 290, "bt_arrowR" },
        { kFirstPageButton, 217, "bt_arrowL2" }, { kLastPageButton, 304, "bt_arrowR2" } };
    // The normal and hover states share the "off" picture; only the pressed state shows "on".
    for (const auto& page : pages) {
        const std::string off = CashShopPath(std::string(page.stem) + "_off.bmp");
        AddStateButton<UIBitmapButton>(
            *this, page.id, page.x, 493, { off, off, CashShopPath(std::string(page.stem) + "_on.bmp") });
    }
    AddCashShopTextButton(*this, kTopUpButton, 654, 46, "btn_charge", GetMsgString(3299));
    m_refreshButton = AddCashShopTextButton(*this, kRefreshButton, 452, 516, "btn_refresh", GetMsgString(3306));

    m_searchBox = new UIEditCtrl;
    m_searchBox->Create(291, 14);
    m_searchBox->Move(94, 518);
    m_searchBox->SetText(GetMsgString(kHintMsg));
    m_searchBox->SetTextColor(177, 177, 177, -1);
    m_searchBox->SetKeepTextOnEnter(true);
    AddChild(m_searchBox);
    AddStateButton<UIBitmapButton>(*this, kSearchButton, 392, 516,
        { CashShopPath("btn_searchbar_normal.bmp"), CashShopPath("btn_searchbar_over.bmp"),
            CashShopPath("btn_searchbar_press.bmp") });
    AddCashShopTextButton(*this, kBuyButton, 552, 508, "btn_buy", GetMsgString(3300));

    m_pointsBox = new UIEditCtrl_Custom;
    m_pointsBox->Create(62, 14);
    m_pointsBox->Move(636, 448);
    m_pointsBox->SetFillColor(206, 214, 235);
    m_pointsBox->SetAlignment(UIEditCtrl_Custom::kAlignRight);
    // Ten characters are enough for 2147483647, the largest signed 32-bit number.
    m_pointsBox->SetMaxLength(10);
    m_pointsBox->SetText("0");
    AddChild(m_pointsBox);

    // Cells fill row by row: i = 5 is column 2 of row 1, at x 358 and y 234. They stay hidden
    // until a refill message gives them a record.
    for (int i = 0; i < kPerPage; ++i) {
        auto* slot = new UICashShopWnd_Item;
        slot->Create(172, 126);
        slot->Move(8 + 175 * (i % kColumns), 107 + 127 * (i / kColumns));
        slot->SetShow(0);
        AddChild(slot);
        m_slots.push_back(slot);
    }
    m_cart = new UICashShopWnd_Cart;
    m_cart->Create(185, 350);
    m_cart->Move(537, 72);
    AddChild(m_cart);

    // The first selection only sets the buttons: storing the tab here would overwrite the
    // remembered one before the opening message reads it.
    m_refreshButton->SetEnable(m_tab == kSpecialTab);
    SendMsg(this, kRefillMsg, 0, 0, 0, 0);
}

// Choosing the current tab again keeps the list and page and only stores the tab. With the search
// tab no button matches, so all of them are unchecked and Refill reads the search list.
void UICashShopWnd::SelectTab(int tab)
{
    if (tab != m_tab) {
        for (const auto& [key, button] : m_tabButtons) {
            button->SendMsg(this, kSetChosenMsg, key == tab ? 1 : 0, 0, 0, 0);
        }
        // Must be set before the refill message, because Refill picks its list by m_tab.
        m_tab = tab;
        SendMsg(this, kRefillMsg, 0, 0, 0, 0);
    }
    StoreTab();
}

// The value is written only when the key exists or could be made; otherwise the earlier remembered
// tab stays, without a message.
void UICashShopWnd::StoreTab()
{
    m_refreshButton->SetEnable(m_tab == kSpecialTab);
    plat::RegistryStore& store = plat::Registry();
    if (store.CreateKey(plat::RegRoot::Machine, CategoryKey())) {
        store.SetNumber32(plat::RegRoot::Machine, CategoryKey(), kCategoryValue, std::uint32_t(m_tab));
    }
}

// Copies the records, so the shown list keeps its contents when the client state changes until the
// next refill. Records without an id are left out, and on the special tab also those whose sale
// state is -1.
void UICashShopWnd::Refill()
{
    m_shown.clear();
    for (int i = 0; i < g_clientState.GetCashShopTabCount(m_tab); ++i) {
        SItemInfo item = g_clientState.GetCashShopItemAt(m_tab, i);
        if (item.m_itemId.empty() || (m_tab == kSpecialTab && item.m_saleState == -1)) {
            continue;
        }
        m_shown.push_back(std::move(item));
    }
    m_page = 0;
    // Rounds up: 19 goods give (19 + 8) / 9 = 3 pages, and an empty list gives 0.
    m_pageCount = int((m_shown.size() + kPerPage - 1) / kPerPage);
    RefreshPage();
}

// Hides every cell first, since a refill message shows only the cells that get a record; the rest
// of a short last page would otherwise keep old goods.
void UICashShopWnd::RefreshPage()
{
    for (UICashShopWnd_Item* slot : m_slots) {
        slot->SetShow(0);
    }
    // Page 2 starts at record 18. Without pages the next and last buttons leave m_page at -1,
    // which is read here as the first page.
    const std::size_t first = m_page > 0 ? std::size_t(m_page) * kPerPage : 0;
    for (std::size_t k = 0; k < m_slots.size() && first + k < m_shown.size(); ++k) {
        m_slots[k]->SendMsg(this, kRefillMsg, reinterpret_cast<std::intptr_t>(&m_shown[first + k]), m_tab, 0, 0);
    }
    Invalidate();
}

// m_page counts from 0 and the text from 1: page 0 of 3 reads "^b1^/b / 3". The test for no pages
// also covers m_page being -1.
std::string UICashShopWnd::PageText() const
{
    if (m_pageCount == 0) {
        return "0 / 0";
    }
    char text[48];
    std::snprintf(text, sizeof text, "^b%d^/b / %d", m_page + 1, m_pageCount);
    return text;
}

// Search matches whole characters of the service's code page only: a query byte must not
// match the trail byte of a double-byte character.
void UICashShopWnd::Search()
{
    const std::string query = m_searchBox->GetText();
    // An untouched hint counts as no query.
    if (query.empty() || query == GetMsgString(kHintMsg)) {
        return;
    }
    // The old results go before the new search, so a search that finds nothing leaves the client
    // state's search list empty, while the window keeps showing its current goods and page.
    g_clientState.ClearCashShopTab(kSearchTab);
    auto& found = g_clientState.m_cashShopTabs[kSearchTab];
    const int codePage = LanguageCodePage();
    // Runs over tabs 0 to 7; the goods of the special tab are not searched.
    for (int tab = 0; tab < kSpecialTab; ++tab) {
        for (const SItemInfo& item : g_clientState.m_cashShopTabs[std::size_t(tab)]) {
            if (UIItemStoreListWnd::FindOnCharBoundary(item.GetAuxText(), query, codePage)
                && !g_clientState.HasCashShopItem(item.ItemIdNumber())) {
                found.push_back(item);
            }
        }
    }
    if (found.empty()) {
        GetUIHost().ShowMsgBox(GetMsgString(1069), kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    m_shown.assign(found.begin(), found.end());
    // Set directly and not through SelectTab, so the search tab is not stored. The next open or
    // balance message goes back to the remembered tab.
    m_tab = kSearchTab;
    m_page = 0;
    m_pageCount = int((m_shown.size() + kPerPage - 1) / kPerPage);
    // No button stands for the search results, so the whole row is unchecked.
    for (const auto& [key, button] : m_tabButtons) {
        button->SendMsg(this, kSetChosenMsg, 0, 0, 0, 0);
    }
    RefreshPage();
}

// The checks run before the question is asked: a filled cart, a readable points entry, no more
// points than the total, and enough money. Each failed check after the first shows its own box and
// sends nothing.
void UICashShopWnd::Buy()
{
    if (m_cart->Records().empty()) {
        return;
    }
    UIHost& host = GetUIHost();
    const std::optional<std::int32_t> points = ReadFreeCashEntry(m_pointsBox->GetText());
    // Taken from the cart in 64 bits and not from m_cartTotal, which is the 32-bit figure for
    // display.
    const std::int64_t total = m_cart->Total();
    if (!points) {
        host.ShowMsgBox(GetMsgString(1254), kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    if (*points > total) {
        host.ShowMsgBox(GetMsgString(1860), kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    // With a total of 500 and 200 points, message 1312 gets 300 and 200; with 0 points, message
    // 1253 gets 500.
    const std::string question = *points > 0 ? FormatMsg(1312, total - *points, *points) : FormatMsg(1253, total);
    // The sum is made in 64 bits so two large balances cannot overflow. Cash 250 and 200 points do
    // not cover 500.
    if (total > std::int64_t(m_cash) + *points) {
        host.ShowMsgBox(GetMsgString(1254), kMsgBoxKindOk, "메시지", 280, 120);
        return;
    }
    // Both are noted before the box for comparison after it. The serial has to be compared first:
    // if the window is gone, m_cartRevision must not be read, and the short-circuit of the test
    // below ensures that.
    const std::uint32_t serial = GetSerial();
    const std::uint32_t revision = m_cartRevision;
    if (host.ShowMsgBox(question, kMsgBoxKindYesNo, "메시지", 280, 120) != kMsgBoxAnswerYes) {
        return;
    }
    // The box ran frames: the window may be gone, or a balance message may have emptied the cart.
    if (host.FindWindowBySerial(serial) != this || revision != m_cartRevision) {
        return;
    }
    std::vector<SCashShopPurchaseEntry> records;
    for (const SItemInfo& item : m_cart->Records()) {
        records.push_back({ item.ItemIdNumber(), item.m_count, std::uint16_t(item.m_saleState) });
    }
    // Nothing is sent when no packet could be built. The cart is not emptied here; the balance
    // message does that.
    if (const auto packet = BuildCashShopPurchase(*points, records)) {
        SendWindowVariablePacket(*packet);
    }
}

// Sends one 10-byte packet per record, with the account id at offset 2 and the item id at offset
// 6. It reads the client state's list, so goods that Refill left out are asked about too.
void UICashShopWnd::SendStockQueries()
{
    for (const SItemInfo& item : g_clientState.m_cashShopTabs[kSpecialTab]) {
        SendWindowTablePacket(kStockQueryPacket, 10, [&](CPacketWriter& packet) {
            packet.U32(2, std::uint32_t(g_clientState.m_accountId));
            packet.U32(6, std::uint32_t(item.ItemIdNumber()));
        });
    }
}

// The script function has to run first, because MakeIndicators makes one indicator per entry
// present. AddBannerEntry looks the shop up by window id, so the window must already be registered
// with the host when this runs.
void UICashShopWnd::FillBanner()
{
    CLuaBridge* lua = MainLuaBridge();
    if (!lua || !lua->Call("set_cashshop_banner", "")) {
        return;
    }
    m_banner->MakeIndicators();
    Invalidate();
}

// The page buttons leave the switch by break and share the RefreshPage at the end; all other cases
// return on their own.
void UICashShopWnd::PressButton(UIWindow* sender, int id)
{
    switch (id) {
    case kCloseButton:
        GetUIHost().DeleteWindow(kWindowId);
        return;
    case kTabButton:
        for (const auto& [key, button] : m_tabButtons) {
            if (button == sender) {
                SelectTab(key);
                return;
            }
        }
        // Reached when the sender is not in the tab row: the current tab is kept and stored.
        StoreTab();
        return;
    case kBuyButton:
        Buy();
        return;
    case kTopUpButton:
        OpenCashShopAddress(GetMsgString(3301));
        return;
    case kPrevPageButton:
        m_page = std::max(m_page - 1, 0);
        break;
    case kNextPageButton:
        // Stops at the last page: with 3 pages, page 2 stays 2.
        m_page = m_page + 1 < m_pageCount ? m_page + 1 : m_pageCount - 1;
        break;
    case kFirstPageButton:
        m_page = 0;
        break;
    case kLastPageButton:
        m_page = m_pageCount - 1;
        break;
    case kSearchButton:
        Search();
        return;
    case kEmptyCartButton:
        // The cart's Clear sends no total message, so the shown total is set to 0 here. The new
        // revision makes a purchase question that is still open send nothing.
        m_cartTotal = 0;
        ++m_cartRevision;
        m_cart->Clear();
        Invalidate();
        return;
    case kRefreshButton:
        SendStockQueries();
        return;
    default:
        return;
    }
    RefreshPage();
}

std::intptr_t UICashShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        if (sender && sender == m_searchBox) {
            Search();
        }
        return 0;
    case kButtonMsg:
        PressButton(sender, int(value1));
        return 0;
    case kRefillMsg:
        Refill();
        return 0;
    // The record belongs to the sender, so a copy is handed on: the cart may show a box, and its
    // frames may replace the sender's record. One piece is added per message.
    case kAddMsg:
        if (value1 != 0) {
            const SItemInfo item = *reinterpret_cast<const SItemInfo*>(value1);
            m_cart->SendMsg(this, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), 1, 0, 0);
        }
        return 0;
    case kBannerMsg:
        FillBanner();
        return 0;
    case kFinishDropMsg:
        FinishDrop();
        return 0;
    // Both messages carry the cash in value1 and the points in value2. Either one also resets the
    // points entry and empties the cart, through the same path as the empty button.
    case kOpenMsg:
    case kBalanceMsg:
        SelectTab(StoredTab());
        m_cash = std::int32_t(value1);
        m_points = std::int32_t(value2);
        m_pointsBox->SetText("0");
        SendMsg(this, kButtonMsg, kEmptyCartButton, 0, 0, 0);
        return 0;
    case kTotalMsg:
        m_cartTotal = std::int32_t(value1);
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Once a frame the hint is put back into an emptied search box, and typed text turns black.
void UICashShopWnd::OnProcess()
{
    const std::string hint = GetMsgString(kHintMsg);
    if (m_searchBox->GetText().empty()) {
        m_searchBox->SetText(hint);
        m_searchBox->SetTextColor(177, 177, 177, -1);
    } else if (m_searchBox->GetText() != hint) {
        m_searchBox->SetTextColor(0, 0, 0, -1);
    }
    // An emptied entry becomes "0" again, so Buy normally finds a number there.
    if (m_pointsBox->GetText().empty()) {
        m_pointsBox->SetText("0");
    }
    // This call drives the banner's rotation.
    m_banner->OnProcess();
    // The time left on special goods changes without any message, so shown cells are redrawn each
    // frame.
    if (m_tab == kSpecialTab) {
        for (UICashShopWnd_Item* slot : m_slots) {
            if (slot->IsShown()) {
                slot->Invalidate();
            }
        }
    }
}

void UICashShopWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(CashShopPath("img_shop_bg.bmp")), false);
    DrawTitleBar(true, GetMsgString(3288), GetWidth());
    TextOutFormattedLine(247, 494, PageText(), 43, kPageTextCentred, 0, 12, 0x6B2921, false);
    // The black text one pixel right and down is the shadow, so it must be drawn before the white
    // one.
    TextOutCentered(538, 27, GetMsgString(3289), 185, 0, 14, 0x000000, true);
    TextOutCentered(537, 26, GetMsgString(3289), 185, 0, 14, 0xFFFFFF, true);
    TextOutRightAligned(627, 51, std::to_string(m_cash), -1, 0, 12, 0xFFFFFF, true);
    TextOut(550, 434, GetMsgString(3303), -1, 0, 12, 0);
    TextOutRightAligned(708, 434, std::to_string(m_points) + " C", -1, 0, 12, 0);
    TextOut(550, 450, GetMsgString(3304), -1, 0, 12, 0);
    TextOut(550, 466, GetMsgString(3305), -1, 0, 12, 0);
    TextOutRightAligned(708, 466, std::to_string(m_cash) + " C", -1, 0, 12, 0);
    TextOutCentered(552, 492, std::to_string(m_cartTotal) + " C", 154, 0, 14, 0xFFFFFF, true);
}

// Takes goods dragged out of the cart. While the trade window is open the drop is left to the base
// class; a drag from a goods cell that ends here is just ended.
void UICashShopWnd::OnDropItem(int x, int y, SItemDragRecord* item)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(kTradeWindowId)) {
        UIFrameWnd::OnDropItem(x, y, item);
        return;
    }
    if (!GetGameModeView() || !item) {
        return;
    }
    // With 3 pieces in the row the count window opens with 3 as its number; a single piece skips
    // the question and goes straight to FinishDrop.
    if (item->m_kind == kDragFromPurchaseCart && item->m_count > 1) {
        host.ShowWindow(kCountWindowId, 1);
        if (UIWindow* count = host.GetWindow(kCountWindowId)) {
            count->SendMsg(this, kCountWindowMsg, kPurposeOutOfCart, item->m_count, 0, 0);
            return;
        }
    } else if (item->m_kind == kDragFromPurchaseCart) {
        SendMsg(this, kFinishDropMsg, 0, 0, 0, 0);
        return;
    }
    EndCashShopDrag();
}

// Carries out the drag by its kind: from a goods cell into the cart, or out of the cart. It reads
// the count from the view's drag record, and every way out ends the drag.
void UICashShopWnd::FinishDrop()
{
    IGameModeView* view = GetGameModeView();
    SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (!drag) {
        EndCashShopDrag();
        return;
    }
    // The drag record carries the item id as text.
    SItemInfo probe;
    probe.m_itemId = drag->m_itemName;
    const int dragged = probe.ItemIdNumber();
    if (drag->m_kind == kDragFromStorage) {
        const auto shown = std::find_if(
            m_shown.begin(), m_shown.end(), [&](const SItemInfo& item) { return item.ItemIdNumber() == dragged; });
        int count = drag->m_count;
        // Only special goods have a stock limit here; on other tabs the dragged count goes to the
        // cart unchanged.
        if (m_tab == kSpecialTab && shown != m_shown.end()) {
            UIHost& host = GetUIHost();
            if (shown->m_count <= 0) {
                host.ShowMsgBox(GetMsgString(2523), kMsgBoxKindOk, "메시지", 280, 120);
                EndCashShopDrag();
                return;
            }
            // Pieces already in the cart count against the stock, so repeated drags cannot go past
            // it.
            const SItemInfo* inCart = m_cart->Find(dragged);
            const SOfferCap cap = CapOfferDrag(shown->m_count, inCart ? inCart->m_count : 0, count);
            if (cap.capped) {
                host.ShowMsgBox(FormatMsg(2524, shown->m_count), kMsgBoxKindOk, "메시지", 280, 120);
            }
            if (cap.count < 1) {
                EndCashShopDrag();
                return;
            }
            count = cap.count;
        }
        if (shown != m_shown.end() && count > 0) {
            const SItemInfo item = *shown;
            m_cart->SendMsg(this, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), count, 0, 0);
        }
    } else if (drag->m_kind == kDragFromPurchaseCart) {
        if (const SItemInfo* record = m_cart->Find(dragged)) {
            // Dragging 2 of 5 sends -2 and leaves 3. Dragging all 5 has to be a removal, because
            // the cart's change message never lowers a count below 1.
            if (record->m_count > drag->m_count) {
                const SItemInfo item = *record;
                m_cart->SendMsg(
                    this, UICashShopWnd_Cart::kChangeMsg, reinterpret_cast<std::intptr_t>(&item), -drag->m_count, 0, 0);
            } else {
                m_cart->SendMsg(this, UICashShopWnd_Cart::kRemoveMsg, dragged, 0, 0, 0);
            }
        }
    }
    EndCashShopDrag();
}
