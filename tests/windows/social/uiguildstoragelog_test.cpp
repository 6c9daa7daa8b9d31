// The guild storage log window: ten entries a page on three tabs, read from the client state's
// lists as they are now.
#include "windows/social/uiguildstoragelog.h"

#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "ui/controls/uistatictext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = UIGuild_Storage_Log;

// Pages through the guild storage log window while the lists it reads are filled, shortened or
// emptied in the global client state. FillLog writes one whole list and two lists split by kind,
// which the window's three tabs show. A press moves the page or the next entry at once, but the
// row texts follow with the next OnDraw, so the tests draw before they read rows. The window's end
// empties the lists, which is why a test that needs entries afterwards fills them again.
class GuildStorageLogTest : public ::testing::Test {
protected:
    ~GuildStorageLogTest() override { g_clientState.m_guildStorageLog.Clear(); }

    // `count` entries named "item<i>", of kind 1 for even i; the kind lists follow the whole.
    static void FillLog(int count)
    {
        SGuildStorageLog& log = g_clientState.m_guildStorageLog;
        log.Clear();
        for (int i = 0; i < count; ++i) {
            SGuildStorageLogEntry entry;
            entry.itemName = "item" + std::to_string(i);
            entry.count = i;
            entry.kind = i % 2 == 0 ? 1 : 2;
            entry.firstText = "who" + std::to_string(i);
            entry.secondText = "when" + std::to_string(i);
            log.all.push_back(entry);
            (entry.kind == 1 ? log.kindOne : log.otherKinds).push_back(entry);
        }
    }
    std::unique_ptr<Log, InfoWndDeleter> Open()
    {
        // Drawn once here, so that a test can read the first page's rows right away.
        auto window = CreateInfoWindow<Log>(400, 250);
        window->OnDraw();
        return window;
    }
    static std::string Name(const Log& window, int row) { return window.RowText(Log::kNameColumn, row)->GetFullText(); }
    static void Press(Log& window, int button) { window.SendMsg(nullptr, 6, button, 0, 0, 0); }

    LoginFlowMessageTable messages;
    InfoWndHost host;
};

TEST_F(GuildStorageLogTest, PagesForwardAndBackByTen)
{
    // 25 entries make pages of 10, 10 and 5. RowKinds holds one element for each filled row, so
    // its size tells how many entries the page shows.
    FillLog(25);
    auto window = Open();
    EXPECT_EQ(window->PageLabel(), "01 / 03");
    EXPECT_EQ(Name(*window, 0), "item0");
    EXPECT_EQ(window->RowText(Log::kCountColumn, 3)->GetFullText(), "3");
    EXPECT_EQ(window->RowText(Log::kSecondTextColumn, 9)->GetFullText(), "when9");
    EXPECT_EQ(window->RowKinds().size(), 10u);

    Press(*window, Log::kNextButton);
    window->OnDraw();
    Press(*window, Log::kNextButton);
    window->OnDraw();
    EXPECT_EQ(window->PageLabel(), "03 / 03");
    EXPECT_EQ(Name(*window, 4), "item24");
    EXPECT_EQ(Name(*window, 5), "");
    EXPECT_EQ(window->RowKinds().size(), 5u);
    // Next on the last page must change nothing: page 3 stays and still ends with item24.
    Press(*window, Log::kNextButton);
    window->OnDraw();
    EXPECT_EQ(window->GetPage(), 3);
    EXPECT_EQ(Name(*window, 4), "item24");

    // Page 3 ended after entry 24 with five rows filled, and the page before starts at entry 10.
    // Stepping back a flat twenty from 25 would start at entry 5 instead.
    Press(*window, Log::kPreviousButton);
    window->OnDraw();
    EXPECT_EQ(window->PageLabel(), "02 / 03");
    EXPECT_EQ(Name(*window, 0), "item10");
    EXPECT_EQ(Name(*window, 9), "item19");

    // From a full second page of twenty, previous goes back to the first entry.
    FillLog(20);
    auto twenty = Open();
    Press(*twenty, Log::kNextButton);
    twenty->OnDraw();
    // The next entry is the index after the last one drawn. With ten rows filled, previous has to
    // go back over this page and the one before: 20 - 10 - 10 = 0.
    EXPECT_EQ(twenty->GetNextEntry(), 20);
    Press(*twenty, Log::kPreviousButton);
    EXPECT_EQ(twenty->GetNextEntry(), 0);
    // On the first page previous is ignored, and the next entry must not drop below 0.
    Press(*twenty, Log::kPreviousButton);
    EXPECT_EQ(twenty->GetPage(), 1);
    EXPECT_EQ(twenty->GetNextEntry(), 0);
}

TEST_F(GuildStorageLogTest, TabsStartAtTheirFirstPageAndHighlightsAreRed)
{
    FillLog(14);
    // The lists hold copies, so this marks item0 in the whole list and leaves its copy in the
    // first kind's list as it was.
    g_clientState.m_guildStorageLog.all[0].flagB = 1;
    // Empties the third tab's list to show that a tab without entries still counts as one page, 01
    // / 01.
    g_clientState.m_guildStorageLog.otherKinds.clear();
    auto window = Open();
    EXPECT_EQ(window->RowText(Log::kNameColumn, 0)->GetTextColor(), 0x0000FFu);
    EXPECT_EQ(window->RowText(Log::kFirstTextColumn, 0)->GetTextColor(), 0x0000FFu);
    EXPECT_EQ(window->RowText(Log::kNameColumn, 1)->GetTextColor(), 0u);
    Press(*window, Log::kNextButton);
    window->OnDraw();
    EXPECT_EQ(window->GetPage(), 2);

    // The tab is changed on page 2, so the label proves that the page number starts over. Of 14
    // entries the seven even ones are of kind 1, which leaves row 7 empty.
    window->SendMsg(nullptr, Log::kTabMsg, 1, 0, 0, 0);
    window->OnDraw();
    EXPECT_EQ(window->PageLabel(), "01 / 01");
    EXPECT_EQ(Name(*window, 0), "item0");
    EXPECT_EQ(Name(*window, 1), "item2");
    EXPECT_EQ(Name(*window, 7), "");
    window->SendMsg(nullptr, Log::kTabMsg, 2, 0, 0, 0);
    window->OnDraw();
    EXPECT_EQ(window->PageLabel(), "01 / 01");
    EXPECT_EQ(Name(*window, 0), "");
    EXPECT_TRUE(window->RowKinds().empty());
    // There is no tab 7, so the message is ignored and tab 2 stays.
    window->SendMsg(nullptr, Log::kTabMsg, 7, 0, 0, 0);
    EXPECT_EQ(window->GetTab(), 2);

    // The frame's Enter and Escape do nothing here; the close button deletes the window.
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    window->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(host.deletedIds.empty());
    Press(*window, Log::kCloseButton);
    EXPECT_EQ(host.deletedIds, std::vector<int> { Log::kWindowId });
}

// A log emptied or rebuilt under the open window is read only as far as it reaches now, and
// the window empties the lists when it goes.
TEST_F(GuildStorageLogTest, ReadsOnlyTheListsAsTheyAreNow)
{
    FillLog(25);
    auto window = Open();
    // The press moves on to entry 10 without a drawing, and the log shrinks to 12 before the next
    // one. The page then has items 10 and 11 left to show.
    Press(*window, Log::kNextButton);
    FillLog(12);
    window->OnDraw();
    EXPECT_EQ(Name(*window, 0), "item10");
    EXPECT_EQ(Name(*window, 1), "item11");
    EXPECT_EQ(Name(*window, 2), "");
    Press(*window, Log::kNextButton);
    g_clientState.m_guildStorageLog.Clear();
    window->OnDraw();
    EXPECT_EQ(Name(*window, 0), "");
    Press(*window, Log::kPreviousButton);
    window->OnDraw();
    EXPECT_GE(window->GetNextEntry(), 0);

    // Filled again so that the empty lists below come from the window's end and not from the
    // earlier Clear.
    FillLog(3);
    window.reset();
    EXPECT_TRUE(g_clientState.m_guildStorageLog.all.empty());
    EXPECT_TRUE(g_clientState.m_guildStorageLog.kindOne.empty());
    EXPECT_TRUE(g_clientState.m_guildStorageLog.otherKinds.empty());
}

} // namespace
