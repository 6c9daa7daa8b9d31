// The navigation list: its scroll clamps, the wheel, clicks, and where each line kind starts.
#include "windows/content/uilistbox_navisearch.h"

#include "infowindowtestsupport.h"
#include "support/faketextbackend.h"
#include "ui/lists/uiscrollbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The list sits in a recording parent, so a test can drive it directly and read what it reports.
// Id 77 is how the parent's messages name it.
class NaviSearchListTest : public ::testing::Test {
protected:
    NaviSearchListTest()
    {
        parent.Create(300, 300);
        list->Create(200, 244);
        list->SetId(77);
        parent.AddChild(list);
    }
    // The parent is a member and not a heap window, so the list made with new is deleted through
    // it here.
    ~NaviSearchListTest() override { parent.DeleteAllChildren(); }

    void Fill(int lines)
    {
        for (int i = 0; i < lines; ++i) {
            list->AddLine("line " + std::to_string(i), i % 3 + 1);
        }
    }

    FakeTextScope text;
    InfoWndRecorder parent;
    UIListBox_NaviSearch* list = new UIListBox_NaviSearch;
};

TEST_F(NaviSearchListTest, TwentyLinesScrollToFiveAndNoFurther)
{
    Fill(20);
    // Rows are 16 pixels high, and only whole ones count: 244 / 16 gives 15. Twenty lines then
    // leave a range of 5.
    EXPECT_EQ(list->VisibleRows(), 15);
    EXPECT_TRUE(list->IsScrollable());
    EXPECT_TRUE(list->GetVerticalBar()->IsShown());
    EXPECT_EQ(list->GetVerticalBar()->GetRange(), 5);
    list->GetVerticalBar()->OnDraw();
    // One wheel notch down would go past the end, so it stops at row 5; the second changes
    // nothing.
    list->OnWheel(-120);
    EXPECT_EQ(list->GetFirstRow(), 5);
    list->OnWheel(-120);
    EXPECT_EQ(list->GetFirstRow(), 5);
    // Messages 9 and 10 answer with the signed distance scrolled: up from 5 to 0, then down again.
    EXPECT_EQ(list->SendMsg(nullptr, 9, 0, 0, 0, 0), -5);
    EXPECT_EQ(list->SendMsg(nullptr, 10, 0, 0, 0, 0), 5);
    list->OnWheel(120);
    EXPECT_EQ(list->GetFirstRow(), 0);

    list->OnWheel(-120);
    // At 164 pixels ten rows fit, so the range grows to 20 - 10 = 10.
    list->Resize(200, 164);
    EXPECT_EQ(list->GetFirstRow(), 0) << "a resize shows the first line again";
    EXPECT_EQ(list->GetVerticalBar()->GetRange(), 10);
    EXPECT_EQ(list->GetVerticalBar()->GetX(), 187);
}

TEST_F(NaviSearchListTest, ShortListKeepsItsTopLineAndHidesItsBar)
{
    // The long list comes first so that the bar is showing when the short one must hide it.
    Fill(20);
    list->ResetContent();
    Fill(4);
    EXPECT_FALSE(list->IsScrollable());
    EXPECT_FALSE(list->GetVerticalBar()->IsShown()) << "a list that fits hides the bar it showed";
    EXPECT_EQ(list->GetVerticalBar()->GetRange(), 0);
    list->OnWheel(-120);
    // Message 7 scrolls by its value and answers with the distance moved, which is 0 in both
    // directions when all lines fit.
    EXPECT_EQ(list->SendMsg(nullptr, 7, 6, 0, 0, 0), 0);
    EXPECT_EQ(list->GetFirstRow(), 0);
    EXPECT_EQ(list->SendMsg(nullptr, 7, -6, 0, 0, 0), 0);
    EXPECT_EQ(list->GetFirstRow(), 0);
}

TEST_F(NaviSearchListTest, ClicksReportTheLineAndBelowTheLastClearTheSelection)
{
    Fill(3);
    list->OnLBtnDown(10, 16 + 3);
    EXPECT_EQ(list->GetSelected(), 1);
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0], (InfoWndRecorder::SMessage { 6, 77, {} }));
    // Height 80 is row 5, but there are only three lines: the selection goes to -1 and the parent
    // hears nothing.
    list->OnLBtnDown(10, 16 * 5);
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_EQ(parent.messages.size(), 1u);
}

TEST_F(NaviSearchListTest, LineKindsPlaceTheirTexts)
{
    list->AddLine("plain", 0);
    list->AddLine("indented", 7);
    list->AddLine("target", 300);
    // AddItem gives no kind, yet the kinds must stay in step with the lines: this one reads as 0,
    // and the next keeps its own 1.
    list->AddItem("untyped");
    list->AddLine("after", 1);
    EXPECT_EQ(list->GetLineKind(3), 0);
    EXPECT_EQ(list->GetLineKind(4), 1);
    EXPECT_EQ(list->GetLineKind(99), 0);
    // Clearing the log leaves only the texts of the drawing that follows.
    FakeTextBackend::Log().clear();
    list->OnDraw();
    std::vector<std::pair<std::string, int>> drawn;
    for (const STextCall& call : FakeTextBackend::Log()) {
        drawn.emplace_back(call.text, call.x);
    }
    // Kind 0 starts at x 3 and the other kinds at 14, even kind 7, which has no icon.
    EXPECT_EQ(drawn,
        (std::vector<std::pair<std::string, int>> {
            { "plain", 3 }, { "indented", 14 }, { "target", 14 }, { "untyped", 3 }, { "after", 14 } }));
    EXPECT_STREQ(UIListBox_NaviSearch::IconOfKind(300), "유저인터페이스\\navigation_interface3\\icon_list_Target.bmp");
    EXPECT_STREQ(UIListBox_NaviSearch::IconOfKind(7), "");
    list->ResetContent();
    EXPECT_EQ(list->GetLineKind(0), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
}

} // namespace
