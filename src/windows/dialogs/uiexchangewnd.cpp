/*
 * Runs a trade between the player and a partner: two item lists side by side, the money of each
 * side, and a lock that both must set before the exchange can be confirmed. Buttons and drops go
 * out as mode messages, and the answers come back through SendMsg, which sets the lock flags and
 * rebuilds the lists. Those flags steer the rest: they place the buttons, refuse drops and retire
 * the money edit. Items are copied from the client state on a rebuild message, while money is read
 * at each draw. For replays the state is written as tagged blocks and mostly fed back through the
 * same messages.
 */
#include "windows/dialogs/uiexchangewnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "appmode/mode.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/bytereader.h"
#include "nlib/leadingint.h"
#include "nlib/replayblock.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr int kExchangeControlMsg = 6;
constexpr int kExchangeRebuildMsg = 23;
// Offers whatever the current drag record holds and then ends the drag; OnDropItem sends it to its
// own window for a single item.
constexpr int kExchangeOfferDragMsg = 38;
constexpr int kExchangePartnerMsg = 50;
constexpr int kExchangeOwnLockedMsg = 51;
constexpr int kExchangePartnerLockedMsg = 52;
constexpr int kExchangeReplayMsg = 123;

// The count window and its message asking for the amount of a stack, in its trade purpose.
constexpr int kExchangeCountWindowId = 15;
constexpr int kExchangeCountPurposeMsg = 13;
constexpr int kExchangeCountForTrade = 5;
constexpr int kExchangeItemInfoWindowId = 12;
constexpr int kExchangeItemInfoShowMsg = 24;
constexpr int kExchangeChatWindowId = 1;
constexpr int kExchangeChatFocusMsg = 54;

constexpr int kExchangeTitleMsg = 206;
constexpr int kExchangeNotNumberMsg = 602;
constexpr int kExchangeCheckBoxLabelMsg = 1831;
constexpr int kExchangeScreenshotCaptionMsg = 1832;
constexpr int kExchangeOverCapMsg = 2467;
constexpr int kExchangeOptionsTooltipMsg = 2600;
constexpr const char* kExchangeBoxTitle = "메시지";
// Thirteen characters are just enough for 2,147,483,647, the largest amount OfferMoney can send,
// with its commas.
constexpr int kExchangeMoneyEditMaxBytes = 13;
// Added to a button's normal y, which is 23 above the bottom edge, this puts it 97 pixels below
// the window, where it can be neither seen nor clicked.
constexpr int kExchangeHiddenOffset = 120;
constexpr int kExchangeRightColumnX = 280;
constexpr int kExchangeServiceWithoutCode = 6;

// The offered money is held in 32 bits in the client state, so sums are made in 64 bits and cut to
// this limit.
constexpr std::int64_t kExchangeInt32Max = std::numeric_limits<std::int32_t>::max();

std::array<std::string, 3> ExchangeButtonNames(std::string_view stem)
{
    return PlainABNames("유저인터페이스\\btn_" + std::string(stem));
}

// Names the picture that OnDraw paints where a button belongs: "ok" gives btn_ok_dis.bmp.
std::string ExchangeDisabledName(std::string_view stem)
{
    return "유저인터페이스\\btn_" + std::string(stem) + "_dis.bmp";
}

// The edit wants its text colour as separate channels, lowest byte first: 0x112233 is passed as
// 0x33, 0x22, 0x11.
void SetExchangeMoneyColor(UIEditCtrl& edit, std::int64_t amount)
{
    const UIFrameWnd::SMoneyColor color = UIFrameWnd::GetMoneyColor(amount);
    edit.SetTextColor(int(color.a & 0xFF), int(color.a >> 8 & 0xFF), int(color.a >> 16 & 0xFF),
        static_cast<std::int32_t>(color.b));
}

} // namespace

UIExchangeWnd::UIExchangeWnd() = default;

UIExchangeWnd::~UIExchangeWnd() = default;

// Hidden items stay in the lists but take no row. OnDraw and FindRow must both skip them by this
// test, or the mouse would find a different item from the one drawn.
bool UIExchangeWnd::IsHiddenItem(const SItemInfo& item)
{
    return item.m_isDamaged != 0 && CClientState::IsItemId9001To9499(item.ItemIdNumber());
}

void UIExchangeWnd::OnCreate(int /*width*/, int height)
{
    SendMsg(nullptr, kExchangeRebuildMsg, 0, 0, 0, 0);
    // The flags must be cleared before LayoutButtons runs below, because it places the buttons by
    // them.
    m_ownLocked = m_partnerLocked = m_okPressed = m_exchangePressed = m_cancelPressed = 0;

    // The buttons are made at 0, 0 and get their real places from LayoutButtons.
    m_okButton = AddStateButton<UIBitmapButton>(*this, kOkButton, 0, 0, ExchangeButtonNames("ok"));
    m_exchangeButton = AddStateButton<UIBitmapButton>(*this, kExchangeButton, 0, 0, ExchangeButtonNames("exchange"));
    m_cancelButton = AddStateButton<UIBitmapButton>(*this, kCancelButton, 0, 0, ExchangeButtonNames("cancel"));
    LayoutButtons();

    m_moneyEdit = new UIEditCtrl;
    m_moneyEdit->Create(88, 16);
    m_moneyEdit->SetMaxLength(kExchangeMoneyEditMaxBytes);
    m_moneyEdit->Move(145, 330);
    m_moneyEdit->SetFillColor(232, 232, 232);
    m_moneyEdit->SetText("0");
    AddChild(m_moneyEdit);
    // With the focus set and the "0" selected, the first digit typed replaces the zero.
    GetUIHost().SetFocusEdit(m_moneyEdit);
    m_moneyEdit->SelectAll();

    m_checkBox = new UICheckBox;
    m_checkBox->Create(48, 12);
    m_checkBox->SetBitmap("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");
    m_checkBox->Move(105, height - 19);
    // The box starts from m_screenshot, which later clicks update through SendMsg and
    // PressExchange reads.
    m_checkBox->SetCheckQuiet(m_screenshot ? 1 : 0);
    AddChild(m_checkBox);
}

// Buttons are hidden by moving them below the window, not by removing them. OK goes once the own
// side is locked; the exchange button appears when both sides are locked and goes again once
// pressed. The disabled pictures from OnDraw remain visible in the empty places. Call this after
// any change to those three flags.
void UIExchangeWnd::LayoutButtons()
{
    const int y = GetHeight() - 23;
    const bool exchangeShown = m_ownLocked && m_partnerLocked && !m_exchangePressed;
    if (m_okButton) {
        m_okButton->Move(3, y + (m_ownLocked ? kExchangeHiddenOffset : 0));
    }
    if (m_exchangeButton) {
        m_exchangeButton->Move(260, y + (exchangeShown ? 0 : kExchangeHiddenOffset));
    }
    if (m_cancelButton) {
        m_cancelButton->Move(510, y);
    }
}

// Empty trade slots have a count of 0 and are dropped, so a list position is not a slot number:
// items in slots 0 and 3 become entries 0 and 1.
void UIExchangeWnd::RebuildLists()
{
    m_ownItems.clear();
    m_partnerItems.clear();
    for (int slot = 0; slot < kRows; ++slot) {
        SItemInfo own = g_clientState.GetTradeMyItem(slot);
        if (own.m_count != 0) {
            m_ownItems.push_back(std::move(own));
        }
        SItemInfo partner = g_clientState.GetTradeYourItem(slot);
        if (partner.m_count != 0) {
            m_partnerItems.push_back(std::move(partner));
        }
    }
    Invalidate();
}

void UIExchangeWnd::RemoveDazoEdit()
{
    // Until the own side is locked this does nothing, so the partner's lock leaves the edit
    // usable. PressOk's call normally returns here too, and the edit goes when the own lock
    // message arrives.
    if (!m_ownLocked) {
        return;
    }
    if (m_moneyEdit) {
        // The focus is taken away before the edit moves out of sight, or typing would still go
        // into it.
        GetUIHost().SetFocusEdit(nullptr);
        // The edit stays a child until the window goes; it only leaves the window's area.
        m_moneyEdit->Move(129, 500);
        // A null pointer is how CheckMoneyEdit, PressOk and OfferTypedMoney know that money can no
        // longer be entered.
        m_moneyEdit = nullptr;
        if (UIWindow* chat = GetUIHost().GetWindow(kExchangeChatWindowId)) {
            chat->SendMsg(this, kExchangeChatFocusMsg, 0, 0, 0, 0);
        }
    }
    Invalidate();
}

void UIExchangeWnd::ShowMoneyError()
{
    GetUIHost().ShowMsgBox(GetMsgString(kExchangeNotNumberMsg), kMsgBoxKindOk, kExchangeBoxTitle, 280, 120);
}

void UIExchangeWnd::OnProcess()
{
    CheckMoneyEdit();
}

// Called from OnProcess, it notices typing by a change in the text's length, then checks the text,
// limits the amount and writes it back with commas. m_lastValidText holds the last accepted amount
// as the text to fall back to.
void UIExchangeWnd::CheckMoneyEdit()
{
    if (!m_moneyEdit) {
        return;
    }
    const std::int32_t length = static_cast<std::int32_t>(m_moneyEdit->GetText().size());
    if (length == m_lastTextLength) {
        return;
    }
    // Recorded before any box: the box runs frames, and a nested frame must not ask again.
    m_lastTextLength = length;
    // An empty edit is allowed, so the player can clear it and type a new amount.
    if (length == 0) {
        return;
    }
    std::string text = m_moneyEdit->GetText() + " ";
    // Kept to be compared with the member after a message box, which may return with the edit
    // already retired.
    UIEditCtrl* edit = m_moneyEdit;
    if (!CClientState::IsNumberText(text)) {
        ShowMoneyError();
        // The box ran frames: the trade may have ended and locked the edit away meanwhile.
        if (m_moneyEdit != edit) {
            return;
        }
        m_moneyEdit->SetText(m_lastValidText);
        // The restored text's length is recorded as well, so the next frame does not take it for
        // new typing.
        m_lastTextLength = static_cast<std::int32_t>(m_lastValidText.size());
        GetUIHost().SetFocusEdit(m_moneyEdit);
        return;
    }
    std::int64_t value = ReadLeadingInt64(text);
    // Zero and negative amounts both become a plain "0".
    if (value <= 0) {
        m_moneyEdit->SetText("0");
        value = 0;
    } else if (value > kMoneyCap) {
        const int answer = GetUIHost().ShowMsgBox(GetMsgString(kExchangeOverCapMsg), kMsgBoxKindYesNo, kExchangeBoxTitle, 280, 120);
        // The same test as after the error box: if the edit was retired while the question stood
        // open, the answer no longer matters.
        if (m_moneyEdit != edit) {
            return;
        }
        // Yes enters the cap and makes it the new fallback text; another answer brings back the
        // last accepted amount.
        if (answer == kMsgBoxAnswerYes) {
            value = kMoneyCap;
            m_lastValidText = FormatNumberWithCommas64(kMoneyCap);
        }
        m_moneyEdit->SetText(m_lastValidText);
    } else {
        m_lastValidText = FormatNumberWithCommas64(value);
        m_moneyEdit->SetText(m_lastValidText);
    }
    SetExchangeMoneyColor(*m_moneyEdit, value);
    // Commas change the length: "1234" has 4 characters and comes back as "1,234" with 5.
    // Recording the 5 keeps the next frame from treating it as an edit.
    m_lastTextLength = static_cast<std::int32_t>(m_moneyEdit->GetText().size());
    // The text was replaced as a whole, so the caret is put at the end for the next digit.
    m_moneyEdit->MoveCaretToEnd();
}

// Sends the new total, not the added amount. With 500 owned and 200 already offered, a typed 800
// is cut to 500 and 700 is sent. Negative input counts as 0.
void UIExchangeWnd::OfferMoney(std::int64_t amount)
{
    amount = std::clamp<std::int64_t>(amount, 0, kExchangeInt32Max);
    amount = std::min<std::int64_t>(amount, g_clientState.m_own.m_money);
    const std::int64_t total = std::min(std::int64_t { g_clientState.m_tradeMyDazo } + amount, kExchangeInt32Max);
    // Item offers use this message with the item's index; index 0 says that the second value is
    // money.
    GetUIHost().SendModeMsg(GMSG_REQ_TRADE_ADD_ITEM, 0, static_cast<std::intptr_t>(total), 0, 0);
}

void UIExchangeWnd::PressOk()
{
    // One lock request per trade: the flag stays set once the request has gone out.
    if (m_okPressed) {
        return;
    }
    if (m_moneyEdit) {
        std::string text = m_moneyEdit->GetText() + " ";
        // The text is checked again here, since it may have changed after the last OnProcess. Bad
        // text stops the press before the flag is set, so OK can be pressed again once it is
        // corrected.
        if (!CClientState::IsNumberText(text)) {
            ShowMoneyError();
            return;
        }
        OfferMoney(ReadLeadingInt64(text));
        RemoveDazoEdit();
    }
    // The lock request must follow the money offer, because it closes the player's side.
    GetUIHost().SendModeMsg(GMSG_REQ_TRADE_LOCK, 0, 0, 0, 0);
    m_okPressed = 1;
}

void UIExchangeWnd::OfferTypedMoney()
{
    if (!m_moneyEdit) {
        return;
    }
    // Read as typed: the reading stops at the first comma.
    OfferMoney(ReadLeadingInt(m_moneyEdit->GetText()));
    RemoveDazoEdit();
}

void UIExchangeWnd::PressExchange()
{
    if (m_exchangePressed) {
        return;
    }
    if (m_screenshot) {
        // The caption is a local string, so the screenshot request can use its address only during
        // the call. It is sent ahead of the commit, while the trade is still on the screen.
        const std::string caption = FormatMsg(kExchangeScreenshotCaptionMsg, m_partnerName);
        GetUIHost().SendModeMsg(CMode::MM_SCREENSHOT, reinterpret_cast<std::intptr_t>(caption.c_str()), 0, 0, 0);
    }
    GetUIHost().SendModeMsg(GMSG_REQ_TRADE_COMMIT, 0, 0, 0, 0);
    m_exchangePressed = 1;
    // Needs m_exchangePressed already set, as that is what moves the button away.
    LayoutButtons();
}

// A single item is offered at once, while for a stack the count window asks for the amount. In
// that case the drag is left open on purpose, since the offer message reads the item from the drag
// record.
void UIExchangeWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* item)
{
    // Once the own side is locked its offer may not change, so the drop is refused, but the drag
    // still has to be ended.
    if (!item || m_ownLocked || item->m_kind != kDragFromInventory) {
        GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
        return;
    }
    if (item->m_count == 1) {
        SendMsg(this, kExchangeOfferDragMsg, 0, 0, 0, 0);
        return;
    }
    GetUIHost().ShowWindow(kExchangeCountWindowId, 1);
    UIWindow* count = GetUIHost().GetWindow(kExchangeCountWindowId);
    if (!count) {
        // Without the count window nobody would ever end the drag.
        GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
        return;
    }
    count->SendMsg(this, kExchangeCountPurposeMsg, kExchangeCountForTrade, 0, 0, 0);
}

// Returns -1 outside the list area. Inside it, the row is not limited to the filled ones; FindRow
// turns a row without an item into -1.
int UIExchangeWnd::HitRow(int x, int y) const
{
    if (x <= 3 || x >= GetWidth() - 3 || y < 20 || y >= GetHeight() - 40) {
        return -1;
    }
    return (y - 17) / kRowHeight;
}

const std::vector<SItemInfo>& UIExchangeWnd::ListAt(int x) const
{
    return x >= kExchangeRightColumnX ? m_partnerItems : m_ownItems;
}

// Turns a row on the screen into a list index by counting the shown items. If the second of three
// items is hidden, row 1 gives index 2.
int UIExchangeWnd::FindRow(const std::vector<SItemInfo>& list, int row)
{
    int shown = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (IsHiddenItem(list[i])) {
            continue;
        }
        if (shown == row) {
            return static_cast<int>(i);
        }
        ++shown;
    }
    return -1;
}

// A miss gives an empty item, which the callers recognise by its m_index of 0.
SItemInfo UIExchangeWnd::ItemAt(int x, int y) const
{
    const int row = HitRow(x, y);
    if (row < 0) {
        return {};
    }
    const std::vector<SItemInfo>& list = ListAt(x);
    const int index = FindRow(list, row);
    return index < 0 ? SItemInfo {} : list[std::size_t(index)];
}

void UIExchangeWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = ItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    // An item was found at this point, so the row cannot be -1 here.
    const int row = HitRow(x, y);
    int balloonX = x >= kExchangeRightColumnX ? 321 : 42;
    int balloonY = kRowHeight * row + 4;
    // Changes both values in place from window to global coordinates, which the balloon needs.
    GetGlobalCoor(balloonX, balloonY);
    const bool options = item.m_isIdentified && item.m_optionCount > 0;
    const std::string text
        = options ? FormatMsg(kExchangeOptionsTooltipMsg, item.GetFullName(), item.m_optionCount) : item.GetFullName();
    GetUIHost().ShowBalloonText(text, balloonX, balloonY, CClientState::GetItemNameColor(item), false);
}

void UIExchangeWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = ItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(kExchangeItemInfoWindowId)) {
        // The address of a local copy is passed, valid until SendMsg returns.
        info->SendMsg(this, kExchangeItemInfoShowMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

std::string UIExchangeWnd::PartnerLine() const
{
    // Without a positive partner id there is no level or number code to show, just the name. The
    // full form is the name, "  Lv50" and the code in brackets.
    if (m_partnerId < 1) {
        return m_partnerName;
    }
    const std::string level = m_partnerName + "  Lv" + std::to_string(m_partnerLevel);
    if (GetServiceType() == kExchangeServiceWithoutCode) {
        return level;
    }
    return level + " (" + CClientState::MakeNumberCode(std::uint32_t(m_partnerId)) + ")";
}

void UIExchangeWnd::OnDraw()
{
    const int height = GetHeight();
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\titlebar_fix2.bmp"), false);
    DrawBitmap(0, 17, GetUIBitmap("유저인터페이스\\basic_interface\\exchange_bg2.bmp"), false);
    TextOutWithOutline(123, height - 20, GetMsgString(kExchangeCheckBoxLabelMsg), 0, kRed, kWhite, 0, 12);
    const std::string title = std::string(GetMsgString(kExchangeTitleMsg)) + " : ";
    TextOut(13, 4, title, 0, 0, 12, kWhite);
    TextOut(12, 3, title, 0, 0, 12, kBlack);
    const std::string partner = PartnerLine();
    TextOut(63, 4, partner, 0, 0, 12, RgbColour(180, 180, 180));
    TextOut(62, 3, partner, 0, 0, 12, kBlack);
    // These stand at the same positions as in LayoutButtons and show when the real button has been
    // moved away.
    DrawBitmap(3, height - 23, GetUIBitmap(ExchangeDisabledName("ok")), true);
    DrawBitmap(260, height - 23, GetUIBitmap(ExchangeDisabledName("exchange")), true);
    for (int row = 0; row < kRows; ++row) {
        DrawItemWinMid(12, 20 + kRowHeight * row);
        DrawItemWinMid(291, 20 + kRowHeight * row);
    }
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(10, 6, red, green, blue);
    // A locked side is tinted before its items are drawn, so that the icons and names stay on top
    // of the colour.
    if (m_ownLocked) {
        DrawBox(4, 21, 272, 310, RgbColour(red, green, blue));
    }
    if (m_partnerLocked) {
        DrawBox(283, 21, 272, 310, RgbColour(red, green, blue));
    }
    for (const bool partnerSide : { false, true }) {
        const std::vector<SItemInfo>& list = partnerSide ? m_partnerItems : m_ownItems;
        const int left = partnerSide ? 279 : 0;
        int row = 0;
        for (const SItemInfo& item : list) {
            if (row >= kRows) {
                break;
            }
            // Skipped before the row is counted, so the items after a hidden one move up and leave
            // no gap.
            if (IsHiddenItem(item)) {
                continue;
            }
            DrawItemIconWithCount(left + 16, 21 + kRowHeight * row, &item, false, false);
            DrawItemName(left + 48, 29 + kRowHeight * row, item, kBlack, true);
            ++row;
        }
    }
    for (const bool partnerSide : { false, true }) {
        const std::int32_t money = partnerSide ? g_clientState.m_tradeYourDazo : g_clientState.m_tradeMyDazo;
        const int right = partnerSide ? 500 : 220;
        const std::string text = FormatNumberWithCommas(money);
        const SMoneyColor color = GetMoneyColor(money);
        // Two coloured passes one pixel apart lie under a dark one set a pixel lower, which gives
        // the digits a coloured edge that depends on the amount.
        TextOutRightAligned(right - 1, 331, text, 0, 1, 16, color.a);
        TextOutRightAligned(right, 331, text, 0, 1, 16, color.a);
        TextOutRightAligned(right, 332, text, 0, 1, 16, RgbColour(50, 50, 50));
    }
}

std::intptr_t UIExchangeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kExchangeControlMsg:
        switch (value1) {
        case kOkButton:
            PressOk();
            break;
        case kOfferMoneyButton:
            OfferTypedMoney();
            break;
        case kCancelButton:
            // One cancel request is enough; the window is not closed here.
            if (!m_cancelPressed) {
                GetUIHost().SendModeMsg(GMSG_REQ_TRADE_CANCEL, 0, 0, 0, 0);
                m_cancelPressed = 1;
            }
            break;
        case kCheckBox:
            m_screenshot = value2 != 0;
            break;
        case kExchangeButton:
            PressExchange();
            break;
        default:
            break;
        }
        return 0;
    // Taken here without any action, so the message does not reach UIFrameWnd.
    case 7:
        return 0;
    case kExchangeRebuildMsg:
        RebuildLists();
        return 0;
    case kExchangeOfferDragMsg: {
        IGameModeView* view = GetGameModeView();
        // Without a view or a drag nothing is offered, but the end of the drag is still sent.
        if (const SItemDragRecord* drag = view ? view->DragRecord() : nullptr) {
            GetUIHost().SendModeMsg(GMSG_REQ_TRADE_ADD_ITEM, drag->m_index, drag->m_count, 0, 0);
        }
        GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
        return 0;
    }
    case kExchangePartnerMsg:
        // A null name is taken as empty. The text is copied into the member, so the sender's
        // buffer may go after the call.
        m_partnerName = value1 ? reinterpret_cast<const char*>(value1) : "";
        m_partnerId = static_cast<std::int32_t>(value2);
        // The level travels in the low 16 bits and is read as signed, so 0xFFFF becomes -1.
        m_partnerLevel = static_cast<std::int16_t>(value3 & 0xFFFF);
        Invalidate();
        return 0;
    case kExchangeOwnLockedMsg:
    case kExchangePartnerLockedMsg:
        (message == kExchangeOwnLockedMsg ? m_ownLocked : m_partnerLocked) = 1;
        // Runs for either side's lock, but acts on the edit only when the own flag is set.
        RemoveDazoEdit();
        LayoutButtons();
        return 0;
    case kExchangeReplayMsg:
        // value1 is the address of the bytes and value2 their length; a null address or a length
        // of 0 or less is ignored before a span is made.
        if (value1 != 0 && value2 > 0) {
            RestoreReplay({ reinterpret_cast<const std::uint8_t*>(value1), std::size_t(value2) });
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// The id and level must be written before the name, because RestoreReplay sends the partner
// message when it meets the name, with the values read so far. The offered items are not in these
// blocks; the lists are rebuilt from the client state.
std::vector<std::uint8_t> UIExchangeWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kReplayStart, {});
    MakeReplayValueBlock(out, kReplayPartnerId, m_partnerId);
    MakeReplayValueBlock(out, kReplayLevel, m_partnerLevel);
    // Written without a terminating zero; the block's size gives the length.
    MakeReplayBlock(out, kReplayName,
        std::span(reinterpret_cast<const std::uint8_t*>(m_partnerName.data()), m_partnerName.size()));
    MakeReplayValueBlock(out, kReplayOwnLocked, m_ownLocked);
    MakeReplayValueBlock(out, kReplayPartnerLocked, m_partnerLocked);
    MakeReplayValueBlock(out, kReplayOkPressed, m_okPressed);
    MakeReplayValueBlock(out, kReplayExchangePressed, m_exchangePressed);
    MakeReplayValueBlock(out, kReplayCancelPressed, m_cancelPressed);
    MakeReplayBlock(out, kReplayEnd, {});
    return out;
}

void UIExchangeWnd::RestoreReplay(std::span<const std::uint8_t> bytes)
{
    std::int32_t partnerId = 0;
    std::int16_t level = 0;
    // Replay files come from outside: a value block is taken only at its exact width.
    const auto takeFlag = [](std::span<const std::uint8_t> payload, std::int32_t& flag) {
        // A payload of another width leaves the flag as it was. The lock blocks pass in a fresh 0,
        // so a malformed one locks nothing.
        if (payload.size() == sizeof(std::int32_t)) {
            flag = NByteReader(payload).ReadI32();
        }
        return flag != 0;
    };
    const SReplaySectionRead read = WalkReplaySection(bytes, kReplayStart, [&](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        std::int32_t flag = 0;
        switch (tag) {
        case kReplayPartnerId:
            if (payload.size() == sizeof(partnerId)) {
                partnerId = NByteReader(payload).ReadI32();
            }
            break;
        case kReplayLevel:
            if (payload.size() == sizeof(level)) {
                level = static_cast<std::int16_t>(NByteReader(payload).ReadU16());
            }
            break;
        case kReplayName: {
            std::string name(reinterpret_cast<const char*>(payload.data()), payload.size());
            // The name ends at the first zero byte or after 259 characters, whichever comes first.
            // When there is no zero, find returns the largest size_t and the 259 wins.
            name = name.substr(0, std::min(name.find('\0'), std::size_t { 259 }));
            SendMsg(this, kExchangePartnerMsg, reinterpret_cast<std::intptr_t>(name.c_str()), partnerId, level, 0);
            break;
        }
        case kReplayOwnLocked:
        case kReplayPartnerLocked:
            // Locks go through the same messages as in a live trade, so the edit and the buttons
            // follow. A stored 0 sends nothing and does not undo a lock.
            if (takeFlag(payload, flag)) {
                SendMsg(this, tag == kReplayOwnLocked ? kExchangeOwnLockedMsg : kExchangePartnerLockedMsg, 0, 0, 0, 0);
            }
            break;
        case kReplayOkPressed:
            // The pressed flags are written directly rather than by PressOk and its like, which
            // would send trade requests during the replay.
            takeFlag(payload, m_okPressed);
            break;
        case kReplayExchangePressed:
            takeFlag(payload, m_exchangePressed);
            break;
        case kReplayCancelPressed:
            takeFlag(payload, m_cancelPressed);
            break;
        default:
            break;
        }
    });
    // m_exchangePressed was set without a layout, so the buttons are placed once more after the
    // walk.
    LayoutButtons();
    // The end block, when it came, rebuilds the lists; without one the walk stopped short.
    if (read.ended) {
        SendMsg(this, kExchangeRebuildMsg, 0, 0, 0, 0);
    }
}
