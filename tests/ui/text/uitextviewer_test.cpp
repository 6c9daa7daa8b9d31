// Text viewers: appending, wrapping styles, escapes, drawing with carried colours, scrolling,
// and the link buttons of their texts with the actions a click runs.
#include "gamedata/iteminfo.h"
#include "platform/shell.h"
#include "support/recordingprocesslauncher.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/navigationservice.h"
#include "ui/text/textlinkaction.h"
#include "ui/text/tipboxlinksplit.h"
#include "ui/text/tipboxwindow.h"
#include "ui/text/uitextviewer.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The geometry the expected places below are worked out from: text x positions are a column times
// kViewerAdvance plus 2, and rows 0 to 9 are in view while the first row is 0. Changing a value
// here shifts the scroll limits and button places the tests expect.
constexpr int kViewerAdvance = FakeTextBackend::kAdvance;
constexpr int kViewerWidth = 200;
constexpr int kViewerHeight = 180; // ten rows of 18

// A window the links open: it keeps the messages it gets, the item of message 24 copied.
class ViewerTargetWindow : public UIWindow, public ITipBoxWindow {
public:
    // Value1 of message 24 is a pointer to the item, so the item is copied during the call and the
    // tests read it from items afterwards. In messages the same value1 stays a raw address, not
    // something to dereference later.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        messages.push_back({ message, value1, value2 });
        if (message == 24) {
            items.push_back(*reinterpret_cast<const SItemInfo*>(value1));
        }
        return 0;
    }
    void ShowTip(int tipId) override { tips.push_back(tipId); }

    struct SMsg {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        // Lets EXPECT_EQ compare a whole vector of messages with an expected list in one step.
        bool operator==(const SMsg&) const = default;
    };
    std::vector<SMsg> messages;
    std::vector<SItemInfo> items;
    std::vector<int> tips;
};

// Windows by id, the mouse capture and the chat window's tag conversion.
class ViewerHost final : public UIHost {
public:
    // The host registers itself for the whole process and its destructor clears the registration,
    // so a second host made while this one lives would leave none registered once it is destroyed.
    ViewerHost() { SetUIHost(this); }
    ~ViewerHost() override { SetUIHost(nullptr); }
    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    UIWindow* MakeWindow(int id) override
    {
        // Nothing is created here: an id that was not put into windows gives null, which is how a
        // test takes away a link's target.
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    std::optional<std::string> ConvertTagText(std::string_view text) override
    {
        if (!chatTags) {
            return std::nullopt;
        }
        std::string converted(text);
        // Each search starts at the front again; the loop ends because the replacement does not
        // itself contain "<B>". With chatTags off the answer is nullopt instead, meaning no
        // conversion took place.
        for (std::size_t at = converted.find("<B>"); at != std::string::npos; at = converted.find("<B>")) {
            converted.replace(at, 3, "[bold]");
        }
        return converted;
    }

    UIWindow* capture = nullptr;
    std::map<int, UIWindow*> windows;
    bool chatTags = false;
};

// The navigation manager stand-in: each call as one line.
class ViewerNavigation final : public INavigationService {
public:
    ViewerNavigation() { SetNavigationService(this); }
    ~ViewerNavigation() override { SetNavigationService(nullptr); }
    void SetMapByName(std::string_view map, int x, int y) override
    {
        calls.push_back("Map " + std::string(map) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void SetDestination(std::string_view map, int kind, int bits, int flag, int x, int y, int entry) override
    {
        // The fields follow the parameter order, so "Dest Town 2 5 0 100 120 1002" reads as kind
        // 2, bits 5, flag 0, x 100, y 120 and entry 1002.
        calls.push_back("Dest " + std::string(map) + " " + std::to_string(kind) + " " + std::to_string(bits) + " "
            + std::to_string(flag) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(entry));
    }
    void Search(std::string_view text, int kind, int flag) override
    {
        calls.push_back("Search " + std::string(text) + " " + std::to_string(kind) + " " + std::to_string(flag));
    }
    std::vector<std::string> calls;
};

class TextViewerTest : public ::testing::Test {
protected:
    // The viewer hangs in a parent at 0,0 and is reached through the plain pointer m_viewer, which
    // the fixture does not delete. As the tests show, window 12 gets item links, 315 tip box links
    // and 321 quest links.
    void SetUp() override
    {
        m_parent.Create(400, 300);
        m_viewer = new UITextViewer;
        m_viewer->Create(0, 0, kViewerWidth, kViewerHeight, 0);
        m_parent.AddChild(m_viewer);
        m_host.windows = { { 12, &m_itemWindow }, { 315, &m_tipWindow }, { 321, &m_questWindow } };
    }
    // Goes through the append message, so wrapping, tag conversion and link parsing run. The text
    // travels as a raw pointer that stays valid for the length of the call. Width 0 gives rows of
    // 35 characters, see the wrap test.
    std::intptr_t Append(const std::string& text, int width = 0, int flag = 0, int pixelWrap = 0)
    {
        return m_viewer->SendMsg(
            nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), width, flag, pixelWrap);
    }
    // Adds the rows directly, without the append message, to fill the view or make it scrollable.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_viewer->AddItem("row");
        }
    }
    // Calls the button's handlers without any hit test, so even a hidden button gets the click.
    // The item link test uses this to show that such a click has no effect.
    static void Click(UITextButton& button)
    {
        button.OnLBtnDown(1, 1);
        button.OnLBtnUp(1, 1);
    }
    std::vector<std::string> Rows() const { return m_viewer->GetItems(); }
    std::vector<std::string> DrawnTexts()
    {
        // The log is shared by all drawing, so it is emptied first. After the call it holds just
        // this draw, and tests also call this method merely to fill it and then read colours and
        // places.
        FakeTextBackend::Log().clear();
        m_viewer->OnDraw();
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the text backend and the host must stay declared
    // above the windows: the windows then go away while both are still registered.
    const FakeTextScope m_text;
    ViewerHost m_host;
    ViewerTargetWindow m_itemWindow;
    ViewerTargetWindow m_tipWindow;
    ViewerTargetWindow m_questWindow;
    UIWindow m_parent;
    UITextViewer* m_viewer = nullptr;
};

TEST_F(TextViewerTest, DrawingCarriesTheColourOfTheRowsAboveTheFirst)
{
    for (int i = 0; i < 5; ++i) {
        m_viewer->AddItem("a^ff0000b");
    }
    AddRows(10);
    // Message 7 scrolls by value1 rows relative to the present place. With 15 rows and 10 in view,
    // 5 is also the furthest first row.
    m_viewer->SendMsg(nullptr, 7, 5, 0, 0, 0);
    ASSERT_EQ(m_viewer->GetFirstRow(), 5);
    DrawnTexts();
    ASSERT_FALSE(FakeTextBackend::Log().empty());
    // Row 5 has no colour code of its own. It is red because the rows above it, now out of view,
    // end in ^ff0000, so drawing has to read them even though it does not show them.
    const STextCall first = FakeTextBackend::Log().front();
    EXPECT_EQ(first.text, "row");
    EXPECT_EQ(first.color, 0x0000FFu); // red, in the low byte
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 4);

    m_viewer->SendMsg(nullptr, 7, -5, 0, 0, 0);
    DrawnTexts();
    ASSERT_GE(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].text, "a");
    // Row 0 has nothing above it, so its text starts black and turns red at its own code, as a
    // second segment.
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0u);
    EXPECT_EQ(FakeTextBackend::Log()[1].color, 0x0000FFu);
}

TEST_F(TextViewerTest, AppendingAddsBelowAndResetDropsRowsAndButtons)
{
    const std::string first = "one <ITEM>Apple<INFO>512</INFO></ITEM>";
    const std::string second = "two <QUEST>Hunt<INFO>7</INFO></QUEST>";
    EXPECT_EQ(Append(first), 0);
    Append(second);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "one Apple", "two Hunt" }));
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 2u);
    // The row value is the index of the row the link's text stands in; the second message landed
    // in row 1.
    EXPECT_EQ(m_viewer->GetLinkButtons()[1]->GetRowValue(), 1);

    // Rows and link buttons have to go together: a button left behind would keep a row number that
    // now belongs to other text. The next link therefore starts again at row 0.
    m_viewer->ResetContent();
    Append(second);
    EXPECT_EQ(Rows(), (std::vector<std::string> { "two Hunt" }));
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    EXPECT_EQ(m_viewer->GetLinkButtons()[0]->GetDisplayText(), "Hunt");
    EXPECT_EQ(m_viewer->GetLinkButtons()[0]->GetRowValue(), 0);
    // Two scroll bars and the one link button remain.
    EXPECT_EQ(m_viewer->Children().size(), 3u);
}

TEST_F(TextViewerTest, WrapWidthsAndTheWhiteOutlineStyle)
{
    // Without a blank to break at, the 80 letters are cut hard at the budget, so the row lengths
    // show it: 35 for width 0, 38 for width 138, which also turns the white outline on, and 40 for
    // width 40.
    const std::string letters(80, 'x');
    struct {
        int width;
        std::vector<std::size_t> lengths;
        bool whiteOutline;
    } const cases[] = {
        { 0, { 35, 35, 10 }, false },
        { 138, { 38, 38, 4 }, true },
        { 40, { 40, 40 }, false },
    };
    for (const auto& c : cases) {
        m_viewer->ResetContent();
        Append(letters, c.width);
        std::vector<std::size_t> lengths;
        for (const std::string& row : Rows()) {
            lengths.push_back(row.size());
        }
        EXPECT_EQ(lengths, c.lengths) << c.width;
        EXPECT_EQ(m_viewer->IsWhiteOutline(), c.whiteOutline) << c.width;
    }

    // A text that ends exactly at the budget still breaks behind its last blank, in both styles.
    for (const int width : { 138, 38 }) {
        m_viewer->ResetContent();
        // 20 letters, a blank and 17 letters make exactly 38 characters. They would fit one row of
        // 38, yet the break comes behind the blank, which stays at the end of the first row.
        Append(std::string(20, 'x') + " " + std::string(17, 'y'), width);
        EXPECT_EQ(Rows(), (std::vector<std::string> { std::string(20, 'x') + " ", std::string(17, 'y') })) << width;
    }

    // White outline: black text on four white copies, colour codes shown as they are; the last
    // message decides for every row.
    m_viewer->ResetContent();
    Append("a^ff0000b", 138);
    DrawnTexts();
    // Five calls for one row: the four white copies come first and the black text last, so that it
    // lies on top of them.
    ASSERT_EQ(FakeTextBackend::Log().size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FakeTextBackend::Log()[std::size_t(i)].color, 0xFFFFFFu);
    }
    EXPECT_EQ(FakeTextBackend::Log()[4].color, 0u);
    EXPECT_EQ(FakeTextBackend::Log()[4].text, "a^ff0000b");
    // The second message has a plain width, so the first row loses its outline as well and its
    // colour code works again, splitting it into "a" and "b".
    Append("c", 40);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string> { "a", "b", "c" }));

    // Outlined style: segments outlined in the viewer's colour.
    m_viewer->SetViewerColor(0xFF123456);
    // This outline is a separate setting from the white one: it survives ResetContent and applies
    // although the message has width 0.
    m_viewer->SetOutlined(true);
    m_viewer->ResetContent();
    Append("c");
    DrawnTexts();
    ASSERT_EQ(FakeTextBackend::Log().size(), 5u);
    // The mask drops the top byte, so the low three bytes of the viewer's colour are compared.
    EXPECT_EQ(FakeTextBackend::Log()[0].color & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(FakeTextBackend::Log()[4].color, 0u);
}

TEST_F(TextViewerTest, PixelWrapLeavesRoomForTheBarWhenAsked)
{
    // The 181 below depends on this width, so a changed bar fails here first rather than as a
    // puzzling row length.
    ASSERT_EQ(m_viewer->GetVerticalBar()->GetWidth(), 13);
    const std::string letters(64, 'x');
    Append(letters, 0, 1, 1);
    // With the flag set a row may take 181 pixels, without it 196. The 15 pixels between them are
    // the bar's 13 and 2 more. The integer division leaves whole characters.
    EXPECT_EQ(Rows().front().size(), std::size_t(181 / kViewerAdvance));
    m_viewer->ResetContent();
    Append(letters, 0, 0, 1);
    EXPECT_EQ(Rows().front().size(), std::size_t(196 / kViewerAdvance));
}

TEST_F(TextViewerTest, EscapesTurnIntoLineBreaksOnlyInTextsWithLinks)
{
    const std::string withLink = "a\\nb <URL>site<INFO>https://example.org</INFO></URL>";
    // The viewer gets a pointer into withLink, so the escapes must be converted in a copy;
    // comparing with this one shows that the caller's text was left alone.
    const std::string copy = withLink;
    Append(withLink);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(withLink, copy);

    m_viewer->ResetContent();
    Append("a\\nb");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "a\\nb" }));

    // The scan knows no escaped backslash: in y\\n the first backslash is kept, and the second one
    // together with the n becomes a line break.
    EXPECT_EQ(UITextViewer::ConvertEscapes("x\\r\\ny\\\\n"), "x\r\ny\\\n");
}

TEST_F(TextViewerTest, MouseOnRowsDoesNothingAndRowStepsNeedRowsToScroll)
{
    MsgRecorderWindow parent;
    parent.Create(300, 300);
    // A second viewer under a recording parent, because the fixture's parent is a plain window
    // that would not show whether a message was passed up.
    auto* viewer = new UITextViewer;
    viewer->Create(0, 0, kViewerWidth, kViewerHeight, 0);
    parent.AddChild(viewer);
    for (int i = 0; i < 3; ++i) {
        viewer->AddItem("row");
    }
    const int selected = viewer->GetSelected();
    viewer->OnLBtnDown(5, 20);
    viewer->OnLBtnDblClk(5, 20);
    viewer->OnLBtnUp(5, 20);
    EXPECT_EQ(viewer->GetSelected(), selected);
    // Message 19 steps one row down and 18 one row up. Three rows fit in the ten in view, so the
    // step must leave the first row at 0; with 12 rows, below, it moves.
    viewer->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(viewer->GetFirstRow(), 0);
    EXPECT_TRUE(parent.messages.empty());

    AddRows(12);
    m_viewer->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(m_viewer->GetFirstRow(), 1);
    m_viewer->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(m_viewer->GetFirstRow(), 0);
}

TEST_F(TextViewerTest, DraggingTheThumbOverTheTrackReachesTheLastPageOnce)
{
    AddRows(100);
    UIScrollBar& bar = *m_viewer->GetVerticalBar();
    bar.OnLBtnDown(5, 14);
    // The bar holding the capture shows that the press at y 14 hit the thumb; without that the
    // moves below would test nothing.
    ASSERT_EQ(m_host.capture, &bar);
    const int track = bar.GetTrackLength();
    // Moves one pixel at a time and 30 pixels past the track. The first row must stop at 100 - 10
    // = 90, and the way back must reach 0 at the starting point, so the overshoot may not add up.
    for (int d = 1; d <= track + 30; ++d) {
        bar.OnMouseMove(5, 14 + d);
    }
    EXPECT_EQ(m_viewer->GetFirstRow(), 90);
    for (int d = track + 29; d >= 0; --d) {
        bar.OnMouseMove(5, 14 + d);
    }
    EXPECT_EQ(m_viewer->GetFirstRow(), 0);
    bar.OnLBtnUp(5, 14);
}

TEST_F(TextViewerTest, ItemLinkStandsOverItsTextAndShowsTheItem)
{
    AddRows(10);
    Append("Take <ITEM>Apple<INFO>512,0</INFO></ITEM> now");
    EXPECT_EQ(Rows().back(), "Take Apple now");
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    UITextButton& button = *m_viewer->GetLinkButtons()[0];
    EXPECT_EQ(button.GetDisplayText(), "Apple");
    EXPECT_EQ(button.GetId(), kLinkKindItem);
    EXPECT_EQ(button.GetRowValue(), 10);
    // "Take " is five characters, so the button starts at column 5; its width is the five
    // characters of "Apple" plus one pixel.
    EXPECT_EQ(button.GetX(), 5 * kViewerAdvance + 2);
    EXPECT_EQ(button.GetWidth(), 5 * kViewerAdvance + 1);

    // Row 10 lies below the ten rows in view: hidden, and a click does nothing.
    EXPECT_FALSE(button.IsShown());
    Click(button);
    EXPECT_TRUE(m_itemWindow.items.empty());

    m_viewer->SendMsg(nullptr, 7, 1, 0, 0, 0);
    EXPECT_TRUE(button.IsShown());
    // After scrolling by one, row 10 stands in slot 10 - 1 = 9 of the view, so y is 9 * 18 + 3 =
    // 165. The x place does not change with scrolling.
    EXPECT_EQ(button.GetY(), 9 * 18 + 3);
    EXPECT_EQ(button.GetX(), 5 * kViewerAdvance + 2);
    Click(button);
    ASSERT_EQ(m_itemWindow.items.size(), 1u);
    // The payload "512,0" is split at the comma into item id and item type; the identified mark is
    // not in the payload but set by the link action.
    EXPECT_EQ(m_itemWindow.items[0].m_itemId, "512");
    EXPECT_EQ(m_itemWindow.items[0].m_itemType, 0);
    EXPECT_EQ(m_itemWindow.items[0].m_isIdentified, 1);

    // Scrolled above the first row it hides again.
    AddRows(20);
    m_viewer->SendMsg(nullptr, 7, 10, 0, 0, 0);
    // The first row goes from 1 to 11, one past the link's row 10. The 20 added rows are needed
    // because the 11 rows before them allowed a first row of 1 at most.
    ASSERT_EQ(m_viewer->GetFirstRow(), 11);
    EXPECT_FALSE(button.IsShown());
}

TEST_F(TextViewerTest, QuestTextCountsButItsMarkersDoNot)
{
    Append("<ITEM>A<INFO>1</INFO></ITEM> <QUEST>Quest<INFO>7</INFO></QUEST> <ITEM>B<INFO>2,3</INFO></ITEM>");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "A Quest B" }));
    const auto& buttons = m_viewer->GetLinkButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->GetX(), 2);
    // B stands behind "A Quest ", eight characters. The quest's visible text counts toward that
    // offset although quest links are handled after the item links, which is also why the quest is
    // the last button.
    EXPECT_EQ(buttons[1]->GetX(), 8 * kViewerAdvance + 2);
    EXPECT_EQ(buttons[2]->GetId(), kLinkKindQuest);
    EXPECT_EQ(buttons[2]->GetX(), 2 * kViewerAdvance + 2);
    EXPECT_EQ(buttons[2]->GetY(), 3);

    Click(*buttons[1]);
    ASSERT_EQ(m_itemWindow.items.size(), 1u);
    EXPECT_EQ(m_itemWindow.items[0].m_itemId, "2");
    EXPECT_EQ(m_itemWindow.items[0].m_itemType, 3);
    Click(*buttons[2]);
    // A quest link sends message 23 with the quest id as the second value.
    EXPECT_EQ(m_questWindow.messages, (std::vector<ViewerTargetWindow::SMsg> { { 23, 0, 7 } }));
}

TEST_F(TextViewerTest, ChatTagsAreConvertedOnlyWhileTheChatWindowExists)
{
    m_host.chatTags = true;
    Append("<B> <ITEM>Cap<INFO>5</INFO></ITEM>");
    EXPECT_EQ(Rows(), (std::vector<std::string> { "[bold] Cap" }));
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    // "[bold] " is seven characters, while the raw "<B> " would be four, so link places must be
    // worked out on the converted text.
    EXPECT_EQ(m_viewer->GetLinkButtons()[0]->GetX(), 7 * kViewerAdvance + 2);
}

TEST_F(TextViewerTest, WebLinkOpensOnlyWebAddresses)
{
    RecordingProcessLauncher launcher;
    // The recording launcher takes the place of the real one for this scope, so a click starts no
    // browser and the tests read the arguments instead.
    const ScopedProcessLauncher scope(launcher);
    plat::SetBrowserAvailable(true);
    // The whole address, commas and all: a query's values may hold them.
    Append("<URL>home page<INFO>http://example.invalid/?a=1,b=2</INFO></URL>");
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    UITextButton& button = *m_viewer->GetLinkButtons()[0];
    EXPECT_EQ(button.GetX(), 2);
    EXPECT_EQ(button.GetRowValue(), 0);
    EXPECT_EQ(button.GetId(), kLinkKindUrl);
    Click(button);
    ASSERT_EQ(launcher.Starts().size(), 1u);
    EXPECT_EQ(launcher.Starts()[0].argv, (std::vector<std::string> { "xdg-open", "http://example.invalid/?a=1,b=2" }));

    // Other schemes, a leading dash, a control character, a blank and an empty address are each
    // refused, so the count stays at 1. The literal is split after \x01 because the b would
    // otherwise be read as a further hex digit.
    for (const std::string url :
        { "file:///etc/passwd", "javascript:alert(1)", "-x", "https://a\x01" "b", "https://a b", "" }) {
        const std::vector<std::string> params { url };
        RunLinkAction(kLinkKindUrl, params);
    }
    RunLinkAction(kLinkKindUrl, {});
    EXPECT_EQ(launcher.Starts().size(), 1u);
    plat::SetBrowserAvailable(false);
}

TEST(TextViewerLinkAction, NavigationLinksReachTheNavigationService)
{
    ViewerNavigation navigation;
    struct {
        std::vector<std::string> params;
        std::string call;
    } const cases[] = {
        { { "Town", "100", "120" }, "Dest Town 2 5 0 100 120 1002" },
        { { "Harbor", "0", "0", "2", "-222" }, "Search $$DB Harbor 2 0" },
        { { "Gate", "1", "2", "3", "101", "0", "9" }, "Dest Gate 3 5 1 1 2 9" },
        { { "Gate", "1", "2", "3", "11", "1" }, "Dest Gate 3 6 0 1 2 0" },
        { { "Far", "99999999999", "-99999999999" }, "Dest Far 2 5 0 2147483647 -2147483648 1002" },
        { { "Odd", "x", "", "1", "" }, "Dest Odd 1 0 1 0 0 0" },
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison also proves that a link makes exactly one call.
        navigation.calls.clear();
        RunLinkAction(kLinkKindNavi, c.params);
        EXPECT_EQ(navigation.calls, (std::vector<std::string> { c.call })) << c.call;
    }
    navigation.calls.clear();
    RunLinkAction(kLinkKindNavi, {});
    // Neither a navigation link without parameters nor an unknown kind may reach the service.
    RunLinkAction(999, std::vector<std::string> { "Town" });
    EXPECT_TRUE(navigation.calls.empty());
}

TEST_F(TextViewerTest, LinksWithoutTheirTargetsOrParametersDoNothing)
{
    // With no windows registered and no navigation service set, each action must cope with a
    // missing target; these calls pass by returning.
    m_host.windows.clear();
    const std::vector<std::string> one { "5" };
    for (const int kind : { kLinkKindItem, kLinkKindTipbox, kLinkKindQuest, kLinkKindNavi }) {
        RunLinkAction(kind, one);
    }
    m_host.windows = { { 12, &m_itemWindow }, { 315, &m_tipWindow }, { 321, &m_questWindow } };
    for (const int kind : { kLinkKindItem, kLinkKindTipbox }) {
        RunLinkAction(kind, {});
    }
    EXPECT_TRUE(m_itemWindow.messages.empty());
    EXPECT_TRUE(m_tipWindow.tips.empty());
    // A quest link without its id opens quest 0.
    RunLinkAction(kLinkKindQuest, {});
    EXPECT_EQ(m_questWindow.messages, (std::vector<ViewerTargetWindow::SMsg> { { 23, 0, 0 } }));
    // A link button's message without a sender runs nothing.
    m_viewer->SendMsg(nullptr, UITextViewer::kLinkClickedMsg, kLinkKindQuest, 0, 0, 0);
    EXPECT_EQ(m_questWindow.messages.size(), 1u);
}

TEST_F(TextViewerTest, LinkParametersAndPlacesOutsideTheRows)
{
    struct {
        std::string payload;
        int kind;
        std::vector<std::string> params;
    } const cases[] = {
        { "", kLinkKindNavi, {} },
        { "512", kLinkKindItem, { "512" } },
        { "a,,b", kLinkKindNavi, { "a", "", "b" } },
        { "a,", kLinkKindQuest, { "a", "" } },
        { "a,,b", kLinkKindUrl, { "a,,b" } },
        { "", kLinkKindUrl, {} },
    };
    for (const auto& c : cases) {
        UITextButton button;
        // Commas split the payload and empty parts are kept, a last one too, since later
        // parameters are found by position. A web address stays whole, and an empty payload adds
        // no parameter.
        UITextViewer::AddLinkParams(c.payload, c.kind, button);
        EXPECT_EQ(button.GetParams(), c.params) << c.payload << " of kind " << c.kind;
    }

    m_viewer->AddItem("ab^ff0000cd");
    m_viewer->AddItem("ef");
    // The second argument counts rows from the end, and the offset runs over the visible
    // characters of those rows. With 2 rows, offset 4 passes the four of "abcd" and gives row 1,
    // column 0; with 1 row, offset 1 lies in "ef".
    const auto place = [&](int offset, int rows) {
        const UITextViewer::SLinkPlace found = m_viewer->FindLinkPosition(offset, rows);
        return std::pair { found.row, found.x };
    };
    EXPECT_EQ(place(3, 2), std::pair(0, 3 * kViewerAdvance + 2)); // the colour code takes no room
    EXPECT_EQ(place(4, 2), std::pair(1, 2));
    EXPECT_EQ(place(1, 1), std::pair(1, kViewerAdvance + 2));
    // An offset past the text, no rows, or more rows than exist give 0,0. A real place has an x of
    // at least 2, so the two cannot be confused.
    EXPECT_EQ(place(6, 2), std::pair(0, 0));
    EXPECT_EQ(place(1, 0), std::pair(0, 0));
    EXPECT_EQ(place(1, 5), std::pair(0, 0));
}

TEST_F(TextViewerTest, AnOpenMarkerWithoutItsCloseEndsTheLinksOfItsKind)
{
    Append("<ITEM>A<INFO>1</INFO></ITEM> <ITEM>B<INFO>2 and <ITEM>C</ITEM> <QUEST>Q</QUEST> <ITEM>D");
    // The last item has no close marker, so it gets no button and ends the search for items.
    // Quests are searched separately and are still found, which makes two items and one quest.
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 3u);
    EXPECT_EQ(m_viewer->GetLinkButtons()[0]->GetDisplayText(), "A");
    EXPECT_EQ(m_viewer->GetLinkButtons()[1]->GetDisplayText(), "B");
    // The payload without its own closing marker ends at the link's close marker.
    EXPECT_EQ(m_viewer->GetLinkButtons()[1]->GetParams(), (std::vector<std::string> { "2 and <ITEM>C" }));
    EXPECT_EQ(m_viewer->GetLinkButtons()[2]->GetDisplayText(), "Q");
}

TEST(TextViewerTipboxSplit, PiecesFollowTheTipBoxRows)
{
    struct {
        std::string text;
        int offset;
        std::vector<std::string> pieces;
    } const cases[] = {
        { "click here for the next tip", 28, { "clic", "k here for the next tip" } },
        { "click here", 0, { "click here" } },
        { "ab cd", 29, { "ab ", "cd" } },
        { "abcdef", 32, { "", "abcdef" } },
        { "abcdef", 40, { "", "abcdef" } },
        { "ab\ncd", 0, { "ab", "\ncd" } },
        { "\nab", 0, { "\n", "ab" } },
        { "ab\n\ncd", 30, { "ab", "\n", "\ncd" } },
        { std::string(70, 'x'), 0, { std::string(32, 'x'), std::string(32, 'x'), std::string(6, 'x') } },
        // A double-byte character is never cut: the piece runs one byte long.
        { "a\xB0\xA1" "b", 30, { "a\xB0\xA1", "b" } },
        { "", 5, {} },
    };
    for (const auto& c : cases) {
        // A tip box row holds 32 characters and the offset uses up part of the first: at 28 four
        // are left, giving "clic". At 32 or beyond the first piece is empty. A break prefers a
        // blank, and a newline ends the piece before it and opens the next, except at the very
        // start, where it stands alone.
        EXPECT_EQ(SplitTipboxLinkText(c.text, c.offset), c.pieces) << c.text << " at " << c.offset;
    }
}

TEST_F(TextViewerTest, SplitTipboxLinksGetAButtonPerPiece)
{
    m_viewer->SetSplitTipboxLinks(true);
    // 27 letters and a blank put the link at offset 28, the first case of the split test, so the
    // same two pieces are expected here.
    const std::string lead(27, 'a');
    Append(lead + " <TIPBOX>click here for the next tip<INFO>5</INFO></TIPBOX>", 32);
    ASSERT_EQ(Rows().size(), 2u);
    const auto& buttons = m_viewer->GetLinkButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetDisplayText(), "clic");
    EXPECT_EQ(buttons[1]->GetDisplayText(), "k here for the next tip");
    EXPECT_EQ(buttons[1]->GetRowValue(), 1);
    EXPECT_EQ(buttons[1]->GetX(), 2);
    // Every piece carries the link's full parameters, so a click on the second one shows the same
    // tip.
    EXPECT_EQ(buttons[1]->GetParams(), (std::vector<std::string> { "5" }));
    Click(*buttons[1]);
    EXPECT_EQ(m_tipWindow.tips, (std::vector<int> { 5 }));

    // Without the flag the link is one button.
    m_viewer->SetSplitTipboxLinks(false);
    // The flag takes effect while a text is appended, so the content is dropped and appended anew.
    m_viewer->ResetContent();
    Append(lead + " <TIPBOX>click here for the next tip<INFO>5</INFO></TIPBOX>", 32);
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    EXPECT_EQ(m_viewer->GetLinkButtons()[0]->GetDisplayText(), "click here for the next tip");
}

} // namespace
