// The styling shop as the server opens it (0x0A38, kind 1) on the sample scripts' tables: the
// hair page with the own look, with a new hair style and colour to buy, with more than the
// money pays; the accessory page with the sample hat put on; the my-style page with a saved
// look; and the equipment preview trying on the hat.
#include "galleryscenes_f8.h"

#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/styling/uiaccbitmapbutton.h"
#include "windows/styling/uiaccessorycuswnd.h"
#include "windows/styling/uiaccessoryshowcase.h"
#include "windows/styling/uibasicstylingwnd.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uistylingshopbutton.h"
#include "windows/styling/uistylingshoptabparentwnd.h"
#include "windows/styling/uistylingshopwnd.h"

#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kStylingWnd = UIStylingShopWnd::kWindowId;
constexpr int kPreviewWnd = 294;
constexpr std::uint32_t kSampleHat = 2220;

UIStylingShopWnd* OpenShop(CGalleryStage& stage, std::int32_t money)
{
    SetOwnMoney(stage, money);
    ByteWriter open;
    open.U16(0x0A38).U8(1);
    Receive(stage, open);
    return dynamic_cast<UIStylingShopWnd*>(g_WindowMgr->GetWindow(kStylingWnd));
}

// A button of a child sends its click to the child's window as message 6 with its id.
void Press(UIWindow* window, int id, std::intptr_t value = 0)
{
    if (window) {
        window->SendMsg(nullptr, 6, id, value, 0, 0);
    }
}

// A tab of the shop pressed.
void ChooseTab(UIStylingShopWnd* shop, int tab)
{
    if (shop) {
        shop->SendMsg(shop->GetTab(tab), 6, tab, 0, 0, 0);
    }
}

// The hair page's next style and the second hair colour.
void ChangeHair(UIStylingShopWnd* shop)
{
    auto* hair = shop ? dynamic_cast<UIBasicStylingWnd*>(shop->GetPage(UIStylingShopWnd::kHairTab)) : nullptr;
    if (!hair) {
        return;
    }
    Press(hair->GetPreview(), UIDisplayCharacter::kNextHairButton);
    if (hair->GetColorButtons().size() > 1) {
        UIStylingShopButton* colour = hair->GetColorButtons()[1];
        colour->SetState(2);
        hair->SendMsg(colour, 6, UIBasicStylingWnd::kColorButton, 0, 0, 0);
    }
}

// The first icon of a window's children, searched depth first.
UIAccBitmapButton* FirstAccessoryIcon(UIWindow* window)
{
    for (UIWindow* child : window->Children()) {
        if (auto* icon = dynamic_cast<UIAccBitmapButton*>(child)) {
            return icon;
        }
        if (UIAccBitmapButton* found = FirstAccessoryIcon(child)) {
            return found;
        }
    }
    return nullptr;
}

// The accessory page with the first accessory of its show case clicked.
void PutOnAccessory(UIStylingShopWnd* shop)
{
    ChooseTab(shop, UIStylingShopWnd::kAccessoryTab);
    auto* page = shop ? dynamic_cast<UIAccessoryCusWnd*>(shop->GetPage(UIStylingShopWnd::kAccessoryTab)) : nullptr;
    if (!page || !page->GetShowCase()) {
        return;
    }
    if (UIAccBitmapButton* icon = FirstAccessoryIcon(page->GetShowCase())) {
        page->GetShowCase()->SendMsg(icon, 6, icon->GetId(), icon->GetValue(), 0, 0);
    }
}

UIWindow* Shop(std::string& why)
{
    return Opened(kStylingWnd, why);
}

} // namespace

void AddStylingScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kStylingWnd, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenShop(stage, 250000);
        return Shop(why);
    });
    Add(scenes, kStylingWnd, "changed", [](CGalleryStage& stage, std::string& why) {
        ChangeHair(OpenShop(stage, 250000));
        return Shop(why);
    });
    // The money pays the first row only: the second is struck through and the buy button off.
    Add(scenes, kStylingWnd, "not-enough-money", [](CGalleryStage& stage, std::string& why) {
        ChangeHair(OpenShop(stage, 60000));
        return Shop(why);
    });
    Add(scenes, kStylingWnd, "turned", [](CGalleryStage& stage, std::string& why) {
        UIStylingShopWnd* shop = OpenShop(stage, 250000);
        if (shop) {
            UIDisplayCharacter* preview = shop->GetPage(UIStylingShopWnd::kHairTab)->GetPreview();
            Press(preview, UIDisplayCharacter::kTurnButton);
            Press(preview, UIDisplayCharacter::kTurnButton);
        }
        return Shop(why);
    });
    // The hat put on; its coupon, the sample apple, is in the bag.
    Add(scenes, kStylingWnd, "accessory", [](CGalleryStage& stage, std::string& why) {
        FillInventory(stage, { { 3, 512, 0, 2 } });
        PutOnAccessory(OpenShop(stage, 250000));
        return Shop(why);
    });
    Add(scenes, kStylingWnd, "accessory-no-coupon", [](CGalleryStage& stage, std::string& why) {
        PutOnAccessory(OpenShop(stage, 250000));
        return Shop(why);
    });
    // The changed look saved as the favourite button saves it (without the button's message
    // box, whose modal run would hold the gallery's frames), then the my-style page chosen.
    Add(scenes, kStylingWnd, "my-style", [](CGalleryStage& stage, std::string& why) {
        UIStylingShopWnd* shop = OpenShop(stage, 250000);
        ChangeHair(shop);
        if (shop) {
            shop->AddToMyStyle();
            ChooseTab(shop, UIStylingShopWnd::kMyStyleTab);
        }
        return Shop(why);
    });

    // The hat tried on in the equipment preview, as the item window's preview button sends it.
    Add(scenes, kPreviewWnd, "try-on", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* preview = stage.MakeWindow(kPreviewWnd);
        if (!preview) {
            return Opened(kPreviewWnd, why);
        }
        SItemInfo hat;
        hat.SetItemId(kSampleHat);
        hat.m_location = 0x100;
        hat.m_isIdentified = 1;
        preview->SendMsg(nullptr, 23, reinterpret_cast<std::intptr_t>(&hat), 0, 0, 0);
        return preview;
    });
    Add(scenes, kPreviewWnd, "turned", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* preview = stage.MakeWindow(kPreviewWnd);
        Press(preview, 367);
        Press(preview, 367);
        return preview ? preview : Opened(kPreviewWnd, why);
    });
}

} // namespace f8
