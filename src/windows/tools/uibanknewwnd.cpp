/*
 * Turns the text of one input into a bank deposit or withdrawal request. The step and max buttons
 * only rewrite that text; Deposit and Withdraw pass it through GetAmount, which empties the input
 * and settles form and range, then compare the amount with the sums in the client state before
 * SendRequest. Nothing here changes those sums, so OnDraw shows a transfer only once the client
 * state holds it. A refusal's notice stays in the window until another refusal replaces it or a
 * request goes out.
 */
#include "windows/tools/uibanknewwnd.h"

#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <algorithm>
#include <optional>

namespace {

// Ten bytes are just enough for the digits of kLimit, 2147483647.
constexpr int kInputBytes = 10;
constexpr std::uint16_t kDepositPacket = 0x09A7;
constexpr std::uint16_t kWithdrawPacket = 0x09A9;
constexpr int kMaxWordMsg = 2778;

// The value of a text of digits only, saturated just above the limit so that any longer number
// still counts as too large; none for an empty text or any other byte.
std::optional<std::int64_t> DigitsValue(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The cap is applied at each digit, so the product stays far inside 64 bits however long
        // the text is: 9999999999 passes through 999999999 and ends as 2147483648, one above
        // kLimit.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), UIBank_NewWnd::kLimit + 1);
    }
    return value;
}

} // namespace

void UIBank_NewWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("닫기", 0);
    struct SButton {
        int id, x, y;
        const char* stem;
        std::string toolTip;
    };
    const SButton buttons[] = {
        { kDeposit, 209, 77, "bank\\btn_deposit", GetMsgString(2774) },
        { kWithdraw, 209, 102, "bank\\btn_withdraw", GetMsgString(2775) },
        { kUp, 177, 89, "bank\\btn_upper", GetMsgString(2776) },
        { kDown, 177, 99, "bank\\btn_buttom", GetMsgString(2777) },
        { kPlus100k, 189, 132, "bank\\btn_10mil", "+ 100,000" },
        { kPlus1m, 141, 132, "bank\\btn_100mil", "+ 1,000,000" },
        { kPlus10m, 93, 132, "bank\\btn_1000mil", "+ 10,000,000" },
        { kMax, 45, 132, "bank\\btn_max", GetMsgString(kMaxWordMsg) },
    };
    for (const SButton& button : buttons) {
        MakeImageButton(button.id, button.x, button.y, button.stem, button.toolTip.c_str());
    }
    m_input = new UIEditCtrl;
    m_input->Create(99, 17);
    m_input->Move(78, 90);
    m_input->SetMaxLength(kInputBytes);
    m_input->SetFillColor(247, 247, 247);
    m_input->SetBorderColor(198, 198, 198);
    AddChild(m_input);
    GetUIHost().SetFocusEdit(m_input);
}

void UIBank_NewWnd::OnDraw()
{
    const int barHeight = DrawTitleBar(true, GetMsgString(2771), 0);
    if (CBitmapRes* background = GetUIBitmap("유저인터페이스\\bank\\bg_bank.bmp")) {
        DrawBitmap(0, barHeight, background, false);
    }
    const std::string balanceLabel = GetMsgString(2772);
    TextOut(30, 29, balanceLabel, 0, 0, 12, 0);
    // Both sums start 13 pixels past the end of the balance label (43 less the label's own x of
    // 30), so the two numbers line up although their labels differ in width.
    const int valueX = GetTextWidth(balanceLabel, 0, 0, 12) + 43;
    TextOut(valueX, 29, FormatNumberWithCommas64(g_clientState.m_own.m_bankBalance) + " z", 0, 0, 11, 0);
    TextOut(30, 46, GetMsgString(2773), 0, 0, 12, 0);
    TextOut(valueX, 46, FormatNumberWithCommas(g_clientState.m_own.m_money) + " z", 0, 0, 11, 0);
    if (!m_notice.empty()) {
        // Centred in the gap between the input, which ends at y 107, and the row of buttons at
        // 132.
        TextOut(GetWidth() / 2 - GetTextWidth(m_notice, 0, 0, 11) / 2, 112, m_notice, 0, 0, 11, kRefusalColor);
    }
}

std::intptr_t UIBank_NewWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kCloseButtonId:
        // The window may be gone after this call, so the way from here to the return touches no
        // member.
        GetUIHost().DeleteWindow(kWindowId);
        break;
    case kUp:
        AddAmount(1);
        break;
    case kDown:
        AddAmount(-1);
        break;
    case kPlus100k:
        AddAmount(100000);
        break;
    case kPlus1m:
        AddAmount(1000000);
        break;
    case kPlus10m:
        AddAmount(10000000);
        break;
    case kMax:
        if (m_input) {
            // A translated max word may be longer than the typing limit; cutting it would make
            // it an ordinary text that GetAmount refuses as not a number.
            const std::string word = GetMsgString(kMaxWordMsg);
            m_input->SetMaxLength(std::max(kInputBytes, int(word.size())));
            m_input->SetText(word);
            // The typing limit is put back at once, so the wider one serves this single SetText.
            m_input->SetMaxLength(kInputBytes);
        }
        break;
    case kDeposit:
        Deposit();
        break;
    case kWithdraw:
        Withdraw();
        break;
    default:
        break;
    }
    return 0;
}

// Reads and empties the input in one step, so after a request or a refusal the player starts from
// an empty line. Without an input it gives an empty text, which GetAmount refuses and AddAmount
// counts as 0.
std::string UIBank_NewWnd::TakeInput()
{
    if (!m_input) {
        return {};
    }
    std::string text = m_input->GetText();
    m_input->SetText("");
    return text;
}

// The max word is no number either, so a step after it gives the bare step. The sum is formed in
// 64 bits before it is limited: 2147483000 plus 1000000 becomes 2147483647, and a step down from
// an empty input writes 0.
void UIBank_NewWnd::AddAmount(int step)
{
    const std::string text = TakeInput();
    const std::int64_t value = DigitsValue(text).value_or(0) + step;
    if (m_input) {
        m_input->SetText(std::to_string(std::clamp<std::int64_t>(value, 0, kLimit)));
    }
}

void UIBank_NewWnd::Refuse(int lineMsg, int noticeMsg)
{
    GetUIHost().SendMsg(1, GetMsgString(lineMsg), kRefusalColor, 0, 0);
    m_notice = GetMsgString(noticeMsg);
    Invalidate();
}

// A typed number is checked here only for its form and the range 1 to kLimit; the caller compares
// it with the sums. The deposit flag matters for the max word alone, whose amount is worked out
// from the sums.
std::int64_t UIBank_NewWnd::GetAmount(bool deposit)
{
    const std::string text = TakeInput();
    const std::int64_t money = g_clientState.m_own.m_money;
    const std::int64_t balance = g_clientState.m_own.m_bankBalance;
    if (text == GetMsgString(kMaxWordMsg)) {
        // The part of both sums together that lies above kLimit and so cannot end up on one side.
        // With 1000 in hand and 2147483000 in the bank it is 353; the largest deposit is then 1000
        // - 353 = 647, which fills the bank exactly to kLimit.
        const std::int64_t excess = std::max<std::int64_t>(money + balance - kLimit, 0);
        if (deposit) {
            if (balance >= kLimit) {
                Refuse(2787, 2783);
                return 0;
            }
            if (money == 0) {
                Refuse(2770, 2780);
                return 0;
            }
            const std::int64_t amount = money - excess;
            if (amount < 0) {
                Refuse(2465, 2780);
                return 0;
            }
            return amount;
        }
        if (balance == 0) {
            Refuse(2770, 2780);
            return 0;
        }
        // With an excess both terms are equal: the same sums give 2147482647, which brings the
        // money in hand to kLimit. Without one the first term is the whole balance and is the
        // smaller or equal one.
        return std::min(balance - excess, kLimit - money);
    }
    if (text.empty()) {
        Refuse(2779, 2781);
        return 0;
    }
    const std::optional<std::int64_t> value = DigitsValue(text);
    if (!value) {
        Refuse(2488, 2782);
        return 0;
    }
    if (*value > kLimit) {
        Refuse(2768, 2783);
        return 0;
    }
    if (*value < 1) {
        Refuse(2769, 2784);
        return 0;
    }
    return *value;
}

void UIBank_NewWnd::Deposit()
{
    const std::int64_t amount = GetAmount(true);
    if (amount <= 0) {
        return;
    }
    // An amount from the max word already fits both tests; they matter for typed numbers. A
    // balance of exactly kLimit after the deposit is accepted.
    if (amount > g_clientState.m_own.m_money) {
        Refuse(2456, 2785);
    } else if (g_clientState.m_own.m_bankBalance + amount > kLimit) {
        Refuse(2787, 2783);
    } else {
        SendRequest(kDepositPacket, amount);
    }
}

// Mirrors Deposit with the sums exchanged: the bank must cover the amount, and the money in hand
// may reach kLimit but not pass it.
void UIBank_NewWnd::Withdraw()
{
    const std::int64_t amount = GetAmount(false);
    if (amount <= 0) {
        return;
    }
    if (amount > g_clientState.m_own.m_bankBalance) {
        Refuse(2455, 2786);
    } else if (std::int64_t { g_clientState.m_own.m_money } + amount > kLimit) {
        Refuse(2459, 2787);
    } else {
        SendRequest(kWithdrawPacket, amount);
    }
}

// The amount must already be checked, as it is written in 32 bits, enough for 1 to kLimit. The 10
// bytes are the packet id, the account id at 2 and the amount at 6.
void UIBank_NewWnd::SendRequest(std::uint16_t packetId, std::int64_t amount)
{
    CPacketWriter packet(packetId, 10);
    packet.U32(2, std::uint32_t(g_clientState.m_accountId));
    packet.U32(6, std::uint32_t(amount));
    SendWindowPacket(packet.Take());
    m_notice.clear();
    Invalidate();
}
