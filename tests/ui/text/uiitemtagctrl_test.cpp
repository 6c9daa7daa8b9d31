// Item links entered into edit controls: the tag objects of the chat lines, the mail text and
// the NPC dialog, their buttons and the shift-click routing.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "ui/text/itemlink.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/itemtagedit.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiitemtagonchat.h"
#include "ui/text/uiitemtagonmail.h"
#include "ui/text/uiitemtagonmegaphone.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTagPotion = 501;
constexpr int kTagBow = 1701;
constexpr std::uint32_t kChatCaption = 0x12B8A4;

// Focus, chat typing and the windows by id.
class TagFocusHost final : public UIHost {
public:
    // The host registers itself as the global UI host for its own lifetime. As a fixture member
    // declared before m_line, it is in place before any window of a test is built.
    TagFocusHost() { SetUIHost(this); }
    ~TagFocusHost() override { SetUIHost(nullptr); }
    UIWindow* GetFocusEdit() const override { return focus; }
    UIWindow* GetWindow(int id) override
    {
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    // Members other than the chat window read as null, so a route that asks for another one finds
    // no target.
    UIWindow* GetMember(EHostMember member) const override
    {
        return member == EHostMember::ChatWindow ? chatWindow : nullptr;
    }
    bool IsChatTyping() const override { return chatTyping; }

    UIWindow* focus = nullptr;
    UIWindow* chatWindow = nullptr;
    std::map<int, UIWindow*> windows;
    bool chatTyping = false;
};

// A chat input line: its text is the language object's input while it has the focus.
class TagChatLine final : public UIWindow, public IItemTagEdit, public IItemLinkTarget {
public:
    explicit TagChatLine(int id)
    {
        SetId(id);
        Create(200, 20);
    }
    // The text comes from the global language object and not from this window, so two chat lines
    // alive at once report the same text.
    std::string GetTagEditText() const override { return g_Language->GetInputText(); }
    int GetMaxTextLength() const override { return maxLength; }
    // Left empty because this line keeps no text of its own; the tests read the result of an
    // insertion from the language object's input.
    void SetTagEditText(std::string_view) override { }
    // The buttons are placed from this row: 4 here gives the y of 3 that the first test expects.
    int GetTextRow() const override { return 4; }
    int GetFirstVisibleChar() const override { return firstVisible; }
    void InsertItemLink(const SItemInfo& item) override
    {
        // The tag object is made on the first link and again after Frame has dropped it. A refused
        // link still leaves the object in place; the outcome of the latest attempt is kept in
        // inserted.
        if (!tags) {
            tags = std::make_unique<UIItemTagOnChat>();
        }
        inserted = tags->InsertLink(item, kChatCaption, GetTagEditText(), m_width);
    }
    UIWindow* GetItemTagEdit() override { return this; }
    int MeasureLinkText(std::string_view text) override { return GetTextWidth(text, 0, 0, 12); }
    // The host's drawing step.
    void Frame()
    {
        if (!tags) {
            return;
        }
        // The order matters: the current text and width go in first, then the rebuild brings
        // records and buttons into line with them, and the tag count is read last.
        tags->SetTagString(GetTagEditText(), m_width);
        tags->RebuildText();
        // An object without tags is deleted here, so tags may be null after any Frame. A test has
        // to check it, or know that a tag remains, before using it.
        if (tags->GetLastTagCount() == 0) {
            tags.reset();
        }
    }

    std::unique_ptr<UIItemTagOnChat> tags;
    int maxLength = 70;
    int firstVisible = 0;
    bool inserted = false;
};

// A multi-line edit (the mail text, 474) or a single-line input (the dialog's, 475).
class TagTextEdit final : public UIWindow, public IItemTagEdit {
public:
    std::string GetTagEditText() const override { return text; }
    int GetMaxTextLength() const override { return 200; }
    // Unlike the chat line, this edit stores what the tag object writes, so an inserted name shows
    // up directly in text.
    void SetTagEditText(std::string_view value) override { text = value; }
    int GetLineHeight() const override { return 14; }
    // Counted in lines, not pixels or characters; the mail tags compare it with the line a name
    // stands on.
    int GetFirstVisibleLine() const override { return firstLine; }

    std::string text;
    int firstLine = 0;
};

// The mail compose window (264) or the NPC text-input dialog (100) around its edit.
class TagEditWindow final : public UIWindow, public IItemLinkTarget {
public:
    // The edit is placed inside the window, and the tag buttons become children of the window
    // rather than of the edit. That is why the expected button positions start from editX and
    // editY.
    TagEditWindow(int windowId, int editId, int editX, int editY, int editWidth, int editHeight)
    {
        SetId(windowId);
        Create(300, 200);
        edit = new TagTextEdit;
        edit->SetId(editId);
        edit->Create(editWidth, editHeight);
        edit->Move(editX, editY);
        AddChild(edit);
    }
    // Records the item id without making a tag, so the routing test can count how many links
    // arrived at each window.
    void InsertItemLink(const SItemInfo& item) override { linked.push_back(item.GetItemId()); }
    UIWindow* GetItemTagEdit() override { return edit; }
    int MeasureLinkText(std::string_view text) override { return GetTextWidth(text, 0, 0, 12); }

    TagTextEdit* edit = nullptr;
    std::vector<int> linked;
};

class ItemTagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default records come first and are then given names. Those names supply the
        // bracketed text and thus the widths and offsets the tests calculate with, so renaming an
        // item changes many expected numbers.
        SetDefaultItemRecords();
        GetItemTable()[kTagPotion].m_identifiedName = "Red Potion";
        GetItemTable()[kTagBow].m_identifiedName = "Arbalest";
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_line = std::make_unique<TagChatLine>(473);
        m_host.focus = m_line.get();
    }
    void TearDown() override
    {
        // The line is destroyed, along with its tag object, while g_Language is still set, since
        // GetTagEditText reads through that global.
        m_line.reset();
        g_Language = nullptr;
        ClearItemTables();
    }

    static SItemInfo Item(int id)
    {
        SItemInfo item;
        item.SetItemId(id);
        // Routing ignores items that are not identified, so the flag must be set for a link to be
        // entered at all.
        item.m_isIdentified = 1;
        return item;
    }
    static std::string Link(int id)
    {
        // The expected link is built with the program's own writer, so these tests check where a
        // link stands in the text and not how its body is encoded. The dereference needs the
        // writer to succeed, which it does not do for every item: see the oversized equip bits
        // further down.
        return "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(Item(id))) + "</ITEML>";
    }
    void Type(std::string_view text, int at)
    {
        // An empty selection at the given offset places the caret without replacing anything.
        // Offsets count the visible text, in which a tag takes up its bracketed name.
        m_language->SetSelection(at, at);
        m_language->InsertText(text);
    }
    int Caret() const
    {
        int anchor = 0;
        int cursor = 0;
        m_language->GetSelection(anchor, cursor);
        return cursor;
    }
    std::vector<UIWindow*> Buttons(const UIWindow& window) const
    {
        std::vector<UIWindow*> buttons;
        for (UIWindow* child : window.Children()) {
            // Other children are passed over, so the count is the number of tag buttons. They come
            // back in the order of the window's child list.
            if (child->GetId() == UIItemTagButton::kWindowId) {
                buttons.push_back(child);
            }
        }
        return buttons;
    }

    FakeTextScope m_text;
    TagFocusHost m_host;
    std::unique_ptr<CLanguage> m_language;
    std::unique_ptr<TagChatLine> m_line;
};

} // namespace

TEST_F(ItemTagTest, InsertingIntoAnEmptyLineAndTypingAroundTheTag)
{
    // The route goes to the focused line, whose InsertItemLink calls the tag object. The input
    // then holds the bracketed name, while GetTaggedText puts the link body in its place.
    RouteItemLinkToFocus(Item(kTagPotion));
    ASSERT_TRUE(m_line->inserted);
    EXPECT_EQ(m_language->GetInputText(), "<Red Potion>");
    m_line->Frame();
    ASSERT_TRUE(m_line->tags);
    EXPECT_EQ(m_line->tags->GetTaggedText(), Link(kTagPotion));
    const std::vector<UIWindow*> buttons = Buttons(*m_line);
    ASSERT_EQ(buttons.size(), 1u);
    const auto* button = static_cast<UIItemTagButton*>(buttons[0]);
    EXPECT_EQ(button->GetCaption(), "<Red Potion>");
    EXPECT_EQ(button->GetToolTip(), "<Red Potion>");
    EXPECT_EQ(button->GetFontSize(), 12);
    EXPECT_EQ(button->GetCurrentColor(), kChatCaption);
    // The tag opens the line, so its x is just the inset of 2 pixels.
    EXPECT_EQ(button->GetX(), 2);
    EXPECT_EQ(button->GetY(), 3); // the text row less one

    Type("hi ", 0);
    // The text is now 15 bytes long, "hi " and the 12 of the name, so this goes in after the
    // closing bracket.
    Type(" ok", int(m_language->GetInputText().size()));
    m_line->Frame();
    EXPECT_EQ(m_line->tags->GetTaggedText(), "hi " + Link(kTagPotion) + " ok");
    // The button pointer taken before the typing is still used, so the frame moves the existing
    // button instead of replacing it. Three characters of 6 pixels plus the inset give 20.
    EXPECT_EQ(button->GetX(), 3 * FakeTextBackend::kAdvance + 2);

    // A line scrolled past the tag puts its button out of view.
    m_line->firstVisible = 3;
    // The "<" is character 3, so a first visible character of 3 is already enough. The button is
    // put at 1000, far outside the 200 pixel line, and is not deleted.
    m_line->Frame();
    EXPECT_EQ(button->GetX(), 1000);
}

TEST_F(ItemTagTest, ArrowKeysJumpOverTheBracketedName)
{
    Type("abcd", 0);
    RouteItemLinkToFocus(Item(kTagBow)); // "abcd<Arbalest>": the name is n = 8, the tag 10
    // The name ends at 4 + 10 = 14, so "xy" follows the closing bracket and the caret has text on
    // both sides of the tag.
    Type("xy", 14);
    m_line->Frame();
    struct SCase {
        const char* what;
        int from;
        void (CLanguage::*key)();
        int expected;
    };
    const SCase cases[] = {
        { "from the left", 4, &CLanguage::CursorRight, 14 },
        { "from the right", 14, &CLanguage::CursorLeft, 4 },
    };
    for (const SCase& c : cases) {
        m_language->SetSelection(c.from, c.from);
        (m_language.get()->*c.key)();
        // The jump is completed in the frame. One step right from 4 would stop at 5, inside the
        // name, and the tag object moves the caret on to the far end, 14. Going left from 14 it
        // ends at 4, so the caret does not come to rest between the brackets.
        m_line->Frame();
        EXPECT_EQ(Caret(), c.expected) << c.what;
    }
}

TEST_F(ItemTagTest, BrokenBracketsRemoveTheWholeName)
{
    // "ab<Arbalest>"; deleting one bracket leaves the caret at the broken end.
    struct SCase {
        const char* what;
        int deleteFrom;
        const char* left;
    };
    const SCase cases[] = {
        { "Backspace on '>'", 11, "ab" },
        { "Delete on '<'", 2, "ab" },
    };
    for (const SCase& c : cases) {
        m_language->ClearInput();
        Type("ab", 0);
        RouteItemLinkToFocus(Item(kTagBow));
        // This frame lets the tag object see the complete name before one of its brackets is taken
        // away.
        m_line->Frame();
        // In "ab<Arbalest>" the "<" has offset 2 and the ">" offset 11. Selecting one character
        // and deleting it has the effect of the key named in the case. The next frame then removes
        // what is left of the name and its button, leaving "ab".
        m_language->SetSelection(c.deleteFrom, c.deleteFrom + 1);
        m_language->DeleteSelection();
        m_line->Frame();
        EXPECT_EQ(m_language->GetInputText(), c.left) << c.what;
        EXPECT_TRUE(Buttons(*m_line).empty()) << c.what;
        m_line->Frame();
        EXPECT_FALSE(m_line->tags) << c.what; // the next frame deletes the empty tag object
    }
}

TEST_F(ItemTagTest, TwoTagsOfOneItemAndTheLimits)
{
    // Two links to the same item must stay separate, with a record and a button each, although
    // their names and bodies are equal.
    RouteItemLinkToFocus(Item(kTagPotion));
    RouteItemLinkToFocus(Item(kTagPotion));
    m_line->Frame();
    std::vector<UIWindow*> buttons = Buttons(*m_line);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(m_line->tags->GetTaggedText(), Link(kTagPotion) + Link(kTagPotion));

    // Deleting the first bracketed name leaves one tag, its button over the remaining name.
    m_language->SetSelection(0, 12);
    m_language->DeleteSelection();
    m_line->Frame();
    m_line->Frame();
    ASSERT_EQ(m_line->tags->GetRecords().size(), 1u);
    buttons = Buttons(*m_line);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetX(), 2);
    EXPECT_EQ(m_line->tags->GetTaggedText(), Link(kTagPotion));

    // One tag is left from above, so these two bring the line to three, which is the limit. The
    // fourth is refused without touching the input.
    RouteItemLinkToFocus(Item(kTagPotion));
    RouteItemLinkToFocus(Item(kTagBow));
    EXPECT_TRUE(m_line->inserted);
    const std::string full = m_language->GetInputText();
    RouteItemLinkToFocus(Item(kTagBow)); // a fourth
    EXPECT_FALSE(m_line->inserted);
    EXPECT_EQ(m_language->GetInputText(), full);

    // Emptying the line and running a frame drops the tag object, so the refusals below cannot
    // come from the limit of three tags.
    m_language->ClearInput();
    m_line->Frame();
    EXPECT_FALSE(m_line->tags);
    SItemInfo wide = Item(kTagBow);
    wide.m_location = 0x7FFFFFFF; // more equip bits than five base-62 digits hold
    RouteItemLinkToFocus(wide);
    EXPECT_FALSE(m_line->inserted);
    EXPECT_EQ(m_language->GetInputText(), "");
    m_line->maxLength = 11; // "<Red Potion>" is 12 bytes
    // The length limit is tested on an empty line, so the bracketed name alone is what exceeds it,
    // by one byte.
    RouteItemLinkToFocus(Item(kTagPotion));
    EXPECT_FALSE(m_line->inserted);
}

TEST_F(ItemTagTest, ButtonLeavesTheWindowItWasAttachedToAfterTheFocusMoved)
{
    TagChatLine other(477);
    // The other window gets a child of its own, so a removal aimed at the focused window by
    // mistake would show up there.
    auto* keeper = new UIWindow;
    other.AddChild(keeper);
    RouteItemLinkToFocus(Item(kTagPotion));
    ASSERT_EQ(Buttons(*m_line).size(), 1u);
    m_host.focus = &other;
    // The focus has moved on, so the tag object has to take its button out of the window it was
    // added to and not out of the one that has the focus now.
    m_line->tags->RemoveAllTags();
    EXPECT_TRUE(Buttons(*m_line).empty());
    EXPECT_EQ(other.Children(), std::vector<UIWindow*> { keeper });
}

TEST_F(ItemTagTest, ChatTagsNeedAChatLineOrChatTyping)
{
    RouteItemLinkToFocus(Item(kTagPotion));
    UIWindow elsewhere;
    elsewhere.SetId(12);
    m_host.focus = &elsewhere;
    // The query does more than answer no: with the focus on a window that is not a chat line and
    // no chat typing, it also drops the existing records and removes their buttons.
    EXPECT_FALSE(m_line->tags->CanInsertTag("Red Potion", 200));
    EXPECT_TRUE(m_line->tags->GetRecords().empty());
    EXPECT_TRUE(Buttons(*m_line).empty());
}

TEST_F(ItemTagTest, ShiftClickRouting)
{
    TagEditWindow mail(264, 474, 10, 20, 200, 42);
    TagEditWindow dialog(100, 475, 10, 20, 200, 16);
    TagEditWindow chat(99, 0, 0, 0, 10, 10);
    m_host.windows = { { 264, &mail }, { 100, &dialog } };
    m_host.chatWindow = &chat;
    UIWindow focus;
    m_host.focus = &focus;
    // Focus id 474 leads to the mail window and 475 to the dialog. The chat window ends up with
    // one link from the two remaining ids, so one of those reaches no window.
    for (const int id : { 474, 475, 476, 12 }) {
        focus.SetId(id);
        RouteItemLinkToFocus(Item(kTagBow));
    }
    SItemInfo unidentified = Item(kTagBow);
    // The focus is on the mail text, where an identified item was accepted above, so the flag
    // alone stops this link.
    unidentified.m_isIdentified = 0;
    focus.SetId(474);
    RouteItemLinkToFocus(unidentified);
    EXPECT_EQ(mail.linked, std::vector<int> { kTagBow });
    EXPECT_EQ(dialog.linked, std::vector<int> { kTagBow });
    EXPECT_EQ(chat.linked, std::vector<int> { kTagBow });
    // Without a focus the route does nothing, and the mail count stays at 1.
    m_host.focus = nullptr;
    RouteItemLinkToFocus(Item(kTagBow));
    EXPECT_EQ(mail.linked.size(), 1u);
}

TEST_F(ItemTagTest, TagButtonPressShowsTheItemOrEntersItWithShift)
{
    plat::HeadlessWindow window { plat::WindowOptions {} };
    // The language object belongs to the fixture and outlives this local window, so the window has
    // to be detached again at the end of the test.
    m_language->AttachWindow(&window);
    MsgRecorderWindow parent;
    parent.Create(100, 100);
    auto* button = new UIItemTagButton;
    button->SetText("<Arbalest>", 1, 0, 12, false, false);
    button->SetItem(Item(kTagBow));
    button->SetId(UIItemTagButton::kWindowId);
    button->SetValue(3);
    parent.AddChild(button);

    // A plain press inside the button tells the parent and enters nothing. The message carries the
    // button's value, 3, and the address of the item.
    button->OnLBtnDown(2, 2);
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].message, 98);
    EXPECT_EQ(parent.messages[0].value1, 447);
    EXPECT_EQ(parent.messages[0].value2, 3);
    // The address is that of the item inside the button, so a receiver can use it only as long as
    // the button exists.
    EXPECT_EQ(reinterpret_cast<const SItemInfo*>(parent.messages[0].value3), &button->GetItem());
    EXPECT_EQ(button->GetState(), 2);
    // A press at x 500 is outside the button: the pressed state 2 goes back to 0 and no second
    // message is sent.
    button->OnLBtnDown(500, 2);
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_EQ(parent.messages.size(), 1u);

    window.Replay({ plat::InputEvent::Key(true, plat::VK_LSHIFT) });
    plat::WindowMessage message;
    // Replay only queues the key event. Taking the messages out makes the window process it, and
    // only then does Shift count as held.
    while (window.PeekMessage(message)) { }
    // With Shift down the item is entered as a link instead: the fixture's line has the focus, so
    // the name appears in the input and the parent hears nothing.
    button->OnLBtnDown(2, 2);
    EXPECT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(m_language->GetInputText(), "<Arbalest>");
    m_language->AttachWindow(nullptr);
}

TEST_F(ItemTagTest, TagButtonTooltipOnlyForCutNames)
{
    ControlHost balloons;
    MsgRecorderWindow parent;
    parent.Create(100, 100);
    auto* button = new UIItemTagButton;
    button->SetText("<Arbalest>", 1, 0, 12, false, false);
    parent.AddChild(button);
    // The tooltip equals the name between the caption's brackets, so nothing was cut and hovering
    // brings up no balloon.
    button->SetToolTip("Arbalest");
    button->OnMouseHover(1, 1);
    EXPECT_TRUE(balloons.balloons.empty());
    button->SetToolTip("<Arbalest>"); // an edit control's button always shows its tooltip
    button->OnMouseHover(1, 1);
    EXPECT_EQ(balloons.balloons.size(), 1u);
}

TEST_F(ItemTagTest, MailTagsFollowTheWrappedLines)
{
    TagEditWindow mail(264, 474, 10, 20, 200, 42); // three lines of 14
    m_host.windows = { { 264, &mail } };
    m_host.focus = mail.edit;
    UIItemTagOnMail tags;
    mail.edit->text = "aaaabbbbcc";
    // The mail tags find their edit through the window table and the focus, so both are set before
    // this call. The name is appended to the edit's own text.
    ASSERT_TRUE(tags.InsertLink(Item(kTagPotion), 0xD630A9, mail.edit->text, 200));
    EXPECT_EQ(mail.edit->text, "aaaabbbbcc<Red Potion>");
    const std::vector<UIWindow*> buttons = Buttons(mail);
    ASSERT_EQ(buttons.size(), 1u);

    const auto frame = [&] {
        tags.SetLines({ "aaaa", "bbbb", "cc<Red Potion>" });
        tags.SetTagString(mail.edit->text, 200);
        tags.RebuildText();
    };
    frame();
    // The edit's 10, the inset of 2 and two characters of 6 pixels give 24. Vertically, two lines
    // of 14 below the edit's 20 give 48.
    EXPECT_EQ(buttons[0]->GetX(), 10 + 2 + 2 * FakeTextBackend::kAdvance);
    EXPECT_EQ(buttons[0]->GetY(), 20 + 2 * 14);
    EXPECT_EQ(tags.GetTaggedText(), "aaaabbbbcc" + Link(kTagPotion));
    mail.edit->firstLine = 3;
    frame();
    EXPECT_EQ(buttons[0]->GetX(), 1000);
    EXPECT_EQ(buttons[0]->GetY(), 1000);
}

TEST_F(ItemTagTest, DialogTagsStayOnTheInputLine)
{
    TagEditWindow dialog(100, 475, 10, 20, 100, 16);
    m_host.windows = { { 100, &dialog } };
    m_host.focus = dialog.edit;
    UIItemTagOnMegaPhone tags;
    dialog.edit->text = "go ";
    ASSERT_TRUE(tags.InsertLink(Item(kTagBow), kChatCaption, dialog.edit->text, 200));
    // The width is that of the bracketed name alone, 10 characters of 6 pixels, without the "go "
    // in front of it.
    EXPECT_EQ(tags.GetLastTagWidth(), 10 * FakeTextBackend::kAdvance);
    tags.SetTagString(dialog.edit->text, 200);
    tags.RebuildText();
    const std::vector<UIWindow*> buttons = Buttons(dialog);
    ASSERT_EQ(buttons.size(), 1u);
    // The edit's 10, three characters of "go " at 6 pixels and the inset of 2 make 30.
    EXPECT_EQ(buttons[0]->GetX(), 10 + 18 + 2);
    EXPECT_EQ(buttons[0]->GetY(), 21);

    // The prefix has 12 characters and "go " another 3, so 90 pixels precede the 60 of the name.
    // The limit is the edit's own width of 100, not the 200 passed to SetTagString.
    dialog.edit->text = "a long text " + dialog.edit->text; // 60 + 90 > 100
    tags.SetTagString(dialog.edit->text, 200);
    tags.RebuildText();
    EXPECT_EQ(buttons[0]->GetX(), 1000);
}

TEST_F(ItemTagTest, LinksOfDifferentItemsEachKeepTheirTag)
{
    TagEditWindow mail(264, 474, 10, 20, 200, 42);
    m_host.windows = { { 264, &mail } };
    m_host.focus = mail.edit;
    UIItemTagOnMail tags;
    mail.edit->text = "a";
    ASSERT_TRUE(tags.InsertLink(Item(kTagPotion), 0xD630A9, mail.edit->text, 200));
    // The first insertion has already written its name back to the edit, so this call starts from
    // "a<Red Potion>" and its tag goes behind the first.
    ASSERT_TRUE(tags.InsertLink(Item(kTagBow), 0xD630A9, mail.edit->text, 200));
    tags.SetLines({ mail.edit->text });
    tags.SetTagString(mail.edit->text, 200);
    tags.RebuildText();
    EXPECT_EQ(tags.GetRecords().size(), 2u);
    EXPECT_EQ(Buttons(mail).size(), 2u);
    EXPECT_EQ(tags.GetTaggedText(), "a" + Link(kTagPotion) + Link(kTagBow));
}
