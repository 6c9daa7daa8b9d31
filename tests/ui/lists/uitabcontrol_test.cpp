// The tab strip: geometry, presses, drags and in-place renaming.
#include "gamedata/msgstringtable.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/text/uieditctrl2.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct STabMsgBox {
    std::string text;
    std::string title;
    int width = 0;
    int height = 0;
};

// Capture, focus and message boxes as the window manager keeps them.
class TabHost final : public FocusEditHost {
public:
    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    // Copies both texts, since a string_view may not outlive the call, and returns at once with a
    // fixed answer, so a strip that opens a box does not wait.
    int ShowMsgBox(std::string_view text, int, std::string_view title, int width, int height) override
    {
        boxes.push_back({ std::string(text), std::string(title), width, height });
        return 167;
    }
    UIWindow* capture = nullptr;
    std::vector<STabMsgBox> boxes;
};

// With the fake text job every byte is 6 pixels wide: a margin of 4 makes "abcdef" 40 long.
class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override { m_parent.Create(600, 100); }
    // A further call adds another strip to the same parent and leaves the earlier ones in place.
    // The parent's log is emptied last, so messages caused by setup and by adding tabs do not
    // count in the test.
    UITabControl& Make(int orientation, bool equalWidths, bool editable, std::initializer_list<const char*> captions)
    {
        auto* tabs = new UITabControl();
        m_parent.AddChild(tabs);
        tabs->Setup(orientation, 20, 4, equalWidths, false, editable, 0, 0, 0, 0, 0, 0);
        for (const char* caption : captions) {
            tabs->AddTab(caption);
        }
        m_parent.messages.clear();
        return *tabs;
    }
    std::vector<int> Messages(int id) const
    {
        std::vector<int> values;
        for (const SControlMsg& msg : m_parent.messages) {
            if (msg.message == id) {
                values.push_back(int(msg.value1));
            }
        }
        return values;
    }

    TabHost m_host;
    FakeTextScope m_text;
    MsgRecorderWindow m_parent;
};

TEST_F(TabControlTest, TabsOverlapByOnePixelAndSizeTheControl)
{
    UITabControl& tabs = Make(UITabControl::kTop, false, false, { "abcdef", "abcdefgh", "abcdefghij" });
    // Letters times 6 plus the margin of 4 give 40, 52 and 64. Neighbours share one pixel, so the
    // width is 156 - 2 = 154 and the offsets are 39 and 39 + 52 - 1 = 90.
    EXPECT_EQ(tabs.GetTabLength(0), 40);
    EXPECT_EQ(tabs.GetTabLength(1), 52);
    EXPECT_EQ(tabs.GetTabLength(2), 64);
    EXPECT_EQ(tabs.GetWidth(), 154);
    EXPECT_EQ(tabs.GetHeight(), 21);
    EXPECT_EQ(tabs.GetTabOffset(1), 39);
    EXPECT_EQ(tabs.GetTabOffset(2), 90);

    UITabControl& side = Make(UITabControl::kLeft, false, false, {});
    EXPECT_EQ(side.GetWidth(), 21);
    EXPECT_EQ(side.GetHeight(), 1);
}

TEST_F(TabControlTest, EqualWidthsKeepALaterShortCaptionAtTheLongestLength)
{
    UITabControl& tabs = Make(UITabControl::kTop, true, false, { "abcdefghij", "ab" });
    EXPECT_EQ(tabs.GetTabLength(0), 64);
    // On its own "ab" would be 16 long; it takes the 64 of the longest caption, and 64 + 64 - 1
    // gives the width of 127.
    EXPECT_EQ(tabs.GetTabLength(1), 64);
    EXPECT_EQ(tabs.GetWidth(), 127);
}

TEST_F(TabControlTest, APressPicksTheTabByFullLengthsAndAlwaysTellsTheParent)
{
    struct SCase {
        int x;
        int selected; // -1: nothing happens
    };
    // Tab 1 is drawn from x = 39, but the hit areas use full lengths.
    for (const SCase& c : { SCase { 45, 1 }, SCase { 39, 0 }, SCase { 0, 0 }, SCase { 91, 1 }, SCase { 92, -1 } }) {
        UITabControl& tabs = Make(UITabControl::kTop, false, false, { "abcdef", "abcdefgh" });
        // One host serves all the cases; without the reset, the last one would still see the
        // capture of the strip before.
        m_host.capture = nullptr;
        tabs.OnLBtnDown(c.x, 5);
        if (c.selected < 0) {
            EXPECT_TRUE(Messages(22).empty()) << c.x;
            EXPECT_EQ(m_host.capture, nullptr);
            continue;
        }
        EXPECT_EQ(Messages(22), std::vector<int>({ c.selected })) << c.x;
        EXPECT_EQ(tabs.GetSelectedTab(), c.selected);
        EXPECT_EQ(m_host.capture, &tabs);
    }
    UITabControl& tabs = Make(UITabControl::kTop, false, false, { "abcdef", "abcdefgh" });
    tabs.OnLBtnDown(5, 5);
    // The second press on the tab already selected sends 22 again, unlike SelectTab, which stays
    // silent without a change.
    tabs.OnLBtnDown(5, 5);
    EXPECT_EQ(Messages(22), std::vector<int>({ 0, 0 }));
    EXPECT_EQ(tabs.TabFromPoint(45, 0), 1);
    EXPECT_EQ(tabs.GetTabAt(45, 0), 1);
}

TEST_F(TabControlTest, SelectTabTellsOnlyOnAChange)
{
    UITabControl& tabs = Make(UITabControl::kTop, false, false, { "abcdef", "abcdefgh" });
    // Tab 0 is selected from the start and 2 is past the last tab, so neither call sends anything.
    tabs.SelectTab(0);
    tabs.SelectTab(2);
    tabs.SelectTab(1);
    EXPECT_EQ(Messages(22), std::vector<int>({ 1 }));
    // Removing a tab before the selected one shifts the selection from 1 to 0, so "abcdefgh" stays
    // selected.
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.GetTabCount(), 1);
    EXPECT_EQ(tabs.GetSelectedTab(), 0);
    EXPECT_EQ(tabs.GetCaption(0), "abcdefgh");
    tabs.RemoveTab(5);
    EXPECT_EQ(tabs.GetTabCount(), 1);
}

TEST_F(TabControlTest, DragMovesAreReportedFirstAndThenOnlyFarLeftOrAbove)
{
    UITabControl& tabs = Make(UITabControl::kTop, false, false, { "abcdef" });
    tabs.OnMouseMove(30, 10);
    EXPECT_TRUE(Messages(117).empty()) << "no capture";
    tabs.OnLBtnDown(5, 5);
    for (const auto& [x, y] : { std::pair { 30, 10 }, { 60, 40 }, { 25, 10 }, { 24, 10 }, { 24, 4 } }) {
        // After the first report the mark is (30, 10). The move to (60, 40) must not shift it, or
        // (25, 10) would count as 35 to the left; measured from the mark it is 5, one short of a
        // report.
        tabs.OnMouseMove(x, y);
    }
    // Reported: the first move, 6 left of (30, 10), then 6 above (24, 10).
    EXPECT_EQ(Messages(117).size(), 3u);
    tabs.OnLBtnUp(0, 0);
    EXPECT_EQ(m_host.capture, nullptr);
}

TEST_F(TabControlTest, DoubleClickOpensTheEditOnlyOnEditableStripsWithATab)
{
    UITabControl& side = Make(UITabControl::kLeft, false, true, { "abcdef" });
    side.OnLBtnDblClk(5, 5);
    // The edit is parked at x = -100 while closed, and the tests read that position as the sign
    // that no renaming is under way.
    EXPECT_EQ(side.GetEdit()->GetX(), -100);

    UITabControl& empty = Make(UITabControl::kTop, false, true, {});
    empty.OnLBtnDblClk(5, 5);
    EXPECT_EQ(empty.GetEdit()->GetX(), -100);
    EXPECT_EQ(m_host.focus, nullptr);

    UITabControl& tabs = Make(UITabControl::kTop, false, true, { "abcdef", "abcdefgh" });
    tabs.SelectTab(1);
    tabs.OnLBtnDblClk(45, 5);
    // Tab 1 starts at 39 and the edit is inset by 2 on both sides: x is 41 and the width 52 - 4 =
    // 48.
    EXPECT_EQ(tabs.GetEdit()->GetX(), 41);
    EXPECT_EQ(tabs.GetEdit()->GetY(), 2);
    EXPECT_EQ(tabs.GetEdit()->GetWidth(), 48);
    EXPECT_EQ(tabs.GetEdit()->GetText(), "abcdefgh");
    EXPECT_EQ(m_host.focus, tabs.GetEdit());
}

TEST_F(TabControlTest, EndingTheEditRenamesRefusesOrCancels)
{
    UITabControl& tabs = Make(UITabControl::kTop, false, true, { "abcdef", "abcdefgh" });
    UIEditCtrl2* edit = tabs.GetEdit();
    tabs.OnLBtnDblClk(5, 5);

    edit->SetText("");
    // Message 0 from the open edit asks to end the renaming: value1 0 accepts the text and 1
    // discards it.
    tabs.SendMsg(edit, 0, 0, 0, 0, 0);
    EXPECT_NE(edit->GetX(), -100) << "an empty name keeps the edit open";

    edit->SetText("xy");
    tabs.SendMsg(edit, 0, 1, 0, 0, 0);
    EXPECT_EQ(edit->GetX(), -100);
    EXPECT_EQ(tabs.GetCaption(0), "abcdef");

    tabs.OnLBtnDblClk(5, 5);
    edit->SetText("xy");
    // Read before the rename: message 116 carries the former width, 40 + 52 - 1 = 91, and
    // afterwards the strip is only 16 + 52 - 1 = 67 wide.
    const int oldWidth = tabs.GetWidth();
    tabs.SendMsg(edit, 0, 0, 0, 0, 0);
    EXPECT_EQ(tabs.GetCaption(0), "xy");
    EXPECT_EQ(tabs.GetTabLength(0), 16);
    ASSERT_EQ(Messages(116).size(), 1u);
    EXPECT_EQ(m_parent.messages.back().value2, 0);
    EXPECT_EQ(m_parent.messages.back().value3, oldWidth);
    EXPECT_EQ(edit->GetX(), -100);
    EXPECT_TRUE(m_host.boxes.empty());

    // (text width + margin) x count must stay below the parent's width - 90 = 510.
    tabs.OnLBtnDblClk(5, 5);
    // 42 letters make 42 * 6 + 4 = 256, and twice that is 512, just over the limit; 41 letters
    // would give 500 and pass. Refusal closes the edit and keeps the old caption.
    edit->SetText(std::string(42, 'w'));
    tabs.SendMsg(edit, 0, 0, 0, 0, 0);
    EXPECT_EQ(tabs.GetCaption(0), "xy");
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].text, GetMsgString(UITabControl::kTooLongMsg));
    EXPECT_EQ(m_host.boxes[0].title, "메시지");
    EXPECT_EQ(m_host.boxes[0].width, 280);
    EXPECT_EQ(m_host.boxes[0].height, 120);
    EXPECT_EQ(edit->GetX(), -100);
}

TEST_F(TabControlTest, MessageZeroFromElsewhereGoesToTheParentAndDrawingAnnouncesItself)
{
    UITabControl& tabs = Make(UITabControl::kTop, false, true, { "abcdef" });
    tabs.SendMsg(nullptr, 0, 0, 0, 0, 0);
    // Sender and state both count: the edit's message 0 ends a renaming only while the edit is
    // open, otherwise it is passed on like one from elsewhere.
    tabs.SendMsg(tabs.GetEdit(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Messages(0).size(), 2u) << "the closed edit is not an open edit";
    EXPECT_EQ(tabs.SendMsg(nullptr, 22, 1, 0, 0, 0), 0);
    EXPECT_EQ(Messages(22).size(), 0u);
    tabs.OnDraw();
    EXPECT_EQ(Messages(116).size(), 1u);
}

TEST_F(TabControlTest, TabsAreFilledAndOutlinedByTheirState)
{
    auto* tabs = new UITabControl();
    m_parent.AddChild(tabs);
    tabs->Setup(UITabControl::kTop, 20, 4, false, false, false, 0xAAAAAA, 0xBBBBBB, 0x111111, 0x222222, 0, 0);
    tabs->AddTab("abcdef");
    tabs->AddTab("abcdefgh");
    // Fetches the surface at each call, so it sees later redraws, and drops the top byte, leaving
    // the colour.
    const auto pixel = [tabs](int x, int y) { return tabs->Surface()->At(x, y) & 0xFFFFFF; };
    tabs->OnDraw();
    // Tab 0 (selected) spans 0..39, tab 1 starts at 39 one pixel lower with the base line below.
    EXPECT_EQ(pixel(10, 10), 0xAAAAAAu);
    EXPECT_EQ(pixel(10, 0), 0x111111u);
    EXPECT_EQ(pixel(60, 10), 0xBBBBBBu);
    EXPECT_EQ(pixel(60, 1), 0x222222u);
    EXPECT_EQ(pixel(60, 20), 0x111111u);
    EXPECT_EQ(pixel(60, 0), 0xFF00FFu) << "transparent above an unselected tab";

    tabs->SetTabColor(1, 0xCCCCCC);
    tabs->OnDraw();
    EXPECT_EQ(pixel(60, 10), 0xCCCCCCu);
}

} // namespace
