// The guild window's host: page switching by rights, tabs, the shared placement record and the
// data requests each page sends when it is made.
#include "guildfixture.h"

#include <gtest/gtest.h>

namespace {

using GuildHost = GuildFixture;

// Opens guild pages by window id and checks which page is up afterwards, where it stands and what
// it asked for. Pages have ids from 60 on, so page n is window 60 + n, and one page is open at a
// time. A switch replaces the open window, so later steps fetch it again instead of using the old
// pointer. The pages share one placement record, which holds the position and the last page shown
// and is kept when the window is deleted.
TEST_F(GuildHost, PageSwitchingFollowsTheRightsMask)
{
    const int masks[] = { -1, 0, 0x01, 0x02, 0x10, 0x80 };
    // The right each of the first six pages needs, with 0 for none. Mask 0x02 opens pages 0, 2 and
    // 3; the unknown mask -1 has all bits set and opens all six.
    const int bits[] = { 0, 0x01, 0x02, 0, 0x10, 0x80 };
    for (const int mask : masks) {
        for (int target = 0; target < UIGuildWnd::kPageCount; ++target) {
            // The loop has to start from page 66 each time, since a switch that worked in the
            // round before left another page open.
            g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
            g_GuildInfo.m_pageAccess = mask;
            modeMessages.clear();
            UIWindow* start = g_WindowMgr->MakeWindow(66);
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(ModeMsgs(105).size(), mask == -1 ? 1u : 0u) << "the rights are asked for while unknown";
            start->SendMsg(nullptr, UIGuildWnd::kSwitchPageMsg, target, 0, 0, 0);
            const bool allowed = target < 6 && (bits[target] == 0 || (mask & bits[target]) != 0);
            // A refused switch leaves the starting page 66 open. Target 6 is that page itself, so
            // the result is 66 for it as well.
            EXPECT_EQ(OpenPageId(), allowed ? 60 + target : 66) << "mask " << mask << " page " << target;
            EXPECT_TRUE(ChatLines().empty()) << "a refusal says nothing";
        }
    }
}

TEST_F(GuildHost, TabClicksSwitchOnlyToAnotherTab)
{
    UIWindow* page = g_WindowMgr->MakeWindow(60);
    ASSERT_NE(page, nullptr);
    page->OnLBtnDown(10, 30);
    EXPECT_EQ(OpenPageId(), 60) << "the current tab";
    // These last pixels of the strip belong to no tab, so a click there must not be rounded to a
    // neighbouring one.
    for (int x = 396; x <= 399; ++x) {
        g_WindowMgr->GetOpenGuildWnd()->OnLBtnDown(x, 30);
        EXPECT_EQ(OpenPageId(), 60) << x;
    }
    g_WindowMgr->GetOpenGuildWnd()->OnLBtnDown(70, 50);
    EXPECT_EQ(OpenPageId(), 60) << "below the strip";
    g_WindowMgr->GetOpenGuildWnd()->OnLBtnDown(70, 30);
    EXPECT_EQ(OpenPageId(), 61);
}

TEST_F(GuildHost, TheGuildWindowReopensThePageLastShownWhereItWas)
{
    UIWindow* page = g_WindowMgr->MakeWindow(UIGuildWnd::kGuildWindowId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(OpenPageId(), 60);
    EXPECT_EQ(page->GetX(), 0);
    EXPECT_EQ(page->GetY(), 34);
    page->SendMsg(nullptr, UIGuildWnd::kSwitchPageMsg, 1, 0, 0, 0);
    // The position is taken from the page that is open now, window 61, and has to come back when
    // the generic guild window id is opened again.
    g_WindowMgr->GetOpenGuildWnd()->Move(120, 200);
    EXPECT_TRUE(g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId));
    EXPECT_EQ(OpenPageId(), 0);
    UIWindow* again = g_WindowMgr->MakeWindow(UIGuildWnd::kGuildWindowId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(OpenPageId(), 61);
    EXPECT_EQ(again->GetX(), 120);
    EXPECT_EQ(again->GetY(), 200);
}

TEST_F(GuildHost, AnInvalidRecordOpensThePageZeroAtItsDefaultPlace)
{
    struct Case {
        int x;
        int page;
    };
    // One bad value discards the whole record: x 900 with a width of 400 loses the valid page 1,
    // and pages -1 and 7 lose the valid x 20.
    for (const Case& c : { Case { 900, 1 }, Case { 20, -1 }, Case { 20, 7 } }) {
        // Record 60 serves the whole group of pages. It is written anew for each case, because the
        // window opened in the case before used the same one.
        SPlacementRecord* record = g_WindowMgr->Layout().Record(60);
        ASSERT_NE(record, nullptr);
        *record = { c.x, 50, 400, 317, { c.page } };
        UIWindow* page = g_WindowMgr->MakeWindow(UIGuildWnd::kGuildWindowId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(OpenPageId(), 60) << c.x << " " << c.page;
        EXPECT_EQ(page->GetX(), 0);
        EXPECT_EQ(page->GetY(), 34);
        g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
    }
}

TEST(GuildWnd, StripNamelessTag)
{
    // The tag and whatever follows it are cut off, so a name that begins with the tag becomes
    // empty.
    EXPECT_EQ(UIGuildWnd::StripNamelessTag("ab<NAMELESS>c"), "ab");
    EXPECT_EQ(UIGuildWnd::StripNamelessTag("<NAMELESS>x"), "");
    EXPECT_EQ(UIGuildWnd::StripNamelessTag("plain"), "plain");
}

TEST_F(GuildHost, PagesAskForTheirDataInOrder)
{
    struct Case {
        int windowId;
        bool masterKnown;
        std::vector<std::intptr_t> kinds;
    };
    const Case cases[] = {
        { 61, true, { 1 } },
        { 61, false, { 0, 1 } },
        { 62, true, { 2 } },
        { 62, false, { 0, 2 } },
    };
    for (const Case& c : cases) {
        g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
        // The flags remember which data was asked for. They are cleared so that each case starts
        // with nothing requested.
        g_GuildInfo.m_requestFlags = {};
        // With no master name known, the page first asks for kind 0 and then for its own kind.
        g_GuildInfo.m_masterName = c.masterKnown ? "Boss" : "";
        modeMessages.clear();
        ASSERT_NE(g_WindowMgr->MakeWindow(c.windowId), nullptr);
        std::vector<std::intptr_t> kinds;
        for (const SSocialModeMsg& sent : ModeMsgs(107)) {
            kinds.push_back(sent.value1);
        }
        EXPECT_EQ(kinds, c.kinds) << c.windowId;
        EXPECT_EQ(g_GuildInfo.m_requestFlags[std::size_t(c.kinds.back())], 1);
    }
}

} // namespace
