// The mail reading window over the mail manager: which buttons a mail gets, the take
// requests, the delete with its box (and a box during which the window's mail changed), and
// closing.
#include "windows/content/uivamelcontentswnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uihost.h"
#include "ui/uitestsupport.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/windowsupport.h"

#include "mailhost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records the messages the inbox gets.
class InboxProbe final : public UIWindow {
public:
    // Only the message number is kept, as the refresh of the inbox is told by that alone.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        messages.push_back(message);
        return 0;
    }
    std::vector<int> messages;
};

// Larger than 32 bits on purpose: an id cut to its low half would turn into 5 and fail the
// comparisons. In a packet it reads 5, 0, 0, 0, 1, 0, 0, 0.
constexpr std::int64_t kMailId = 0x1'0000'0005;

class VamelContentsTest : public HeadlessUi {
protected:
    VamelContentsTest()
    {
        // The manager must exist before Open uses g_VamelSystemMgr. An ASSERT cannot be used in a
        // constructor, because it returns a value.
        EXPECT_TRUE(CVamelSystemMgr::CreateInstance());
        SetWindowPacketSender([this](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    }
    // This body runs before the members are destroyed, so the sender is gone before the list it
    // writes to.
    ~VamelContentsTest() override
    {
        SetWindowPacketSender(nullptr);
        g_clientState.ClearMailAttachments();
        CVamelSystemMgr::DestroyInstance();
    }
    // The mail as current in `tab`, and the window made as the contents reply makes it.
    UIVamelContentsWnd& Open(int tab, const SVamelMailInfo& mail)
    {
        // The mail is stored and made current before the window is created, because the window is
        // given no mail and takes the current one from the manager.
        g_VamelSystemMgr->AddMail(tab, kMailId, mail);
        g_VamelSystemMgr->m_currentMailId = kMailId;
        g_VamelSystemMgr->m_currentTab = std::uint8_t(tab);
        window = std::make_unique<UIVamelContentsWnd>();
        window->Create(300, 400);
        host.windows[265] = window.get();
        // Makes the window take over the attachments in the client state, so a test has to put
        // them there before calling Open.
        window->SendMsg(nullptr, UIVamelContentsWnd::kRefreshItemsMsg, 0, 0, 0, 0);
        return *window;
    }
    // The sender is fixed as "Alma". The flags, the item count and the money are set
    // independently, so a test can make them disagree.
    static SVamelMailInfo Mail(std::string title, std::uint8_t flags, int itemCount, std::int64_t money)
    {
        SVamelMailInfo mail;
        mail.m_sender = "Alma";
        mail.m_title = std::move(title);
        mail.m_body = "hello";
        mail.m_attachFlags = flags;
        mail.m_itemCount = std::uint8_t(itemCount);
        mail.m_money = money;
        return mail;
    }
    void Press(int button) { window->SendMsg(nullptr, 6, button, 0, 0, 0); }

    // Declared before the window, so the host is still there when the window is destroyed.
    MailHost host;
    std::unique_ptr<UIVamelContentsWnd> window;
    std::vector<Bytes> sent;
};

TEST_F(VamelContentsTest, TheMailDecidesWhichButtonsTheWindowHas)
{
    struct SCase {
        int tab;
        SVamelMailInfo mail;
        bool takeItems, takeMoney, reply, replyGreyed;
        const char* title;
    };
    // The take buttons follow the item count and the money, not the flags: the last mail has flags
    // 0 and gets both. A reply button is missing for the kNoReply flag and for the mail in tab 1.
    // A title starting with <NR> keeps the button but greys it, and the tag is not shown.
    const SCase cases[] = {
        { 0, Mail("<NR>hi", 0, 0, 0), false, false, true, true, "hi" },
        { 0, Mail("plain", CVamelSystemMgr::kNoReply, 1, 0), true, false, false, false, "plain" },
        { 1, Mail("returned", 0, 0, 1500), false, true, false, false, "returned" },
        { 0, Mail("both", 0, 2, 7), true, true, true, false, "both" },
    };
    for (const SCase& c : cases) {
        // The cases share one mail id, so the mail of the case before is removed first.
        g_VamelSystemMgr->Clear();
        UIVamelContentsWnd& wnd = Open(c.tab, c.mail);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(wnd.GetTitle(), c.title);
        EXPECT_EQ(wnd.GetSender(), "Alma");
        ASSERT_NE(wnd.GetBodyViewer(), nullptr);
        EXPECT_EQ(wnd.GetTakeItemsButton() != nullptr, c.takeItems);
        EXPECT_EQ(wnd.GetTakeMoneyButton() != nullptr, c.takeMoney);
        EXPECT_EQ(wnd.GetReplyButton() != nullptr, c.reply);
        // Without a reply button there is nothing to be greyed, so replyGreyed counts only when
        // the button exists.
        if (wnd.GetReplyButton()) {
            EXPECT_EQ(wnd.GetReplyButton()->IsDisabled(), c.replyGreyed);
        }
        if (UIBitmapButton* money = wnd.GetTakeMoneyButton()) {
            // The same place with and without a button for the items, as the third and fourth
            // cases show.
            EXPECT_EQ(money->GetX(), 252);
            EXPECT_EQ(money->GetY(), 345);
        }
        ASSERT_NE(wnd.GetDeleteButton(), nullptr);
        EXPECT_EQ(wnd.GetDeleteButton()->GetX(), 6);
    }
}

TEST_F(VamelContentsTest, ALongBodyHasItsTemplatesExpanded)
{
    // The contents reply carries a body of up to 65,535 bytes.
    SVamelMailInfo mail = Mail("long", 0, 0, 0);
    // The template stands in front of 9000 plain bytes, so a fixed buffer too small for the whole
    // body would show up here.
    mail.m_body = "<MSG>12</MSG>" + std::string(9000, 'a');
    UIVamelContentsWnd& wnd = Open(0, mail);
    ASSERT_NE(wnd.GetBodyViewer(), nullptr);
    // Only the start is compared: the text of message 12 has to stand where the tag was, with the
    // plain text right behind it.
    EXPECT_TRUE(wnd.GetBodyViewer()->GetText().starts_with(std::string(GetMsgString(12)) + "aaa"));
}

TEST_F(VamelContentsTest, TakingSendsTheCurrentMailAndDisablesThenHidesTheButton)
{
    SItemInfo item;
    item.m_count = 3;
    // Has to come before Open, whose refresh message reads the attachments.
    g_clientState.PutMailAttachment(item);
    UIVamelContentsWnd& wnd = Open(2, Mail("both", 6, 1, 1000));
    ASSERT_EQ(wnd.GetAttachments().size(), 1u);

    Press(UIVamelContentsWnd::kTakeItemsButton);
    Press(UIVamelContentsWnd::kTakeMoneyButton);
    // Each request is 11 bytes: two leading bytes, the mail id as eight bytes with the lowest
    // first, and the tab, here 2.
    EXPECT_EQ(sent,
        (std::vector<Bytes> {
            { 0xF3, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 2 },
            { 0xF1, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 2 },
        }));
    // Disabled as soon as the request is out, so a second click cannot ask again while the answer
    // is pending.
    EXPECT_TRUE(wnd.GetTakeItemsButton()->IsDisabled());
    EXPECT_TRUE(wnd.GetTakeMoneyButton()->IsDisabled());
    ComposeTopLevel(wnd);

    // Re-enabling is a separate step from the taken calls: it makes the button usable again, while
    // OnItemsTaken and OnMoneyTaken remove it from view.
    wnd.SetTakeItemsDisabled(false);
    EXPECT_FALSE(wnd.GetTakeItemsButton()->IsDisabled());
    wnd.OnItemsTaken();
    EXPECT_FALSE(wnd.GetTakeItemsButton()->IsShown());
    wnd.OnMoneyTaken();
    EXPECT_FALSE(wnd.GetTakeMoneyButton()->IsShown());
    EXPECT_EQ(wnd.GetMoney(), 0);

    // Nothing left to take: the buttons send nothing more.
    g_clientState.ClearMailAttachments();
    // The window keeps its own list, so clearing the client state shows only after this message.
    // The money was already set to 0 by OnMoneyTaken.
    wnd.SendMsg(nullptr, UIVamelContentsWnd::kRefreshItemsMsg, 0, 0, 0, 0);
    Press(UIVamelContentsWnd::kTakeItemsButton);
    Press(UIVamelContentsWnd::kTakeMoneyButton);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(VamelContentsTest, DeleteRefusesHeldAttachmentsAndActsOnlyForTheMailItShowed)
{
    Open(0, Mail("money", CVamelSystemMgr::kMoneyAttached, 0, 10));
    // With money still attached the delete ends in one system line, and no delete request goes
    // out.
    Press(UIVamelContentsWnd::kDeleteButton);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_TRUE(host.lines[0].starts_with("1 ")) << host.lines[0];
    EXPECT_TRUE(host.lines[0].ends_with(" " + std::to_string(0x64FFFF)));
    EXPECT_TRUE(host.modeMessages.empty());

    g_VamelSystemMgr->Clear();
    Open(1, Mail("read", 0, 0, 0));
    // An answer other than kMsgBoxAnswerYes, so the delete is dropped.
    host.answer = 171;
    Press(UIVamelContentsWnd::kDeleteButton);
    EXPECT_TRUE(host.modeMessages.empty());

    // A second contents reply during the box made another mail current.
    host.answer = kMsgBoxAnswerYes;
    // Runs while the box is open. The yes was given for the mail shown before, so when the current
    // id no longer matches, nothing may be deleted and the window stays open.
    host.duringBox = [] { g_VamelSystemMgr->m_currentMailId = 77; };
    Press(UIVamelContentsWnd::kDeleteButton);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.deleted.empty());

    host.duringBox = nullptr;
    g_VamelSystemMgr->m_currentMailId = kMailId;
    Press(UIVamelContentsWnd::kDeleteButton);
    // With the id restored, the same answer sends the request with the mail id and its tab 1, and
    // then the window closes itself.
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_REQ_MAIL_DELETE, kMailId, 1, "" } }));
    EXPECT_EQ(host.deleted, std::vector<int> { 265 });
}

TEST_F(VamelContentsTest, CloseForgetsTheCurrentMailAndRefreshesTheInbox)
{
    InboxProbe inbox;
    host.windows[263] = &inbox;
    Open(0, Mail("x", 0, 0, 0));
    // Replying does not open the compose window directly. It first asks for a check of the
    // sender's name, which travels as the message's text.
    Press(UIVamelContentsWnd::kReplyButton);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].message, GMSG_REQ_CHECK_NAME);
    EXPECT_EQ(host.modeMessages[0].text, "Alma");

    Press(UIVamelContentsWnd::kCloseButton);
    EXPECT_EQ(host.deleted, std::vector<int> { 265 });
    // Zero stands for no current mail. The inbox, window 263, then gets message 60 so that it can
    // refresh.
    EXPECT_EQ(g_VamelSystemMgr->m_currentMailId, 0);
    EXPECT_EQ(inbox.messages, std::vector<int> { 60 });
}

// Records what the reading window gives the item description window.
class ItemInfoProbe final : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Message 24 carries the item's address in value1. The id is read during the call, so the
        // probe keeps no pointer to the item.
        if (message == 24) {
            shownIds.push_back(reinterpret_cast<const SItemInfo*>(value1)->ItemIdNumber());
        }
        return 0;
    }
    std::vector<int> shownIds;
};

TEST_F(VamelContentsTest, AttachmentSlotsAnswerTheHoverAndTheRightClick)
{
    // Two different ids, so that a hit on the wrong slot is noticed.
    for (const int itemId : { 501, 502 }) {
        SItemInfo item;
        item.m_count = 1;
        item.SetItemId(itemId);
        g_clientState.PutMailAttachment(item);
    }
    UIVamelContentsWnd& wnd = Open(0, Mail("gift", CVamelSystemMgr::kItemsAttached, 2, 0));
    ASSERT_EQ(wnd.GetAttachments().size(), 2u);

    // Slot n spans 30 + 34 n < x < 54 + 34 n inside 30..190 x 309..333.
    struct SCase {
        // A miss is written as item id 0 and hovered slot 2, one past the last of the two slots.
        int x, y, itemId, hovered;
    };
    // Slot 1 spans 64 < x < 88. The points 54 and 64 lie on the open edges around the gap between
    // the slots, 309 and 333 are still inside the row, and 334 is just below it.
    const SCase cases[] = {
        { 31, 320, 501, 0 },
        { 53, 309, 501, 0 },
        { 54, 320, 0, 2 },
        { 64, 333, 0, 2 },
        { 65, 320, 502, 1 },
        { 30, 320, 0, 2 },
        { 40, 334, 0, 2 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(wnd.HitTestAttachment(c.x, c.y).ItemIdNumber(), c.itemId);
        EXPECT_EQ(wnd.GetHoveredSlot(), c.hovered);
    }

    // The window is moved so that the two coordinate systems differ: the mouse position is
    // relative to the window, the balloon's place includes the window's own position.
    wnd.Move(100, 50);
    wnd.OnMouseHover(66, 320);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].text, wnd.GetAttachments()[1].GetFullName());
    // The balloon starts at the left edge of slot 1, not at the mouse: 100 + 30 + 34 = 164.
    EXPECT_EQ(host.balloons[0].x, 100 + 30 + 34);
    EXPECT_EQ(host.balloons[0].y, 50 + 290);
    // Past the end of slot 1 at x 88 there is no attachment, so no second balloon is added.
    wnd.OnMouseHover(120, 320);
    EXPECT_EQ(host.balloons.size(), 1u);

    ItemInfoProbe info;
    host.windows[12] = &info;
    // The first click hits slot 0 and opens window 12 with item 501. The second is above the row,
    // so window 12 is made only once and gets one item.
    wnd.OnRBtnDown(32, 320);
    wnd.OnRBtnDown(150, 200);
    EXPECT_EQ(host.made, std::vector<int> { 12 });
    EXPECT_EQ(info.shownIds, std::vector<int> { 501 });
}

} // namespace
