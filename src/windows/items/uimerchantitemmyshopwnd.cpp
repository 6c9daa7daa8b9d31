/*
 * Shows the player's own open shop as an item grid with a sound box, a close button and, for kind
 * 1, a budget line. SendMsg is the hub: its cases refill the grid from
 * g_clientState.m_myShopItemList, rewrite the title, store the shop id or set the budget, and
 * replayed data goes through the same cases. ShowEndButton puts the window into its ended state,
 * and m_ended then decides what Close sends and whether a log window opens. Close and EndShop both
 * delete the window, so no member may be used after them.
 */
#include "windows/items/uimerchantitemmyshopwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/replayblock.h"
#include "platform/clock.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/contentshooks.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr int kMyShopSellTitleMsg = 3237;
constexpr int kMyShopBuyTitleMsg = 1734;
constexpr int kMyShopSellTitleLabelMsg = 226;
constexpr int kMyShopSellSoundMsg = 2642;
constexpr int kMyShopBuySoundMsg = 2698;
constexpr int kMyShopBudgetMsg = 1735;
constexpr int kMyShopEndCaptionMsg = 2925;
constexpr int kMyShopEndQuestionMsg = 2926;
constexpr int kMyShopBuyBalloonMsg = 1736;
constexpr int kMyShopSellOptionsMsg = 2757;
constexpr int kMyShopSellLogWnd = 257;
constexpr int kMyShopBuyLogWnd = 258;
constexpr int kMyShopMsgRefill = 23;
constexpr int kMyShopMsgShopId = 28;
constexpr int kMyShopMsgTitle = 36;
constexpr int kMyShopMsgBudget = 119;
// The constructor hands one of the first two tags to the base according to kind; the budget has a
// tag of its own, which OnReplayValue checks.
constexpr std::uint16_t kMyShopSellTag = 21000;
constexpr std::uint16_t kMyShopBuyTag = 21050;
constexpr std::uint16_t kMyShopBudgetTag = 21052;

} // namespace

// Any kind other than 1 becomes 0, so a stray value gives the vending shop and not an undefined
// third form.
UIMerchantItemMyShopWnd::UIMerchantItemMyShopWnd(int kind)
    : UIVendingGridWnd(kind == 1 ? kBuyWindowId : kSellWindowId, kind == 1 ? 1 : 0,
        kind == 1 ? kMyShopBuyTag : kMyShopSellTag, kCornerGrip)
{
}

void UIMerchantItemMyShopWnd::OnCreate(int width, int height)
{
    // m_budgetText stays null for kind 0, which is why PlaceBottom and SetBudget test it first.
    if (m_kind == 1) {
        m_budgetText = new UIStaticText;
        m_budgetText->Create(160, 15);
        m_budgetText->SetText(FormatMsg(kMyShopBudgetMsg, "0"), 0);
        AddChild(m_budgetText);
    }
    MakeTitle(240, GetMsgString(m_kind == 1 ? kMyShopBuyTitleMsg : kMyShopSellTitleMsg));
    MakeGripAndScrollBar();
    m_soundBox = new UICheckBox;
    m_soundBox->SetBitmapEx("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp",
        GetMsgString(m_kind == 0 ? kMyShopSellSoundMsg : kMyShopBuySoundMsg));
    m_soundBox->Create(240, 12);
    m_soundBox->FitToCaption();
    m_soundBox->SetId(kSoundBox);
    // The box starts from the client-wide flag, so the choice carries over from one shop window to
    // the next.
    m_soundBox->SetCheckQuiet(g_clientState.m_noSoundEffectInItemSellWnd != 0 ? 1 : 0);
    AddChild(m_soundBox);
    m_closeButton = AddStateButton<UIBitmapButton>(
        *this, kCloseButton, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_close"));
    // Integer division drops a slot that would not fit whole: with a pitch of 32, 100 free pixels
    // would give 3 columns.
    m_columnCount = (width - kGridLeft) / kSlotPitch;
    m_rowCount = (height - 38) / kSlotPitch;
    // The budget line and the sound box get their position here, not at their creation.
    PlaceBottom();
    SendMsg(this, kMyShopMsgRefill, 0, 0, 0, 0);
}

// Runs from OnCreate, after a resize and from ShowEndButton, so each child is tested: the end
// button does not exist until the shop has ended.
void UIMerchantItemMyShopWnd::PlaceBottom()
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_budgetText) {
        m_budgetText->Move(12, height - 26);
    }
    if (m_soundBox) {
        // With kind 1 the budget line already sits at height - 26, so the box goes lower than it
        // does for kind 0.
        m_soundBox->Move(12, m_kind == 0 ? height - 18 : height - 12);
    }
    if (m_closeButton) {
        m_closeButton->Move(width - 61, height - 24);
    }
    if (m_endButton) {
        // The button's right edge lands at width - 66, which leaves 5 pixels before the close
        // button at width - 61.
        m_endButton->Move(width - m_endButton->GetWidth() - 66, height - 24);
    }
}

void UIMerchantItemMyShopWnd::ResizeTo(int width, int height)
{
    // The base goes first, because PlaceBottom reads the size back through GetWidth and GetHeight.
    UIVendingGridWnd::ResizeTo(width, height);
    PlaceBottom();
}

void UIMerchantItemMyShopWnd::Refill()
{
    RefillFrom(g_clientState.m_myShopItemList);
}

void UIMerchantItemMyShopWnd::SetBudget(std::int32_t budget)
{
    m_budget = budget;
    if (m_budgetText) {
        m_budgetText->SetText(FormatMsg(kMyShopBudgetMsg, FormatNumberWithCommas64(budget)), 0);
        m_budgetText->Move(12, GetHeight() - 26);
    }
}

void UIMerchantItemMyShopWnd::SetShopOpenTime(std::uint32_t seconds)
{
    // Starts from the current millisecond clock; OnDraw asks for the remainder against the same
    // clock.
    m_countdown.Start(plat::Ms32(), CountdownLengthMs(seconds));
}

void UIMerchantItemMyShopWnd::OnReplayValue(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    std::int32_t budget = 0;
    // A payload with another tag or length is ignored, and the budget keeps its last value.
    if (tag == kMyShopBudgetTag && payload.size() == sizeof budget && TakeReplayInteger(payload, budget)) {
        SendMsg(this, kMyShopMsgBudget, budget, 0, 0, 0);
    }
}

void UIMerchantItemMyShopWnd::OnReplayContent()
{
    SendMsg(this, kMyShopMsgRefill, 0, 0, 0, 0);
    SendMsg(this, kMyShopMsgTitle, 0, 0, 0, 0);
}

void UIMerchantItemMyShopWnd::ShowEndButton()
{
    // From here on Close sends no close request and opens no log, and SendMsg lets the end button
    // through.
    m_ended = 1;
    // A second call reuses the button instead of adding another child.
    if (!m_endButton) {
        m_endButton = new UIBasicButton;
        m_endButton->SetText(42, GetMsgString(kMyShopEndCaptionMsg));
        m_endButton->SetId(kEndButton);
        AddChild(m_endButton);
    }
    // The flag outlives this window and the box that toggles it is hidden next, so it is put back
    // to 0 here.
    g_clientState.m_noSoundEffectInItemSellWnd = 0;
    if (m_soundBox) {
        m_soundBox->SetShow(0);
    }
    PlaceBottom();
    Invalidate();
}

void UIMerchantItemMyShopWnd::Close()
{
    UIHost& host = GetUIHost();
    // Kind, id and position are copied now, because the log window is made and placed after this
    // window is gone.
    const int kind = m_kind;
    const int id = WindowId();
    const int x = GetX();
    const int y = GetY();
    if (m_ended == 0) {
        host.SendModeMsg(kind == 0 ? GMSG_REQ_VENDING_CLOSE : GMSG_REQ_BUYING_CLOSE, 0, 0, 0, 0);
    }
    host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
    const bool ended = m_ended != 0;
    // Nothing of this window is touched past its deletion.
    host.DeleteWindow(id);
    if (!ended) {
        if (UIWindow* log = host.MakeWindow(kind == 0 ? kMyShopSellLogWnd : kMyShopBuyLogWnd)) {
            log->Move(x, y);
            log->SetShow(1);
        }
    }
    // This runs for ended shops too, and before the shop list is cleared.
    if (IStoreBackup* backup = StoreBackup()) {
        backup->Save(kind);
    }
    g_clientState.ClearMyShopList();
}

void UIMerchantItemMyShopWnd::EndShop()
{
    // Any answer but yes sends nothing and keeps the window. Unlike Close, the yes path opens no
    // log and saves no backup.
    if (AskVendingBox(GetMsgString(kMyShopEndQuestionMsg), kMsgBoxKindYesNo) != kMsgBoxAnswerYes) {
        return;
    }
    UIHost& host = GetUIHost();
    // Read again after the box: its frames may have changed the shop.
    host.SendModeMsg(GMSG_REQ_A80, m_shopId, 0, 0, 0);
    host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
    host.DeleteWindow(WindowId());
}

std::intptr_t UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButton || value1 == kSoundBox || value1 == kEndButton) {
            // Recorded before the action, because Close and EndShop delete the window.
            RecordWindowEvent(static_cast<std::int32_t>(value1), 0, 0, 0);
        }
        if (value1 == kCloseButton) {
            Close();
        } else if (value1 == kSoundBox) {
            // Flips the flag itself instead of reading the box: 0 becomes 1, any other value
            // becomes 0.
            g_clientState.m_noSoundEffectInItemSellWnd = g_clientState.m_noSoundEffectInItemSellWnd != 0 ? 0 : 1;
        } else if (value1 == kEndButton && m_ended != 0) {
            EndShop();
        }
        return 0;
    case kMyShopMsgRefill:
        Refill();
        return 0;
    case kMyShopMsgShopId:
        m_shopId = static_cast<std::uint32_t>(value1);
        return 0;
    case kMyShopMsgTitle:
        if (m_title) {
            // A shop titled Potions gives the label followed by " : Potions". Kind 0 uses a
            // different message here than for the title set in OnCreate.
            m_title->SetTextEllipsis(GetMsgString(m_kind == 1 ? kMyShopBuyTitleMsg : kMyShopSellTitleLabelMsg)
                + std::string(" : ") + g_clientState.m_own.m_myShopTitle);
        }
        return 0;
    case kMyShopMsgBudget:
        SetBudget(static_cast<std::int32_t>(value1));
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantItemMyShopWnd::OnProcess()
{
    UIVendingGridWnd::OnProcess();
    // Without a redraw on each process pass the countdown text would stand still between other
    // changes.
    Invalidate();
}

void UIMerchantItemMyShopWnd::OnDraw()
{
    UIItemBaseWnd::OnDraw();
    const std::uint32_t remaining = m_countdown.RemainingMs(plat::Ms32());
    if (remaining == 0) {
        return;
    }
    const int height = GetHeight();
    if (m_kind == 1) {
        // The smaller font and lower line keep the countdown clear of the budget line, which only
        // kind 1 has.
        TextOut(12, height - 12, FormatCountdown(remaining), 0, 0, 11, CountdownColor(remaining));
    } else {
        TextOut(20, height - 20, FormatCountdown(remaining), 0, 0, 12, CountdownColor(remaining));
    }
}

void UIMerchantItemMyShopWnd::OnLBtnDown(int x, int y)
{
    // Presses below the title strip are dropped, so items cannot be picked up from this grid.
    if (y < kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIMerchantItemMyShopWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // Index 0 marks a cell without an item.
    if (item.m_index == 0) {
        return;
    }
    const std::string price = FormatNumberWithCommas64(item.m_salePrice);
    std::string text;
    // Kind 1 adds the wanted count to name and price. Kind 0 adds the option count, but just for
    // identified items that have options.
    if (m_kind == 1) {
        text = FormatMsg(kMyShopBuyBalloonMsg, item.GetFullName(), price, item.m_count);
    } else if (item.m_isIdentified != 0 && item.m_optionCount > 0) {
        text = FormatMsg(kMyShopSellOptionsMsg, item.GetFullName(), item.m_optionCount, price);
    } else {
        text = item.GetFullName() + " " + price + " Dazo";
    }
    ShowCellBalloon(x, y, text, CClientState::GetItemNameColor(item));
}

void UIMerchantItemMyShopWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowItemInfo(item);
    }
}
