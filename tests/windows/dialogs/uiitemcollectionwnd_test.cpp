// The item information window (12) and its comparison and card variants (234, 82, 250), with
// the fixed-advance text job (6 pixels a byte) and inline Lua for the option names.
#include "3dlib/dcbitmap.h"
#include "3dlib/textdc.h"
#include "gamedata/itemtexttables.h"
#include "infowindowtestsupport.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/petinfo.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/mainluascope.h"
#include "ui/controls/uiitemmoveinfo.h"
#include "ui/text/uitextviewer.h"
#include "windows/dialogs/uiitemcollectionwnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Scope = ItemTableScope;

// A window made as the window manager makes it: created at 280 x 120.
template <class Window> std::function<UIWindow*()> CollectionFactory()
{
    // The window gets its size before the host sees it. The height of 120 is also what remains
    // when a shown item asks for no more room, as the card row test checks.
    return [] {
        auto* window = new Window;
        window->Create(280, 120);
        return window;
    };
}

// The zone pinned to UTC for one test.
class UtcZone {
public:
    UtcZone()
    {
        // The old value is copied at once, because the pointer from getenv may become invalid with
        // the setenv below.
        if (const char* old = std::getenv("TZ")) {
            m_saved = old;
            m_had = true;
        }
        setenv("TZ", "UTC", 1);
        // The C library keeps its own idea of the zone, so tzset must follow each change of TZ,
        // here and when it is restored.
        tzset();
    }
    ~UtcZone()
    {
        // The flag tells a variable that was not set from one that was set to nothing, so that the
        // former is removed again.
        if (m_had) {
            setenv("TZ", m_saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

// The item windows are real and run over a test host, while the windows they open for tooltips and
// books are recorders. Messages, tables and Lua functions are supplied here, so expected texts and
// heights can be worked out from the values in this class.
class ItemCollectionTest : public ::testing::Test {
protected:
    ItemCollectionTest()
        : data({ { 1255, " ^ff0000파기일시: %s^000000" }, { 1260, "%m월 %d일 %H시 %M분" }, { 2865, "친밀도 : %s" },
            { 2866, "확인 전" } })
    {
        host.factories[12] = CollectionFactory<UIItemCollectionWnd>();
        host.factories[234] = CollectionFactory<UIItemCollection_ComparisonWnd>();
        host.factories[82] = CollectionFactory<UICombinedCardItemCollectionWnd>();
        host.factories[250] = CollectionFactory<UICombinedCardItemCollection_ComparisonWnd>();
        // An entry in recorders appears when the host makes that window, so contains() tells
        // whether it was ever opened.
        for (const int id : { 47, 106, 276, 294 }) {
            host.factories[id] = [this, id] {
                auto* recorder = new InfoWndRecorder;
                recorders[id] = recorder;
                return recorder;
            };
        }
        // The ids are chosen by case: 1 is a plain value, 2 has format signs in its text, 3 wraps
        // to two lines, 4 is 42 * 12 letters for twelve lines, and others have no name. A line
        // holds 42 letters, as 42 * 6 = 252 pixels fit the 254 of the wrap width and 43 do not.
        lua.Run("function GetVarOptionName(id)\n"
                "  if id == 1 then return 'ATK + %d' end\n"
                "  if id == 2 then return '%s%n%s' end\n"
                "  if id == 3 then return string.rep('a', 60) end\n"
                "  if id == 4 then return string.rep('b', 42 * 12) end\n"
                "  return ''\n"
                "end\n"
                "function IsEffectHatItem(id) return false end\n");
    }
    ~ItemCollectionTest() override
    {
        // The compare option, the worn items and the language source are global, so they are put
        // back for the next test.
        g_clientState.m_bItemCompare = 0;
        g_clientState.ClearEquipSlots();
        SetTextLanguageSource(nullptr);
    }

    UIItemCollectionWnd* Show(const SItemInfo& item, int browse = 0, int noComparison = 0, int id = 12)
    {
        UIWindow* window = host.MakeWindow(id);
        window->SendMsg(nullptr, 24, reinterpret_cast<std::intptr_t>(&item), browse, 0, noComparison);
        // Message 24 may close the window, so it is looked up again by id instead of using the
        // pointer from MakeWindow. Null therefore means that showing the item closed it.
        return dynamic_cast<UIItemCollectionWnd*>(host.GetWindow(id));
    }
    // Finds the first text viewer among the children. It throws when there is none, so a test
    // stops there instead of using a null reference.
    static const UITextViewer& Viewer(const UIWindow& window)
    {
        for (const UIWindow* child : window.Children()) {
            if (const auto* viewer = dynamic_cast<const UITextViewer*>(child)) {
                return *viewer;
            }
        }
        throw std::logic_error("no viewer");
    }
    // Each option gets the values 5 and 7 after its id, which is where the 5 in the expected texts
    // comes from. The number of ids must fit the item's option array.
    static SItemInfo WithOptions(SItemInfo item, std::vector<std::uint16_t> ids)
    {
        item.m_optionCount = int(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            item.m_options[i] = { ids[i], 5, 7 };
        }
        return item;
    }

    // Declared before the host, so it is destroyed after it: the windows the host still owns go
    // before the item tables.
    Scope data;
    InfoWndHost host;
    InfoWndGameView view;
    MainLuaScope lua;
    FakeTextScope text;
    std::map<int, InfoWndRecorder*> recorders; // owned by the host
};

} // namespace

TEST_F(ItemCollectionTest, RepeatedShowClosesUnlessBrowsing)
{
    // Showing the same item again works as a switch: without browsing the third call closes the
    // window and yields null. The window is then opened anew, and the refined sword, which differs
    // by level 1 against 0, replaces the content instead of closing it.
    const SItemInfo sword = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 });
    ASSERT_NE(Show(sword, 1), nullptr);
    ASSERT_NE(Show(sword, 1), nullptr) << "browsing keeps it open";
    EXPECT_EQ(Show(sword, 0), nullptr);
    SItemInfo refined = sword;
    refined.m_refineLevel = 1;
    ASSERT_NE(Show(sword), nullptr);
    ASSERT_NE(Show(refined), nullptr) << "another refine level is another item";
}

TEST_F(ItemCollectionTest, OptionNamesAreFilledAsDataAndHeightsClamp)
{
    struct Case {
        const char* what;
        std::vector<std::uint16_t> options;
        std::vector<std::string> firstLines;
        int optionsHeight;
        int request;
        int height;
    };
    // An option takes 15 pixels a line plus 14, so one line is 29 and two lines are 44, or 220 for
    // five options. The window needs 175 plus that height: 204 for one short option and 395 for
    // the five. A request is raised to this minimum and cut at 450, but the minimum wins. Twelve
    // lines are held to eight, which gives 5 * 134 = 670 and a height of 845 although 300 was
    // asked.
    const Case cases[] = {
        { "a value filled in", { 1 }, { "ATK + 5" }, 29, 0, 204 },
        { "%s and %n in the script's text are no format", { 2 }, { "5%n7" }, 29, 1000, 450 },
        { "an option without a name is left out", { 9, 1 }, { "ATK + 5" }, 29, 0, 204 },
        { "five options of two lines: minimum 395", { 3, 3, 3, 3, 3 }, { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
            220, 1000, 450 },
        { "below the minimum", { 3, 3, 3, 3, 3 }, {}, 220, 10, 395 },
        { "a minimum above 450 wins; eight lines at most", { 4, 4, 4, 4, 4 }, {}, 5 * (8 * 15 + 14), 300,
            175 + 5 * (8 * 15 + 14) },
    };
    for (const Case& c : cases) {
        const SItemInfo item = WithOptions(Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }), c.options);
        UIItemCollectionWnd* window = Show(item, 1);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_EQ(window->GetOptionsHeight(), c.optionsHeight) << c.what;
        // An empty list of first lines means the text is not checked in that case.
        if (!c.firstLines.empty()) {
            ASSERT_FALSE(window->GetOptionLines().empty()) << c.what;
            // For the options 9 and 1 the first entry must already be option 1, because the
            // nameless one leaves neither a line nor any height.
            EXPECT_EQ(window->GetOptionLines().begin()->second[0], c.firstLines[0]) << c.what;
        }
        // Message 14 asks for a new size, with the width in its second value and the height in its
        // third.
        window->SendMsg(nullptr, 14, 7, 280, c.request, 0);
        EXPECT_EQ(window->GetHeight(), std::max(c.height, 175 + c.optionsHeight)) << c.what;
        // The window is removed so that the next case does not start with the height of this one.
        host.DeleteWindow(12);
    }
}

TEST_F(ItemCollectionTest, OptionLinesWrapBetweenCharactersOfTheServicesCodePage)
{
    // Shift-JIS: a trail byte may lie below 0x80 (0x83 0x41 is one character). 43 bytes are
    // wider than the 254-pixel wrap width; the 42-byte cut falls inside the last character.
    ASSERT_EQ(lua.Run("local named = GetVarOptionName\n"
                      "function GetVarOptionName(id)\n"
                      "  if id == 5 then return 'a' .. string.rep('\\131\\065', 21) end\n"
                      "  return named(id)\n"
                      "end\n"),
        "");
    // The wrap has to know the code page to find where a character begins. The fixture's
    // destructor removes this source again.
    SetTextLanguageSource([] {
        STextLanguage language;
        language.languageCode = 2;
        language.serviceType = 2;
        return language;
    });
    UIItemCollectionWnd* window = Show(WithOptions(Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }), { 5 }), 1);
    ASSERT_NE(window, nullptr);
    // Showing the item may already have drawn text, so the log is emptied to hold the calls of
    // this one draw.
    FakeTextBackend::Log().clear();
    window->OnDraw();
    std::vector<std::string> drawn;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // Option lines start at x 12, which picks them out from the other text of the window.
        if (call.x == 12) {
            drawn.push_back(call.text);
        }
    }
    // One byte for the a and 20 characters of two bytes make 41 bytes. Byte 42 would be the first
    // half of the next character, so that character moves whole to the second line.
    std::string first = "a";
    for (int i = 0; i < 20; ++i) {
        first += "\x83\x41";
    }
    EXPECT_EQ(drawn, (std::vector<std::string> { first, "\x83\x41" }));
}

TEST_F(ItemCollectionTest, CardRowAndRightClicks)
{
    // Item pictures that are not written here cannot be loaded, and the error box would report
    // them.
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    // Each picture is 20 x 20 in one flat color, so a single pixel in its middle tells which one
    // was drawn: green for an empty slot, blue for a disabled one.
    const auto write = [&](const char* name, std::uint32_t rgb) {
        const std::vector<std::uint8_t> bytes = WriteBmp24(20, 20, std::vector<std::uint32_t>(400, rgb));
        data.Root().WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/") / name,
            std::string(bytes.begin(), bytes.end()));
    };
    write("empty_card_slot.bmp", 0x00FF00);
    write("disable_card_slot.bmp", 0x0000FF);
    struct Case {
        const char* what;
        SItemInfo item;
        bool cardRow;
        std::vector<std::uint32_t> slotPixels; // at each slot's middle; empty: not checked
    };
    SItemInfo unidentified = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }, 0, false);
    // The sword has two slots, so with a card in the first the second is empty and the last two
    // are disabled. The 0 for the first slot means that it must just not look empty, since the
    // card's own picture has no known color. In the crafted item, 255 in the first place marks the
    // numbers as no cards, yet the room for the row is kept.
    const Case cases[] = {
        { "two slots, one card", Scope::Item(Scope::kSword, 5, { Scope::kCard, 0, 0, 0 }), true,
            { 0, 0x00FF00, 0x0000FF, 0x0000FF } },
        { "crafted: room for the row, no row", Scope::Item(Scope::kSword, 4, { 255, 0, 5, 2 }), true, {} },
        { "unidentified: no row", unidentified, false, {} },
    };
    for (const Case& c : cases) {
        UIItemCollectionWnd* window = Show(c.item, 1);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_EQ(window->IsCardRowShown(), c.cardRow) << c.what;
        // The fixed height of 200 puts the row at y 200 - 29 + 2 = 173, so y 183 is the middle of
        // a slot. The slots lie 25 apart, with their middles at x 14, 39, 64 and 89. The black
        // fill keeps older pixels from passing for a slot.
        window->Resize(280, 200);
        window->ClearDC(0xFF000000);
        window->OnDraw();
        for (std::size_t i = 0; i < c.slotPixels.size(); ++i) {
            // The mask drops the alpha byte, as the expected colors have none.
            const std::uint32_t pixel = window->Surface()->At(4 + 25 * int(i) + 10, 200 - 29 + 2 + 10) & 0xFFFFFF;
            if (c.slotPixels[i] != 0) {
                EXPECT_EQ(pixel, c.slotPixels[i]) << c.what << " slot " << i;
            } else {
                EXPECT_NE(pixel, 0x00FF00u) << c.what << " slot " << i;
            }
        }
        // The window was resized above, so it is made anew to see the height that showing the item
        // gives it. Without a card row it keeps the 120 it was created with.
        if (!c.cardRow) {
            host.DeleteWindow(12);
            Show(c.item, 1);
            EXPECT_EQ(host.GetWindow(12)->GetHeight(), 120) << c.what;
        }
        host.DeleteWindow(12);
    }
    // The loaded pictures come from this test's own files and must not stay cached for later
    // tests.
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);

    // Right clicks: an empty slot does nothing; a card beyond the item's slots opens window 82
    // browsing.
    UIItemCollectionWnd* window = Show(Scope::Item(Scope::kSword, 5, { 0, 0, Scope::kCard, 0 }), 1);
    window->Resize(280, 200);
    // x 34 lies in the second slot, which is empty, and x 59 in the third, which holds the card
    // although the sword has just two slots. y 190 is still inside the row.
    window->OnRBtnDown(4 + 25 + 5, 190);
    EXPECT_EQ(host.GetWindow(82), nullptr);
    window->OnRBtnDown(4 + 50 + 5, 190);
    auto* card = dynamic_cast<UIItemCollectionWnd*>(host.GetWindow(82));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetShownItem().ItemIdNumber(), Scope::kCard);
    // The card window must report its own id 82, not the 12 of the window it derives from.
    EXPECT_EQ(card->GetWindowId(), 82);
}

TEST_F(ItemCollectionTest, ComparisonWindowPairsAndFollows)
{
    SItemInfo worn = Scope::Item(Scope::kBow, 4, { 0, Scope::kPostfixCard, 0, 0 });
    // The worn bow and the shown sword share location 2, and that is what pairs them for the
    // comparison.
    worn.m_wearLocation = 2;
    worn.m_location = 2;
    worn.m_count = 1;
    g_clientState.EquipItem(worn);
    SItemInfo sword = Scope::Item(Scope::kSword, 4, { 0, 0, 0, 0 });
    sword.m_location = 2;

    g_clientState.m_bItemCompare = 1;
    UIItemCollectionWnd* info = Show(sword);
    auto* comparison = dynamic_cast<UIItemCollectionWnd*>(host.GetWindow(234));
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->GetShownItem().ItemIdNumber(), Scope::kBow);
    EXPECT_EQ(comparison->GetWindowId(), 234);
    // The comparison window follows to the left side of the main one. At the width of 280 it was
    // created with, that is x 20.
    info->Move(300, 50);
    EXPECT_EQ(comparison->GetX(), 300 - info->GetWidth());
    EXPECT_EQ(comparison->GetY(), 50);
    // Its place comes from the main window, so a direct Move changes nothing and a press in the
    // title area does not capture the mouse for dragging.
    comparison->Move(0, 0);
    comparison->OnLBtnDown(100, 5);
    EXPECT_EQ(comparison->GetX(), 300 - info->GetWidth()) << "it cannot be moved or dragged itself";
    EXPECT_EQ(host.capture, nullptr);

    // A card in the same slot of the worn item goes to window 250; an empty slot shows nothing.
    comparison->ShowCardInComparison(0);
    EXPECT_EQ(host.GetWindow(250), nullptr);
    comparison->ShowCardInComparison(1);
    auto* cardComparison = dynamic_cast<UIItemCollectionWnd*>(host.GetWindow(250));
    ASSERT_NE(cardComparison, nullptr);
    EXPECT_EQ(cardComparison->GetShownItem().ItemIdNumber(), Scope::kPostfixCard);
    EXPECT_TRUE(comparison->IsShownItem(comparison->GetShownItem()));
    EXPECT_FALSE(comparison->IsShownItem(sword));

    // Showing the item again decides anew about the comparison: the flag closes window 234, the
    // next call without it brings it back, and with the option off it goes again.
    Show(sword, 1, 1);
    EXPECT_EQ(host.GetWindow(234), nullptr) << "the no-comparison flag";
    Show(sword, 1);
    ASSERT_NE(host.GetWindow(234), nullptr);
    g_clientState.m_bItemCompare = 0;
    Show(sword, 1);
    EXPECT_EQ(host.GetWindow(234), nullptr) << "option off";
}

TEST_F(ItemCollectionTest, TextLinesBooksAndPetData)
{
    // The expiry time is printed in local time, so the zone must be fixed before the item is
    // shown.
    UtcZone utc;
    SItemInfo rental = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 });
    // In UTC this is 14 November, 22:13:20. Message 1260 prints month, day, hour and minute, and
    // message 1255 puts the result between its color codes.
    rental.m_expireTime = 1700000000;
    UIItemCollectionWnd* window = Show(rental, 1);
    ASSERT_FALSE(Viewer(*window).GetItems().empty());
    EXPECT_EQ(Viewer(*window).GetItems()[0], " ^ff0000파기일시: 11월 14일 22시 13분^000000");

    const SItemInfo egg = Scope::Item(Scope::kEgg, 4, { 0, 0, 0, 0 });
    window = Show(egg, 1);
    // Without pet data the intimacy line, message 2865, is filled with message 2866 instead of a
    // value.
    EXPECT_EQ(Viewer(*window).GetItems().back(), "친밀도 : 확인 전");

    // The pet data the packet handler sets, shown by message 29.
    SPetInfo pet;
    pet.level = 12;
    pet.name.Set("Poring");
    dynamic_cast<IPetItemInfo*>(window)->SetPetInfo(pet);
    // SetPetInfo hands over the data, and message 29 has the text built from it. No accessory was
    // set, so the sixth line says that none is worn.
    window->SendMsg(nullptr, 29, 0, 0, 0, 0);
    ASSERT_GE(Viewer(*window).GetItems().size(), 6u);
    EXPECT_EQ(Viewer(*window).GetItems()[2], "레벨 : 12");
    EXPECT_EQ(Viewer(*window).GetItems()[5], "악세사리 : 장착안됨");

    // Books: the buttons come only for an item the inventory holds; a missing book file is a
    // red chat line and no book window.
    window = Show(rental, 1);
    // The press is sent directly by button id, since the sword is not in the inventory and so has
    // no book button to click.
    window->SendMsg(nullptr, 6, 270, 0, 0, 0);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, "책이 없습니다", 0x0000FF } }));
    // The recorder for window 106 is entered when it is made, so a missing entry proves that no
    // book window was opened, not even briefly.
    EXPECT_FALSE(recorders.contains(106));
    // The book file is named after the item id, 1101 for the sword. With it in place the other
    // button opens window 106 and sends it message 94.
    data.Root().WriteFile("data/book/1101.txt", "page");
    window->SendMsg(nullptr, 6, 271, 0, 0, 0);
    ASSERT_TRUE(recorders.contains(106));
    EXPECT_EQ(recorders[106]->messages.back().message, 94);
}

TEST_F(ItemCollectionTest, AMoveRestrictionNoticeStandsUnderTheText)
{
    SetErrorBox([](const std::string&) {});
    data.Root().WriteFile("data/ItemMoveInfoV5.txt", "1101 1 0 0 0 0 0 0 0 \r\n");
    // The fixture had loaded the tables before this file was written, so they must be read again
    // for the restriction on item 1101 to count.
    LoadItemTables();
    // The notice is found by its type among the children and handed back as a plain window, which
    // is enough to read its place and send it a hover.
    const auto notice = [](const UIWindow& window) -> UIWindow& {
        for (UIWindow* child : window.Children()) {
            if (dynamic_cast<UIItemMoveInfo*>(child)) {
                return *child;
            }
        }
        throw std::logic_error("no move notice");
    };
    struct Case {
        const char* what;
        SItemInfo item;
        bool shown;
    };
    // The sword, id 1101, has a restriction in the file and the bow has none. The unidentified
    // sword has no card row and so starts at the low height of 120, where the window has to grow
    // for the notice.
    const Case cases[] = {
        { "short text at the first height: the window grows and the notice comes in",
            Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }, 0, false), true },
        { "with the card row: right under the text, not over it", Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }), true },
        { "no restriction: out of sight", Scope::Item(Scope::kBow, 5, { 0, 0, 0, 0 }), false },
    };
    for (const Case& c : cases) {
        UIItemCollectionWnd* window = Show(c.item, 1);
        ASSERT_NE(window, nullptr) << c.what;
        // The places are read after a draw, so the text viewer and the notice have their final
        // positions.
        window->OnDraw();
        const UITextViewer& viewer = Viewer(*window);
        UIWindow& place = notice(*window);
        if (c.shown) {
            EXPECT_EQ(place.GetX(), viewer.GetX()) << c.what;
            EXPECT_EQ(place.GetY(), viewer.GetY() + viewer.GetHeight()) << c.what;
            // Standing under the text is not enough: the notice's lower edge must also lie within
            // the window.
            EXPECT_LE(place.GetY() + place.GetHeight(), window->GetHeight()) << c.what;
            // The notice hands the tooltip box the shown item's id, whose restrictions it lists.
            place.OnMouseHover(1, 1);
            ASSERT_TRUE(recorders.contains(276)) << c.what;
            EXPECT_EQ(recorders[276]->messages.back().message, 147) << c.what;
            EXPECT_EQ(recorders[276]->messages.back().value1, Scope::kSword) << c.what;
        } else {
            // A notice that is not needed still exists as a child and is parked far to the left.
            EXPECT_EQ(place.GetX(), -1000) << c.what;
        }
        host.DeleteWindow(12);
    }
    // The item tables are global, so the restriction is emptied from the file and the tables are
    // loaded again before the next test.
    data.Root().WriteFile("data/ItemMoveInfoV5.txt", "");
    LoadItemTables();
    SetErrorBox(nullptr);
}
