// The styling shop: one look carried across the pages, stepping and turning the preview, the
// purchase list's rows, payability and packet, the hair-colour grid and the accessory show
// case.
#include "stylingshopfixture.h"
#include "3dlib/dcbitmap.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "windows/styling/ui2ndcostumecheckbox.h"
#include "windows/styling/ui2ndcostumewnd.h"
#include "windows/styling/uiaccbitmapbutton.h"
#include "windows/styling/uiaccessorycuswnd.h"
#include "windows/styling/uiaccessoryshowcase.h"
#include "windows/styling/uibasicstylingwnd.h"
#include "windows/styling/uishowinfownd.h"
#include "windows/styling/uistylingshopbutton.h"

#include <filesystem>
#include <limits>

namespace {

using Preview = UIDisplayCharacter;

// The fixture writes a bitmap of this name, because bitmap buttons keep only names that load.
// Without it the tab would have no name to compare.
const std::string kCostumeOff = "유저인터페이스\\styleshop\\tab_2ndcostume_off.bmp";

TEST_F(StylingShopTest, TabsCarryOneLookAndTheShopIsMadeOnce)
{
    UIStylingShopWnd& shop = Open();
    // A second request returns the open window instead of building another one.
    EXPECT_EQ(host.MakeWindow(UIStylingShopWnd::kWindowId), &shop);
    EXPECT_EQ(shop.GetVisiblePage(), shop.GetPage(UIStylingShopWnd::kHairTab));
    EXPECT_EQ(shop.GetTab(UIStylingShopWnd::kHairTab)->GetState(), 2);
    EXPECT_EQ(shop.GetMoneyLine()->GetFullText(), "m2773 1,000\tz");
    EXPECT_EQ(shop.GetPage(UIStylingShopWnd::kHairTab)->GetWidth(), 362);
    EXPECT_EQ(shop.GetPage(UIStylingShopWnd::kHairTab)->GetHeight(), 204);

    Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
    const Preview::SDrawValues drawn = hair.DrawValues();
    EXPECT_EQ(drawn.x, 60);
    EXPECT_EQ(drawn.y, 89);
    EXPECT_EQ(drawn.headStyle, kOwnHair);
    // 777 is the time of the fixture's manual clock, so the preview's animation starts from the
    // time it was made.
    EXPECT_EQ(drawn.startMs, 777u);
    Press(hair, Preview::kNextHairButton);
    EXPECT_EQ(hair.Look().headStyle, 12);

    Press(shop, UIStylingShopWnd::kAccessoryTab);
    EXPECT_EQ(shop.GetVisiblePage(), shop.GetPage(UIStylingShopWnd::kAccessoryTab));
    EXPECT_EQ(shop.GetTab(UIStylingShopWnd::kHairTab)->GetState(), 0);
    Preview& accessory = PagePreview(shop, UIStylingShopWnd::kAccessoryTab);
    EXPECT_EQ(accessory.Look().headStyle, 12);
    // Changed only on the accessory page, so that finding 21 on the hair page later proves the
    // look was carried over rather than left there.
    accessory.Look().bodyPalette = 21;

    // The my-style page neither gives nor takes the look: the hair page gets the accessory
    // page's look through it.
    Press(shop, UIStylingShopWnd::kMyStyleTab);
    EXPECT_EQ(shop.GetVisiblePage(), shop.GetMyStylePage());
    Press(shop, UIStylingShopWnd::kHairTab);
    EXPECT_EQ(hair.Look().headStyle, 12);
    EXPECT_EQ(hair.Look().bodyPalette, 21);

    // A job outside the third jobs: the second-costume tab changes nothing and looks off.
    Press(shop, UIStylingShopWnd::kCostumeTab);
    EXPECT_EQ(shop.GetVisiblePage(), shop.GetPage(UIStylingShopWnd::kHairTab));
    for (int which = 0; which < 3; ++which) {
        EXPECT_EQ(shop.GetTab(UIStylingShopWnd::kCostumeTab)->GetBitmapName(which), kCostumeOff);
    }

    // A third job: the tab shows the page, whose boxes follow the carried body style.
    g_clientState.m_job = kThirdJob;
    hair.Look().bodyStyle = 1;
    Press(shop, UIStylingShopWnd::kCostumeTab);
    auto* costume = static_cast<UI2ndCostumeWnd*>(shop.GetPage(UIStylingShopWnd::kCostumeTab));
    EXPECT_EQ(shop.GetVisiblePage(), costume);
    EXPECT_EQ(costume->GetCostumeBox()->GetCheck(), 1);
    EXPECT_EQ(costume->GetBasicBox()->GetCheck(), 0);
    EXPECT_EQ(costume->GetPreview()->Look().bodyStyle, 1);

    // A click on the checked box changes nothing; on the other box it moves the check.
    costume->GetCostumeBox()->OnLBtnDown(1, 1);
    EXPECT_EQ(costume->GetCostumeBox()->GetCheck(), 1);
    costume->GetBasicBox()->OnLBtnDown(1, 1);
    EXPECT_EQ(costume->GetBasicBox()->GetCheck(), 1);
    EXPECT_EQ(costume->GetCostumeBox()->GetCheck(), 0);
    EXPECT_EQ(costume->GetPreview()->Look().bodyStyle, 0);
}

// One press of a step button. The script runs after the fixture's own, so it states only what
// differs from the standard tables, and the button decides whether start and expected are a hair
// style or a cloth colour.
struct SStepCase {
    const char* name;
    int job;
    const char* script;
    int button;
    int start;
    int expected;
};

TEST_F(StylingShopTest, StepsThroughTheTablesAndTurns)
{
    // Stepping works on the position in the table, not on the value. From 12, the last of { 10,
    // 11, 12 }, next wraps to 10. A value that is not in the table goes to the first entry on next
    // and to the last on previous, which is why a Doram job goes from 11 to 50 and from cloth 20
    // to 60. With an empty table or a missing script function the value stays as it was.
    const SStepCase cases[] = {
        { "next", 0, "", Preview::kNextHairButton, 11, 12 },
        { "next wraps", 0, "", Preview::kNextHairButton, 12, 10 },
        { "previous wraps", 0, "", Preview::kPrevHairButton, 10, 12 },
        { "next of a stranger", 0, "", Preview::kNextHairButton, 99, 10 },
        { "previous of a stranger", 0, "", Preview::kPrevHairButton, 99, 12 },
        { "past a thousand", 0, "T.HeadStyle = {} for i = 1, 1001 do T.HeadStyle[i] = i end",
            Preview::kNextHairButton, 1000, 1001 },
        { "one entry", 0, "T.HeadStyle = { 10 }", Preview::kNextHairButton, 10, 10 },
        { "one entry back", 0, "T.HeadStyle = { 10 }", Preview::kPrevHairButton, 10, 10 },
        { "empty table", 0, "T.HeadStyle = {}", Preview::kNextHairButton, 11, 11 },
        { "no script", 0, "StylingShop_GetSizeInTable = nil", Preview::kPrevHairButton, 11, 11 },
        { "Doram hair", kDoramJob, "", Preview::kNextHairButton, 11, 50 },
        { "cloth", 0, "", Preview::kNextClothButton, 20, 21 },
        { "Doram cloth", kDoramJob, "", Preview::kPrevClothButton, 20, 60 },
    };
    for (const SStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the base scripts again restores the tables and functions that the previous case
        // replaced or set to nil.
        ASSERT_EQ(lua.Run(kStylingScripts), "");
        ASSERT_EQ(lua.Run(c.script), "");
        g_clientState.m_job = c.job;
        // A new preview for each case keeps one step's result out of the next. The deleter is
        // needed because windows are not released with a plain delete.
        std::unique_ptr<Preview, InfoWndDeleter> preview(new Preview);
        preview->Create(120, 120);
        const bool hair = c.button == Preview::kNextHairButton || c.button == Preview::kPrevHairButton;
        // A reference into the look, so the comparison after the press reads the stepped value and
        // not a copy.
        int& value = hair ? preview->Look().headStyle : preview->Look().bodyPalette;
        value = c.start;
        Press(*preview, c.button);
        EXPECT_EQ(value, c.expected);
    }

    std::unique_ptr<Preview, InfoWndDeleter> preview(new Preview);
    preview->Create(120, 120);
    Press(*preview, Preview::kTurnBackButton);
    // There are eight directions, 0 to 7. Turning back from 0 wraps to 7, and one turn forward
    // wraps to 0 again.
    EXPECT_EQ(preview->GetDirection(), 7);
    Press(*preview, Preview::kTurnButton);
    EXPECT_EQ(preview->GetDirection(), 0);

    // The refresh button brings the own look back and keeps the accessory goods.
    preview->Look().headStyle = 12;
    preview->Look().accessory[0] = 2;
    preview->Look().goods[0] = 5002;
    Press(*preview, Preview::kRefreshButton);
    EXPECT_EQ(preview->Look().headStyle, kOwnHair);
    EXPECT_EQ(preview->Look().accessory[0], 0);
    EXPECT_EQ(preview->Look().goods[0], 5002);
    // The category names are the keys of the Lua tables. 0 is no category and gives an empty name,
    // not a table.
    EXPECT_EQ(GetStylingTableName(kStylingHeadPalette), "HeadPalette");
    EXPECT_EQ(GetStylingTableName(0), "");
}

TEST_F(StylingShopTest, RowsStandInTheOrderOfTheChanges)
{
    UIStylingShopWnd& shop = Open();
    Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
    UIShowInfoWnd& list = *shop.GetPage(UIStylingShopWnd::kHairTab)->GetShowInfo();
    hair.Look().headStyle = 12;
    // The order comes from when an update first sees a difference, so the list is updated after
    // each change. Setting both values before a single update would not show which came first.
    list.UpdateChangeList();
    hair.Look().bodyPalette = 21;
    list.UpdateChangeList();
    EXPECT_EQ(list.GetCategories(), (std::vector<int> { 2, 3 }));
    hair.Look().headStyle = kOwnHair;
    // Hair is back to the character's own style, so its row goes and the cloth row moves up.
    list.UpdateChangeList();
    EXPECT_EQ(list.GetCategories(), (std::vector<int> { 3 }));

    // Every category differs: seven rows, never more.
    hair.Look() = { .robe = 0,
        .headStyle = 12,
        .bodyStyle = 1,
        .headPalette = 3,
        .bodyPalette = 21,
        .accessory = { 2, 102, 202 },
        .goods = { 5002, 5102, 5202 } };
    list.UpdateChangeList();
    // The second update must add nothing. Cloth, category 3, keeps its place from before, and the
    // categories new in this update follow in ascending order.
    list.UpdateChangeList();
    EXPECT_EQ(list.GetCategories(), (std::vector<int> { 3, 1, 2, 4, 5, 6, 7 }));

    // An accessory not in its table, or one taken off, is no row.
    Preview& accessory = PagePreview(shop, UIStylingShopWnd::kAccessoryTab);
    UIShowInfoWnd& accessoryList = *shop.GetPage(UIStylingShopWnd::kAccessoryTab)->GetShowInfo();
    // The character now wears a middle accessory, and the look below has none there. Taking it off
    // is a difference from the current look but nothing to buy. The top one, 9999, is missing from
    // the TopAccessory table, so it cannot be bought either.
    g_clientState.m_accessoryMid = 101;
    accessory.LoadCurrentLook();
    accessory.Look().accessory = { 9, 0, 0 };
    accessory.Look().goods = { 9999, 0, 0 };
    accessoryList.UpdateChangeList();
    EXPECT_TRUE(accessoryList.GetCategories().empty());

    // A Doram hair style that cannot be dyed lists no hair colour.
    g_clientState.m_job = kDoramJob;
    g_clientState.m_head = 50;
    // Loading the look again makes the Doram values the base of the comparison, so that only the
    // hair style and hair colour set below differ from it.
    hair.LoadCurrentLook();
    hair.Look().headStyle = 51;
    // The colour differs from the character's own, yet the script reports style 51 as not dyeable,
    // so only the hair style row remains.
    hair.Look().headPalette = 5;
    list.UpdateChangeList();
    EXPECT_EQ(list.GetCategories(), (std::vector<int> { 2 }));
}

// One purchase list with a hair row and, if wanted, a cloth row. The coupons belong to the hair
// row. checked and tips hold one entry per row in list order, so their length also checks the
// number of rows. A buyValue of 1 means the buy button is disabled.
struct SPayCase {
    const char* name;
    int money;
    std::int64_t bank;
    std::int64_t hairPrice;
    std::int64_t clothPrice; // -1: no cloth row
    int firstCoupon;
    int secondCoupon;
    std::vector<int> checked;
    std::vector<std::string> tips;
    int buyValue;
};

TEST_F(StylingShopTest, PayabilityFollowsMoneyBankAndCoupons)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    // The sword is the one coupon the character holds. The bow stands for a coupon that is
    // missing.
    g_clientState.AddItem(ItemTableScope::Item(ItemTableScope::kSword, 4, { 0, 0, 0, 0 }), false);
    // Rows are paid in list order from one sum. Of 1000, the 600 for hair leaves 400, too little
    // for the 500 cloth, so that row loses its check and the button is disabled. Money 400 and
    // bank 700 make 1100, enough for 1000, so the tip differs from the case with bank 200, where
    // 600 is too little. A held first coupon pays for its row and leaves the full 1000 for the
    // cloth. In the last case the rows add up to 2147483648, which no longer fits 32 bits; a
    // wrapped sum would look payable.
    const SPayCase cases[] = {
        { "600 and 500 of 1000", 1000, 0, 600, 500, 0, 0, { 1, 0 }, { "", "m2780" }, 1 },
        { "bank would pay", 400, 700, 1000, -1, 0, 0, { 0 }, { "m2820" }, 1 },
        { "bank too short", 400, 200, 1000, -1, 0, 0, { 0 }, { "m2780" }, 1 },
        { "first coupon held", 1000, 0, 0, 1000, ItemTableScope::kSword, 0, { 1, 1 }, { "", "" }, 0 },
        { "only second coupon held", 1000, 0, 0, -1, ItemTableScope::kBow, ItemTableScope::kSword, { 0 }, { "m2815" },
            1 },
        { "coupon missing", 1000, 0, 0, -1, ItemTableScope::kBow, 0, { 0 }, { "m2814" }, 1 },
        { "sums near 2^31", kMax, 0, kMax, 1, 0, 0, { 1, 0 }, { "", "m2780" }, 1 },
    };
    for (const SPayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(lua.Run(kStylingScripts), "");
        // Opening returns a shop that already exists, so the last case's window has to go first.
        // Otherwise its rows would carry over into this one.
        host.DeleteWindow(UIStylingShopWnd::kWindowId);
        g_clientState.m_own.m_money = c.money;
        g_clientState.m_own.m_bankBalance = c.bank;
        // Prices are set after the base scripts have run, since those empty the price table.
        SetPrice("HeadStyle12", c.hairPrice, c.firstCoupon, c.secondCoupon);
        if (c.clothPrice >= 0) {
            SetPrice("BodyPalette21", c.clothPrice);
        }
        UIStylingShopWnd& shop = Open();
        Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
        UIShowInfoWnd& list = *shop.GetPage(UIStylingShopWnd::kHairTab)->GetShowInfo();
        hair.Look().headStyle = 12;
        if (c.clothPrice >= 0) {
            hair.Look().bodyPalette = 21;
        }
        // Drawing builds the rows and works out which can be paid. Before it the list has nothing
        // to read.
        list.OnDraw();
        std::vector<int> checked;
        std::vector<std::string> tips;
        for (std::size_t row = 0; row < list.GetCategories().size(); ++row) {
            checked.push_back(list.GetRow(int(row))->GetCheck());
            tips.push_back(list.GetRow(int(row))->GetToolTip());
        }
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(tips, c.tips);
        EXPECT_EQ(shop.GetBuyButton()->GetValue(), c.buyValue);
        EXPECT_EQ(shop.GetBuyButton()->GetBitmapName(0),
            c.buyValue == 1 ? "유저인터페이스\\styleshop\\btn_buy_disable.bmp"
                            : "유저인터페이스\\styleshop\\btn_buy_out.bmp");
        // The cases with a second coupon have a row that cannot be chosen, and its check box shows
        // that with its own bitmap.
        if (c.secondCoupon != 0) {
            EXPECT_EQ(list.GetRow(0)->GetOnBitmapName(), "유저인터페이스\\styleshop\\check_disable.bmp");
        }
    }
}

// The price icon of row i stands at (35, 1 + 26 i) on the hair page, level with its text, not
// below the row's check box.
TEST_F(StylingShopTest, ThePriceIconStandsInItsRow)
{
    // A plain green icon is easy to find among the drawn pixels. Its 24 rows are what the limits
    // below rest on.
    const std::vector<std::uint8_t> icon = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x00FF00));
    items.Root().WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/styleshop/icon_dazo.bmp"),
        std::string(icon.begin(), icon.end()));
    SetPrice("HeadStyle12", 100);
    UIStylingShopWnd& shop = Open();
    UIShowInfoWnd& list = *shop.GetPage(UIStylingShopWnd::kHairTab)->GetShowInfo();
    PagePreview(shop, UIStylingShopWnd::kHairTab).Look().headStyle = 12;
    list.DoDraw(true);
    ASSERT_EQ(list.GetCategories(), std::vector<int> { 2 });
    const auto pixel = [&list](int x, int y) {
        // The top byte is masked off because only the colour matters, not what drawing leaves in
        // the fourth byte.
        return list.Surface()->Pixels()[std::size_t(y * list.GetWidth() + x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(35, 1), 0x00FF00u);
    // The icon starts at y 1 and is 24 pixels high, so 24 is its last line and 25 the first one
    // below it. An icon moved down by even one pixel would fail here.
    EXPECT_EQ(pixel(35, 24), 0x00FF00u);
    EXPECT_NE(pixel(35, 25), 0x00FF00u);
}

TEST_F(StylingShopTest, BuyingSendsTheCheckedRowsAfterAYes)
{
    UIStylingShopWnd& shop = Open();
    Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
    UIShowInfoWnd& list = *shop.GetPage(UIStylingShopWnd::kHairTab)->GetShowInfo();
    // With an empty list there is nothing to buy, so the call reports false.
    EXPECT_FALSE(list.SendPurchase()) << "no row";

    SetPrice("HeadPalette3", 100);
    SetPrice("TopAccessory5002", 200);
    hair.Look().headPalette = 3;
    hair.Look().accessory[0] = 2;
    hair.Look().goods[0] = 5002;
    // The rows must exist and be checked before the press, because buying takes the checked rows
    // of the list.
    list.OnDraw();
    ASSERT_EQ(list.GetCategories(), (std::vector<int> { 1, 4 }));

    answers = { 171 };
    Press(shop, UIStylingShopWnd::kBuyButton);
    EXPECT_TRUE(sent.empty()) << "cancelled";
    answers = { 170 };
    Press(shop, UIStylingShopWnd::kBuyButton);
    // After the two-byte packet number each category has a 16-bit field, so category c starts at
    // byte 2c. Hair colour, category 1, puts entry 3 at byte 2. The top accessory, category 4,
    // puts 2 at byte 8, since 5002 is the second entry of its table. The fields hold positions in
    // the tables, not item ids, and 0 where nothing is bought.
    const std::vector<std::uint8_t> golden { 0xFC, 0x0A, 3, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0 };
    ASSERT_EQ(sent, std::vector<std::vector<std::uint8_t>> { golden });
    EXPECT_EQ(boxes, std::vector<std::string>(2, "m2818"));

    // The disabled buy button asks nothing.
    shop.GetBuyButton()->SetValue(1);
    Press(shop, UIStylingShopWnd::kBuyButton);
    EXPECT_EQ(boxes.size(), 2u);
    shop.GetBuyButton()->SetValue(0);

    // The server closes the shop while the question is open: nothing more happens.
    sent.clear();
    answers = { 170 };
    // The hook runs while the shop's own handler waits for the answer. Even after a yes, the
    // handler has to notice that its window is gone before it reads the list or sends. The
    // dispatch scope in Press puts off the freeing until the handler has returned.
    onBox = [this] { host.DeleteWindow(UIStylingShopWnd::kWindowId); };
    Press(shop, UIStylingShopWnd::kBuyButton);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(host.GetWindow(UIStylingShopWnd::kWindowId), nullptr);
    // The hook is cleared so that a later question does not close the next shop.
    onBox = nullptr;

    UIStylingShopWnd& again = Open();
    Press(again, UIFrameWnd::kCloseButtonId);
    // Closing by the button tells the server with a packet of two bytes and no further content.
    // The earlier packets were cleared, so this is the only one.
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { { 0x48, 0x0A } }));
    EXPECT_EQ(host.GetWindow(UIStylingShopWnd::kWindowId), nullptr);
}

TEST_F(StylingShopTest, HairColoursFormAGridAndARadioGroup)
{
    UIStylingShopWnd& shop = Open();
    auto* page = static_cast<UIBasicStylingWnd*>(shop.GetPage(UIStylingShopWnd::kHairTab));
    const auto& buttons = page->GetColorButtons();
    // One button for each entry of the HeadPalette table.
    ASSERT_EQ(buttons.size(), 6u);
    // Without bitmaps the buttons are 0 x 0: four columns 4 pixels apart.
    EXPECT_EQ(buttons[0]->GetX(), 40);
    EXPECT_EQ(buttons[3]->GetX(), 52);
    EXPECT_EQ(buttons[4]->GetX(), 40);
    EXPECT_EQ(buttons[4]->GetY(), buttons[0]->GetY() + 4);

    // Two buttons are lit to imitate the moment after a click, when the old choice and the new one
    // are both down. The message must keep the sender lit and release the other one.
    buttons[0]->SetState(2);
    buttons[2]->SetState(2);
    page->SendMsg(buttons[2], 6, UIBasicStylingWnd::kColorButton, 0, 0, 0);
    // The third button carries the third colour of the table, which is 3.
    EXPECT_EQ(page->GetPreview()->Look().headPalette, 3);
    EXPECT_EQ(buttons[0]->GetState(), 0);
    EXPECT_EQ(buttons[2]->GetState(), 2);

    g_clientState.m_job = kDoramJob;
    // Style 51 cannot be dyed, so the click brings up a message box and the colour chosen before
    // stays.
    page->GetPreview()->Look().headStyle = 51;
    page->SendMsg(buttons[4], 6, UIBasicStylingWnd::kColorButton, 0, 0, 0);
    EXPECT_EQ(page->GetPreview()->Look().headPalette, 3);
    EXPECT_EQ(boxes, std::vector<std::string> { "m2834" });
}

TEST_F(StylingShopTest, ShowCaseFillsOneGridAndTogglesAccessories)
{
    // The show case has other children besides the icons, such as the shadows, so the cast picks
    // out the icons and keeps them in child order.
    const auto icons = [](UIStylingShopWnd& shop) {
        auto* page = static_cast<UIAccessoryCusWnd*>(shop.GetPage(UIStylingShopWnd::kAccessoryTab));
        std::vector<UIAccBitmapButton*> found;
        for (UIWindow* child : page->GetShowCase()->Children()) {
            if (auto* icon = dynamic_cast<UIAccBitmapButton*>(child)) {
                found.push_back(icon);
            }
        }
        return found;
    };
    const auto ids = [](const std::vector<UIAccBitmapButton*>& found) {
        std::vector<int> result;
        for (const UIAccBitmapButton* icon : found) {
            // Puts item and value into one number: 5102 with value 2 gives 51022. One vector then
            // checks which items are shown, their order and their numbering.
            result.push_back(icon->GetItemId() * 10 + icon->GetValue());
        }
        return result;
    };

    g_clientState.m_job = kDoramJob;
    UIStylingShopWnd& doram = Open();
    auto found = icons(doram);
    // Only 5002 and 5102 are offered to Doram jobs. They are numbered 1 and 2 without gaps for the
    // items left out.
    EXPECT_EQ(ids(found), (std::vector<int> { 50021, 51022 }));
    auto* showCase = static_cast<UIAccessoryCusWnd*>(doram.GetPage(UIStylingShopWnd::kAccessoryTab))->GetShowCase();
    // The message carries the icon's value, which counts from 1, while the shadows are indexed
    // from 0. Value 2 therefore lights shadow 1.
    showCase->SendMsg(found[1], 6, UIAccessoryShowCase::kIconId, 2, 0, 0);
    EXPECT_EQ(showCase->GetShadows()[0]->GetBitmapName(), "유저인터페이스\\styleshop\\shadow_item_off.bmp");
    EXPECT_EQ(showCase->GetShadows()[1]->GetBitmapName(), "유저인터페이스\\styleshop\\shadow_item_on.bmp");
    // The middle position holds the view number, 5102 - 5000 = 102.
    EXPECT_EQ(PagePreview(doram, UIStylingShopWnd::kAccessoryTab).Look().accessory[1], 102);
    host.DeleteWindow(UIStylingShopWnd::kWindowId);

    g_clientState.m_job = 0;
    UIStylingShopWnd& shop = Open();
    found = icons(shop);
    EXPECT_EQ(ids(found), (std::vector<int> { 50011, 50022, 51013, 51024, 52015, 52026 }));
    showCase = static_cast<UIAccessoryCusWnd*>(shop.GetPage(UIStylingShopWnd::kAccessoryTab))->GetShowCase();
    // A reference to the live look, so each click below reads the state it has just produced.
    const Preview::SLook& look = PagePreview(shop, UIStylingShopWnd::kAccessoryTab).Look();
    // Takes a 0-based index and sends index + 1 as the icon's value. View number and item id are
    // returned together because both must change with each click.
    const auto click = [&](int index) {
        showCase->SendMsg(found[std::size_t(index)], 6, UIAccessoryShowCase::kIconId, index + 1, 0, 0);
        return std::pair(look.accessory[0], look.goods[0]);
    };
    EXPECT_EQ(click(0), std::pair(1, 5001));
    EXPECT_EQ(click(1), std::pair(2, 5002)) << "another of the same position replaces it";
    EXPECT_EQ(click(1), std::pair(0, 0)) << "the worn one comes off";

    // A right click shows the item; with comparison on, the worn one in that place beside it.
    SItemInfo worn = ItemTableScope::Item(ItemTableScope::kBow, 4, { 0, 0, 0, 0 });
    // 256 is also the equip location the fixture gives to item 5001, so the bow is the worn item
    // that the comparison has to find.
    worn.m_wearLocation = 256;
    worn.m_location = 256;
    worn.m_count = 1;
    g_clientState.EquipItem(worn);
    g_clientState.m_bItemCompare = 1;
    std::vector<std::pair<int, int>> shown; // window id, item id
    host.factories[12] = [&shown] {
        auto* info = new InfoWndRecorder;
        info->onMessage = [&shown](int message, std::intptr_t item, std::intptr_t) {
            const auto& record = *reinterpret_cast<const SItemInfo*>(item);
            // Window and message share one number: 1224 is message 24 to window 12, and 23424 is
            // message 24 to window 234.
            shown.emplace_back(12 * 100 + message, record.ItemIdNumber());
            EXPECT_EQ(record.GetAuxText(), "acc5001");
            ShowItemComparison(record, false); // as the item information window does
        };
        return info;
    };
    host.factories[234] = [&shown] {
        auto* comparison = new InfoWndRecorder;
        comparison->onMessage = [&shown](int message, std::intptr_t item, std::intptr_t) {
            shown.emplace_back(234 * 100 + message, reinterpret_cast<const SItemInfo*>(item)->ItemIdNumber());
        };
        return comparison;
    };
    found[0]->OnRBtnUp(0, 0);
    // The order matters: the clicked item arrives first, and the comparison window follows from
    // inside that message with the worn bow.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>> { { 1224, 5001 }, { 23424, ItemTableScope::kBow } }));
}

} // namespace
