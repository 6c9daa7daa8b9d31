/*
 * Checks how the mail packets fill the mail manager's three tabs, the client state's attachment
 * slots and the mail windows. Tests build packets with the helpers below, deliver them to the game
 * mode and read the results from the manager, g_clientState and the host's log, where a recording
 * window writes its calls next to the window messages, chat lines and sent packets. One window
 * object stands in for the inbox, the compose window and the contents window. The manager exists
 * from SetUp to TearDown, and the attachment slots are global, so both ends of a test clear them.
 */
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "itempacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/handlerids.h"
#include "state/vamelsystemmgr.h"
#include "support/numberedmsgtable.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// One window of each mail family, recording the typed calls into the host log.
class MailTestWindow final : public UIWindow,
                             public IMailInboxWindow,
                             public IMailContentsWindow,
                             public IMailComposeWindow {
public:
    // Keeps a reference, not a copy. The host is a member of the fixture's base class, so it is
    // built before this window and destroyed after it.
    explicit MailTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    void ResetPage() override { m_host.Log("reset page"); }
    void NextPage() override { m_host.Log("next page"); }
    // std::to_string turns a bool into a number, so the expected lines end in 0 or 1, not in false
    // or true.
    void SetButtonsDisabled(bool disabled) override { m_host.Log("buttons disabled " + std::to_string(disabled)); }
    void SetTakeItemsDisabled(bool disabled) override { m_host.Log("take items disabled " + std::to_string(disabled)); }
    void SetTakeMoneyDisabled(bool disabled) override { m_host.Log("take money disabled " + std::to_string(disabled)); }
    void OnItemsTaken() override { m_host.Log("items taken"); }
    void OnMoneyTaken() override { m_host.Log("money taken"); }
    void SetReceiverName(std::string_view name) override { m_host.Log("receiver " + std::string(name)); }
    void SetReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name) override
    {
        m_host.Log("receiver info " + std::to_string(charId) + " " + std::to_string(job) + " " + std::to_string(level)
            + " " + std::string(name));
    }
    void Invalidate() override { m_host.Log("invalidate"); }

private:
    CRecordingGameHost& m_host;
};

// Expected log lines such as "window 263 msg 60" spell these ids out, so a change here has to be
// made there as well.
constexpr int kMailTestInbox = 263;
constexpr int kMailTestCompose = 264;
constexpr int kMailTestContents = 265;

class MailPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        root.emplace();
        // Loads a table in which the text of message n is "m" followed by n, so that a chat line
        // shows which message was used; Line() depends on it.
        LoadNumberedMsgTable(*root);
        ASSERT_TRUE(CVamelSystemMgr::CreateInstance());
        g_clientState.ClearMailAttachments();
    }
    void TearDown() override
    {
        g_clientState.ClearMailAttachments();
        CVamelSystemMgr::DestroyInstance();
        root.reset();
        // The message table outlives the fixture. It is loaded again once the temporary root is
        // gone, so that later tests do not run with the numbered texts.
        LoadMsgStringTable();
        ItemPacketFixture::TearDown();
    }
    // The window answers for the id and the host counts it as open.
    void Open(int id)
    {
        host.existingWindows.insert(id);
        // The same object answers for each id, so lines from its typed calls do not tell which
        // window was meant; lines written by the host carry the id.
        host.windowObjects[id] = &window;
    }
    // Valid between SetUp and TearDown, while the instance exists.
    static CVamelSystemMgr& Mail() { return *g_VamelSystemMgr; }
    static std::string Line(int msg) { return "chat 64FFFF m" + std::to_string(msg); }

    // A list entry of the all-tab form (with its tab) or the page form.
    static void AllTabsEntry(ByteWriter& body, std::uint8_t tab, std::int64_t id, std::string_view title,
        std::uint8_t flags = 0, std::int32_t seconds = 100)
    {
        // An entry takes 41 bytes plus its title. The seconds count from now: the manager stores
        // the current time plus this value as the expiry time.
        body.U8(tab).U64(static_cast<std::uint64_t>(id)).U8(0).U8(flags).Fixed("sender", 24).I32(seconds);
        body.U16(static_cast<std::uint16_t>(title.size())).Bytes(title);
    }
    static void PageEntry(ByteWriter& body, std::int64_t id, std::string_view title)
    {
        // This form has no tab byte, since the packet names its tab once, and it has one more
        // 32-bit field before the seconds. With all its bits set, that field would give an expiry
        // one second in the past if it were read as the seconds.
        body.U64(static_cast<std::uint64_t>(id)).U8(1).U8(2).Fixed("sender", 24).U32(0xFFFFFFFF).I32(60);
        body.U16(static_cast<std::uint16_t>(title.size())).Bytes(title);
    }
    // One 59-byte attachment record: count, item id, refine level, cards, the attribute words
    // and the options (7, 0, 9, 0, 0).
    static void AttachmentRecord(ByteWriter& body, std::uint16_t count, std::int32_t itemId)
    {
        body.U16(count).I32(itemId).U8(1).U8(0).U8(4).I32(4001).I32(0).I32(0).I32(0);
        body.I32(1700000000).U8(5).U16(3).I16(2);
        // Options 1 and 3 are set, with an empty one between them. The contents test expects a
        // count of 2, which a count that stops at the first empty option (1) or takes the last
        // used position (3) would miss.
        body.U16(7).U16(70).U8(1).U16(0).U16(0).U8(0).U16(9).U16(90).U8(2).Zeros(10);
    }
    // 0x09EB for a mail of tab 0 with the text, money 5000 and `records` attachments.
    static ByteWriter Contents(std::int64_t id, std::string_view text, std::uint8_t claimed, int records,
        std::uint16_t textLength = 0xFFFF)
    {
        ByteWriter body;
        body.U8(0).U64(static_cast<std::uint64_t>(id));
        // 0xFFFF stands for the real length of the text. Another value is written as it is, which
        // lets a test claim more text than the packet holds.
        body.U16(textLength == 0xFFFF ? static_cast<std::uint16_t>(text.size()) : textLength);
        body.U64(5000).U8(claimed).Bytes(text);
        for (int n = 0; n < records; ++n) {
            // Record n has count n + 1 and item 1201 + n, so each attachment can be told from its
            // neighbours.
            AttachmentRecord(body, static_cast<std::uint16_t>(n + 1), 1201 + n);
        }
        return ListPacket(0x09EB, body);
    }
    static ByteWriter TakeResult(std::uint16_t id, std::int64_t mailId, std::uint8_t result)
    {
        ByteWriter packet;
        // The 0 after the mail id is the tab, matching AddMail below, which fills tab 0.
        packet.U16(id).U64(static_cast<std::uint64_t>(mailId)).U8(0).U8(result);
        return packet;
    }
    static void AddMail(std::int64_t id, std::uint8_t flags)
    {
        SVamelMailInfo mail;
        mail.m_attachFlags = flags;
        Mail().AddMail(0, id, mail);
    }

    // Optional, so that it can be made after the base SetUp has run and dropped before the base
    // TearDown, not with the fixture object itself.
    std::optional<TempInstallRoot> root;
    MailTestWindow window { host };
};

TEST_F(MailPacketsTest, TheAllTabsListSkipsOtherTabsKeepsListedMailsAndStopsAtACutTitle)
{
    AddMail(9, 6);
    Mail().FindMail(0, 9)->m_title = "old";
    Open(kMailTestInbox);
    ByteWriter body;
    body.U8(1);
    // Tabs run from 0 to 2, so this entry has nowhere to go. It must still be read to its end, or
    // the entries after it would be taken from the wrong place.
    AllTabsEntry(body, 3, 1, "lost");
    AllTabsEntry(body, 0, 9, "new", 0);
    AllTabsEntry(body, 2, 4, "second tab", 4, 50);
    AllTabsEntry(body, 0, 7, "cut off");
    ByteWriter packet = ListPacket(0x0AC2, body);
    std::vector<std::uint8_t> bytes = packet.Data();
    bytes.resize(bytes.size() - 2); // the last title runs past the packet
    // Makes the header's length agree with the shortened packet, so that the cut title is the one
    // thing wrong with it. The body was 1 + 4 x 41 + 24 = 189 bytes, so the length fits in its low
    // byte.
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    Deliver(bytes);

    EXPECT_EQ(Mail().FindMail(0, 9)->m_title, "old");
    EXPECT_EQ(Mail().FindMail(0, 9)->m_attachFlags, 6);
    const SVamelMailInfo* second = Mail().FindMail(2, 4);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_title, "second tab");
    EXPECT_EQ(second->m_sender, "sender");
    EXPECT_EQ(second->m_attachFlags, 4);
    EXPECT_EQ(second->m_expiryTime, plat::UnixTime() + 50);
    EXPECT_EQ(second->m_sortKey, plat::UnixTime());
    EXPECT_EQ(Mail().FindMail(0, 7), nullptr);
    // Two mails in all: the old mail 9 and the new mail 4.
    EXPECT_EQ(Mail().Mails(0).size() + Mail().Mails(1).size() + Mail().Mails(2).size(), 2u);
    EXPECT_EQ(Mail().m_listComplete, 1);
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 263 msg 23" }));
}

TEST_F(MailPacketsTest, AFirstPageRefillsOnlyItsTabAndANextPageAddsThenTurnsThePage)
{
    // One mail in each tab beforehand, so that emptying the wrong tab, or all of them, would show.
    Mail().AddMail(0, 1, {});
    Mail().AddMail(1, 2, {});
    Mail().AddMail(2, 3, {});
    Open(kMailTestInbox);
    ByteWriter first;
    // Tab 1, two entries, and 0 because the list is not complete yet; the next page sends 1 there,
    // which ends up in m_listComplete.
    first.U8(1).U8(2).U8(0);
    PageEntry(first, 10, "ten");
    PageEntry(first, 11, "eleven");
    DeliverPacket(ListPacket(0x0A7D, first));
    EXPECT_EQ(Mail().Mails(1).size(), 2u);
    EXPECT_EQ(Mail().FindMail(1, 2), nullptr);
    EXPECT_NE(Mail().FindMail(0, 1), nullptr);
    EXPECT_NE(Mail().FindMail(2, 3), nullptr);
    EXPECT_EQ(Mail().FindMail(1, 11)->m_title, "eleven");
    EXPECT_EQ(Mail().FindMail(1, 11)->m_isRead, 1);
    EXPECT_EQ(Mail().FindMail(1, 11)->m_expiryTime, plat::UnixTime() + 60);
    EXPECT_EQ(Mail().FindMail(1, 11)->m_sortKey, plat::UnixTime());
    EXPECT_EQ(Mail().m_currentTab, 1);
    EXPECT_EQ(host.log, (std::vector<std::string> { "reset page", "buttons disabled 0" }));

    host.log.clear();
    ByteWriter next;
    next.U8(1).U8(5).U8(1); // claims five entries but holds one
    PageEntry(next, 12, "twelve");
    DeliverPacket(ListPacket(0x09F0, next));
    EXPECT_EQ(Mail().Mails(1).size(), 3u);
    EXPECT_EQ(Mail().m_listComplete, 1);
    // A next page turns the page after the buttons are enabled again, whereas a first page resets
    // it before.
    EXPECT_EQ(host.log, (std::vector<std::string> { "buttons disabled 0", "next page" }));
}

// 3,000 distinct mails of tab 0 in 75 list packets: the tab keeps the largest ids; a full tab
// refuses an older mail and takes a newer one in place of its oldest; the other tabs stay.
TEST_F(MailPacketsTest, AFloodOfMailsKeepsEachTabToItsNewestMails)
{
    Mail().AddMail(1, 5, {});
    const auto deliver = [this](std::int64_t firstId, int count) {
        ByteWriter body;
        body.U8(0);
        for (int n = 0; n < count; ++n) {
            AllTabsEntry(body, 0, firstId + n, "t");
        }
        DeliverPacket(ListPacket(0x0AC2, body));
    };
    for (int packet = 0; packet < 75; ++packet) {
        // Packet p holds the ids 40p + 1 to 40p + 40, so the last one, p = 74, ends at 3000.
        deliver(1 + packet * 40, 40);
    }
    const auto& tab = Mail().Mails(0);
    ASSERT_EQ(tab.size(), kMaxMailsPerTab);
    // The tab is ordered from the largest id down, so begin() is the newest mail and the last
    // element the oldest. With the 3,000 ids in a row, the kept ones end at 3001 minus the bound.
    EXPECT_EQ(tab.begin()->first, 3000);
    EXPECT_EQ(std::prev(tab.end())->first, 3001 - std::int64_t(kMaxMailsPerTab));
    deliver(7, 1);
    EXPECT_EQ(Mail().FindMail(0, 7), nullptr) << "older than every kept mail";
    deliver(9000, 1);
    EXPECT_NE(Mail().FindMail(0, 9000), nullptr);
    EXPECT_EQ(tab.size(), kMaxMailsPerTab);
    EXPECT_EQ(Mail().FindMail(0, 3001 - std::int64_t(kMaxMailsPerTab)), nullptr) << "the oldest made room";
    EXPECT_NE(Mail().FindMail(1, 5), nullptr);
}

TEST_F(MailPacketsTest, ContentsFillTheListedMailAndToggleTheReadingWindow)
{
    // An attachment left from before, which the contents packet has to replace, not add to.
    g_clientState.PutMailAttachment(Item(3, 501, 0, 1));
    AddMail(5, 6);
    Mail().FindMail(0, 5)->m_body = "earlier text";

    // Seven records claimed and present: five are kept.
    Deliver(Contents(5, "hello", 7, 7).Data());
    const SVamelMailInfo& mail = *Mail().FindMail(0, 5);
    EXPECT_EQ(mail.m_body, "hello");
    EXPECT_EQ(mail.m_isRead, 1);
    EXPECT_EQ(mail.m_money, 5000);
    ASSERT_EQ(mail.m_itemCount, 5);
    // The fifth and last kept record: 1201 + 4.
    EXPECT_EQ(mail.m_items[4].m_itemId, 1205u);
    EXPECT_EQ(mail.m_items[0].m_attributeB, 2);
    EXPECT_EQ(Mail().m_currentMailId, 5);
    EXPECT_EQ(g_clientState.CountMailAttachments(), 5);
    const SItemInfo first = g_clientState.GetMailAttachment(0);
    EXPECT_EQ(first.GetItemId(), 1201);
    EXPECT_EQ(first.m_count, 1);
    EXPECT_EQ(first.m_refineLevel, 4);
    EXPECT_EQ(first.m_cards[0], 4001);
    EXPECT_EQ(first.m_itemType, 5);
    EXPECT_EQ(first.m_expireTime, 1700000000);
    EXPECT_EQ(first.m_optionCount, 2);
    // The contents window is not open yet, so it is made first and then told to refresh.
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 265", "window 265 msg 23" }));

    // Read again while the window is open: the window closes; a text length past the packet
    // keeps the bytes there are and no attachment.
    Open(kMailTestContents);
    host.log.clear();
    // The claimed 400 bytes of text run past the end, so the five bytes present are taken as the
    // text, nothing is left for a record, and the earlier five attachments go.
    Deliver(Contents(5, "again", 1, 0, 400).Data());
    EXPECT_EQ(Mail().FindMail(0, 5)->m_body, "again");
    EXPECT_EQ(Mail().FindMail(0, 5)->m_itemCount, 0);
    EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    EXPECT_EQ(host.log, (std::vector<std::string> { "delete 265" }));

    // A mail its tab does not hold: only the slots and the current mail change.
    g_clientState.PutMailAttachment(Item(3, 501, 0, 1));
    host.log.clear();
    Deliver(Contents(77, "other", 1, 1).Data());
    // The slots are emptied but not filled from the packet's one record, because there is no
    // listed mail to hold it.
    EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    EXPECT_EQ(Mail().m_currentMailId, 77);
    EXPECT_EQ(Mail().FindMail(0, 77), nullptr);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(MailPacketsTest, TakingItemsOrMoneyClearsOnlyItsFlagBit)
{
    AddMail(5, 6);
    AddMail(6, 2);
    Open(kMailTestInbox);
    Open(kMailTestContents);
    g_clientState.PutMailAttachment(Item(3, 501, 0, 1));
    Deliver(TakeResult(0x09F4, 5, 0).Data());
    // Taking the items clears bit 4 and leaves bit 2, the money: 6 becomes 2. The 0x09F2 answer
    // further down clears bit 2 and leaves 0.
    EXPECT_EQ(Mail().FindMail(0, 5)->m_attachFlags, 2);
    EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "take items disabled 0", Line(2588), "window 265 msg 23", "items taken",
            "window 263 msg 60" }));

    host.log.clear();
    // This mail never had the items bit. Toggling the bit would turn 2 into 6, so the check tells
    // clearing from toggling.
    Deliver(TakeResult(0x09F4, 6, 0).Data());
    EXPECT_EQ(Mail().FindMail(0, 6)->m_attachFlags, 2) << "a clear bit stays clear";
    Deliver(TakeResult(0x09F2, 5, 0).Data());
    EXPECT_EQ(Mail().FindMail(0, 5)->m_attachFlags, 0);
    EXPECT_EQ(LogLines("money"), (std::vector<std::string> { "money taken" }));

    struct SCase {
        std::uint16_t id;
        std::uint8_t result;
        int msg;
    };
    // A message number of 0 means that the result prints no line: 3 for items and 9 for money are
    // results without a text.
    const SCase failures[] = { { 0x09F4, 1, 2589 }, { 0x09F4, 2, 2590 }, { 0x09F4, 3, 0 }, { 0x09F2, 1, 2592 },
        { 0x09F2, 2, 2593 }, { 0x09F2, 9, 0 } };
    for (const SCase& c : failures) {
        AddMail(8, 6);
        host.log.clear();
        Deliver(TakeResult(c.id, 8, c.result).Data());
        // A failed take still enables its button again, so the player can try once more; the flags
        // stay at 6 because nothing was taken.
        const std::string button = c.id == 0x09F4 ? "take items disabled 0" : "take money disabled 0";
        std::vector<std::string> expected { button };
        if (c.msg != 0) {
            expected.push_back(Line(c.msg));
        }
        EXPECT_EQ(host.log, expected) << c.id << " " << int(c.result);
        EXPECT_EQ(Mail().FindMail(0, 8)->m_attachFlags, 6);
    }
}

// The other replies, each from a fresh log: the windows open before, and what follows.
TEST_F(MailPacketsTest, TheOtherRepliesFollowTheirResults)
{
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> packet;
        std::vector<int> open;
        std::vector<std::string> expected;
    };
    // The return type is deduced as a plain value, so each case owns a copy of the bytes.
    const auto bytes = [](const ByteWriter& writer) { return writer.Data(); };
    ByteWriter openCompose;
    openCompose.U16(0x0A12).Fixed("Receiver", 24).U8(1);
    ByteWriter refused;
    refused.U16(0x0A12).Fixed("Receiver", 24).U8(0);
    ByteWriter info;
    info.U16(0x0A51).U32(150001).U16(4).U16(99).Fixed("Receiver", 24);
    ByteWriter noInfo;
    // The character id 0 means that no such receiver was found, so the other fields are ignored
    // and a chat line is printed.
    noInfo.U16(0x0A51).U32(0).U16(4).U16(99).Fixed("Receiver", 24);
    ByteWriter notRemoved;
    notRemoved.U16(0x0A07).U8(0).I16(3).U16(1).U16(10);
    const std::string endDrag = "hide 15";
    // The packets written as raw bytes start with their id, low byte first: ED 09 is 0x09ED. Each
    // send result, even an unknown one, ends with the hide of window 15, and a failed send also
    // sends packet 0x0A03. The icon, window 262, is made when it is not there yet and left alone
    // when it is.
    const SCase cases[] = {
        { "compose opens", bytes(openCompose), {}, { "make 264", "receiver Receiver" } },
        { "compose already open", bytes(openCompose), { kMailTestCompose }, {} },
        { "compose refused", bytes(refused), {}, { Line(2604) } },
        { "receiver info", bytes(info), { kMailTestCompose }, { "receiver info 150001 4 99 Receiver" } },
        { "no receiver", bytes(noInfo), { kMailTestCompose }, { Line(2615) } },
        { "not removed", bytes(notRemoved), {}, { Line(2602) } },
        { "sent", { 0xED, 0x09, 0 }, { kMailTestInbox }, { Line(2587), "window 263 msg 60", endDrag } },
        { "not sent", { 0xED, 0x09, 2 }, { kMailTestInbox }, { "send 03 0A", Line(2603), "window 263 msg 60", endDrag } },
        { "unknown send result", { 0xED, 0x09, 7 }, {}, { endDrag } },
        { "icon", { 0xE7, 0x09, 1 }, { kMenuIconWnd }, { "make 262", "window 307 msg 6" } },
        { "icon shown", { 0xE7, 0x09, 1 }, { 262 }, {} },
        { "icon gone", { 0xE7, 0x09, 0 }, {}, { "delete 262" } },
        { "acknowledged", { 0xC3, 0x0A }, {}, {} },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        // Every mail window can be found once made; only those in `open` are open before.
        host.windowObjects = { { kMailTestInbox, &window }, { kMailTestCompose, &window }, { kMailTestContents, &window } };
        host.existingWindows = std::set<int>(c.open.begin(), c.open.end());
        Deliver(c.packet);
        EXPECT_EQ(host.log, c.expected) << c.name;
    }
}

TEST_F(MailPacketsTest, ARemovedAttachmentGoesBackAndADeletedMailIsMarked)
{
    g_clientState.m_itemList = { Item(3, 501, 0, 4) };
    SItemInfo attached = Item(3, 501, 0, 5);
    g_clientState.PutMailAttachment(attached);
    ByteWriter removed;
    // Success, item index 3, two pieces and the new value 321. The two pieces move back from the
    // slot to the inventory: 5 - 2 = 3 stay attached and 4 + 2 = 6 are held.
    removed.U16(0x0A07).U8(1).I16(3).U16(2).U16(321);
    DeliverPacket(removed);
    EXPECT_EQ(g_clientState.GetMailAttachment(0).m_count, 3);
    EXPECT_EQ(g_clientState.GetItemByIndex(3).m_count, 6);
    EXPECT_EQ(g_clientState.m_mailAttachmentValue, 321);

    AddMail(5, 0);
    Open(kMailTestInbox);
    host.log.clear();
    ByteWriter deleted;
    deleted.U16(0x09F6).U8(0).U64(5);
    DeliverPacket(deleted);
    ByteWriter otherTab;
    // Tab 1 holds no mail 6. Nothing is marked, but the open inbox is still redrawn, which gives
    // the second "invalidate".
    otherTab.U16(0x09F6).U8(1).U64(6);
    DeliverPacket(otherTab);
    // A deleted mail is marked and stays in its tab, so it can still be found by its id.
    EXPECT_EQ(Mail().FindMail(0, 5)->m_isDeleted, 1);
    EXPECT_EQ(host.log, (std::vector<std::string> { "invalidate", "invalidate" }));
}

TEST_F(MailPacketsTest, TheMailCountArrivesAsAnOwnStatus)
{
    const int account = g_clientState.m_accountId;
    // The status counts as the character's own when the id in the packet is the account id, so
    // both are set to the same number. The old id is put back below because the client state is
    // shared.
    g_clientState.m_accountId = 2000001;
    ByteWriter status;
    // The mail count is the middle one of the last three values; its neighbours are 0, so reading
    // the wrong one would show.
    status.U16(0x0983).I16(824).U32(2000001).U8(1).U32(0).U32(0).I32(0).I32(12).I32(0);
    DeliverPacket(status);
    g_clientState.m_accountId = account;
    EXPECT_EQ(Mail().m_mailCount, 12);
}

} // namespace
