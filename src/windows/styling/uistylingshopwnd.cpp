/*
 * Builds the shop window as a list of tab and page pairs and routes the button messages to them.
 * Which page is current is not stored but read from the pages' shown flags. A tab switch copies
 * the outgoing look into the hidden shared preview and from there into the incoming page; the
 * my-style page takes no part in that copying. Buying goes through the purchase list of the
 * visible page, or of the selected slot on the my-style page. OnCreate has to run first, because
 * the other methods use the children it makes.
 */
#include "windows/styling/uistylingshopwnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"
#include "windows/styling/ui2ndcostumewnd.h"
#include "windows/styling/uiaccessorycuswnd.h"
#include "windows/styling/uibasicstylingwnd.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uimystylewnd.h"
#include "windows/styling/uishowinfownd.h"
#include "windows/styling/uislotofmystylewnd.h"
#include "windows/styling/uistylingshopbutton.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kShopTitleMsg = 2813;
constexpr int kShopMoneyMsg = 2773;
constexpr int kShopBuyAskMsg = 2818;

std::string ShopImage(std::string_view file)
{
    return "유저인터페이스\\styleshop\\" + std::string(file);
}

bool OwnJobHasSecondCostume()
{
    return CClientState::IsJobSet4054(g_clientState.GetDisplayJob());
}

} // namespace

UIStylingShopWnd* UIStylingShopWnd::Find()
{
    return dynamic_cast<UIStylingShopWnd*>(GetUIHost().GetWindow(kWindowId));
}

void UIStylingShopWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("", 0);
    // The off bitmap stands in for hovering as well, so this tab changes its look only when
    // pressed.
    AddTab({ ShopImage("tab_hair_off.bmp"), ShopImage("tab_hair_off.bmp"), ShopImage("tab_hair_on.bmp") }, kHairTab,
        new UIBasicStylingWnd, 2837);
    // AddTab leaves each page hidden, so the opening page and its tab are set by hand. ShowTab
    // cannot do it here: it copies through the shared preview, which is made further down.
    GetPage(kHairTab)->SetShow(1);
    GetTab(kHairTab)->SetState(2);
    AddTab({ ShopImage("tab_accessories_off.bmp"), ShopImage("tab_accessories_off_over.bmp"),
               ShopImage("tab_accessories_on.bmp") },
        kAccessoryTab, new UIAccessoryCusWnd, 2831);
    // Without a second costume all three states get the off bitmap, so the tab looks the same even
    // though the button stays in its pressed state after a click. ShowTab ignores that click.
    const std::string costumeOff = ShopImage("tab_2ndcostume_off.bmp");
    const bool costume = OwnJobHasSecondCostume();
    AddTab({ costumeOff, costume ? ShopImage("tab_2ndcostume_on_over.bmp") : costumeOff,
               costume ? ShopImage("tab_2ndcostume_on.bmp") : costumeOff },
        kCostumeTab, new UI2ndCostumeWnd, 2832);
    AddTab(
        { ShopImage("tab_favorite_off.bmp"), ShopImage("tab_favorite_off_over.bmp"), ShopImage("tab_favorite_on.bmp") },
        kMyStyleTab, new UIMyStyleWnd, 2833);

    m_sharedPreview = new UIDisplayCharacter;
    m_sharedPreview->Create(120, 120);
    m_sharedPreview->SetShow(0);
    AddChild(m_sharedPreview);

    m_buyButton = AddStateButton<UIBitmapButton>(*this, kBuyButton, 316, 226,
        { ShopImage("btn_buy_out.bmp"), ShopImage("btn_buy_over.bmp"), ShopImage("btn_buy_down.bmp") });

    // The money of the moment the shop opened; the line is not refreshed.
    m_moneyLine = new UIStaticText;
    m_moneyLine->Create(200, 12);
    m_moneyLine->Move(9, 230);
    m_moneyLine->SetFont(0, 11, false, false);
    m_moneyLine->SetColor(132, 90, 90);
    m_moneyLine->SetText(
        std::string(GetMsgString(kShopMoneyMsg)) + " " + FormatNumberWithCommas(g_clientState.m_own.m_money) + "\tz",
        0);
    AddChild(m_moneyLine);
}

void UIStylingShopWnd::AddTab(
    const std::array<std::string, 3>& bitmaps, int tabId, UIStylingshopTabParentWnd* page, int toolTipMsg)
{
    auto* button = new UIStylingShopButton;
    button->SetBitmapName(bitmaps[0], UIBitmapButton::kNormal);
    button->SetBitmapName(bitmaps[1], UIBitmapButton::kOver);
    button->SetBitmapName(bitmaps[2], UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    // The list grows only at the end of this method, so its size counts the tabs above this one.
    // With two tabs listed and a button 40 high, the third lands at 2 * 40 + 21 = 101.
    button->Move(3, int(m_tabs.size()) * button->GetHeight() + 21);
    button->SetId(tabId);
    button->SetToolTip(GetMsgString(toolTipMsg));
    AddChild(button);

    // Fractions are cut off: a window of 500 by 300 gives a page of 452 by 248, from 452.5 and
    // 265.5 - 17.
    page->Create(int(m_width * 0.905), int(m_height * 0.885 - 17));
    page->Move(int(m_width * 0.1), 17);
    page->SetShow(0);
    AddChild(page);
    m_tabs.emplace_back(button, page);
}

UIStylingshopTabParentWnd* UIStylingShopWnd::GetPage(int tabId) const
{
    for (const auto& [button, page] : m_tabs) {
        if (button->GetId() == tabId) {
            return page;
        }
    }
    return nullptr;
}

UIStylingShopButton* UIStylingShopWnd::GetTab(int tabId) const
{
    for (const auto& [button, page] : m_tabs) {
        if (button->GetId() == tabId) {
            return button;
        }
    }
    return nullptr;
}

UIStylingshopTabParentWnd* UIStylingShopWnd::GetVisiblePage() const
{
    for (const auto& [button, page] : m_tabs) {
        if (page->IsShown()) {
            return page;
        }
    }
    return nullptr;
}

UIMyStyleWnd* UIStylingShopWnd::GetMyStylePage() const
{
    // The cast holds only as long as OnCreate registers a UIMyStyleWnd under this id. Before that
    // tab is added the result is null.
    return static_cast<UIMyStyleWnd*>(GetPage(kMyStyleTab));
}

void UIStylingShopWnd::OnProcess()
{
    UIStylingshopTabParentWnd* page = GetVisiblePage();
    if (page && page != GetMyStylePage() && page->GetPreview()) {
        page->GetPreview()->Invalidate();
    }
}

void UIStylingShopWnd::OnDraw()
{
    // Tied to drawing, so a slot that was filled or emptied shows on the favourite button at this
    // window's next redraw.
    RefreshFavoriteButton();
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(true, GetMsgString(kShopTitleMsg), 0);
    DrawBitmap(0, 0, GetUIBitmap(ShopImage("bg_styling.bmp")), true);
}

bool UIStylingShopWnd::AddToMyStyle()
{
    UIStylingshopTabParentWnd* visible = GetVisiblePage();
    UIDisplayCharacter* look = visible ? visible->GetPreview() : nullptr;
    UIMyStyleWnd* myStyle = GetMyStylePage();
    // The my-style page has no preview of its own, so saving from there ends here.
    if (!look || !myStyle) {
        return false;
    }
    const int k = myStyle->FirstFreeSlot();
    if (k < 0) {
        return false;
    }
    look->SetSlotNum(k);
    // k comes straight from FirstFreeSlot, and MakeSlot has to return a slot that already has its
    // preview.
    myStyle->MakeSlot(k)->GetPreview()->CopyLook(*look);
    myStyle->EnableSlotButtons(k, true);
    return true;
}

void UIStylingShopWnd::RefreshFavoriteButton()
{
    UIStylingshopTabParentWnd* visible = GetVisiblePage();
    const UIMyStyleWnd* myStyle = GetMyStylePage();
    if (!visible || visible == myStyle || !visible->GetPreview()) {
        return;
    }
    UIDisplayCharacter& look = *visible->GetPreview();
    UIBitmapButton* favorite = look.GetFavoriteButton();
    if (!favorite) {
        return;
    }
    bool saved = false;
    bool anyFree = false;
    // A missing my-style page ends the loop at once, which leaves the look unsaved and no slot
    // free.
    for (int k = 0; myStyle && k < UIMyStyleWnd::kSlots; ++k) {
        const UISlotOfMyStyleWnd* slot = myStyle->GetSlot(k);
        anyFree = anyFree || !slot;
        saved = saved || (slot && slot->GetPreview()->IsSameLook(look));
    }
    // The tooltip is cleared only while a slot is free; with every slot taken the button keeps the
    // text it has.
    if (anyFree) {
        favorite->SetToolTip("");
    }
    favorite->SetValue(saved ? 1 : 0);
    const std::string bitmap = ShopImage(saved ? "btn_favorite_on.bmp" : "btn_favorite_off.bmp");
    // The same bitmap for all three states, so hovering or pressing does not hide whether the look
    // is saved.
    for (const int which : { UIBitmapButton::kNormal, UIBitmapButton::kOver, UIBitmapButton::kPressed }) {
        favorite->SetBitmapName(bitmap, which);
    }
    favorite->Invalidate();
}

void UIStylingShopWnd::ShowTab(int tabId)
{
    // The job is asked again at each click instead of being kept from OnCreate. Returning before
    // anything is touched leaves the present page shown.
    if (tabId == kCostumeTab && !OwnJobHasSecondCostume()) {
        return;
    }
    // The look has to be taken before the loop hides the outgoing page, as GetVisiblePage would no
    // longer find it. Leaving the my-style page copies nothing, so going from hair to my style and
    // then to accessories still brings the hair page's look along.
    UIStylingshopTabParentWnd* visible = GetVisiblePage();
    if (visible && visible != GetMyStylePage() && visible->GetPreview()) {
        m_sharedPreview->CopyLook(*visible->GetPreview());
    }
    for (const auto& [button, page] : m_tabs) {
        if (button->GetId() != tabId) {
            // A tab button stays pressed after its release, so the others must be set back here.
            // The clicked one needs no call.
            button->SetState(0);
            page->SetShow(0);
            continue;
        }
        if (tabId != kMyStyleTab && page->GetPreview()) {
            page->GetPreview()->CopyLook(*m_sharedPreview);
        }
        // Must follow the copy above, since the boxes are set from the page's preview.
        if (tabId == kCostumeTab) {
            static_cast<UI2ndCostumeWnd*>(page)->SetBoxesFromPreview();
        }
        page->SetShow(1);
        page->InvalidateAll();
    }
}

void UIStylingShopWnd::Buy()
{
    // A buy button value of 1 ends the purchase before the player is asked.
    if (m_buyButton->GetValue() == 1
        || AskPlayer(GetMsgString(kShopBuyAskMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    // The server may have closed the shop while the box was open.
    UIStylingShopWnd* shop = Find();
    // Find is static and its result is only compared, so this method reads no member until the
    // shop has been found again.
    UIStylingshopTabParentWnd* visible = shop == this ? GetVisiblePage() : nullptr;
    if (!visible) {
        return;
    }
    UIMyStyleWnd* myStyle = GetMyStylePage();
    if (visible != myStyle) {
        if (visible->GetShowInfo()) {
            visible->GetShowInfo()->SendPurchase();
        }
        return;
    }
    const int k = myStyle->GetSelected();
    const UISlotOfMyStyleWnd* slot = myStyle->GetSlot(k);
    // The slot goes only once its purchase was sent. With no row checked SendPurchase returns
    // false and the saved look stays.
    if (slot && slot->GetShowInfo()->SendPurchase()) {
        myStyle->RemoveSlot(k);
    }
}

std::intptr_t UIStylingShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kHairTab:
    case kMyStyleTab:
    case kAccessoryTab:
    case kCostumeTab:
        ShowTab(int(value1));
        break;
    case kCloseButtonId:
        SendWindowTablePacket(kClosePacket, 2, [](CPacketWriter&) {});
        GetUIHost().DeleteWindow(kWindowId);
        // Returns instead of breaking, because the deleted window must not reach the Invalidate
        // below.
        return 0;
    case kBuyButton:
        Buy();
        break;
    default:
        break;
    }
    Invalidate();
    return 0;
}
