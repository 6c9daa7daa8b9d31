// Links inside edit controls: navigation links as placeholders under their buttons, the caret
// kept out of them, broken placeholders removed whole, the composed text, and item links
// turned into placeholders.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "platform/virtualkey.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/text/itemlink.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinkBowId = 1701;
// Gets no record in the item test, so a well-formed link to it still has no name to show.
constexpr int kLinkUnknownId = 4242;

// Registers itself as the UI host for its lifetime. Changing the focus calls OnSetFocus on the new
// window but tells the old one nothing, so these tests do not rely on text being copied back when
// the focus goes.
class LinkFocusHost final : public UIHost {
public:
    LinkFocusHost() { SetUIHost(this); }
    ~LinkFocusHost() override { SetUIHost(nullptr); }
    UIWindow* GetFocusEdit() const override { return focus; }
    void SetFocusEdit(UIWindow* window) override
    {
        // Stored before the call, so code run by OnSetFocus that asks for the focus edit already
        // finds this window.
        focus = window;
        if (focus) {
            focus->OnSetFocus();
        }
    }
    UIWindow* focus = nullptr;
};

// Builds a link as it travels in text: map name and both coordinates in base 62 run together with
// no separator between the tags.
std::string NaviMarkup(std::string_view map, int x, int y)
{
    return "<NAVIL>" + std::string(map) + CTagMgr::EncodeBase62(x) + CTagMgr::EncodeBase62(y) + "</NAVIL>";
}

class EditLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_window.Create(300, 100);
        m_edit = new UIEditCtrl;
        m_edit->Create(240, 18);
        m_window.AddChild(m_edit);
    }
    void TearDown() override
    {
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    // The message carries a bare pointer to the characters, which stay valid for the length of the
    // call because the caller holds the string.
    void Insert(const std::string& text)
    {
        m_edit->SendMsg(nullptr, 153, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    }
    // Searches the control's real children instead of asking GetLinkButtons, so the two can be
    // checked against each other.
    std::vector<UINaviLinkButton*> NaviButtons() const
    {
        std::vector<UINaviLinkButton*> buttons;
        for (UIWindow* child : m_edit->Children()) {
            if (auto* button = dynamic_cast<UINaviLinkButton*>(child)) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
    int Caret() const
    {
        int anchor = 0, caret = 0;
        m_language->GetSelection(anchor, caret);
        return caret;
    }

    FakeTextScope m_fakeText;
    LinkFocusHost m_host;
    std::unique_ptr<CLanguage> m_language;
    MsgRecorderWindow m_window;
    UIEditCtrl* m_edit = nullptr;
};

TEST_F(EditLinkTest, ASecondNavigationLinkReplacesTheFirstInPlace)
{
    m_edit->SetText("go ");
    Insert(NaviMarkup("alpha", 150, 120));
    EXPECT_EQ(m_edit->GetText(), "go <alpha 150,120>");
    // Adds text behind the placeholder, so the second link shows whether it takes the old one's
    // place or goes to the end.
    m_edit->SetText(m_edit->GetText() + " now");
    Insert(NaviMarkup("beta", 10, 20));
    EXPECT_EQ(m_edit->GetText(), "go <beta 10,20> now");
    const std::vector<UINaviLinkButton*> buttons = NaviButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // The button keeps the full markup, while the field shows just the readable placeholder.
    EXPECT_EQ(buttons[0]->GetPayload(), NaviMarkup("beta", 10, 20));
    EXPECT_EQ(buttons[0]->GetId(), 421);
    EXPECT_EQ(m_edit->GetLinkButtons(), (std::vector<UIWindow*> { buttons[0] }));
    EXPECT_EQ(m_edit->GetCaret(), int(m_edit->GetText().size()));
}

TEST_F(EditLinkTest, InsertionCases)
{
    struct SLinkInsertCase {
        const char* name;
        std::string text;
        int maxLength;
        std::string result;
        std::size_t buttons;
    };
    // Each case starts from "ab". With the limit at 8, the placeholder for delta needs 11 bytes
    // and would make 13, so the link is refused as a whole rather than cut.
    const SLinkInsertCase cases[] = {
        { "plain text replaces the whole text", "hello there", 255, "hello there", 0 },
        { "far coordinates show the map alone", NaviMarkup("gamma", 1200, 3000), 255, "ab<gamma>", 1 },
        { "text around the markup is kept", "at " + NaviMarkup("d", 1, 2) + "!", 255, "abat <d 1,2>!", 1 },
        { "a link past the limit is not inserted", NaviMarkup("delta", 1, 2), 8, "ab", 0 },
        { "an unclosed link is not inserted", "<NAVIL>epsilon12", 255, "ab", 0 },
    };
    for (const SLinkInsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->SetMaxLength(c.maxLength);
        m_edit->SetText("ab");
        Insert(c.text);
        EXPECT_EQ(m_edit->GetText(), c.result);
        EXPECT_EQ(NaviButtons().size(), c.buttons);
        // Plain text replaces the whole field, so no placeholder is left when the next case
        // begins.
        Insert("ab");
    }
}

TEST_F(EditLinkTest, ComposedTextCarriesTheMarkupAndButtonsSitOverTheirPlaceholders)
{
    m_edit->SetText("a ");
    Insert(NaviMarkup("z", 1, 2));
    m_edit->SetText(m_edit->GetText() + " b");
    // Drawing comes before the checks because they read the composed text and the button positions
    // as they stand after a frame.
    m_edit->OnDraw();
    EXPECT_EQ(m_edit->GetCompText(), "a " + NaviMarkup("z", 1, 2) + " b");
    ASSERT_EQ(NaviButtons().size(), 1u);
    // The placeholder begins at byte 2, so the button sits at 2 * 6 + 2 = 14.
    EXPECT_EQ(NaviButtons()[0]->GetX(), 2 * FakeTextBackend::kAdvance + 2);
    EXPECT_EQ(NaviButtons()[0]->GetY(), m_edit->GetTextY() - 1);

    Insert("plain");
    m_edit->OnDraw();
    EXPECT_EQ(m_edit->GetCompText(), "") << "without a navigation link nothing is composed";
}

TEST_F(EditLinkTest, ALinkScrolledOutToTheLeftIsMovedOutOfSight)
{
    m_host.SetFocusEdit(m_edit);
    Insert(NaviMarkup("z", 1, 2));
    // With the 7-byte placeholder this makes 67 characters, 402 pixels against a width of 240, so
    // the link at the start scrolls out.
    m_language->InsertText(std::string(60, 'x'));
    m_edit->OnDraw();
    ASSERT_GT(m_edit->GetScrollOffset(), 0);
    ASSERT_EQ(NaviButtons().size(), 1u);
    // The button is still a child of the edit; an x far beyond the 240-pixel control keeps it out
    // of view.
    EXPECT_EQ(NaviButtons()[0]->GetX(), 1000);
}

TEST_F(EditLinkTest, TheCaretJumpsOverAPlaceholder)
{
    m_edit->SetText("ab");
    Insert(NaviMarkup("a", 1, 2));
    m_edit->SetText(m_edit->GetText() + "cd");
    ASSERT_EQ(m_edit->GetText(), "ab<a 1,2>cd");
    m_host.SetFocusEdit(m_edit);
    // The placeholder covers bytes 2 to 8. Right from 2 lands on 3 and is carried on to 9; Left
    // from 9 lands on 8 and is carried back to 2. The edges 2 and 9 are outside it and stay put.
    const struct {
        int from;
        int to;
    } jumps[] = { { 3, 9 }, { 4, 9 }, { 5, 2 }, { 8, 2 }, { 2, 2 }, { 9, 9 } };
    for (const auto& jump : jumps) {
        m_language->SetSelection(jump.from, jump.from);
        // The language object accepts a caret inside the placeholder; it is the draw that moves it
        // out.
        m_edit->OnDraw();
        EXPECT_EQ(Caret(), jump.to) << "from " << jump.from;
    }
}

TEST_F(EditLinkTest, DeletingABracketRemovesTheWholePlaceholderAndItsButton)
{
    struct SBracketCase {
        const char* name;
        std::string before;
        int caret;
        bool backspace;
        std::string result;
    };
    // Backspace at 9 takes the '>' and delete at 2 takes the '<'. Either leaves a broken
    // placeholder, whose remaining bytes the next draw removes along with the button.
    const SBracketCase cases[] = {
        { "backspace on the closing bracket", "ab", 9, true, "abcd" },
        { "delete on the opening bracket", "ab", 2, false, "abcd" },
        { "a placeholder at the very start", "", 0, false, "cd" },
    };
    for (const SBracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the focus left by the previous case, so the text is built in the unfocused
        // control and then loaded by SetFocusEdit.
        m_host.focus = nullptr;
        m_edit->SetText(c.before);
        Insert(NaviMarkup("a", 1, 2));
        m_edit->SetText(m_edit->GetText() + "cd");
        m_host.SetFocusEdit(m_edit);
        m_language->SetSelection(c.caret, c.caret);
        if (c.backspace) {
            m_language->OnChar(8, 0);
        } else {
            m_language->OnKeyDown(plat::VK_DELETE, 0);
        }
        m_edit->OnDraw();
        EXPECT_EQ(m_language->GetInputText(), c.result);
        // The caret ends behind the remaining text, not where the bracket was: 2 for "cd",
        // although the delete was at 0.
        EXPECT_EQ(Caret(), int(c.result.size()));
        EXPECT_TRUE(NaviButtons().empty());
        EXPECT_TRUE(m_edit->GetLinkButtons().empty());
    }
}

TEST_F(EditLinkTest, ItemLinksBecomePlaceholdersAndBadOnesAreDropped)
{
    SetDefaultItemRecords();
    // The name goes into the identified field and the bow below is marked identified, which is how
    // "Arbalest" becomes the placeholder text.
    GetItemTable()[kLinkBowId].m_identifiedName = "Arbalest";
    SItemInfo bow;
    bow.SetItemId(kLinkBowId);
    bow.m_isIdentified = 1;
    SItemInfo unknown;
    unknown.SetItemId(kLinkUnknownId);
    const std::string bowLink = "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(bow)) + "</ITEML>";
    const std::string unknownLink = "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(unknown)) + "</ITEML>";

    // A closed link that cannot be read or named vanishes with its tags and the text around it
    // joins up. An opening tag with no end drops everything after it, while a stray closing tag
    // stays as ordinary text.
    const struct {
        std::string text;
        std::string converted;
    } cases[] = {
        { "no links", "no links" },
        { "see " + bowLink + "!", "see <Arbalest>!" },
        { "x" + unknownLink + "y", "xy" },
        { "a<ITEML>abc</ITEML>b", "ab" },
        { "a<ITEML>0000000zz!!!!!!!!!!!!</ITEML>b", "ab" },
        { "a<ITEML>00000" + std::string(40, 'z') + "</ITEML>b", "ab" },
        { "cut " + bowLink + " here<ITEML>00000", "cut <Arbalest> here" },
        { "stray</ITEML> " + bowLink, "stray</ITEML> <Arbalest>" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_edit->ConvertItemLinks(c.text), c.converted) << c.text;
    }
    std::string name;
    // Takes the body alone, without the tags that ConvertItemLinks looks for.
    EXPECT_TRUE(m_edit->ItemLinkToName(*WriteItemLinkBody(ItemLinkFieldsFromItem(bow)), name));
    EXPECT_EQ(name, "Arbalest");
    EXPECT_FALSE(m_edit->ItemLinkToName("0000", name));
    // A closing tag by itself is enough to count.
    EXPECT_TRUE(UIEditCtrl::HasItemLinkTag("x</ITEML>"));
    EXPECT_FALSE(UIEditCtrl::HasItemLinkTag("<NAVIL>"));
    EXPECT_TRUE(UIEditCtrl::HasNaviLinkTag("<NAVIL>"));
    // The item tables outlive the fixture, so they are emptied here for later tests. The checks
    // above are EXPECT, not ASSERT, so a failed one does not skip this.
    ClearItemTables();
}

} // namespace
