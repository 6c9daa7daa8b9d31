/*
 * Exercises CVamelSystemMgr, which keeps mails in tabs 0 to 2, keyed by a signed 64-bit id. An
 * add, find or erase on another tab number fails without touching the lists. The tests cover the
 * single global instance, the order of a tab, and the different reach of ClearTab,
 * PurgeDeletedMails and Clear.
 */
#include "state/vamelsystemmgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SVamelMailInfo Mail(const char* title)
{
    SVamelMailInfo mail;
    mail.m_title = title;
    return mail;
}

// Collects the ids in the order of the walk, so comparing the result checks the sorting as well as
// the content.
std::vector<std::int64_t> Ids(const CVamelSystemMgr& mgr, int tab)
{
    std::vector<std::int64_t> ids;
    for (const auto& [id, mail] : mgr.Mails(tab)) {
        ids.push_back(id);
    }
    return ids;
}

TEST(VamelSystemMgr, ASecondInstanceIsRefusedAndTheFirstStays)
{
    ASSERT_TRUE(CVamelSystemMgr::CreateInstance());
    CVamelSystemMgr* first = g_VamelSystemMgr;
    EXPECT_FALSE(CVamelSystemMgr::CreateInstance());
    EXPECT_EQ(g_VamelSystemMgr, first);
    CVamelSystemMgr::DestroyInstance();
    EXPECT_EQ(g_VamelSystemMgr, nullptr);
}

// Tabs walk from the largest id to the smallest as signed numbers; an id already listed keeps
// its record; numbers that are no tab hold nothing.
TEST(VamelSystemMgr, TabsKeepOneRecordPerIdInDescendingSignedOrder)
{
    CVamelSystemMgr mgr;
    // The low 32 bits of this id are 0, so comparing only those would put it after 5. An unsigned
    // comparison would put -2 first.
    const std::int64_t big = 0x1'0000'0000LL;
    EXPECT_TRUE(mgr.AddMail(0, 5, Mail("five")));
    EXPECT_TRUE(mgr.AddMail(0, -2, Mail("negative")));
    EXPECT_TRUE(mgr.AddMail(0, big, Mail("high word")));
    EXPECT_FALSE(mgr.AddMail(0, 5, Mail("again")));
    EXPECT_TRUE(mgr.AddMail(2, 5, Mail("other tab")));
    EXPECT_FALSE(mgr.AddMail(3, 1, Mail("no tab")));
    EXPECT_EQ(Ids(mgr, 0), (std::vector<std::int64_t> { big, 5, -2 }));
    EXPECT_EQ(mgr.FindMail(0, 5)->m_title, "five");
    EXPECT_EQ(mgr.FindMail(2, 5)->m_title, "other tab");
    EXPECT_EQ(mgr.FindMail(1, 5), nullptr);
    EXPECT_EQ(mgr.FindMail(-1, 5), nullptr);
    EXPECT_TRUE(mgr.Mails(3).empty());
    EXPECT_EQ(mgr.SmallestMailId(0), -2);
    // 0 is the answer for an empty tab.
    EXPECT_EQ(mgr.SmallestMailId(1), 0);

    mgr.ClearTab(0);
    EXPECT_TRUE(mgr.Mails(0).empty());
    EXPECT_EQ(mgr.Mails(2).size(), 1u);
}

TEST(VamelSystemMgr, ClearKeepsTheCountAndTheListFlagAndPurgeTakesOnlyDeletedMails)
{
    CVamelSystemMgr mgr;
    mgr.AddMail(0, 1, Mail("kept"));
    mgr.AddMail(0, 2, Mail("gone"));
    mgr.AddMail(1, 3, Mail("gone too"));
    mgr.FindMail(0, 2)->m_isDeleted = 1;
    mgr.FindMail(1, 3)->m_isDeleted = 1;
    // One call goes through the tabs and removes the marked mails: id 2 from tab 0 and id 3 from
    // tab 1.
    mgr.PurgeDeletedMails();
    EXPECT_EQ(Ids(mgr, 0), (std::vector<std::int64_t> { 1 }));
    EXPECT_TRUE(mgr.Mails(1).empty());

    mgr.m_currentMailId = 1;
    mgr.m_currentTab = 2;
    mgr.m_mailCount = 9;
    mgr.m_listComplete = 1;
    mgr.Clear();
    EXPECT_TRUE(mgr.Mails(0).empty());
    EXPECT_EQ(mgr.m_currentMailId, 0);
    EXPECT_EQ(mgr.m_currentTab, 0);
    EXPECT_EQ(mgr.m_mailCount, 9);
    EXPECT_EQ(mgr.m_listComplete, 1);
}

TEST(VamelSystemMgr, EraseAnswersTheNextMailSoThatAWalkGoesOn)
{
    CVamelSystemMgr mgr;
    for (const std::int64_t id : { 5, 4, 3 }) {
        mgr.AddMail(2, id, Mail("m"));
    }
    // The walk starts at the largest id, so this erases 5 and the returned iterator stands on 4.
    auto next = mgr.EraseMail(2, mgr.Mails(2).begin());
    ASSERT_NE(next, mgr.Mails(2).end());
    EXPECT_EQ(next->first, 4);
    // The explicit type selects the overload that takes an id and answers whether a mail was
    // removed.
    EXPECT_TRUE(mgr.EraseMail(2, std::int64_t { 3 }));
    EXPECT_FALSE(mgr.EraseMail(2, std::int64_t { 3 }));
    EXPECT_FALSE(mgr.EraseMail(7, std::int64_t { 4 }));
    EXPECT_EQ(Ids(mgr, 2), (std::vector<std::int64_t> { 4 }));
}

} // namespace
