/*
 * Runs a shop's sign board: messages set the owner and the title, clicks ask the game mode to open
 * or leave the shop, and drawing paints the box and icon. Presses and double clicks meet in
 * OpenShop, which sends the owner id stored by message 28, so that message has to come before a
 * click can name the shop. The flag given at construction picks the window checked, the message
 * sent and the icon.
 */
#include "ui/controls/uimerchantshoptitle.h"

#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/titleboard.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {

constexpr int kSetOwnerMsg = 28;
constexpr int kSetTitleMsg = 34;
constexpr int kOpenBuyingShopMsg = 270;
constexpr int kOpenVendingShopMsg = 84;
constexpr int kLeaveShopMsg = 245;
constexpr std::uint32_t kOutline = 0xC3C3C3;

// The one-click shop switch ("/sh"): one press opens a shop and a right press closes it; a
// double click opens a shop either way.
bool OpensOnOneClick()
{
    return g_clientState.m_cmdShopping == 1;
}

} // namespace

UIMerchantShopTitle::UIMerchantShopTitle(bool buying)
    : m_buying(buying ? 1 : 0)
{
    m_id = kControlId;
}

void UIMerchantShopTitle::OnCreate(int, int)
{
    m_titleControl = titleboard::MakeTitleControl(*this);
}

std::intptr_t UIMerchantShopTitle::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        return 0;
    case kSetOwnerMsg:
        m_ownerId = int(value1);
        return 0;
    case kSetTitleMsg: {
        // A null title counts as empty. The word filter works on this copy, so the sender's text
        // is not changed.
        std::string text = value1 ? reinterpret_cast<const char*>(value1) : "";
        if (HasMannerWord(text)) {
            FilterMannerWords(text);
        }
        m_fontStyle = int(value2);
        // The text goes straight to the child control and is not kept here, so a title has to be
        // sent after OnCreate.
        if (m_titleControl) {
            titleboard::SetTitle(*m_titleControl, titleboard::CutAtCr(text), m_fontStyle);
        }
        Invalidate();
        return 0;
    }
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantShopTitle::OpenShop()
{
    UIHost& host = GetUIHost();
    // A double click whose first press already opened the shop ends here, as does a click while
    // another shop window of that kind is open.
    if (host.GetMember(m_buying ? EHostMember::VendingPurchaseWindow : EHostMember::VendingShopWindow)) {
        return;
    }
    host.SendModeMsg(m_buying ? kOpenBuyingShopMsg : kOpenVendingShopMsg, m_ownerId, 0, 0, 0);
}

void UIMerchantShopTitle::OnLBtnDown(int, int)
{
    if (OpensOnOneClick()) {
        OpenShop();
    }
}

void UIMerchantShopTitle::OnLBtnDblClk(int, int)
{
    OpenShop();
}

void UIMerchantShopTitle::OnRBtnDown(int, int)
{
    if (OpensOnOneClick()) {
        GetUIHost().SendModeMsg(kLeaveShopMsg, 0, 0, 0, 0);
        g_clientState.ClearMerchantLists();
    }
}

void UIMerchantShopTitle::OnSetCursor(int x, int y)
{
    titleboard::SetBoardCursor(*this, x, y);
}

void UIMerchantShopTitle::OnDraw()
{
    ClearDC(kColorKey);
    // The store search window names the shop it last asked to open in the third value.
    const bool chosen = m_ownerId != 0 && g_clientState.m_storeSearch.selectedStores[2] == m_ownerId;
    // The box leaves the bottom 6 rows in the key colour, and the outline lies 2 pixels inside the
    // box: a 140 x 34 board has a 140 x 28 box and a 136 x 24 outline.
    DrawRoundBox(0, 0, m_width, m_height - 6, chosen ? kChosenFill : kFill);
    DrawRoundBoxLine(2, 2, m_width - 4, m_height - 10, kOutline);
    const char* icon = m_buying ? "유저인터페이스\\buyingshop.bmp" : "유저인터페이스\\shop.bmp";
    if (CBitmapRes* bitmap = InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(icon))) {
        DrawBitmap(3, 3, bitmap, true);
    }
}
