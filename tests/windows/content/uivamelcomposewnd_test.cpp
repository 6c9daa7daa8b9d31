// The mail compose window: the receiver check and the ordered send checks, the attachment
// drops, the fee against the money held, and the item links of the body.
#include "windows/content/uivamelcomposewnd.h"

#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "childwindow.h"
#include "gamedata/itemtable.h"
#include "itemdragview.h"
#include "state/clientstate.h"
#include "support/itemtablescope.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/itemlink.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/uieditctrl_currency.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiitemtagonmail.h"
#include "ui/uihost.h"
#include "ui/uitestsupport.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records what the compose window sends: a message received by the amount window.
class CountWindowProbe final : public UIWindow {
public:
    // Keeps the message and its first two values and drops the other arguments. Answering 0 means
    // a test can only judge the amount window by what it was sent.
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        messages.push_back({ message, value1, value2 });
        return 0;
    }
    std::vector<std::array<std::intptr_t, 3>> messages;
};

// The window manager as the compose window sees it: window 264 and the amount window 15 by
// id, the focus edit, mode messages (with a copy of the send record), system lines.
class ComposeHost final : public UIHost {
public:
    ComposeHost() { SetUIHost(this); }
    ~ComposeHost() override { SetUIHost(nullptr); }

    UIWindow* GetWindow(int windowId) override
    {
        // Window 264 is whatever the fixture registered, null while a window is being made or torn
        // down. Window 15 can be found only while countShown is set, so the compose window must
        // show it before it can send it anything.
        return windowId == 264 ? compose : windowId == 15 && countShown ? &countWindow : nullptr;
    }
    bool ShowWindow(int windowId, int shown) override
    {
        shownWindows.push_back(windowId);
        // Showing a window other than 15, or passing 0 for shown, also clears the flag, so
        // GetWindow(15) answers null again after that.
        countShown = windowId == 15 && shown != 0;
        return countShown;
    }
    bool DeleteWindow(int windowId) override
    {
        // The deletion is only recorded. The fixture still owns the window, so a test can go on
        // using it after its close button was pressed.
        deleted.push_back(windowId);
        return true;
    }
    UIWindow* GetFocusEdit() const override { return focus; }
    void SetFocusEdit(UIWindow* window) override { focus = window; }
    std::intptr_t SendModeMsg(
        int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        modeMessages.push_back({ message, value1, value2 });
        // For this message value1 carries the address of the send record. The record is copied
        // during the call, so the test does not depend on how long the sender keeps it.
        if (message == GMSG_REQ_MAIL_SEND) {
            sentMail = *reinterpret_cast<const SMailSendRecord*>(value1);
        }
        return 0;
    }
    std::intptr_t SendMsg(
        int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        // Joins message number, text and decimal color with spaces, which is the format Line()
        // builds, so a test can compare whole lines at once.
        lines.push_back(std::to_string(message) + " " + std::string(text) + " " + std::to_string(color));
        return 0;
    }

    // Borrowed from the fixture, which sets it after Create and clears it before the window is
    // destroyed.
    UIWindow* compose = nullptr;
    UIWindow* focus = nullptr;
    CountWindowProbe countWindow;
    bool countShown = false;
    std::vector<int> shownWindows;
    std::vector<int> deleted;
    std::vector<std::array<std::intptr_t, 3>> modeMessages;
    std::vector<std::string> lines;
    std::optional<SMailSendRecord> sentMail;
};

// The expected form of a system line sent as message 1, whose text under the text fake is "m" and
// the message id. Line(2595) gives "1 m2595 6619135", since 0x64FFFF is 6619135 in decimal.
std::string Line(int messageId, std::uint32_t color = 0x64FFFF)
{
    return "1 m" + std::to_string(messageId) + " " + std::to_string(color);
}

class VamelComposeTest : public HeadlessUi {
protected:
    void SetUp() override
    {
        HeadlessUi::SetUp();
        // The sender captures this fixture, so TearDown has to take it away again before the
        // fixture goes.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
        Remake();
    }
    // The order matters: typing stops and the host forgets the window before the window is
    // destroyed, so a lookup of 264 during destruction finds null. The attachments and the money
    // live in the global client state and would otherwise carry over into the next test.
    void TearDown() override
    {
        StopTyping();
        host.compose = nullptr;
        window.reset();
        SetWindowPacketSender(nullptr);
        g_clientState.ClearMailAttachments();
        g_clientState.m_own.m_money = 0;
        HeadlessUi::TearDown();
    }
    // Replaces the window with a fresh one. The host pointer is cleared first because the
    // assignment destroys the old window, and it is set again only after Create has run.
    void Remake()
    {
        host.compose = nullptr;
        window = std::make_unique<UIVamelComposeWnd>();
        window->Create(300, 400);
        host.compose = window.get();
    }
    // Builds an item with a chosen inventory index and count. Tests tell attachments apart by the
    // index, so each one in a test gets its own.
    static SItemInfo Stack(int itemId, int index, int count)
    {
        SItemInfo item = ItemTableScope::Item(itemId, 4, {});
        item.m_index = index;
        item.m_count = count;
        return item;
    }
    // The confirmed receiver as the check reply leaves it.
    void Confirm() { window->SetReceiverInfo(150002, 4046, 99, "Alma"); }
    // Puts single swords with indices 10, 11 and so on into the client state, then sends the
    // refresh message, on which the window rebuilds its own list of attachments.
    void Attach(int count)
    {
        for (int i = 0; i < count; ++i) {
            g_clientState.PutMailAttachment(Stack(ItemTableScope::kSword, 10 + i, 1));
        }
        window->SendMsg(nullptr, UIVamelComposeWnd::kRefreshAttachmentsMsg, 0, 0, 0, 0);
    }
    // Typing into the focused body goes through the language object, as the player types.
    void Type(std::string_view typed)
    {
        // The fixture owns the language object and g_Language only borrows it, so the object has
        // to stay alive until StopTyping clears the global.
        language = CreateLanguage(SLanguageConfig {});
        g_Language = language.get();
        g_Language->InsertText(typed);
    }
    // Clears the global before destroying the object it points to. Calling it when nothing was
    // typed changes nothing, so the case loop and TearDown can both call it without asking.
    void StopTyping()
    {
        g_Language = nullptr;
        language.reset();
    }
    // Message 6 with the button's id in value1 is how a click reaches the window, so no mouse
    // position or drawing is needed.
    void Press(int button) { window->SendMsg(nullptr, 6, button, 0, 0, 0); }
    // Composing is more than painting here: it is the step in which link records and their
    // controls are matched against the body text, so tests call it after changing the text.
    void Draw()
    {
        window->Invalidate();
        ComposeTopLevel(*window);
    }
    // The form a link takes in the sent body. The edit shows the short text, such as <Sword [2]>,
    // and sending swaps it for this tag.
    static std::string Link(int itemId)
    {
        return "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(ItemTableScope::Item(itemId, 4, {}))) + "</ITEML>";
    }

    // Members are destroyed in reverse order, so the item table, the text fake and the host
    // declared here outlive the window that uses them.
    ItemTableScope items;
    FakeTextScope text;
    ComposeHost host;
    std::unique_ptr<UIVamelComposeWnd> window;
    std::unique_ptr<CLanguage> language;
    std::vector<Bytes> sent;
};

} // namespace

TEST_F(VamelComposeTest, ReceiverCheckAndSendChecksInOrder)
{
    // The expected check packet is two leading bytes and a 24-byte name field, 26 bytes in all. A
    // 23-byte name leaves one zero at the end of the field, which is why 23 is the longest name
    // accepted and 24 the first refused.
    const std::string name23(23, 'n');
    Bytes check = { 0x13, 0x0A };
    check.insert(check.end(), name23.begin(), name23.end());
    check.resize(26, 0);

    // One press from a clean start: setUp prepares the new window, button is pressed, and lines,
    // packets and sends state the complete expected outcome, so an empty list means that nothing
    // of that kind may appear.
    struct SCase {
        const char* what;
        std::function<void()> setUp;
        int button;
        std::vector<std::string> lines;
        std::vector<Bytes> packets;
        bool sends;
    };
    // The lines show which check answers first. A 24-byte receiver draws 2599 and then 2595, the
    // line an empty receiver also gets. A link tag in the name draws 2812 alone. After Confirm
    // with nothing else entered, the mail goes out with the title the window was created with.
    const SCase cases[] = {
        { "23-byte receiver", [&] { window->SetReceiverName(name23); }, UIVamelComposeWnd::kCheckButton, {}, { check },
            false },
        { "24-byte receiver", [this] { window->SetReceiverName(std::string(24, 'n')); },
            UIVamelComposeWnd::kCheckButton, { Line(2599), Line(2595) }, {}, false },
        { "link tag in the receiver", [this] { window->SetReceiverName("<ITEML>a"); }, UIVamelComposeWnd::kCheckButton,
            { Line(2812) }, {}, false },
        { "no receiver to check", [] {}, UIVamelComposeWnd::kCheckButton, { Line(2595) }, {}, false },
        { "no receiver", [] {}, UIVamelComposeWnd::kSendButton, { Line(2595) }, {}, false },
        { "title TITLE passes", [this] { Confirm(); }, UIVamelComposeWnd::kSendButton, {}, {}, true },
        { "title too short",
            [this] {
                // The receiver is confirmed first, so the send gets past the receiver checks and
                // the title is what stops it.
                Confirm();
                window->GetTitleEdit()->SetText("abc");
            },
            UIVamelComposeWnd::kSendButton, { Line(2596) }, {}, false },
        { "1002-byte body",
            [this] {
                Confirm();
                // The edit's own limit is raised so that the long text gets in at all. The send
                // check has its own bound, which this case and the next pin from both sides: 1002
                // bytes are refused and 1001 pass.
                window->GetBodyEdit()->SetMaxLength(2000);
                window->GetBodyEdit()->SetText(std::string(1002, 'b'));
            },
            UIVamelComposeWnd::kSendButton, { Line(2628) }, {}, false },
        { "1001-byte body",
            [this] {
                Confirm();
                window->GetBodyEdit()->SetMaxLength(2000);
                window->GetBodyEdit()->SetText(std::string(1001, 'b'));
            },
            UIVamelComposeWnd::kSendButton, {}, {}, true },
        { "fee beyond the money",
            [this] {
                Confirm();
                // Two attachments cost 2 * 2500 and the amount adds 1000 / 50 = 20, so the fee is
                // 5020. With the 1000 itself the mail needs 6020, one more than the 6019 held. The
                // amount alone is affordable, hence the fee line and not the amount line.
                Attach(2);
                window->GetMoneyEdit()->SetText("1,000");
                g_clientState.m_own.m_money = 6019;
            },
            UIVamelComposeWnd::kSendButton, { Line(2643) }, {}, false },
        { "amount beyond the money",
            [this] {
                Confirm();
                window->GetMoneyEdit()->SetText("1,000");
                g_clientState.m_own.m_money = 999;
            },
            UIVamelComposeWnd::kSendButton, { Line(2613) }, {}, false },
        { "fee alone beyond the money",
            [this] {
                Confirm();
                // No amount is entered, yet one attachment costs 2500 and the loop left the money
                // at 0.
                Attach(1);
            },
            UIVamelComposeWnd::kSendButton, { Line(2643) }, {}, false },
        { "receiver typed but not confirmed", [this] { window->SetReceiverName("Alma"); },
            UIVamelComposeWnd::kSendButton, { Line(2611) }, {}, false },
        { "hand-typed link tag",
            [this] {
                Confirm();
                // A tag typed by hand is not a link made by InsertItemLink. The send is refused
                // with a line in a different color from the others, and the body is emptied, which
                // is checked after the loop.
                Type("see <ITEML>");
            },
            UIVamelComposeWnd::kSendButton, { Line(3042, 0x0000FF) }, {}, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The records, the global attachments and the money are reset before the window is remade,
        // so a case sees nothing of the one before it.
        host.lines.clear();
        host.sentMail.reset();
        sent.clear();
        g_clientState.ClearMailAttachments();
        g_clientState.m_own.m_money = 0;
        Remake();
        c.setUp();
        Press(c.button);
        // Whole lists are compared, so an extra line or packet fails the case just as a missing
        // one does.
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_EQ(sent, c.packets);
        EXPECT_EQ(host.sentMail.has_value(), c.sends);
        StopTyping();
    }
    EXPECT_TRUE(window->GetBodyEdit()->GetText().empty()); // the last case emptied the body
}

TEST_F(VamelComposeTest, FeeAgainstTheMoneyIn64BitsAndTheSentRecord)
{
    Attach(2);
    window->GetMoneyEdit()->SetText("1,000");
    EXPECT_EQ(window->GetDazoAmount(), 1000);
    // 2500 for each of the two attachments plus a fiftieth of the amount: 1000 / 50 = 20, together
    // 5020.
    EXPECT_EQ(window->ComputeFee(), 2500 * 2 + 20);
    Confirm();
    window->GetTitleEdit()->SetText("Hello there");
    window->GetBodyEdit()->SetText("some body");
    // Exactly the fee and the amount, 5020 + 1000. Holding just enough passes, where the 6019 of
    // the case table was refused.
    g_clientState.m_own.m_money = 6020;
    Press(UIVamelComposeWnd::kSendButton);
    ASSERT_TRUE(host.sentMail);
    // The id and the name are those Confirm gave the window, and the amount arrives as a number
    // without its comma.
    EXPECT_EQ(host.sentMail->receiverId, 150002u);
    EXPECT_EQ(host.sentMail->receiverName, "Alma");
    EXPECT_EQ(host.sentMail->title, "Hello there");
    EXPECT_EQ(host.sentMail->body, "some body");
    EXPECT_EQ(host.sentMail->money, 1000);
    EXPECT_TRUE(host.lines.empty());

    // No refresh message follows, yet the fee below has no attachment part left, so the fee does
    // not wait for the window's list to be rebuilt.
    g_clientState.ClearMailAttachments();
    window->GetMoneyEdit()->SetText("199");
    // The division truncates: 199 / 50 is 3.
    EXPECT_EQ(window->ComputeFee(), 3);
    // A typed amount past 64 bits saturates; the fee and the checks neither overflow nor pass.
    window->GetMoneyEdit()->SetMaxLength(40);
    window->GetMoneyEdit()->SetText("99,999,999,999,999,999,999,999");
    EXPECT_EQ(window->GetDazoAmount(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(window->ComputeFee(), std::numeric_limits<std::int64_t>::max() / 50);
    host.sentMail.reset();
    Press(UIVamelComposeWnd::kSendButton);
    EXPECT_FALSE(host.sentMail);
    // The amount check refuses before the fee is added. Adding a fee to the largest 64-bit value
    // would wrap around and could look affordable.
    EXPECT_EQ(host.lines.back(), Line(2613));
}

TEST_F(VamelComposeTest, ReceiverInfoReplacesTheInput)
{
    // Until a receiver is confirmed the name stands in the input edit, and this is the text that
    // confirmation has to replace.
    window->SetReceiverName("Alma");
    EXPECT_EQ(window->GetReceiverEdit()->GetText(), "Alma");
    Confirm();
    EXPECT_EQ(window->GetLevelText()->GetFullText(), "Lv99");
    // Job 4046 is shown through message 3388, which the text fake renders as "m3388".
    EXPECT_EQ(window->GetJobText()->GetFullText(), "m3388");
    EXPECT_EQ(window->GetNumberCodeText()->GetFullText(), CClientState::MakeNumberCode(150002));
    EXPECT_TRUE(window->GetLevelText()->IsShown() && window->GetJobText()->IsShown());
    // The input edit and its check button give way to the confirmed edit at the same time. The
    // button is disabled as well as hidden.
    EXPECT_FALSE(window->GetReceiverEdit()->IsShown());
    EXPECT_FALSE(window->GetCheckButton()->IsShown());
    EXPECT_TRUE(window->GetCheckButton()->IsDisabled());
    EXPECT_TRUE(window->GetConfirmedEdit()->IsShown());
    EXPECT_EQ(window->GetConfirmedEdit()->GetText(), "Alma");
    EXPECT_EQ(window->GetReceiverCharId(), 150002u);
}

TEST_F(VamelComposeTest, AttachmentDropsAndDetach)
{
    DragView view;
    view.drag.m_kind = kDragFromInventory;
    view.drag.m_index = 7;
    view.drag.m_count = 1;
    // A single item needs no question about its count, so the drop sends the attach request with
    // index 7 and count 1 and then ends the drag, in that order.
    window->OnDropItem(40, 320, &view.drag);
    using Msg = std::array<std::intptr_t, 3>;
    EXPECT_EQ(host.modeMessages, (std::vector<Msg> { { GMSG_REQ_MAIL_A04, 7, 1 }, { GMSG_END_DRAG, 0, 0 } }));

    host.modeMessages.clear();
    // A stack of three asks for the count first. Window 15 is shown and told the stack's size as
    // the last value, and neither the request nor the end of the drag goes out yet.
    view.drag.m_count = 3;
    window->OnDropItem(40, 320, &view.drag);
    EXPECT_EQ(host.shownWindows, std::vector<int> { 15 });
    EXPECT_EQ(host.countWindow.messages, (std::vector<Msg> { { 13, 13, 3 } }));
    EXPECT_TRUE(host.modeMessages.empty());

    // The message carries only zeros. The index 7 and count 3 of the request match the drag that
    // is still in progress, and the drag ends after it.
    window->SendMsg(nullptr, UIVamelComposeWnd::kDetachMsg, 0, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<Msg> { { GMSG_REQ_A06, 7, 3 }, { GMSG_END_DRAG, 0, 0 } }));

    host.modeMessages.clear();
    // A drag from the storage attaches nothing, but the drag is still ended so that the item does
    // not stay on the cursor.
    view.drag.m_kind = kDragFromStorage;
    window->OnDropItem(40, 320, &view.drag);
    EXPECT_EQ(host.modeMessages, (std::vector<Msg> { { GMSG_END_DRAG, 0, 0 } }));
}

TEST_F(VamelComposeTest, AttachmentListHitTestAndUnaffordableFee)
{
    // This first round only serves to get a bow out of the client state with its count set to 0.
    // The list is then cleared and filled again with that emptied bow in the middle.
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kSword, 11, 2));
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kBow, 12, 1));
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kEgg, 13, 4));
    SItemInfo emptied = g_clientState.GetMailAttachment(1);
    emptied.m_count = 0;
    g_clientState.ClearMailAttachments();
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kSword, 11, 2));
    g_clientState.PutMailAttachment(emptied); // a slot whose count went to 0 is skipped
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kEgg, 13, 4));
    window->SendMsg(nullptr, UIVamelComposeWnd::kRefreshAttachmentsMsg, 0, 0, 0, 0);
    ASSERT_EQ(window->GetAttachments().size(), 2u);
    EXPECT_EQ(window->GetAttachments()[0].m_index, 11);
    // The list closes the gap: the egg with index 13 moves up to position 1, so positions in the
    // window differ from those in the client state.
    EXPECT_EQ(window->GetAttachments()[1].m_index, 13);

    // Both side edges are outside: slot 0 answers for x from 31 to 53 and slot 1 for 65 to 87. At
    // y 308 the point is above the row, so even a good x misses.
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(window->HitTestAttachment(30 + 34 * n, 320).GetItemId(), 0) << n;
        EXPECT_EQ(window->HitTestAttachment(54 + 34 * n, 320).GetItemId(), 0) << n;
        EXPECT_EQ(
            window->HitTestAttachment(31 + 34 * n, 320).m_index, window->GetAttachments()[std::size_t(n)].m_index);
        // The hit test also records the slot it found, so this has to be read after the hit and
        // before the next miss.
        EXPECT_EQ(window->GetHoveredSlot(), n);
        EXPECT_EQ(window->HitTestAttachment(53 + 34 * n, 308).GetItemId(), 0) << n;
    }
    EXPECT_EQ(window->HitTestAttachment(31 + 34 * 2, 320).GetItemId(), 0); // no third attachment

    DragView view;
    // The press at x 40 lands in slot 0 and fills the drag from the sword there: its index 11 and
    // its whole count of 2, with no slot number.
    window->OnLBtnDown(40, 320);
    EXPECT_EQ(view.drag.m_kind, kDragFromMailCompose);
    EXPECT_EQ(view.drag.m_index, 11);
    EXPECT_EQ(view.drag.m_count, 2);
    EXPECT_EQ(view.drag.m_slot, -1);

    // Finds the color in which the fee was last drawn by looking for its text. "5,000" is 2 *
    // 2500, so the emptied attachment is not charged. If the text is never drawn the result is
    // empty and matches no color.
    const auto feeColor = [&] {
        FakeTextBackend::Log().clear();
        Draw();
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == "5,000") {
                return std::optional<std::uint32_t>(call.color);
            }
        }
        return std::optional<std::uint32_t>();
    };
    // One below the fee colors it as unaffordable; holding exactly 5000 is enough and gives the
    // plain color.
    g_clientState.m_own.m_money = 4999;
    EXPECT_EQ(feeColor(), 0x4E71CFu);
    g_clientState.m_own.m_money = 5000;
    EXPECT_EQ(feeColor(), 0u);
}

TEST_F(VamelComposeTest, ItemLinksUpToThreeWithinTheBodyLimit)
{
    host.focus = window->GetBodyEdit();
    // Four insertions are tried, and the fourth changes neither the records nor the text.
    for (int i = 0; i < 4; ++i) {
        window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kBow, 4, {}));
    }
    ASSERT_NE(window->GetItemTags(), nullptr);
    EXPECT_EQ(window->GetItemTags()->GetRecords().size(), 3u);
    EXPECT_EQ(window->GetBodyEdit()->GetText(), "<Bow [4]><Bow [4]><Bow [4]>");

    // The shift-click route reaches the window through the focused body (474).
    window->GetBodyEdit()->SetText("x");
    // Replacing the text leaves the old records in place until this draw, which drops those whose
    // text is gone. With none left the tag object itself goes, hence the null.
    Draw();
    EXPECT_EQ(window->GetItemTags(), nullptr);
    RouteItemLinkToFocus(ItemTableScope::Item(ItemTableScope::kSword, 4, {}));
    ASSERT_NE(window->GetItemTags(), nullptr);
    EXPECT_EQ(window->GetBodyEdit()->GetText(), "x<Sword [2]>");

    // "<Sword [2]>" is 11 bytes: 489 + 11 fits the 500, 490 + 11 does not.
    window->GetBodyEdit()->SetText(std::string(490, 'a'));
    // Drops the sword link of the step before, whose text was just overwritten, so that only the
    // length can refuse the next insertion.
    Draw();
    window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kSword, 4, {}));
    EXPECT_EQ(window->GetBodyEdit()->GetText().size(), 490u);
    window->GetBodyEdit()->SetText(std::string(489, 'a'));
    Draw();
    window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kSword, 4, {}));
    EXPECT_EQ(window->GetBodyEdit()->GetText(), std::string(489, 'a') + "<Sword [2]>");
}

TEST_F(VamelComposeTest, DeletingALinksTextDeletesTheLinkControlAtTheNextDraw)
{
    host.focus = window->GetBodyEdit();
    // Needed for the sends below, which would otherwise stop at the receiver check.
    Confirm();
    window->GetBodyEdit()->SetText("hi ");
    window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kSword, 4, {}));
    window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kBow, 4, {}));
    ASSERT_EQ(window->GetBodyEdit()->GetText(), "hi <Sword [2]><Bow [4]>");
    Draw();
    // Counts the link controls among the window's children by their shared id; each match adds 1.
    const auto linkButtons = [&] {
        int count = 0;
        for (const UIWindow* child : window->Children()) {
            count += child->GetId() == UIItemTagButton::kWindowId;
        }
        return count;
    };
    EXPECT_EQ(linkButtons(), 2);
    // No amount and no attachments mean no fee, so the mail can be sent with no money.
    g_clientState.m_own.m_money = 0;
    Press(UIVamelComposeWnd::kSendButton);
    ASSERT_TRUE(host.sentMail);
    // Each short text is replaced in its place by the full tag, in the order of the body, and the
    // plain text around it stays.
    EXPECT_EQ(host.sentMail->body, "hi " + Link(ItemTableScope::kSword) + Link(ItemTableScope::kBow));

    // Only the bow's text is removed, so the sword's record and control must survive the draw
    // while the bow's control goes.
    window->GetBodyEdit()->SetText("hi <Sword [2]>");
    Draw();
    ASSERT_NE(window->GetItemTags(), nullptr);
    EXPECT_EQ(linkButtons(), 1);
    window->GetBodyEdit()->SetText("hi ");
    Draw();
    EXPECT_EQ(window->GetItemTags(), nullptr);
    EXPECT_EQ(linkButtons(), 0);
    // Without this the record of the first send would satisfy the assertion below.
    host.sentMail.reset();
    Press(UIVamelComposeWnd::kSendButton);
    ASSERT_TRUE(host.sentMail);
    EXPECT_EQ(host.sentMail->body, "hi ");
}

TEST_F(VamelComposeTest, ALinksControlStandsOnItsLineOfTheBodyOrOutOfViewWhenScrolledAway)
{
    host.focus = window->GetBodyEdit();
    window->GetBodyEdit()->SetText("hi ");
    window->InsertItemLink(ItemTableScope::Item(ItemTableScope::kSword, 4, {}));
    Draw();
    const UIWindow* body = window->GetBodyEdit();
    UIWindow* button = ChildWithId(*window, UIItemTagButton::kWindowId);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetY(), body->GetY()) << "the first line, shown first";
    EXPECT_GT(button->GetX(), body->GetX() + 2) << "behind the text before it";
    EXPECT_LT(button->GetX(), body->GetX() + body->GetWidth());

    // Forty lines after the link, and the wheel turned down: the link's line leaves the view.
    std::string text = "hi <Sword [2]>";
    for (int i = 0; i < 40; ++i) {
        text += "\r\nline";
    }
    // The text still holds <Sword [2]>, so the link keeps its control and only its line moves.
    window->GetBodyEdit()->SetText(text);
    Draw();
    window->GetBodyEdit()->OnWheel(-1);
    Draw();
    // A precondition for the rest: if the body had not scrolled, the link would still be in view
    // and the position below would say nothing.
    ASSERT_GT(window->GetBodyEdit()->GetFirstVisibleLine(), 0);
    // Looked up again because the draws since the first lookup may have replaced the control.
    button = ChildWithId(*window, UIItemTagButton::kWindowId);
    ASSERT_NE(button, nullptr);
    // A link out of view is not deleted. Its control is parked at 1000, 1000, beyond the window,
    // so it can come back when its line does.
    EXPECT_EQ(button->GetX(), 1000);
    EXPECT_EQ(button->GetY(), 1000);
}

TEST_F(VamelComposeTest, CloseAndTheWindowManagersReturnStep)
{
    Press(UIVamelComposeWnd::kCloseButton);
    EXPECT_EQ(host.deleted, std::vector<int> { 264 });
    g_clientState.PutMailAttachment(Stack(ItemTableScope::kSword, 11, 2));
    // Taken after the item became an attachment, so the later difference comes from the return
    // alone. A stack of two adds 1, since the count is of entries and not of pieces.
    const int before = g_clientState.GetItemCount();
    // A static call: the window manager's return step needs no compose window and works on the
    // client state alone.
    UIVamelComposeWnd::ReturnAttachmentSlots();
    EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    EXPECT_EQ(g_clientState.GetItemCount(), before + 1);
    // TearDown clears only the attachments and the money, so the returned item has to be removed
    // here.
    g_clientState.ClearInventoryAndEquipment();
}
