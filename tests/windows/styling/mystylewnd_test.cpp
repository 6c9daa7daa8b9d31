// The styling shop's my-style page: the like-list file (reading, writing, other characters'
// records, malformed records), the favourite button and the slots, buying a saved look and
// carrying it back to the hair page.
#include "stylingshopfixture.h"

#include "ui/controls/uibitmapbutton.h"
#include "windows/styling/likelistfile.h"
#include "windows/styling/uimystylewnd.h"
#include "windows/styling/uishowinfownd.h"
#include "windows/styling/uislotforselectwnd.h"
#include "windows/styling/uislotofmystylewnd.h"

#include <fstream>
#include <sstream>

namespace {

using Preview = UIDisplayCharacter;

// Builds expected text with the writer under test, so whole files can be compared as strings. The
// fixed values 2 and 20 are the hair colour and cloth the fixture gives the character, so a saved
// look that changed only its hair style matches Record(name, slot, headStyle) exactly.
std::string Record(const std::string& name, int slot, int headStyle, int top = 0)
{
    return FormatLikeListRecord({ .name = name,
        .slotNum = slot,
        .headPalette = 2,
        .headStyle = headStyle,
        .bodyStyle = 0,
        .bodyPalette = 20,
        .topAcc = top,
        .midAcc = 0,
        .bottomAcc = 0,
        .robe = 0 });
}

class MyStyleTest : public StylingShopTest {
protected:
    // Opened in binary mode so that CR LF reaches the comparison unchanged on every platform. A
    // file that cannot be opened gives an empty string.
    std::string FileText()
    {
        std::ifstream file(items.Root().Path() / "savedata" / "LikeListInfoFile.lua", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) { items.Root().WriteFile("savedata/LikeListInfoFile.lua", text); }
    // Puts the whole page into one comparable vector, with -1 for a slot that has no window. { 10,
    // -1, 12 } means the middle slot is empty.
    static std::vector<int> SlotHairStyles(const UIMyStyleWnd& page)
    {
        std::vector<int> styles;
        for (int k = 0; k < UIMyStyleWnd::kSlots; ++k) {
            styles.push_back(page.GetSlot(k) ? page.GetSlot(k)->GetPreview()->Look().headStyle : -1);
        }
        return styles;
    }
    // Saves the hair page's look with the favourite button.
    void Favorite(UIStylingShopWnd& shop, int headStyle)
    {
        // The refresh has to come between setting the look and the press. It sets the button's
        // value for this look, 0 when unsaved and 1 when already saved, and the press passes that
        // value on. Without it the press would carry the value of the look shown before.
        Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
        hair.Look().headStyle = headStyle;
        shop.RefreshFavoriteButton();
        Press(hair, Preview::kFavoriteButton, hair.GetFavoriteButton()->GetValue());
    }
    // Deleting the window is what ends a session on the page. The tests read the file only after
    // this, when the slots have been written.
    void Close() { host.DeleteWindow(UIStylingShopWnd::kWindowId); }
};

TEST(LikeListFile, RecordsCarryOverAsTheReaderKeepsThem)
{
    const auto all = [](const SLikeListRecord&) { return true; };
    // Accepts just the three slots a page has, so slot 4 and slot 7 below count as records not
    // taken.
    const auto slotted = [](const SLikeListRecord& r) { return r.slotNum >= 0 && r.slotNum < 3; };

    // A record without "slotNum" after a taken record has slot 4.
    const std::string lacking = Record("Al", 1, 10) + "characterName:Al\r\nheadStyle:12\r\n*\r\n";
    const auto records = ParseLikeList(lacking, all);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].slotNum, 4);
    EXPECT_EQ(records[1].headStyle, 12);
    // The missing number became 4, which lies outside 0 to 2, so only the first record passes.
    EXPECT_EQ(ParseLikeList(lacking, slotted).size(), 1u);

    // A record not taken leaves its values to the next; a last record without "*" is dropped;
    // numbers read as far as they are digits, names are cut at 23 bytes.
    const std::string text = "characterName:Bob\nslotNum:7\nheadStyle:33\n*\ncharacterName:" + std::string(30, 'x')
        + "\nslotNum:2junk\nRobe:-5\n*\ncharacterName:Cy\nslotNum:1\n";
    // Bob's slot 7 is refused, but his hair style 33 stays in the reader and turns up in the next
    // record, which sets only name, slot and robe. "2junk" reads as 2. Cy's record never reaches a
    // "*", so one record remains.
    const auto carried = ParseLikeList(text, slotted);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].name, std::string(23, 'x'));
    EXPECT_EQ(carried[0].slotNum, 2);
    EXPECT_EQ(carried[0].headStyle, 33);
    EXPECT_EQ(carried[0].robe, -5);

    // The writer keeps a name with a line end from splitting its record.
    const std::string written = Record("Al\r\nslotNum:9", 0, 10);
    // The 18 bytes are the 14 of "characterName:", the two of "Al" and the line end. The name
    // stops at its own CR, so the text after it never becomes a slotNum line and the slot stays 0
    // instead of 9.
    EXPECT_EQ(written.substr(0, 18), "characterName:Al\r\n");
    EXPECT_EQ(ParseLikeList(written, all)[0].slotNum, 0);
    EXPECT_TRUE(ParseLikeList("", all).empty());
    // Each "*" closes a record, even with nothing new since the last one.
    EXPECT_EQ(ParseLikeList("slotNum:1\n**", all).size(), 2u);
    // The explicit length 3 keeps the NUL inside the string. Reading ends there, so the second "*"
    // does not count.
    EXPECT_EQ(ParseLikeList(std::string("*\0*", 3), all).size(), 1u);
    EXPECT_TRUE(ParseLikeList(":*\r\n", all).empty()) << "an empty key is the name's, up to the line end";
}

TEST_F(MyStyleTest, SavedLooksRoundTripPerCharacter)
{
    // Alice's records belong to another character: Al's page must not show them, and saving must
    // not lose the one in a valid slot.
    WriteFile(Record("Alice", 0, 12) + Record("Alice", 5, 12));
    UIStylingShopWnd& shop = Open();
    EXPECT_EQ(SlotHairStyles(*shop.GetMyStylePage()), (std::vector<int> { -1, -1, -1 }));
    Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
    // The view number and the item id go together: item 5002 has view 2. Only the view number is
    // passed to the expected record below.
    hair.Look().accessory[0] = 2;
    hair.Look().goods[0] = 5002;
    Favorite(shop, 10);
    // Both are cleared so that the next two looks are saved without the accessory.
    hair.Look().accessory[0] = 0;
    hair.Look().goods[0] = 0;
    Favorite(shop, 12);
    Favorite(shop, 11);
    EXPECT_EQ(boxes, std::vector<std::string>(3, "m2819"));
    Close();

    const std::string file = FileText();
    EXPECT_EQ(file, Record("Alice", 0, 12) + Record("Al", 0, 10, 2) + Record("Al", 1, 12) + Record("Al", 2, 11))
        << "Alice's slot 5 is dropped, her slot 0 kept";
    // The first LF must directly follow the first CR. With bare LF line ends the search for CR LF
    // would fail and the two positions would differ.
    EXPECT_EQ(file.find("\n"), file.find("\r\n") + 1);

    UIStylingShopWnd& again = Open();
    const UIMyStyleWnd& page = *again.GetMyStylePage();
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { 10, 12, 11 }));
    EXPECT_EQ(page.GetSlot(0)->GetPreview()->Look().goods[0], 5002) << "found again through the table";
    EXPECT_TRUE(page.GetDeleteButton(2)->IsShown());
    Close();

    // The name changes while no shop is open, so the next page is filled for Alice from the same
    // file.
    g_clientState.SetCharName("Alice");
    UIStylingShopWnd& alice = Open();
    EXPECT_EQ(SlotHairStyles(*alice.GetMyStylePage()), (std::vector<int> { 12, -1, -1 }));
    Favorite(alice, 10);
    Close();
    // Other characters' records come first and the current character's last, so Al's now stand
    // ahead of Alice's.
    EXPECT_EQ(FileText(),
        Record("Al", 0, 10, 2) + Record("Al", 1, 12) + Record("Al", 2, 11) + Record("Alice", 0, 12)
            + Record("Alice", 1, 10));
}

TEST_F(MyStyleTest, BadFilesGiveAnEmptyOrSoundPage)
{
    // A second record for one slot replaces the first window.
    WriteFile(Record("Al", 1, 10) + Record("Al", 1, 12));
    UIStylingShopWnd& shop = Open();
    const UIMyStyleWnd& page = *shop.GetMyStylePage();
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { -1, 12, -1 }));
    // Counting the child windows shows that the replaced slot window has left the page, which the
    // slot pointers alone could not tell.
    int slotWindows = 0;
    for (const UIWindow* child : page.Children()) {
        slotWindows += dynamic_cast<const UISlotOfMyStyleWnd*>(child) ? 1 : 0;
    }
    EXPECT_EQ(slotWindows, 1);
    EXPECT_FALSE(page.GetDeleteButton(0)->IsShown());
    Close();

    // The valid record at the front does not help: a file above the limit is refused as a whole,
    // not read up to the limit.
    WriteFile(Record("Al", 0, 10) + std::string(kMaxLikeListBytes, ' '));
    UIStylingShopWnd& large = Open();
    EXPECT_EQ(SlotHairStyles(*large.GetMyStylePage()), (std::vector<int> { -1, -1, -1 }));
    Close();

    std::filesystem::remove(items.Root().Path() / "savedata" / "LikeListInfoFile.lua");
    UIStylingShopWnd& none = Open();
    EXPECT_EQ(SlotHairStyles(*none.GetMyStylePage()), (std::vector<int> { -1, -1, -1 }));
}

TEST_F(MyStyleTest, FavoriteButtonAndSlots)
{
    UIStylingShopWnd& shop = Open();
    Preview& hair = PagePreview(shop, UIStylingShopWnd::kHairTab);
    UIBitmapButton& favorite = *hair.GetFavoriteButton();
    UIMyStyleWnd& page = *shop.GetMyStylePage();
    Favorite(shop, 10);
    shop.RefreshFavoriteButton();
    EXPECT_EQ(favorite.GetValue(), 1);
    EXPECT_EQ(favorite.GetBitmapName(0), "유저인터페이스\\styleshop\\btn_favorite_on.bmp");
    Press(hair, Preview::kFavoriteButton, 1);
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { 10, -1, -1 })) << "a saved look is not saved twice";
    Favorite(shop, 11);
    Favorite(shop, 12);
    // With three looks stored, an unsaved fourth has nowhere to go, so the press only sets the
    // tooltip.
    hair.Look().headStyle = 99;
    shop.RefreshFavoriteButton();
    EXPECT_EQ(favorite.GetValue(), 0);
    EXPECT_EQ(favorite.GetBitmapName(0), "유저인터페이스\\styleshop\\btn_favorite_off.bmp");
    Press(hair, Preview::kFavoriteButton, 0);
    EXPECT_EQ(favorite.GetToolTip(), "m2817");
    shop.RefreshFavoriteButton();
    EXPECT_EQ(favorite.GetToolTip(), "m2817") << "stays while every slot is full";

    // Deleting slot 1 takes a yes; the next save fills it again.
    answers = { 171 };
    Press(page, UIMyStyleWnd::kDeleteButton);
    page.SendMsg(page.GetDeleteButton(1), 6, UIMyStyleWnd::kDeleteButton, 0, 0, 0);
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { 10, 11, 12 }));
    answers = { 170 };
    page.SendMsg(page.GetDeleteButton(1), 6, UIMyStyleWnd::kDeleteButton, 0, 0, 0);
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { 10, -1, 12 }));
    EXPECT_FALSE(page.GetTurnButton(1)->IsShown());
    shop.RefreshFavoriteButton();
    EXPECT_EQ(favorite.GetToolTip(), "");
    // The new look goes into the gap at slot 1, not behind slot 2.
    Favorite(shop, 99);
    EXPECT_EQ(SlotHairStyles(page), (std::vector<int> { 10, 99, 12 }));

    // On the shown page the last pixel column selects slot 2; turning reaches only that slot.
    page.SendMsg(nullptr, 6, UISlotForSelectWnd::kSelectId, page.GetWidth() - 1, 5, 0);
    EXPECT_EQ(page.GetSelected(), 0) << "hidden";
    Press(shop, UIStylingShopWnd::kMyStyleTab);
    // Dividing by a whole-number third of the width can overshoot here: at width 362, 361 / 120 is
    // 3. The result has to stay at the last slot, 2.
    page.SendMsg(nullptr, 6, UISlotForSelectWnd::kSelectId, page.GetWidth() - 1, 5, 0);
    EXPECT_EQ(page.GetSelected(), 2);
    EXPECT_EQ(page.GetSlot(2)->GetPreview()->GetShadowBitmap(), "유저인터페이스\\styleshop\\shadow_chr_on.bmp");
    EXPECT_EQ(page.GetSlot(0)->GetPreview()->GetShadowBitmap(), "유저인터페이스\\styleshop\\shadow_chr_off.bmp");
    page.SendMsg(page.GetTurnButton(2), 6, Preview::kTurnButton, 0, 0, 0);
    EXPECT_EQ(page.GetSlot(2)->GetPreview()->GetDirection(), 1);
    EXPECT_EQ(page.GetSlot(0)->GetPreview()->GetDirection(), 0);

    // A page narrower than three pixels selects slot 0.
    std::unique_ptr<UIMyStyleWnd, InfoWndDeleter> narrow(new UIMyStyleWnd);
    // A third of 2 is 0 in whole numbers, so this width must not be used as a divisor.
    narrow->Create(2, 10);
    narrow->SendMsg(nullptr, 6, UISlotForSelectWnd::kSelectId, 1, 1, 0);
    EXPECT_EQ(narrow->GetSelected(), 0);
}

TEST_F(MyStyleTest, BuyingASavedLookRemovesItsSlotAndADoubleClickCarriesIt)
{
    SetPrice("HeadStyle12", 100);
    UIStylingShopWnd& shop = Open();
    UIMyStyleWnd& page = *shop.GetMyStylePage();
    Favorite(shop, 10);
    Favorite(shop, 12);
    Press(shop, UIStylingShopWnd::kMyStyleTab);
    page.SendMsg(nullptr, 6, UISlotForSelectWnd::kSelectId, page.GetWidth() / 2, 5, 0);
    ASSERT_EQ(page.GetSelected(), 1);
    // Drawing brings the rows and their payability up to date, which sets the buy button to 0, its
    // enabled value.
    page.GetSlot(1)->GetShowInfo()->OnDraw();
    EXPECT_EQ(shop.GetBuyButton()->GetValue(), 0);

    answers = { 170 };
    {
        // The scope stands for the message loop's dispatch. The slot leaves the page at once, but
        // its window must live until the handlers on the stack have returned, so it is still
        // pending inside the scope.
        UIDispatchScope dispatch;
        shop.SendMsg(nullptr, 6, UIStylingShopWnd::kBuyButton, 0, 0, 0);
        EXPECT_EQ(page.GetSlot(1), nullptr);
        EXPECT_EQ(UIDispatchScope::PendingCount(), 1u) << "freed when the dispatch ends";
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], 3) << "hair style 12 is entry 3";
    EXPECT_FALSE(page.GetDeleteButton(1)->IsShown());
    EXPECT_FALSE(page.GetTurnBackButton(1)->IsShown());

    // A double click on slot 0 shows the hair page with that look.
    page.SendMsg(nullptr, 6, UISlotForSelectWnd::kSelectId, 1, 5, 0);
    page.SendMsg(nullptr, UISlotForSelectWnd::kDoubleClickMsg, 1, 5, 0, 0);
    EXPECT_EQ(shop.GetVisiblePage(), shop.GetPage(UIStylingShopWnd::kHairTab));
    EXPECT_EQ(PagePreview(shop, UIStylingShopWnd::kHairTab).Look().headStyle, 10);

    Close();
    // The bought look in slot 1 is no longer written; the look carried to the hair page keeps its
    // slot.
    EXPECT_EQ(FileText(), Record("Al", 0, 10));
}

} // namespace
