// The tag list box: tag conversion (also of malformed and overlapping tags), rows that never
// cut a display text, the caption buttons over the rows and what their clicks do.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "ui/lists/taglisttext.h"
#include "ui/lists/uitagbutton.h"
#include "ui/lists/uitaglistbox.h"
#include "ui/navigationservice.h"
#include "ui/text/itemlink.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTagListAdvance = FakeTextBackend::kAdvance;
constexpr int kTagListItemId = 1201;

// Names come from the id alone, so the conversion tests need no item table; the conversion itself
// puts the angle brackets around them.
std::string TagListNamer(int itemId)
{
    return "item" + std::to_string(itemId);
}

std::string TagListItemLink(int itemId)
{
    SItemLinkFields fields;
    fields.itemId = itemId;
    return "<ITEML>" + WriteItemLinkBody(fields).value() + "</ITEML>";
}

// Writes a tag list as one string so that whole lists compare at once: "[421 3-9
// Harbor|harbor,120,80]" is kind, start, end, display text and payload. The end is one past the
// last character.
std::string DescribeTags(const std::vector<STagInfoV2>& tags)
{
    std::string out;
    for (const STagInfoV2& tag : tags) {
        out += "[" + std::to_string(tag.kind) + " " + std::to_string(tag.start) + "-" + std::to_string(tag.end) + " "
            + tag.displayText + "|" + tag.dataText + "]";
    }
    return out;
}

TEST(TagListText, ReplacesEachTagByItsDisplayTextInTextOrder)
{
    // The opening marker of a link is 7 characters long and both markers together are 15, which is
    // where the substr numbers in the second case come from.
    const std::string link = TagListItemLink(kTagListItemId);
    const struct {
        std::string text;
        std::string converted;
        // Positions count in the converted text: in the second case the item name fills 0 to 10,
        // the joining word and its spaces take five more, and Dock is 15 to 19.
        std::string tags;
    } cases[] = {
        { "Go <NAVI>Harbor<INFO>harbor,120,80</INFO></NAVI> now", "Go Harbor now", "[421 3-9 Harbor|harbor,120,80]" },
        { link + " and <NAVI>Dock<INFO>d,1,2</INFO></NAVI>", "<item1201> and Dock",
            "[484 0-10 <item1201>|" + link.substr(7, link.size() - 15) + "][421 15-19 Dock|d,1,2]" },
        { "<NAVI>H<INFO>h</INFO></NAVI>!", "H!", "[421 0-1 H|h]" },
        // Without its payload a tag vanishes; without its close tag it is text.
        { "a <ITEM>Apple</ITEM> b", "a  b", "[447 2-2 |]" },
        { "a <NAVI>x", "a <NAVI>x", "" },
        { "</NAVI>x<NAVI>y<INFO>1</INFO></NAVI>", "</NAVI>xy", "[421 8-9 y|1]" },
        // An item link too short to name an item stays as text.
        { "x <ITEML>ab</ITEML> y", "x <ITEML>ab</ITEML> y", "" },
        // A tag inside another is no tag of its own.
        { "<NAVI>a<ITEM>b<INFO>1</INFO></ITEM><INFO>n</INFO></NAVI>.", "a<ITEM>b.", "[421 0-8 a<ITEM>b|1]" },
    };
    for (const auto& c : cases) {
        std::vector<STagInfoV2> tags;
        // In the nested case the outer tag takes the first payload it meets, 1, and keeps the
        // inner opening marker as part of its 8 character display text.
        EXPECT_EQ(ConvertTagStrings(c.text, tags, &TagListNamer), c.converted) << c.text;
        EXPECT_EQ(DescribeTags(tags), c.tags) << c.text;
    }
}

TEST(TagListText, RowsNeverCutADisplayTextAndAlwaysMoveOn)
{
    const std::vector<STagInfoV2> harbor { { 421, 5, 11, "Harbor", "" } };
    const std::vector<STagInfoV2> first { { 421, 0, 6, "Harbor", "" } };
    const struct {
        std::string text;
        const std::vector<STagInfoV2>* tags;
        // The width counts shown characters: colour codes take none, and a newline ends its row
        // and stays in it. Zero or less works as 1, so splitting still moves forward.
        int width;
        // At width 8 the first case would break inside the caption, so the break falls back to 5.
        // In the second the caption opens the row and there is nothing to fall back to, so the row
        // grows to all six letters.
        std::vector<std::string> rows;
    } cases[] = {
        { "aaaa Harbor", &harbor, 8, { "aaaa ", "Harbor" } },
        { "Harbor and", &first, 3, { "Harbor", " an", "d" } },
        { "^ff0000abc|0Fd", nullptr, 3, { "^ff0000abc", "|0Fd" } },
        { "ab\ncd", nullptr, 10, { "ab\n", "cd" } },
        { "abc", nullptr, 0, { "a", "b", "c" } },
        { "abc", nullptr, -4, { "a", "b", "c" } },
        { "", nullptr, 35, { "" } },
    };
    for (const auto& c : cases) {
        const std::span<const STagInfoV2> tags
            = c.tags ? std::span<const STagInfoV2>(*c.tags) : std::span<const STagInfoV2>();
        EXPECT_EQ(SplitTagListRows(c.text, tags, c.width), c.rows) << c.text << " " << c.width;
    }
    // The limit counts source characters, codes included: 1 + 7 + 2 uses up the 10 and leaves abc.
    // A limit past the end takes the whole text.
    EXPECT_EQ(StripTagListTextCodes("a^ff0000bc|0Fd", 10), "abc");
    EXPECT_EQ(StripTagListTextCodes("a^ff0000bc|0Fd", 99), "abcd");
    // 7 lies inside the caption and goes back to 5; 11 is one past its end and stays.
    EXPECT_EQ(SnapToTagListTagStart(7, harbor), 5);
    EXPECT_EQ(SnapToTagListTagStart(5, harbor), 5);
    EXPECT_EQ(SnapToTagListTagStart(11, harbor), 11);
}

// Windows by id, the mouse capture and the keyboard focus.
class TagListHost final : public UIHost {
public:
    TagListHost() { SetUIHost(this); }
    ~TagListHost() override { SetUIHost(nullptr); }
    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    UIWindow* GetFocusEdit() const override { return focus; }
    // Looks windows up and never creates one; an id not put into the map gives null. The map holds
    // plain pointers and does not own its windows.
    UIWindow* MakeWindow(int id) override
    {
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }

    UIWindow* capture = nullptr;
    UIWindow* focus = nullptr;
    std::map<int, UIWindow*> windows;
};

// The navigation service: each destination as one line.
class TagListNavigation final : public INavigationService {
public:
    TagListNavigation() { SetNavigationService(this); }
    ~TagListNavigation() override { SetNavigationService(nullptr); }
    void SetMapByName(std::string_view, int, int) override { }
    void SetDestination(std::string_view map, int kind, int bits, int flag, int x, int y, int entry) override
    {
        calls.push_back(std::string(map) + " " + std::to_string(kind) + " " + std::to_string(bits) + " "
            + std::to_string(flag) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(entry));
    }
    void Search(std::string_view, int, int) override { }
    std::vector<std::string> calls;
};

// A window that keeps copies of the item records it is sent (messages 24 and 148).
class TagListItemWindow : public UIWindow {
public:
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t value4) override
    {
        messages.push_back(message);
        // value1 is a pointer passed as an integer. Every message is read this way, so this window
        // must be sent nothing but item records. The copy lets a test look at the record after the
        // call.
        items.push_back(*reinterpret_cast<const SItemInfo*>(value1));
        fourthValues.push_back(value4);
        return 0;
    }
    std::vector<int> messages;
    std::vector<SItemInfo> items;
    std::vector<std::intptr_t> fourthValues;
};

class TagListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultItemRecords();
        GetItemTable()[kTagListItemId].m_identifiedName = "Sword";
        m_parent.Create(400, 300);
        m_box = new UITagListBox;
        m_box->Create(0, 0, 300, 90, 0); // five rows of 18
        m_parent.AddChild(m_box);
        m_host.windows[12] = &m_itemWindow;
    }
    void TearDown() override { ClearItemTables(); }
    void Add(const std::string& text, int width = 0)
    {
        // The text goes as a raw pointer, kept alive by the caller's string during the call. Width
        // 0 leaves the row width to the box: a 13 character line stays whole, where
        // SplitTagListRows would cut it into single characters.
        m_box->SendMsg(nullptr, UITagListBox::kAddTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), width, 0, 0);
    }
    UITagButton& Button(std::size_t n) const { return *m_box->GetTagButtons().at(n); }
    void Click(UITagButton& button)
    {
        button.OnLBtnDown(1, 1);
        button.OnLBtnUp(1, 1);
    }

    const FakeTextScope m_text;
    TagListHost m_host;
    TagListNavigation m_navigation;
    TagListItemWindow m_itemWindow;
    UIWindow m_parent;
    UITagListBox* m_box = nullptr;
};

TEST_F(TagListBoxTest, ANavigationCaptionLiesOverItsTextAndSetsTheDestination)
{
    Add("Go <NAVI>Harbor<INFO>harbor,120,80</INFO></NAVI> now");
    EXPECT_EQ(m_box->GetItems(), (std::vector<std::string> { "Go Harbor now" }));
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    UITagButton& harbor = Button(0);
    EXPECT_EQ(harbor.GetDisplayText(), "Harbor");
    // Three characters stand before the caption, and the button adds 2 across and 3 down within
    // the row.
    EXPECT_EQ(harbor.GetX(), 3 * kTagListAdvance + 2);
    EXPECT_EQ(harbor.GetY(), 3);
    EXPECT_EQ(harbor.GetId(), 421);
    Click(harbor);
    // The map, 120 and 80 come from the payload; the other four numbers are not in the text and
    // are filled in on the way.
    EXPECT_EQ(m_navigation.calls, (std::vector<std::string> { "harbor 2 5 0 120 80 1002" }));
    EXPECT_TRUE(m_itemWindow.items.empty());
}

TEST_F(TagListBoxTest, ItemCaptionsCarryTheirRecordsToTheItemWindow)
{
    Add("Take <ITEM>Apple<INFO>512,0</INFO></ITEM> and " + TagListItemLink(kTagListItemId) + ".");
    EXPECT_EQ(m_box->GetItems(), (std::vector<std::string> { "Take Apple and <Sword>." }));
    ASSERT_EQ(m_box->GetTagButtons().size(), 2u);
    const SItemInfo& apple = Button(0).GetItem();
    EXPECT_EQ(apple.m_itemId, "512");
    EXPECT_EQ(apple.m_itemType, 0);
    EXPECT_EQ(apple.m_isIdentified, 1);
    EXPECT_EQ(Button(1).GetDisplayText(), "<Sword>");
    EXPECT_EQ(Button(1).GetX(), 15 * kTagListAdvance + 2);

    Click(Button(0));
    Click(Button(1));
    ASSERT_EQ(m_itemWindow.items.size(), 2u);
    EXPECT_EQ(m_itemWindow.messages, (std::vector<int> { 24, 24 }));
    EXPECT_EQ(m_itemWindow.fourthValues, (std::vector<std::intptr_t> { 0, 0 })) << "compared with the worn item";
    EXPECT_EQ(m_itemWindow.items[0].m_itemId, "512");
    EXPECT_EQ(m_itemWindow.items[1].m_itemId, std::to_string(kTagListItemId));
    EXPECT_EQ(m_itemWindow.items[1].m_isIdentified, 1);

    // An item link the tables do not know shows the default name and keeps a cleared record.
    Add(TagListItemLink(4242));
    // Adding text keeps the buttons already there; the new one is third and sits on row 1, below
    // the first line.
    ASSERT_EQ(m_box->GetTagButtons().size(), 3u);
    EXPECT_EQ(Button(2).GetItem().m_itemId, SItemInfo {}.m_itemId);
    EXPECT_EQ(Button(2).GetRowValue(), 1);
}

TEST_F(TagListBoxTest, ACaptionThatWouldCrossTheWidthMovesToTheNextRow)
{
    // The caption would end at 11 + 6 = 17, past 14, so it opens the next row and the text after
    // it follows on that row.
    Add("0123456789 <NAVI>Harbor<INFO>h,1,2</INFO></NAVI> end", 14);
    EXPECT_EQ(m_box->GetItems(), (std::vector<std::string> { "0123456789 ", "Harbor end" }));
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    EXPECT_EQ(Button(0).GetRowValue(), 1);
    EXPECT_EQ(Button(0).GetX(), 2);
    EXPECT_EQ(Button(0).GetY(), 18 + 3);

    // Wider than a whole row: it stands alone on its row and the rows go on.
    m_box->ResetContent();
    EXPECT_TRUE(m_box->GetTagButtons().empty());
    Add("<NAVI>Harborside<INFO>h,1,2</INFO></NAVI> x", 4);
    EXPECT_EQ(m_box->GetItems(), (std::vector<std::string> { "Harborside", " x" }));
}

TEST_F(TagListBoxTest, ScrollingHidesCaptionsOfRowsOutOfViewAndBringsThemBack)
{
    Add("<NAVI>Top<INFO>t,1,2</INFO></NAVI>");
    for (int i = 0; i < 8; ++i) {
        Add("row");
    }
    // The reference is used across both scrolls, so the button has to be hidden and shown again,
    // not destroyed and remade.
    UITagButton& top = Button(0);
    EXPECT_FALSE(top.IsDisabled());
    // Nine rows against five visible leave room to scroll; 19 moves the view one row down and 18
    // one row back.
    m_box->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(m_box->GetFirstRow(), 1);
    EXPECT_TRUE(top.IsDisabled());
    EXPECT_FALSE(top.IsShown());
    m_box->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_FALSE(top.IsDisabled());
    EXPECT_EQ(top.GetX(), 2);
    EXPECT_EQ(top.GetY(), 3);
}

TEST_F(TagListBoxTest, ThePlainWidthAddsRawRowsDrawnOutlined)
{
    const std::string text = std::string(50, 'x') + " <NAVI>Harbor<INFO>h,1,2</INFO></NAVI>";
    // The marker takes the place of a width: tags are not converted, so no button appears, and the
    // first row holds 38 characters.
    Add(text, UITagListBox::kPlainWidthMarker);
    EXPECT_TRUE(m_box->HasPlainRows());
    EXPECT_TRUE(m_box->GetTagButtons().empty());
    ASSERT_GE(m_box->GetItems().size(), 2u);
    EXPECT_EQ(m_box->GetItems()[0].size(), 38u);
    // Leaves only the entries of the next draw, so the indexes below count from its first one.
    FakeTextBackend::Log().clear();
    m_box->OnDraw();
    ASSERT_FALSE(FakeTextBackend::Log().empty());
    EXPECT_EQ(FakeTextBackend::Log().front().color, 0xFFFFFFu);
    // Entry 0 is 0xFFFFFF and entry 4 has colour 0 with the row's text, so the outline goes down
    // first and the text on top.
    EXPECT_EQ(FakeTextBackend::Log()[4].color, 0u);
    EXPECT_EQ(FakeTextBackend::Log()[4].text, m_box->GetItems()[0]);
}

TEST_F(TagListBoxTest, ShiftHandsAnIdentifiedItemToTheFocusWindowAndNothingElse)
{
    std::unique_ptr<CLanguage> language = CreateLanguage(SLanguageConfig {});
    g_Language = language.get();
    plat::HeadlessWindow window { plat::WindowOptions {} };
    language->AttachWindow(&window);
    window.Replay({ plat::InputEvent::Key(true, plat::VK_LSHIFT) });
    plat::WindowMessage message;
    // The replayed key has to be taken out of the queue before the clicks; the messages themselves
    // are discarded.
    while (window.PeekMessage(message)) { }
    TagListItemWindow focus;
    m_host.focus = &focus;

    Add("<ITEM>Apple<INFO>512,3</INFO></ITEM> <NAVI>Dock<INFO>d,1,2</INFO></NAVI>");
    // With shift down the item goes to the focus window, not to window 12, and the click on the
    // navigation caption reaches neither the service nor the focus window.
    Click(Button(0));
    Click(Button(1));
    ASSERT_EQ(focus.messages, (std::vector<int> { UITagButton::kHandItemMsg }));
    EXPECT_EQ(focus.items[0].m_itemId, "512");
    EXPECT_EQ(focus.items[0].m_itemType, 3);
    EXPECT_TRUE(m_itemWindow.items.empty());
    EXPECT_TRUE(m_navigation.calls.empty());

    // window is declared after language and so is destroyed first; detaching here keeps the
    // language from holding a dead window, and the global is cleared before its object goes.
    language->AttachWindow(nullptr);
    g_Language = nullptr;
}

} // namespace
