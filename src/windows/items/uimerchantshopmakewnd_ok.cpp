// The set-up window's checks: the live price formatting, the price check when a row loses the
// focus, OK, and the store backup.
#include "windows/items/uimerchantshopmakewnd.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "nlib/leadingint.h"
#include "nlib/saturating.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/contentshooks.h"
#include "windows/items/uieditctrlwheel.h"
#include "windows/items/vendingrules.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Turns what the player typed into a checked shop and sends it off, or fills the edits from a
// store backup. For a vending shop OnProcess watches the edit focus each frame: the focused price
// is reformatted as its length changes, and CommitPrice checks a row when the focus leaves it.
// Confirm reads all rows again from the edits, and only when every check has passed does it write
// prices and counts to the client state and ask for the opening or enter the place mode. The
// checks ask through boxes that can run frames, so tracking fields must be right before a box
// opens.
constexpr int kShopOkChatRoomWnd = 27;
constexpr int kShopOkChatRoomMakeWnd = 28;
constexpr int kShopOkRefusedMsg = 587;
constexpr int kShopOkNotNumberMsg = 602;
constexpr int kShopOkUnidentifiedMsg = 603;
constexpr int kShopOkZeroPriceMsg = 604;
constexpr int kShopOkHighPriceMsg = 2467;
constexpr int kShopOkSellEmptyMsg = 2494;
constexpr int kShopOkBuyEmptyMsg = 1724;
constexpr int kShopOkBuyZeroPriceMsg = 1725;
constexpr int kShopOkBuyHighPriceMsg = 1726;
constexpr int kShopOkCountZeroMsg = 1727;
constexpr int kShopOkCountHighMsg = 1728;
constexpr int kShopOkBudgetZeroMsg = 1730;
constexpr int kShopOkBudgetMoneyMsg = 1731;
constexpr int kShopOkTotalMsg = 1870;
constexpr int kShopOkNoTitleMsg = 225;
constexpr int kShopOkMannerMsg = 14;
constexpr int kShopOkConfirmMsg = 2473;
constexpr int kShopOkUnitAMsg = 2474;
constexpr int kShopOkPieceAMsg = 2475;
constexpr int kShopOkUnitBMsg = 2476;
constexpr int kShopOkPieceBMsg = 2477;
constexpr int kShopOkQuestionMsg = 2478;
// Highest price that typing or leaving a row accepts; a larger one is lowered to this after a yes.
constexpr std::int64_t kShopOkHighPrice = 1000000000;
// Highest price per piece in a buying store; there a larger one is refused outright, with no
// question.
constexpr std::int64_t kShopOkBuyMostPrice = 99990000;
constexpr std::int64_t kShopOkMostCount = 9999;
constexpr std::int64_t kShopOkInt32Most = std::numeric_limits<std::int32_t>::max();
constexpr int kShopOkJapanService = 2;

// The units used to spell out a price are read from the message table, so they can differ with the
// game data and may come out as 0.
int ShopOkNumberOfMsg(int id)
{
    return ReadLeadingInt(GetMsgString(id));
}

} // namespace

// The colour is taken apart from the lowest byte up, and the color.b value goes along as the
// fourth argument. Callers that track the text must read it back afterwards, because the commas
// change its length.
void UIMerchantShopMakeWnd::ShowFormattedPrice(UIEditCtrl& edit, std::int64_t price)
{
    const SMoneyColor color = GetMoneyColor(price);
    edit.SetTextColor(static_cast<int>(color.a & 0xFF), static_cast<int>(color.a >> 8 & 0xFF),
        static_cast<int>(color.a >> 16 & 0xFF), static_cast<std::int32_t>(color.b));
    edit.SetText(FormatNumberWithCommas64(price));
}

int UIMerchantShopMakeWnd::FocusedPriceRow() const
{
    const UIWindow* focus = GetUIHost().GetFocusEdit();
    for (int row = 0; row < kPriceSlots; ++row) {
        // Slots without an edit hold null, so a null focus has to be ruled out first or it would
        // match one of them.
        if (focus && m_priceEdits[static_cast<std::size_t>(row)] == focus) {
            return row;
        }
    }
    return -1;
}

// Lenient reading for drawing: a missing edit or a text that is no number counts as 0. Confirm and
// CommitPrice read the text themselves because they must tell a bad number from a real 0.
std::int64_t UIMerchantShopMakeWnd::PriceOfRow(int row) const
{
    UIEditCtrl* edit = PriceEdit(row);
    return edit ? ReadVendingNumber(edit->GetText()).value_or(0) : 0;
}

void UIMerchantShopMakeWnd::OnProcess()
{
    UIFrameWnd::OnProcess();
    // While a box is open the focus is not in the price edits, and handling that as a change of
    // row would start a second check inside the first.
    if (m_kind != 0 || GetUIHost().IsModalOpen()) {
        return;
    }
    const int row = FocusedPriceRow();
    if (row != m_focusedRow) {
        if (UIEditCtrl* edit = PriceEdit(row)) {
            // The new row's text is remembered before CommitPrice runs, so that FormatFocusedPrice
            // compares against this row and not the one just left.
            m_previousPriceText = edit->GetText();
            m_lastPriceLength = m_previousPriceText.size();
        }
        // The result is not needed here. After a refusal the focused row stays the old one, so the
        // next frame comes back to it, finds "0" in its edit, and can then move on.
        CommitPrice(row);
        InvalidateAll();
        return;
    }
    if (row >= 0) {
        FormatFocusedPrice();
    }
}

// Reformats the price while it is typed. Typing a 4 after "123" gives length 4 against the
// remembered 3, so the text becomes "1,234" and 5 is remembered.
void UIMerchantShopMakeWnd::FormatFocusedPrice()
{
    UIEditCtrl* edit = PriceEdit(m_focusedRow);
    if (!edit) {
        return;
    }
    const std::string text = edit->GetText();
    // A change is noticed by length alone, so each SetText on this edit must be followed by an
    // update of the remembered length, or the next frame would take it for typing. An empty text
    // is left alone so that the player can clear the edit.
    if (text.size() == m_lastPriceLength || text.empty()) {
        return;
    }
    // Recorded before any box: the frames a box runs must not ask again.
    m_lastPriceLength = text.size();
    const std::optional<std::int64_t> typed = ReadVendingNumber(text);
    // Goes back to the last accepted text and its length, and returns the focus, which the box may
    // have taken.
    const auto restore = [&] {
        edit->SetText(m_previousPriceText);
        m_lastPriceLength = m_previousPriceText.size();
        GetUIHost().SetFocusEdit(edit);
    };
    if (!typed) {
        AskVendingBox(GetMsgString(kShopOkNotNumberMsg), kMsgBoxKindOk);
        restore();
        return;
    }
    // A negative number is treated as 0. Above 1,000,000,000 a yes lowers the price to that limit,
    // and any other answer brings back the previous text.
    std::int64_t price = std::max<std::int64_t>(*typed, 0);
    if (price > kShopOkHighPrice) {
        if (AskVendingBox(GetMsgString(kShopOkHighPriceMsg), kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
            restore();
            return;
        }
        price = kShopOkHighPrice;
    }
    ShowFormattedPrice(*edit, price);
    m_previousPriceText = edit->GetText();
    m_lastPriceLength = m_previousPriceText.size();
    // Replacing the text can leave the caret inside the number once commas are added; typing has
    // to go on at the end.
    edit->MoveCaretToEnd();
}

// The focused row changes only after all questions are answered. On a refusal it stays and the
// edit becomes "0", which passes the number and limit checks on the next try, so the same question
// is not asked again.
bool UIMerchantShopMakeWnd::CommitPrice(int newRow)
{
    UIEditCtrl* edit = PriceEdit(m_focusedRow);
    // With no row focused, or with the price check switched off, there is nothing to ask and only
    // the focused row moves. The text is neither checked nor reformatted then.
    if (!edit || g_clientState.m_noWarningPriceCheck != 0) {
        m_focusedRow = newRow;
        return true;
    }
    // A copy is taken, so the name stays usable even if the list changes while a box is open. A
    // row past the end of the list gets an empty record.
    const SItemInfo item = m_focusedRow < static_cast<int>(m_itemList.size())
        ? m_itemList[static_cast<std::size_t>(m_focusedRow)]
        : SItemInfo {};
    const std::optional<std::int64_t> typed = ReadVendingNumber(edit->GetText());
    if (!typed) {
        AskVendingBox(GetMsgString(kShopOkNotNumberMsg), kMsgBoxKindOk);
        edit->SetText("0");
        return false;
    }
    std::int64_t price = std::max<std::int64_t>(*typed, 0);
    if (price > kShopOkHighPrice) {
        if (AskVendingBox(GetMsgString(kShopOkHighPriceMsg), kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
            edit->SetText("0");
            return false;
        }
        price = kShopOkHighPrice;
    }
    const int unitA = ShopOkNumberOfMsg(kShopOkUnitAMsg);
    const int unitB = ShopOkNumberOfMsg(kShopOkUnitBMsg);
    // Prices of at least the smaller unit are spelled out for the player to confirm. If the units
    // were 100,000,000 and 10,000, a price of 123,456,789 would be asked as 1 and 2,345, and the
    // part below the smaller unit would not be mentioned. Without a usable smaller unit the
    // question is skipped.
    if (unitB > 0 && price >= unitB) {
        // Each piece needs its divisor above 0: the numbers are game data.
        std::string question = FormatMsg(kShopOkConfirmMsg, item.GetBaseName());
        std::int64_t rest = price;
        if (unitA > 0) {
            question += FormatMsg(kShopOkPieceAMsg, price / unitA);
            rest = price % unitA;
        }
        question += FormatMsg(kShopOkPieceBMsg, rest / unitB);
        question += GetMsgString(kShopOkQuestionMsg);
        if (AskVendingBox(question, kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
            edit->SetText("0");
            return false;
        }
    }
    ShowFormattedPrice(*edit, price);
    m_focusedRow = newRow;
    if (UIEditCtrl* next = PriceEdit(newRow)) {
        // The row being entered goes back to plain black; the money colour returns when its price
        // is formatted.
        next->SetTextColor(0, 0, 0, -1);
        FocusEdit(next);
    } else {
        GetUIHost().SetFocusEdit(nullptr);
    }
    return true;
}

// Runs the checks in a fixed order and stops at the first one that fails, leaving the window open
// for correction. Nothing reaches the client state's shop list before the last check, so a refusal
// leaves that list as it was.
void UIMerchantShopMakeWnd::Confirm()
{
    UIHost& host = GetUIHost();
    // A shop cannot be set up while a chat room or its set-up window is open. A reopen is answered
    // with the request of its kind; a new shop just loses its window, and after that delete
    // nothing of this object may be used, hence the immediate return.
    if (host.GetWindow(kShopOkChatRoomWnd) || host.GetWindow(kShopOkChatRoomMakeWnd)) {
        AskVendingBox(GetMsgString(kShopOkRefusedMsg), kMsgBoxKindOk);
        if (m_reopen != 0) {
            host.SendModeMsg(m_kind == 0 ? GMSG_REQ_A8C : GMSG_REQ_A94, 0, 0, 0, 0);
        } else {
            host.DeleteWindow(WindowId());
        }
        return;
    }
    // Pressing OK may come before OnProcess has seen the focus leave the row, so the row still
    // being edited is checked here first. The -1 also takes the focus out of the price edits.
    if (m_kind == 0 && !CommitPrice(-1)) {
        return;
    }
    const auto refuse = [](int msg, const SItemInfo* item = nullptr) {
        AskVendingBox(item ? FormatMsg(msg, item->GetFullName()) : std::string(GetMsgString(msg)), kMsgBoxKindOk);
    };
    if (m_itemList.empty()) {
        refuse(m_kind == 0 ? kShopOkSellEmptyMsg : kShopOkBuyEmptyMsg);
        return;
    }
    // Rows past the edit slots have no price to read, so at most 13 rows of a vending shop or 5 of
    // a buying store are taken.
    const int rows = std::min(static_cast<int>(m_itemList.size()), SlotCount());
    std::vector<std::int64_t> prices(static_cast<std::size_t>(rows), 0);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(rows), 0);
    bool zeroPrice = false;
    bool highPrice = false;
    for (int row = 0; row < rows; ++row) {
        const SItemInfo& item = m_itemList[static_cast<std::size_t>(row)];
        UIEditCtrl* edit = PriceEdit(row);
        const std::optional<std::int64_t> typed = ReadVendingNumber(edit ? edit->GetText() : std::string());
        if (!typed) {
            refuse(kShopOkNotNumberMsg);
            return;
        }
        // The price is later handed over as an int, so it is cut to the 32-bit limit first.
        const std::int64_t price = std::min(*typed, kShopOkInt32Most);
        prices[static_cast<std::size_t>(row)] = price;
        if (m_kind == 1) {
            if (price == 0 || price > kShopOkBuyMostPrice) {
                refuse(price == 0 ? kShopOkBuyZeroPriceMsg : kShopOkBuyHighPriceMsg, &item);
                return;
            }
        } else if (item.m_isIdentified == 0) {
            refuse(kShopOkUnidentifiedMsg);
            return;
        } else {
            // Doubtful prices are only noted in the loop, so the player is asked once for the
            // whole shop and not once per row. The high price counts only with the price check
            // off, since otherwise CommitPrice has already asked about it.
            zeroPrice = zeroPrice || price == 0;
            highPrice = highPrice || (g_clientState.m_noWarningPriceCheck != 0 && price > kShopOkHighPrice);
        }
    }
    if (zeroPrice && AskVendingBox(GetMsgString(kShopOkZeroPriceMsg), kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
        return;
    }
    if (highPrice && AskVendingBox(GetMsgString(kShopOkHighPriceMsg), kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
        return;
    }
    std::int32_t budget = 0;
    if (m_kind == 1) {
        std::int64_t total = 0;
        for (int row = 0; row < rows; ++row) {
            const SItemInfo& item = m_itemList[static_cast<std::size_t>(row)];
            UIEditCtrl* edit = CountEdit(row);
            const std::optional<std::int64_t> typed = ReadVendingNumber(edit ? edit->GetText() : std::string());
            if (!typed) {
                refuse(kShopOkNotNumberMsg);
                return;
            }
            const std::int64_t count = *typed;
            const std::int64_t held = g_clientState.FindItemByItemId(item.ItemIdNumber(), false).m_count;
            // The wanted count and the pieces already held may not pass 9,999 together: with 9,990
            // held, 9 is accepted and 10 is refused.
            if (count < 1 || count + held > kShopOkMostCount) {
                refuse(count < 1 ? kShopOkCountZeroMsg : kShopOkCountHighMsg, &item);
                return;
            }
            counts[static_cast<std::size_t>(row)] = count;
            // Price and count are both limited by now, so one product is at most 99,990,000 *
            // 9,999 and fits 64 bits with ease.
            total = SaturatingAdd(total, prices[static_cast<std::size_t>(row)] * count);
        }
        const std::optional<std::int64_t> typedBudget
            = ReadVendingNumber(m_budgetEdit ? m_budgetEdit->GetText() : std::string());
        if (!typedBudget) {
            refuse(kShopOkNotNumberMsg);
            return;
        }
        // The budget must be at least 1 and no more than the money the character has now.
        if (*typedBudget <= 0 || *typedBudget > g_clientState.m_own.m_money) {
            refuse(*typedBudget <= 0 ? kShopOkBudgetZeroMsg : kShopOkBudgetMoneyMsg);
            return;
        }
        // The full cost of all rows must fit a 32-bit number, whatever budget was typed.
        if (total > kShopOkInt32Most) {
            refuse(kShopOkTotalMsg);
            return;
        }
        budget = static_cast<std::int32_t>(*typedBudget);
    }
    const std::string title = m_titleEdit ? m_titleEdit->GetText() : std::string();
    if (title.empty()) {
        refuse(kShopOkNoTitleMsg);
        return;
    }
    if (!IsFreeOfMannerWords(title)) {
        refuse(kShopOkMannerMsg);
        return;
    }
    // For this service type a row whose price edit is empty is refused as not a number.
    if (GetServiceType() == kShopOkJapanService) {
        for (int row = 0; row < rows; ++row) {
            if (PriceEdit(row) && PriceEdit(row)->GetText().empty()) {
                refuse(kShopOkNotNumberMsg);
                return;
            }
        }
    }
    // All checks have passed: row n of the window becomes entry n of the client state's
    // shop-making list.
    for (int row = 0; row < rows; ++row) {
        g_clientState.SetShopItemPrice(row, static_cast<int>(prices[static_cast<std::size_t>(row)]));
        if (m_kind == 1) {
            g_clientState.SetShopItemCount(row, static_cast<int>(counts[static_cast<std::size_t>(row)]));
        }
    }
    // A reopened shop still needs its cell, so the window only enters the place mode here and no
    // opening request is sent. The prices are already stored at this point.
    if (m_reopen != 0) {
        SetPlaceMode(true);
    } else {
        // This points into the local title string and is good only until this method returns; a
        // receiver that needs the title longer must copy it.
        const auto titleArg = reinterpret_cast<std::intptr_t>(title.c_str());
        RecordShopTitle(m_kind, title);
        if (m_kind == 0) {
            host.SendModeMsg(GMSG_REQ_VENDING_OPEN, titleArg, 1, 0, 0);
        } else {
            host.SendModeMsg(GMSG_REQ_BUYING_OPEN, titleArg, 1, budget, 0);
        }
    }
    RecordEditTexts();
    // The title is remembered for ApplyBackup, which does nothing to the rows without one.
    g_rememberedShopTitle = title;
}

// Starts loading the backup for this account, character, world and shop kind. The rows are not
// touched here; ApplyBackup fills them.
void UIMerchantShopMakeWnd::ToggleBackup()
{
    if (!m_backupButton) {
        return;
    }
    // The button is greyed before the load and becomes usable again in ApplyBackup, so that one
    // load is finished before the next is asked for.
    m_backupButton->SetGreyed(true);
    IStoreBackup* backup = StoreBackup();
    if (!backup) {
        // The message is written once per program run, however often the button is pressed.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "quenmark: no store backup service to load the shop from\n");
        }
        return;
    }
    backup->Load(static_cast<std::uint32_t>(g_clientState.m_accountId),
        static_cast<std::uint32_t>(g_clientState.m_charId), g_clientState.m_worldName, m_kind);
}

void UIMerchantShopMakeWnd::ApplyBackup()
{
    // Without a remembered title the window and the lists stay as they are, and only the button is
    // released.
    if (g_rememberedShopTitle.empty()) {
        if (m_backupButton) {
            m_backupButton->SetGreyed(false);
        }
        return;
    }
    if (m_titleEdit) {
        m_titleEdit->SetText(g_rememberedShopTitle);
    }
    for (int row = 0; row < kPriceSlots; ++row) {
        if (UIEditCtrl* edit = PriceEdit(row)) {
            edit->SetText("0");
            // The vending shop's rows are locked until an entry fills them; the buying store's
            // stay open for typing.
            SetPriceEditEnabled(row, m_kind == 1);
        }
    }
    const bool buying = m_kind == 1;
    const int made = g_clientState.GetMyShopMakeItemCount();
    // Items already put on the shop go back to the mirror list before the make list is cleared;
    // clearing first would lose them from both.
    for (int n = 0; n < made; ++n) {
        g_clientState.AddMirrorItem(g_clientState.GetMyShopMakeItemAt(n), m_kind, 0);
    }
    g_clientState.ClearMyShopMakeList();
    IStoreBackup* backup = StoreBackup();
    // The rows the server allows, not the edit slots: a backup of a larger shop fills only
    // those, or the rest would open at price 0 behind no edit.
    const std::vector<SItemInfo> entries = backup ? backup->ApplyToMakeList(buying, m_rowCount) : std::vector<SItemInfo> {};
    const int placed = std::min(static_cast<int>(entries.size()), m_rowCount);
    for (int row = 0; row < placed; ++row) {
        const SItemInfo& entry = entries[static_cast<std::size_t>(row)];
        UIEditCtrl* edit = PriceEdit(row);
        if (!edit) {
            continue;
        }
        // Saved values are brought into range before they are shown: a price of -5 becomes 0, and
        // a count of 12,000 becomes 9,999.
        const std::int64_t price = std::clamp<std::int64_t>(entry.m_price, 0, kShopOkInt32Most);
        SetPriceEditEnabled(row, true);
        if (m_kind == 0) {
            ShowFormattedPrice(*edit, price);
        } else {
            // Buying prices are written as plain digits, so 1234567 gets no commas or money colour
            // here, unlike in the vending shop.
            edit->SetText(std::to_string(price));
            if (UIEditCtrl* countEdit = CountEdit(row)) {
                countEdit->SetText(std::to_string(std::clamp<std::int64_t>(entry.m_count, 0, kShopOkMostCount)));
            }
        }
        edit->SelectAll();
    }
    // Both windows are refilled only after the lists have changed, as this one works from its own
    // copy. The 0 means that no row was removed, so the prices just set are not shifted.
    SendMsg(this, 23, 0, 0, 0, 0);
    if (UIWindow* source = GetUIHost().GetWindow(m_kind == 0 ? 42 : 175)) {
        source->SendMsg(this, 23, 0, 0, 0, 0);
    }
    if (m_backupButton) {
        m_backupButton->SetGreyed(false);
    }
    if (backup) {
        // The loaded entries are dropped once they have been applied.
        backup->ClearItems();
    }
}
