// The guild position page: tax checks, collected changes, the focus rule of its edits and
// scrolling.
#include "guildfixture.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrlvarid.h"

#include <gtest/gtest.h>

namespace {

// Drives the guild position page through its controls and compares the page's own position list
// with its pending changes, which are keyed by position id. The helpers fill g_GuildInfo before
// the page is opened, because the page takes its rows from there. A ticked box or a committed edit
// lands in the pending changes, and OK hands these to g_GuildInfo and sends them. A focused edit
// is committed when it loses the focus, and redrawing or scrolling the page commits it too.
class GuildPositionPage : public GuildFixture {
protected:
    static void AddPositions(int count)
    {
        for (int id = 0; id < count; ++id) {
            SGuildPositionInfo position;
            position.positionId = id;
            position.rankOrder = id + 1;
            position.title = "p" + std::to_string(id);
            g_GuildInfo.m_positions.push_back(position);
        }
    }
    UIGuildPositionManageWnd& OpenAsMaster(int positions)
    {
        // The master flag and the positions have to be in place before the page is made: opened
        // without the flag, it shows texts instead of edits and check boxes.
        g_GuildInfo.m_isMaster = 1;
        AddPositions(positions);
        auto& page = OpenPage<UIGuildPositionManageWnd>();
        page.OnDraw();
        return page;
    }
};

TEST_F(GuildPositionPage, TaxRatesAreCheckedAndClamped)
{
    struct Case {
        const char* typed;
        int rate;
        bool warned;
    };
    // A rate outside 0 to 50 goes to the nearer bound with a warning, while an empty edit counts
    // as 0 without one.
    const Case cases[] = { { "75", 50, true }, { "-3", 0, true }, { "", 0, false }, { "7", 7, false } };
    auto& page = OpenAsMaster(1);
    for (const Case& c : cases) {
        // The recorder keeps its messages between cases, so without this a silent case would still
        // see the warning of the one before.
        Recorders()[1]->messages.clear();
        UIEditCtrlVarId* tax = page.TaxEdit(0);
        tax->SetText(c.typed);
        page.SendMsg(tax, 6, UIGuildPositionManageWnd::kTaxEditId, 0, 0, 0);
        ASSERT_EQ(page.GetPending().count(0), 1u);
        EXPECT_EQ(page.GetPending().at(0).tributePercent, c.rate) << c.typed;
        EXPECT_EQ(ChatLines(), c.warned ? std::vector<std::string> { "tax 50..0" } : std::vector<std::string> {})
            << c.typed;
    }
}

TEST_F(GuildPositionPage, ChangesOfOnePositionLeaveOneEntryAndOkSendsThem)
{
    auto& page = OpenAsMaster(2);
    UICheckBox* invite = page.RightBox(1, 0);
    // The invite right goes on and off again before a second right is ticked, so the single entry
    // has to hold the latest value of both.
    invite->SetCheck(1);
    invite->SetCheck(0);
    page.RightBox(1, 2)->SetCheck(1);
    ASSERT_EQ(page.GetPending().size(), 1u);
    EXPECT_EQ(page.GetPending().at(1).inviteRight, 0);
    EXPECT_EQ(page.GetPending().at(1).storageRight, 1);

    page.SendMsg(nullptr, 6, UIGuildWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(104).size(), 1u);
    EXPECT_EQ(g_GuildInfo.m_pendingPositions.size(), 1u);
    EXPECT_TRUE(page.GetPending().empty());
    EXPECT_TRUE(page.OkButton()->IsDisabled());
}

TEST_F(GuildPositionPage, ANameEditReportsWhenItLosesTheFocus)
{
    auto& page = OpenAsMaster(2);
    UIEditCtrlVarId* name = page.NameEdit(1);
    name->SetText("Captain");
    g_WindowMgr->SetFocusEdit(name);
    // Taking the focus away is what commits the text, both to the page's list and to the pending
    // change.
    g_WindowMgr->SetFocusEdit(nullptr);
    EXPECT_EQ(page.GetPositions()[1].title, "Captain");
    EXPECT_EQ(page.GetPending().at(1).title, "Captain");
}

TEST_F(GuildPositionPage, RedrawingCommitsItsOwnEditButLeavesTheChatInputTheFocus)
{
    auto& page = OpenAsMaster(2);
    auto* chatInput = new UIEditCtrl;
    chatInput->Create(100, 16);
    Recorders()[1]->AddChild(chatInput);
    g_WindowMgr->SetFocusEdit(chatInput);
    page.Invalidate();
    EXPECT_EQ(g_WindowMgr->GetFocusEdit(), chatInput);

    UIEditCtrlVarId* name = page.NameEdit(0);
    name->SetText("Typed");
    g_WindowMgr->SetFocusEdit(name);
    page.Invalidate();
    EXPECT_EQ(g_WindowMgr->GetFocusEdit(), nullptr);
    EXPECT_EQ(page.GetPositions()[0].title, "Typed");
}

TEST_F(GuildPositionPage, ScrollsFromTheTwelfthPositionAndCommitsToTheEditsOwnRow)
{
    auto& eleven = OpenAsMaster(11);
    EXPECT_FALSE(eleven.IsScrollActive());
    g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
    // The eleven positions must go first, or the next call would append to them and give 23 rows.
    g_GuildInfo.m_positions.clear();

    auto& page = OpenAsMaster(12);
    EXPECT_TRUE(page.IsScrollActive());
    UIEditCtrlVarId* name = page.NameEdit(0);
    name->SetText("Typed");
    g_WindowMgr->SetFocusEdit(name);
    // The typed name is committed while the edit still stands for position 0, and the first row
    // moves to 1 after that. In the other order the text would land in position 1.
    EXPECT_EQ(page.SendMsg(nullptr, 7, 1, 0, 0, 0), 1);
    EXPECT_EQ(page.GetFirstRow(), 1);
    EXPECT_EQ(page.GetPositions()[0].title, "Typed");
    EXPECT_EQ(page.GetPositions()[1].title, "p1");
    EXPECT_EQ(page.SendMsg(nullptr, 10, 0, 0, 0, 0), 0) << "one row was all there was";
}

TEST_F(GuildPositionPage, AMemberSeesTextsAndNoEdits)
{
    AddPositions(3);
    auto& page = OpenPage<UIGuildPositionManageWnd>();
    page.OnDraw();
    EXPECT_EQ(page.NameEdit(0), nullptr);
    EXPECT_EQ(page.RightBox(0, 0), nullptr);
    ASSERT_NE(page.NameText(0), nullptr);
    EXPECT_EQ(page.NameText(0)->GetFullText(), "p0");
    EXPECT_EQ(page.RowAt(10, 64), -1);
    EXPECT_EQ(page.RowAt(10, 65), 0);
    // Rows start at y 65 and are 19 high, so three of them end at 65 + 57 = 122, the first y
    // outside the list.
    EXPECT_EQ(page.RowAt(10, 65 + 19 * 3), -1) << "past the list";
}

} // namespace
