// The mail reading window over the mail manager: which buttons a mail gets, the take
// requests, the delete with its box (and a box during which the window's mail changed), and
// closing.
#include "windows/uivamelcontentswnd.h"

#include "appmode/modemsg.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/uibasicbutton.h"
#include "ui/uibitmapbutton.h"
#include "ui/uihost.h"
#include "ui/uitestsupport.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The window manager as the reading window sees it: window 265 and the inbox by id, the
// deletions it asks for, mode messages with their values, system lines and scripted boxes.
class MailHost final : public UIHost {
public:
    // Registers itself for its whole lifetime, so window code that asks for the UI host reaches
    // this object.
    MailHost() { SetUIHost(this); }
    ~MailHost() override { SetUIHost(nullptr); }

    UIWindow* GetWindow(int windowId) override
    {
        return windowId == 265 ? contents : windowId == 263 ? inbox : nullptr;
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        // Finds nothing once contents is cleared, which lets a caller holding just a serial learn
        // that the window has gone.
        return contents && contents->GetSerial() == serial ? contents : nullptr;
    }
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        if (windowId == 265) {
            // Only the pointer is dropped. The fixture still owns the window, so a window that
            // asks for its own deletion from inside a handler stays valid until that handler
            // returns.
            contents = nullptr;
        }
        return true;
    }
    std::intptr_t SendModeMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        modeMessages.push_back({ message, value1, value2 });
        return 0;
    }
    std::intptr_t SendMsg(int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        // Each line is stored as message number, text and decimal colour with spaces between, so a
        // test can check the start and end without knowing the text.
        lines.push_back(std::to_string(message) + " " + std::string(text) + " " + std::to_string(color));
        return 0;
    }
    int ShowMsgBox(std::string_view, int, std::string_view, int, int) override
    {
        // Runs before the answer is returned, standing in for whatever the game handles while a
        // modal box is open.
        if (duringBox) {
            duringBox();
        }
        return answer;
    }

    struct SModeMsg {
        int message;
        std::intptr_t value1;
        std::intptr_t value2;
        bool operator==(const SModeMsg&) const = default;
    };
    UIWindow* contents = nullptr;
    UIWindow* inbox = nullptr;
    std::vector<int> deleted;
    std::vector<SModeMsg> modeMessages;
    std::vector<std::string> lines;
    int answer = kMsgBoxAnswerYes;
    std::function<void()> duringBox;
};

// Records the messages the inbox gets.
class InboxProbe final : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        messages.push_back(message);
        return 0;
    }
    std::vector<int> messages;
};

// The id needs more than 32 bits, so a request that cut it to its low half would carry 5 and fail
// the comparison.
constexpr std::int64_t kMailId = 0x1'0000'0005;

// Owns the host, the window and the mail manager for one test. The host is declared before the
// window, so the window is destroyed first, while the host is still registered.
class VamelContentsTest : public HeadlessUi {
protected:
    VamelContentsTest()
    {
        EXPECT_TRUE(CVamelSystemMgr::CreateInstance());
        SetWindowPacketSender([this](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    }
    ~VamelContentsTest() override
    {
        SetWindowPacketSender(nullptr);
        // Attachments live in the global client state and would otherwise still be there for the
        // next test.
        g_clientState.ClearMailAttachments();
        CVamelSystemMgr::DestroyInstance();
    }
    // The mail as current in `tab`, and the window made as the contents reply makes it.
    UIVamelContentsWnd& Open(int tab, const SVamelMailInfo& mail)
    {
        // The manager has to hold the mail and name it as current before the window is made,
        // because the window shows the manager's current mail and takes no mail as an argument.
        g_VamelSystemMgr->AddMail(tab, kMailId, mail);
        g_VamelSystemMgr->m_currentMailId = kMailId;
        g_VamelSystemMgr->m_currentTab = std::uint8_t(tab);
        // On a second call the assignment destroys the earlier window, so the reference an earlier
        // Open returned must not be used any more.
        window = std::make_unique<UIVamelContentsWnd>();
        window->Create(300, 400);
        host.contents = window.get();
        window->SendMsg(nullptr, UIVamelContentsWnd::kRefreshItemsMsg, 0, 0, 0, 0);
        return *window;
    }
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
    // The first and last rows have no flags, yet the last gets both take buttons: the item count
    // and the money decide these. A title starting with <NR> loses that mark and greys the reply
    // button, while kNoReply, or a mail in tab 1, leaves the button out altogether.
    const SCase cases[] = {
        { 0, Mail("<NR>hi", 0, 0, 0), false, false, true, true, "hi" },
        { 0, Mail("plain", CVamelSystemMgr::kNoReply, 1, 0), true, false, false, false, "plain" },
        { 1, Mail("returned", 0, 0, 1500), false, true, false, false, "returned" },
        { 0, Mail("both", 0, 2, 7), true, true, true, false, "both" },
    };
    for (const SCase& c : cases) {
        // Every case uses the same mail id, so the previous mail has to go first.
        g_VamelSystemMgr->Clear();
        UIVamelContentsWnd& wnd = Open(c.tab, c.mail);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(wnd.GetTitle(), c.title);
        EXPECT_EQ(wnd.GetSender(), "Alma");
        ASSERT_NE(wnd.GetBodyViewer(), nullptr);
        EXPECT_EQ(wnd.GetTakeItemsButton() != nullptr, c.takeItems);
        EXPECT_EQ(wnd.GetTakeMoneyButton() != nullptr, c.takeMoney);
        EXPECT_EQ(wnd.GetReplyButton() != nullptr, c.reply);
        if (wnd.GetReplyButton()) {
            EXPECT_EQ(wnd.GetReplyButton()->IsDisabled(), c.replyGreyed);
        }
        // The place is the same for the money-only mail and the one with both, so the money button
        // doesn't move up when there are no items.
        if (UIBitmapButton* money = wnd.GetTakeMoneyButton()) {
            EXPECT_EQ(money->GetX(), 252);
            EXPECT_EQ(money->GetY(), 345);
        }
        ASSERT_NE(wnd.GetDeleteButton(), nullptr);
        EXPECT_EQ(wnd.GetDeleteButton()->GetX(), 6);
    }
}

TEST_F(VamelContentsTest, TakingSendsTheCurrentMailAndDisablesThenHidesTheButton)
{
    SItemInfo item;
    item.m_count = 3;
    // Put in before Open, because the refresh message sent there is what brings the attachments
    // into the window.
    g_clientState.PutMailAttachment(item);
    UIVamelContentsWnd& wnd = Open(2, Mail("both", 6, 1, 1000));
    ASSERT_EQ(wnd.GetAttachments().size(), 1u);

    Press(UIVamelContentsWnd::kTakeItemsButton);
    Press(UIVamelContentsWnd::kTakeMoneyButton);
    // After two leading bytes come the eight bytes of the mail id, low byte first, and then the
    // tab: 0x1'0000'0005 in tab 2 becomes 5, 0, 0, 0, 1, 0, 0, 0, 2.
    EXPECT_EQ(sent,
        (std::vector<Bytes> {
            { 0xF3, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 2 },
            { 0xF1, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 2 },
        }));
    EXPECT_TRUE(wnd.GetTakeItemsButton()->IsDisabled());
    EXPECT_TRUE(wnd.GetTakeMoneyButton()->IsDisabled());
    // Nothing is compared here; the call runs the drawing code with both buttons greyed and an
    // attachment present.
    ComposeTopLevel(wnd);

    // Enabling the button again leaves it shown, so a take can be tried once more; only
    // OnItemsTaken hides it.
    wnd.SetTakeItemsDisabled(false);
    EXPECT_FALSE(wnd.GetTakeItemsButton()->IsDisabled());
    wnd.OnItemsTaken();
    EXPECT_FALSE(wnd.GetTakeItemsButton()->IsShown());
    wnd.OnMoneyTaken();
    EXPECT_FALSE(wnd.GetTakeMoneyButton()->IsShown());
    EXPECT_EQ(wnd.GetMoney(), 0);

    // Nothing left to take: the buttons send nothing more.
    g_clientState.ClearMailAttachments();
    wnd.SendMsg(nullptr, UIVamelContentsWnd::kRefreshItemsMsg, 0, 0, 0, 0);
    // The message reaches the handler although the button is hidden, so the handler itself has to
    // refuse when there is nothing to take.
    Press(UIVamelContentsWnd::kTakeItemsButton);
    Press(UIVamelContentsWnd::kTakeMoneyButton);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(VamelContentsTest, DeleteRefusesHeldAttachmentsAndActsOnlyForTheMailItShowed)
{
    Open(0, Mail("money", CVamelSystemMgr::kMoneyAttached, 0, 10));
    Press(UIVamelContentsWnd::kDeleteButton);
    ASSERT_EQ(host.lines.size(), 1u);
    // Message number and colour are checked but not the wording, which comes from the message
    // table.
    EXPECT_TRUE(host.lines[0].starts_with("1 ")) << host.lines[0];
    EXPECT_TRUE(host.lines[0].ends_with(" " + std::to_string(0x64FFFF)));
    EXPECT_TRUE(host.modeMessages.empty());

    g_VamelSystemMgr->Clear();
    Open(1, Mail("read", 0, 0, 0));
    // Any value other than kMsgBoxAnswerYes will do here: the mail may be deleted, but the player
    // did not agree.
    host.answer = 171;
    Press(UIVamelContentsWnd::kDeleteButton);
    EXPECT_TRUE(host.modeMessages.empty());

    // A second contents reply during the box made another mail current.
    host.answer = kMsgBoxAnswerYes;
    // The answer is yes, but the current id is 77 when the box returns. The window has to compare
    // ids after the box, or it would ask for the wrong mail to be deleted.
    host.duringBox = [] { g_VamelSystemMgr->m_currentMailId = 77; };
    Press(UIVamelContentsWnd::kDeleteButton);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.deleted.empty());

    host.duringBox = nullptr;
    // Makes the shown mail current again, without which the window would go on refusing.
    g_VamelSystemMgr->m_currentMailId = kMailId;
    Press(UIVamelContentsWnd::kDeleteButton);
    // One request in total, with the mail id and tab 1, shows that none of the earlier presses got
    // through.
    EXPECT_EQ(host.modeMessages, (std::vector<MailHost::SModeMsg> { { GMSG_REQ_MAIL_DELETE, kMailId, 1 } }));
    EXPECT_EQ(host.deleted, std::vector<int> { 265 });
}

TEST_F(VamelContentsTest, CloseForgetsTheCurrentMailAndRefreshesTheInbox)
{
    // The host keeps a bare pointer to this local, which is valid for the rest of the test.
    InboxProbe inbox;
    host.inbox = &inbox;
    Open(0, Mail("x", 0, 0, 0));
    Press(UIVamelContentsWnd::kReplyButton);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].message, GMSG_REQ_CHECK_NAME);
    // The sender's name travels as an address in the first value and is read after the press has
    // returned, so the string must outlive the message. The window still exists here and keeps it
    // alive.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.modeMessages[0].value1)), "Alma");

    Press(UIVamelContentsWnd::kCloseButton);
    EXPECT_EQ(host.deleted, std::vector<int> { 265 });
    // Id 0 stands for no current mail.
    EXPECT_EQ(g_VamelSystemMgr->m_currentMailId, 0);
    EXPECT_EQ(inbox.messages, std::vector<int> { 60 });
}

} // namespace
