/*
 * Shows what an actor says and advertises: a chat balloon and the title boards for chat rooms,
 * shops and buying. OnSignMessage sorts the messages; the "on" messages create or refresh a window
 * and the "off" messages post its deletion by the stored serial. Positions set here are first
 * placements, which UpdateOverheadWindows corrects as the actor moves.
 */
#include "actor/gameactor.h"

#include "actor/actormsg.h"
#include "actor/overheadwindow.h"

#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uichatroomtitle.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/tagmgr.h"

#include <string>

namespace {

// These index m_overheadWnd. Slot 2 is missing because the cast gauge uses it.
constexpr std::size_t kChatRoomTitle = 0;
constexpr std::size_t kShopSign = 1;
constexpr std::size_t kBuySign = 3;
// Window messages of the title boards.
constexpr int kSetTitleMsg = 34;
constexpr int kSetOwnerMsg = 28;
// The balloon wraps its text at this many bytes.
constexpr int kBalloonLineBytes = '#';

} // namespace

// textValue carries a pointer to zero-terminated text, which is copied before any conversion.
void CGameActor::OnChatBalloon(std::intptr_t textValue, std::intptr_t showTimeMs)
{
    if (textValue == 0 || !g_WindowMgr) {
        return;
    }
    // Another player's text is shown as it is: it is never a format or a name.
    std::string text = reinterpret_cast<const char*>(textValue);
    if (std::optional<std::string> converted = g_WindowMgr->ConvertTagText(text)) {
        text = std::move(*converted);
    }
    text = CTagMgr::ConvertNaviLinkToText(text);
    // Text that converts to nothing leaves a balloon already on screen, and its time, unchanged.
    if (text.empty()) {
        return;
    }
    // New text restarts the 5000 ms life even when the balloon is reused.
    m_balloonTime = plat::Ms32();
    auto* balloon = dynamic_cast<UITransBalloonText*>(OverheadWindowOf(m_balloonWnd));
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_WindowMgr->AddWindowFront(balloon);
        m_balloonWnd = balloon->GetSerial();
    }
    const std::int16_t code = IsOwnCharacter() ? g_clientState.m_mapSession.ownBalloonStyle : m_chatColor;
    balloon->SetFontStyle(code);
    balloon->SetText(text, kBalloonLineBytes);
    if (showTimeMs != 0) {
        balloon->SetShowTime(std::uint32_t(showTimeMs));
    }
    // Measured after SetText so the size belongs to the new text; UpdateOverheadWindows uses both
    // values to centre and raise the balloon.
    m_balloonWidth = balloon->GetWidth();
    m_balloonLift = balloon->GetHeight();
    balloon->Move(m_screenX - m_balloonWidth / 2, m_screenY - g_WindowMgr->ScaleToScreenHeight(110));
}

// A negative kind makes a chat room board, 0 a shop board and 1 a buying board. The kind matters
// for the window class only on creation, so each slot must keep to one kind.
UIWindow* CGameActor::ShowTitleBoard(std::size_t entry, int kind, std::intptr_t title)
{
    if (!g_WindowMgr) {
        return nullptr;
    }
    UIWindow* board = OverheadWindowOf(m_overheadWnd[entry]);
    if (!board) {
        board = kind < 0 ? static_cast<UIWindow*>(new UIChatRoomTitle) : new UIMerchantShopTitle(kind == 1);
        board->Create(140, 34);
        g_WindowMgr->AddWindowFront(board);
        m_overheadWnd[entry] = board->GetSerial();
    }
    // Sent to an existing board too, so a changed title replaces the old one in place.
    board->SendMsg(nullptr, kSetTitleMsg, title, m_chatColor, 0, 0);
    if (kind >= 0) {
        board->SendMsg(nullptr, kSetOwnerMsg, m_gid, 0, 0, 0);
    }
    board->Move(m_screenX - 70, m_screenY - g_WindowMgr->ScaleToScreenHeight(110));
    // The board is still created when shop titles are turned off, just hidden, and its serial
    // stays stored.
    if (kind >= 0 && !g_WindowMgr->ShopTitlesShown()) {
        board->SetShow(0);
    }
    return board;
}

// Returns true for a message it handled, even if no window could be made, and false so that the
// caller can try elsewhere.
bool CGameActor::OnSignMessage(int message, std::intptr_t value1, std::intptr_t value2)
{
    switch (message) {
    case AMSG_CHAT_BALLOON:
        OnChatBalloon(value1, value2);
        return true;
    case AMSG_CHATROOM_TITLE:
        ShowTitleBoard(kChatRoomTitle, -1, value1);
        return true;
    case AMSG_CHATROOM_TITLE_OFF:
        PostDeleteBySerial(m_overheadWnd[kChatRoomTitle]);
        return true;
    case AMSG_SHOP_SIGN:
        ShowTitleBoard(kShopSign, 0, value1);
        return true;
    case AMSG_SHOP_SIGN_OFF:
        PostDeleteBySerial(m_overheadWnd[kShopSign]);
        return true;
    case AMSG_BUY_SIGN:
        ShowTitleBoard(kBuySign, 1, value1);
        return true;
    case AMSG_BUY_SIGN_OFF:
        PostDeleteBySerial(m_overheadWnd[kBuySign]);
        return true;
    default:
        return false;
    }
}
