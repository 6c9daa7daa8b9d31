/*
 * Asks for a last confirmation before a vending purchase, with the purchase total in the middle of
 * three text lines. OnCreate builds the lines, SetPurchase then supplies the ids and the total,
 * and SendMsg ends the dialog on either button. The shop and purchase lists in g_clientState must
 * stay filled until then, since this window clears them.
 */
#include "windows/items/uimerchantitempurchasemsgwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <cstdint>

namespace {

constexpr int kPurchaseAskTitleMsg = 2326;
constexpr int kPurchaseAskTopMsg = 2327;
constexpr int kPurchaseAskTotalMsg = 2328;
constexpr int kPurchaseAskBottomMsg = 2329;

} // namespace

void UIMerchantItemPurchaseMSGWnd::OnCreate(int width, int height)
{
    m_title = new UIStaticText;
    m_title->Create(100, 15);
    m_title->Move(16, 2);
    m_title->SetTextEllipsis(GetMsgString(kPurchaseAskTitleMsg));
    AddChild(m_title);
    AddStateButton<UIBitmapButton>(*this, kBuyButton, width - 106, height - 24, PlainABNames("유저인터페이스\\btn_buy"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new UIStaticText;
        m_lines[i]->Create(200, 15);
        // The lines stand 20 pixels apart, at y 20, 40 and 60. The middle one stays blank until
        // SetPurchase.
        m_lines[i]->Move(10, 20 + 20 * i);
        AddChild(m_lines[i]);
    }
    m_lines[0]->SetText(GetMsgString(kPurchaseAskTopMsg), 0);
    m_lines[2]->SetText(GetMsgString(kPurchaseAskBottomMsg), 0);
}

void UIMerchantItemPurchaseMSGWnd::OnDraw()
{
    DrawTitleBar(false, "", 0);
    DrawBackground(kTitleBarHeight + 1, 0, "");
    DrawButtonBar(0, 0, 1);
}

void UIMerchantItemPurchaseMSGWnd::SetPurchase(std::uint32_t ownerId, std::uint32_t shopId)
{
    m_ownerId = ownerId;
    m_shopId = shopId;
    // Before OnCreate there is no line to fill, but the ids are still kept. The total is read once
    // here, so a later change to the list needs another call.
    if (m_lines[1]) {
        m_lines[1]->SetText(
            FormatNumberWithCommas64(g_clientState.GetMerchantPurchaseTotal()) + GetMsgString(kPurchaseAskTotalMsg), 0);
    }
}

std::intptr_t UIMerchantItemPurchaseMSGWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && (value1 == kBuyButton || value1 == kCancelButton)) {
        UIHost& host = GetUIHost();
        if (value1 == kBuyButton) {
            // The request carries just the two ids, not the items, and goes out before the lists
            // are emptied below.
            host.SendModeMsg(GMSG_REQ_VENDING_BUY, m_ownerId, m_shopId, 0, 0);
        }
        // Past this call the code uses g_clientState and no member of this window.
        host.DeleteWindow(kWindowId);
        g_clientState.ClearMerchantItemList();
        g_clientState.ClearMerchantPurchaseList();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
