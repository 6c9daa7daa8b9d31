// The mail inbox over the mail manager: the open and refresh requests, paging, rows that keep
// whole 64-bit ids, deleting and receiving with boxes during which the mails (or the window)
// go away, the search order and the remaining time with expiry.
#include "windows/content/uivamelinboxwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/codepage.h"
#include "state/vamelsystemmgr.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "support/numberedmsgtable.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uitextbutton.h"
#include "ui/text/uieditctrl.h"
#include "ui/uitestsupport.h"
#include "windows/windowsupport.h"

#include "mailhost.h"
#include "vameldebugsort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kNow = 3'000'000'000; // past 2038
// Equals 4294967301. Cut to 32 bits it would become 5, so an id narrowed anywhere on its way
// through the window shows up as a wrong number.
constexpr std::int64_t kBigId = 0x1'0000'0005;

// A window that only has to exist (the reading window).
class PresentWindow final : public UIWindow { };

// Holds what an inbox needs around it: a settable clock, the mail manager singleton, a host that
// records requests and boxes, and a list of the packets sent. Tests put mails into the manager,
// open the window, press buttons by message and then compare the records. Rows get their contents
// from a draw, so a change to the mails shows in them only after Draw.
class VamelInboxTest : public HeadlessUi {
protected:
    VamelInboxTest()
    {
        clock.SetUnixTime(kNow);
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(CVamelSystemMgr::CreateInstance());
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    }
    ~VamelInboxTest() override
    {
        // The sender's lambda writes to sent, which is declared last and so destroyed before the
        // window. Taking the sender away first keeps a packet from reaching a dead vector.
        SetWindowPacketSender(nullptr);
        CVamelSystemMgr::DestroyInstance();
    }
    static SVamelMailInfo Mail(std::string title, std::uint8_t flags = 0, std::int64_t sortKey = 0)
    {
        SVamelMailInfo mail;
        // Has to come before the move below, which leaves title without a dependable value.
        // Mail("hi") gets the sender "shi".
        mail.m_sender = "s" + title;
        mail.m_title = std::move(title);
        mail.m_attachFlags = flags;
        mail.m_sortKey = sortKey;
        // Three days ahead of the fixture's clock, so a mail expires in a test only if that test
        // changes its expiry time.
        mail.m_expiryTime = kNow + 3 * 86400;
        return mail;
    }
    static void Add(int tab, std::int64_t id, const SVamelMailInfo& mail) { g_VamelSystemMgr->AddMail(tab, id, mail); }
    // The window made and its list arrived (unless told otherwise), then drawn once.
    UIVamelInboxWnd& Open(bool listed = true)
    {
        window = std::make_unique<UIVamelInboxWnd>();
        window->Create(309, 416);
        // The host gets a plain pointer while the fixture keeps ownership. That is why a test can
        // still read the inbox after the host has been told to delete it.
        host.windows[UIVamelInboxWnd::kWindowId] = window.get();
        if (listed) {
            // Must follow Create, which sends the open request and resets this flag to 0; set any
            // earlier, it would be lost. The message then tells the window that the list is there.
            g_VamelSystemMgr->m_listComplete = 1;
            window->SendMsg(nullptr, UIVamelInboxWnd::kListArrivedMsg, 0, 0, 0, 0);
        }
        Draw();
        return *window;
    }
    void Draw()
    {
        window->Invalidate();
        ComposeTopLevel(*window);
    }
    // The sender matters for the tab radios: they are pressed with the shared id kTabRadio, so the
    // control itself has to say which tab is meant.
    void Press(int id, UIWindow* sender = nullptr) { window->SendMsg(sender, 6, id, 0, 0, 0); }
    void Click(int button, int row) { window->SendMsg(nullptr, UITextButton::kLeftClickMsg, button, row, 0, 0); }
    void Tick(int row) { window->Row(row).checkBox->SetCheck(1); }
    std::vector<std::int64_t> ShownIds() const
    {
        // A shown check box marks a row in use. Ids of hidden rows are skipped, since such a
        // record may still hold an earlier mail. The answer is that of the last draw.
        std::vector<std::int64_t> ids;
        for (int row = 0; row < UIVamelInboxWnd::kRowCount; ++row) {
            const UIVamelInboxWnd::SRow& record = window->Row(row);
            if (record.checkBox->IsShown()) {
                ids.push_back(record.mailId);
            }
        }
        return ids;
    }
    // Builds the form in which the host records a chat line; the hexadecimal constant appears
    // there in decimal, as 6619135.
    static std::string Line(int msg) { return "1 " + std::string(GetMsgString(msg)) + " " + std::to_string(0x64FFFF); }

    ManualClock clock;
    ScopedClock scopedClock { clock };
    MailHost host;
    std::unique_ptr<UIVamelInboxWnd> window;
    std::vector<Bytes> sent;
};

TEST_F(VamelInboxTest, OpeningAsksWithTheHeldIdsBeforePurgingAndOnlyCloseWorksUntilTheList)
{
    Add(0, 9, Mail("a"));
    SVamelMailInfo deleted = Mail("b");
    // Marked deleted but still held, so it shows whether the request is built before or after the
    // purge.
    deleted.m_isDeleted = 1;
    Add(0, 7, deleted);
    Add(1, kBigId, Mail("c"));
    g_VamelSystemMgr->m_listComplete = 1;

    UIVamelInboxWnd& inbox = Open(false);
    // Two bytes of packet id, then one 64-bit id per tab, low byte first, in the tab order 0, 2,
    // 1. Tab 0 holds 9 and 7 and reports 7, which is possible only while the deleted mail is still
    // there. An empty tab reports 0.
    const Bytes open = { 0xC0, 0x0A, 7, 0, 0, 0, 0, 0, 0, 0, // tab 0, the deleted mail included
        0, 0, 0, 0, 0, 0, 0, 0, // tab 2 is empty
        5, 0, 0, 0, 1, 0, 0, 0 }; // tab 1, above 2^32
    EXPECT_EQ(sent, std::vector<Bytes> { open });
    EXPECT_EQ(g_VamelSystemMgr->FindMail(0, 7), nullptr);
    EXPECT_EQ(g_VamelSystemMgr->m_listComplete, 0);
    EXPECT_TRUE(ShownIds().empty());

    Press(UIVamelInboxWnd::kWriteButton);
    Press(UIVamelInboxWnd::kRefreshButton);
    // With the list still awaited, neither press may leave a trace: no mode message, and no packet
    // beyond the open request.
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(sent.size(), 1u);
    Press(184);
    EXPECT_EQ(sent.back(), (Bytes { 0xE9, 0x09 }));
    EXPECT_EQ(host.deleted, std::vector<int> { 263 });
    (void)inbox;
}

TEST_F(VamelInboxTest, RefreshPurgesAsksAgainAndDisablesTheButtonsUntilTheList)
{
    Add(2, 4, Mail("x"));
    UIVamelInboxWnd& inbox = Open();
    // Marked only after the window has opened, so the purge made by the refresh is the one that
    // removes it.
    g_VamelSystemMgr->FindMail(2, 4)->m_isDeleted = 1;
    sent.clear();
    Press(UIVamelInboxWnd::kRefreshButton);
    // Two id bytes and three 8-byte ids make 26. All three ids are 0 because a refresh purges
    // first and asks afterwards, the reverse of opening: tab 2's only mail is gone by the time its
    // id is looked up.
    Bytes refresh(26, 0);
    refresh[0] = 0xC1;
    refresh[1] = 0x0A;
    EXPECT_EQ(sent, std::vector<Bytes> { refresh });
    EXPECT_TRUE(inbox.GetRefreshButton()->IsDisabled());
    EXPECT_TRUE(inbox.GetDeleteButton()->IsDisabled());
    inbox.ResetPage();
    inbox.SetButtonsDisabled(false);
    EXPECT_FALSE(inbox.GetRefreshButton()->IsDisabled());
}

TEST_F(VamelInboxTest, SevenMailsPageAsSixThenOneAndEveryPageChangeUnticks)
{
    // The sort keys are all equal, so the expected order, newest id first, comes from the ids
    // alone. Seven mails at six to a page leave mail 1 by itself on page 1.
    for (std::int64_t id = 1; id <= 7; ++id) {
        Add(0, id, Mail("t" + std::to_string(id)));
    }
    UIVamelInboxWnd& inbox = Open();
    EXPECT_EQ(ShownIds(), (std::vector<std::int64_t> { 7, 6, 5, 4, 3, 2 }));
    EXPECT_EQ(inbox.Row(0).titleButton->GetCaption(), "t7");
    EXPECT_EQ(inbox.Row(0).senderButton->GetCaption(), "st7");
    EXPECT_EQ(inbox.Row(5).titleButton->GetCaption(), "t2");

    Tick(0);
    // The same two buttons serve both uses. While a row is ticked they carry the ids for the
    // selected mails instead of those for all mails.
    EXPECT_EQ(inbox.GetDeleteButton()->GetId(), UIVamelInboxWnd::kDeleteSelectedButton);
    EXPECT_EQ(inbox.GetReceiveButton()->GetId(), UIVamelInboxWnd::kReceiveSelectedButton);
    Press(UIVamelInboxWnd::kNextPageButton);
    EXPECT_EQ(inbox.GetPage(), 1);
    // Checked before the redraw, because the tick must go with the page change itself. Left in
    // place, the tick set on mail 7 would now stand for mail 1, which takes over row 0.
    EXPECT_EQ(inbox.Row(0).checkBox->GetCheck(), 0);
    Draw();
    EXPECT_EQ(ShownIds(), std::vector<std::int64_t> { 1 });
    for (int row = 1; row < UIVamelInboxWnd::kRowCount; ++row) {
        EXPECT_FALSE(inbox.Row(row).titleButton->IsShown()) << row;
        EXPECT_FALSE(inbox.Row(row).senderButton->IsShown()) << row;
    }

    // Page 1 is the last one, so this press changes nothing. The second press on the previous
    // button below meets the same kind of stop at page 0.
    Press(UIVamelInboxWnd::kNextPageButton);
    EXPECT_EQ(inbox.GetPage(), 1);
    Tick(0);
    Press(UIVamelInboxWnd::kPrevPageButton);
    EXPECT_EQ(inbox.Row(0).checkBox->GetCheck(), 0);
    Press(UIVamelInboxWnd::kPrevPageButton);
    EXPECT_EQ(inbox.GetPage(), 0);
    Draw();
    EXPECT_EQ(ShownIds().size(), 6u);

    // A list reply while the reading window is open does not reach the inbox.
    PresentWindow reading;
    host.windows[265] = &reading;
    // A second page exists, so the page would change to 1 if the open window 265 did not make the
    // inbox ignore the press.
    Press(UIVamelInboxWnd::kNextPageButton);
    EXPECT_EQ(inbox.GetPage(), 0);
}

TEST_F(VamelInboxTest, RowsKeepWholeIdsAndTheirTabsForReadingAndAnswering)
{
    Add(0, kBigId, Mail("hi"));
    Add(0, 3, Mail("<NR>quiet"));
    Add(0, 2, Mail("closed", CVamelSystemMgr::kNoReply));
    Add(1, kBigId + 4, Mail("notice"));
    UIVamelInboxWnd& inbox = Open();
    ASSERT_EQ(ShownIds(), (std::vector<std::int64_t> { kBigId, 3, 2 }));
    // The "<NR>" mark is cut from the caption but still counts: the sender button has no tooltip,
    // and a click on it below sends nothing.
    EXPECT_EQ(inbox.Row(1).titleButton->GetCaption(), "quiet");
    EXPECT_TRUE(inbox.Row(1).senderButton->GetToolTip().empty());
    EXPECT_FALSE(inbox.Row(0).senderButton->GetToolTip().empty());

    Click(UIVamelInboxWnd::kTitleButton, 0);
    Click(UIVamelInboxWnd::kSenderButton, 0);
    Click(UIVamelInboxWnd::kSenderButton, 1); // "<NR>" in the title
    Click(UIVamelInboxWnd::kSenderButton, 2); // flag 8
    Click(UIVamelInboxWnd::kTitleButton, 9); // no such row
    // Five clicks give two messages. A read request carries the whole id and the mail's tab, a
    // name check carries the sender's name. The check's first value is taken from the record
    // itself, so it is not tested; at() throws if the second message never came.
    EXPECT_EQ(host.modeMessages,
        (std::vector<MailHost::SModeMsg> {
            { GMSG_REQ_MAIL_READ, kBigId, 0, "" },
            { GMSG_REQ_CHECK_NAME, host.modeMessages.at(1).value1, 0, "shi" },
        }));

    // A search result of tab 1 reads from tab 1 while tab 0 is the listed tab; its sender
    // cannot be answered.
    host.modeMessages.clear();
    inbox.GetSearchEdit()->SetText("notice");
    Press(UIVamelInboxWnd::kSearchButton);
    EXPECT_TRUE(inbox.IsSearchMode());
    Draw();
    ASSERT_EQ(ShownIds(), std::vector<std::int64_t> { kBigId + 4 });
    Click(UIVamelInboxWnd::kTitleButton, 0);
    Click(UIVamelInboxWnd::kSenderButton, 0);
    // The 1 is the tab stored with the search entry. Using the listed tab, still 0 here, would ask
    // for a mail that tab 0 does not have. The click on the sender adds no second message.
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_REQ_MAIL_READ, kBigId + 4, 1, "" } }));

    // While tab 1 is listed no sender is answered.
    host.modeMessages.clear();
    Press(UIVamelInboxWnd::kTabRadio, inbox.GetTabRadio(1));
    EXPECT_FALSE(inbox.IsSearchMode());
    EXPECT_EQ(g_VamelSystemMgr->m_currentTab, 1);
    Draw();
    Click(UIVamelInboxWnd::kSenderButton, 0);
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(VamelInboxTest, DeleteAndReceiveActOnlyOnMailsStillThereAfterTheBox)
{
    // Rows list the higher ids first, so mails 9, 8 and 7 stand in rows 0, 1 and 2.
    Add(0, 9, Mail("items", CVamelSystemMgr::kItemsAttached));
    Add(0, 8, Mail("plain"));
    Add(0, 7, Mail("both", CVamelSystemMgr::kItemsAttached | CVamelSystemMgr::kMoneyAttached));
    UIVamelInboxWnd& inbox = Open();

    // Delete selected: one request, the kept mail named once, both boxes unticked.
    Tick(0);
    Tick(1);
    Press(UIVamelInboxWnd::kDeleteSelectedButton);
    // Mail 9 has items attached and is kept, which gives the chat line; mail 8 is requested. The
    // request does not take it out of the manager, so Delete all further down asks for it again.
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_REQ_MAIL_DELETE, 8, 0, "" } }));
    EXPECT_EQ(host.lines, std::vector<std::string> { Line(2612) });
    EXPECT_EQ(inbox.Row(0).checkBox->GetCheck(), 0);
    EXPECT_EQ(inbox.Row(1).checkBox->GetCheck(), 0);

    // Receive all: items before money for the mail with both.
    sent.clear();
    Press(UIVamelInboxWnd::kReceiveAllButton);
    // Each packet is two id bytes, the 64-bit mail id and a closing 0. Mail 9 has items only and
    // gives one packet, mail 8 has nothing attached and gives none, mail 7 gives two.
    EXPECT_EQ(sent,
        (std::vector<Bytes> {
            { 0xF3, 0x09, 9, 0, 0, 0, 0, 0, 0, 0, 0 },
            { 0xF3, 0x09, 7, 0, 0, 0, 0, 0, 0, 0, 0 },
            { 0xF1, 0x09, 7, 0, 0, 0, 0, 0, 0, 0, 0 },
        }));

    // Delete all: the mails with attachments stay, named once.
    host.modeMessages.clear();
    host.lines.clear();
    Press(UIVamelInboxWnd::kDeleteAllButton);
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_REQ_MAIL_DELETE, 8, 0, "" } }));
    // Mails 9 and 7 are both held back, yet there is one line for the whole press and not one for
    // each mail.
    EXPECT_EQ(host.lines, std::vector<std::string> { Line(2612) });

    // "No" does nothing.
    host.modeMessages.clear();
    host.lines.clear();
    host.answer = 171;
    Press(UIVamelInboxWnd::kDeleteAllButton);
    // Row 1 is mail 8, which a yes would delete, so the empty message list is owed to the answer
    // alone.
    Tick(1);
    Press(UIVamelInboxWnd::kDeleteSelectedButton);
    EXPECT_TRUE(host.modeMessages.empty());

    // A refresh reply emptied the tab while the box was up: nothing for the vanished mails.
    host.answer = kMsgBoxAnswerYes;
    // Runs while the box is up, between the press and the answer. The ids ticked before the box no
    // longer have mails behind them, so the inbox has to look them up again afterwards.
    host.duringBox = [] { g_VamelSystemMgr->ClearTab(0); };
    Tick(0);
    Press(UIVamelInboxWnd::kDeleteSelectedButton);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.lines.empty());
    // The hook empties tab 0 during every box, so it needs new mails. The box of Delete all clears
    // them again, and Receive all then finds nothing.
    Add(0, 8, Mail("plain"));
    Add(0, 7, Mail("both", CVamelSystemMgr::kItemsAttached));
    sent.clear();
    Press(UIVamelInboxWnd::kDeleteAllButton);
    Press(UIVamelInboxWnd::kReceiveAllButton);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.lines.empty());
    EXPECT_TRUE(sent.empty());

    // The inbox itself was closed during its box (a refining window opened): nothing after.
    Add(0, 8, Mail("plain"));
    // The tab was emptied and filled again, so a draw has to put mail 8 into row 0 before the tick
    // can stand for it.
    Draw();
    Tick(0);
    host.duringBox = [this] { host.DeleteWindow(UIVamelInboxWnd::kWindowId); };
    Press(UIVamelInboxWnd::kDeleteSelectedButton);
    EXPECT_TRUE(host.modeMessages.empty());
    // A finished delete unticks its rows. The tick still being there shows that the inbox touched
    // nothing of its own once it was gone, and reading it works because the fixture still owns the
    // object.
    EXPECT_EQ(inbox.Row(0).checkBox->GetCheck(), 1);
}

TEST_F(VamelInboxTest, DeletingAMailClosesTheReadingWindow)
{
    Add(0, 5, Mail("plain"));
    UIVamelInboxWnd& inbox = Open();
    PresentWindow reading;
    host.windows[265] = &reading;
    // No mail has id 6, so the call reports failure and must leave the reading window open. Only
    // the successful delete below closes it.
    EXPECT_FALSE(inbox.DeleteMail(0, 6));
    EXPECT_TRUE(host.deleted.empty());
    EXPECT_TRUE(inbox.DeleteMail(0, 5));
    EXPECT_EQ(host.deleted, std::vector<int> { 265 });
}

TEST_F(VamelInboxTest, SearchFindsAtCharacterStartsAndOrdersByKeyThenId)
{
    // The code page is a global setting, so it is put back further down. Checks in between use
    // EXPECT, since a failing ASSERT would return early and leave 949 set for later tests.
    const int oldCodePage = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    Add(0, 1, Mail("Hello", 0, 50));
    Add(0, 2, Mail("hello", 0, 50));
    Add(1, 3, Mail("\xB0\xA1\xB0\xA2", 0, 70)); // two double-byte characters
    Add(2, 4, Mail("say hello", 0, 60));
    UIVamelInboxWnd& inbox = Open();

    inbox.SearchByTitle("");
    auto ids = [&] {
        std::vector<std::int64_t> found;
        for (const SVamelSearchEntry& entry : inbox.GetSearchResults()) {
            found.push_back(entry.mailId);
        }
        return found;
    };
    // An empty search text matches every title. Higher keys come first, so 70 gives mail 3 and 60
    // gives mail 4; mails 2 and 1 share 50 and the higher id wins.
    EXPECT_EQ(ids(), (std::vector<std::int64_t> { 3, 4, 2, 1 }));
    inbox.SearchByTitle("hello");
    // Case counts, so "Hello" is left out, while a match in the middle, as in "say hello", is
    // found.
    EXPECT_EQ(ids(), (std::vector<std::int64_t> { 4, 2 }));
    // The title's bytes are B0 A1 B0 A2, and A1 B0 does occur at offset 1, but inside the first
    // character. A plain byte search would find it; one that steps by characters looks only at
    // offsets 0 and 2.
    inbox.SearchByTitle("\xA1\xB0"); // a trail byte and the next lead byte
    EXPECT_TRUE(ids().empty());
    inbox.SearchByTitle("\xB0\xA2");
    EXPECT_EQ(ids(), std::vector<std::int64_t> { 3 });
    inbox.SearchBySender("sH");
    EXPECT_EQ(ids(), std::vector<std::int64_t> { 1 });
    plat::SetAnsiCodePage(oldCodePage);

    // Enter in the search edit searches; no result shows six empty rows.
    inbox.GetSearchEdit()->SetText("nothing");
    inbox.GetSearchEdit()->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(inbox.IsSearchMode());
    Draw();
    EXPECT_TRUE(ShownIds().empty());
}

TEST_F(VamelInboxTest, TheSearchOrderIsAStrictWeakOrdering)
{
    // Equal keys and an id used in two tabs make real ties, because the order is most likely to
    // break down where entries count as equal.
    Add(0, 10, Mail("a", 0, 5));
    Add(1, 10, Mail("b", 0, 5));
    Add(2, 11, Mail("c", 0, 5));
    Add(0, 12, Mail("d", 0, 9));
    Add(1, 13, Mail("e", 0, 1));
    // The last three entries have no mail behind them. Id 11 exists in tab 2 only, so the pair of
    // tab 1 and id 11 counts as vanished too.
    const std::vector<SVamelSearchEntry> entries = {
        { 0, 10 },
        { 1, 10 },
        { 2, 11 },
        { 0, 12 },
        { 1, 13 },
        { 2, 99 },
        { 0, 98 },
        { 1, 11 },
    };
    const auto less = &UIVamelInboxWnd::CompareSearchEntries;
    // Tries every triple of entries for what a sort demands of its comparison: nothing precedes
    // itself, no two entries precede each other, and both "before" and "equal" carry over from a
    // to c. A comparison that breaks one of these makes standard sorts undefined.
    for (const SVamelSearchEntry& a : entries) {
        EXPECT_FALSE(less(a, a));
        for (const SVamelSearchEntry& b : entries) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (const SVamelSearchEntry& c : entries) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                const bool abEqual = !less(a, b) && !less(b, a);
                const bool bcEqual = !less(b, c) && !less(c, b);
                if (abEqual && bcEqual) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
    std::vector<SVamelSearchEntry> sorted = entries;
    // Keys 9, 5, 5, 5 and 1 put mail 12 first and mail 13 last of those present. Within key 5, id
    // 11 precedes both 10s. The vanished entries are equal to one another, so only a stable sort
    // keeps them as 99, 98, 11.
    DebugCheckedStableSort(sorted.data(), sorted.data() + sorted.size(), less);
    std::vector<std::int64_t> ids;
    for (const SVamelSearchEntry& entry : sorted) {
        ids.push_back(entry.mailId);
    }
    // Vanished mails last, in their found order.
    EXPECT_EQ(ids, (std::vector<std::int64_t> { 12, 11, 10, 10, 13, 99, 98, 11 }));
}

TEST_F(VamelInboxTest, RemainingTimeAndExpiryOnTheUnixClock)
{
    {
        const TempInstallRoot root;
        LoadNumberedMsgTable(root, { { 2850, "%d분" }, { 2851, "%d시간" }, { 2852, "%d일" } });
        // The largest unit that fits is used alone and rounded down: 90000 seconds are one day and
        // one hour and give 1 day, 7200 give 2 hours, and 59 do not fill a minute and give 0.
        EXPECT_EQ(UIVamelInboxWnd::RemainingTimeText(90000), "1일");
        EXPECT_EQ(UIVamelInboxWnd::RemainingTimeText(7200), "2시간");
        EXPECT_EQ(UIVamelInboxWnd::RemainingTimeText(59), "0분");
    }
    // The message table is global, so the usual one is loaded again once the temporary texts have
    // been used.
    LoadMsgStringTable();

    SVamelMailInfo soon = Mail("soon");
    // The clock is later moved to kNow + 60, between this expiry and the one at kNow + 100, so
    // exactly one mail runs out. Id 2 puts it in the middle row, with another mail after it.
    soon.m_expiryTime = kNow + 50;
    SVamelMailInfo later = Mail("later");
    later.m_expiryTime = kNow + 100;
    Add(0, 3, later);
    Add(0, 2, soon);
    Add(0, 1, Mail("far", CVamelSystemMgr::kItemsAttached));
    UIVamelInboxWnd& inbox = Open();
    EXPECT_EQ(ShownIds(), (std::vector<std::int64_t> { 3, 2, 1 }));
    EXPECT_EQ(inbox.Row(2).attachmentIcon, "icon_item.bmp");

    // The draw that finds mail 2 expired erases it and leaves its row; the next mail goes on in
    // the next row, and only the draw after fills the freed row.
    clock.SetUnixTime(kNow + 60);
    Draw();
    EXPECT_EQ(g_VamelSystemMgr->FindMail(0, 2), nullptr);
    EXPECT_EQ(ShownIds(), (std::vector<std::int64_t> { 3, 2, 1 }));
    Draw();
    EXPECT_EQ(ShownIds(), (std::vector<std::int64_t> { 3, 1 }));
    EXPECT_EQ(g_VamelSystemMgr->Mails(0).size(), 2u);
    (void)inbox;
}

// The texts one draw of the window puts down, joined per line (y).
std::map<int, std::string> DrawnLines(UIWindow& window)
{
    // The log gathers texts from every draw, so it is emptied first to leave only those of the
    // call below.
    FakeTextBackend::Log().clear();
    window.OnDraw();
    std::map<int, std::string> lines;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // Texts on one line are joined in the order drawn: a count of 12 followed by its label
        // becomes "12m3034".
        lines[call.y] += call.text;
    }
    return lines;
}

TEST_F(VamelInboxTest, TheNoticePageAndAReturnedMailDrawTheirTexts)
{
    const FakeTextScope text;
    {
        const TempInstallRoot root;
        // Only message 2852 gets a text of its own; the others read as "m" and their number, which
        // shows which message was drawn.
        LoadNumberedMsgTable(root, { { 2852, "%dd" } });
        SVamelMailInfo returned = Mail("back");
        // Five seconds over two days, which the rounding down turns into "2d".
        returned.m_expiryTime = kNow + 2 * 86400 + 5;
        Add(2, 4, returned);
        UIVamelInboxWnd& inbox = Open(false);
        std::map<int, std::string> lines = DrawnLines(inbox);
        EXPECT_EQ(lines[229], "m3190");
        EXPECT_EQ(lines[270], "m3191");
        // The mail is already in the manager, but while the list is awaited the notice page is
        // drawn in place of the rows.
        EXPECT_EQ(lines.count(125), 0u);

        // Written straight into the manager, with no message to the window: the next draw alone
        // has to pick up the new state. The count shown is m_mailCount, 12, and not the single
        // mail held.
        g_VamelSystemMgr->m_listComplete = 1;
        g_VamelSystemMgr->m_currentTab = 2;
        g_VamelSystemMgr->m_mailCount = 12;
        lines = DrawnLines(inbox);
        EXPECT_EQ(lines[125], "m2853");
        EXPECT_EQ(lines[138], "2d");
        EXPECT_EQ(lines[46], "12m3034");
    }
    LoadMsgStringTable();
}

TEST_F(VamelInboxTest, TheInventoryOperationsItKeepsFindNoInventoryChildren)
{
    UIVamelInboxWnd& inbox = Open();
    sent.clear();
    SItemDragRecord drag;
    drag.m_kind = kDragFromInventory;
    drag.m_index = 5;
    inbox.OnDropItem(60, 200, &drag);
    EXPECT_TRUE(sent.empty()) << "no favourite move without a tab strip";
    // The drop still ends the drag, and that is the one message expected. The calls below must add
    // neither a message nor a packet, and the double clicks must leave the height at 416.
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_END_DRAG, 0, 0, "" } }));

    inbox.OnLBtnDblClk(100, 5);
    inbox.OnLBtnDblClk(60, 200);
    inbox.OnWheel(-120);
    inbox.StoreInfo();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(inbox.GetHeight(), 416);
}

} // namespace
