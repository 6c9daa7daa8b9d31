// The mail windows as a map server fills them: the mailbox with the test server's letter and
// the other mails a player finds in its three tabs (read and unread, money and items attached,
// a returned one, a long sender and title, more than one page), the letter opened for reading,
// and the compose window with a confirmed receiver, attachments and money.
#include "galleryscenes_f8.h"

#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl_currency.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/window/uiwindow.h"
#include "windows/content/uivamelcomposewnd.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/content/uivamelinboxwnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace f8 {
namespace {

constexpr int kInbox = 263;
constexpr int kCompose = 264;
constexpr int kContents = 265;
constexpr std::int16_t kMailCountStatus = 824;
constexpr std::int32_t kDay = 24 * 3600;

// The test server's letter (tools/testserver/scenarios/town-social.json): mail 7001 from
// Tamsin with an apple attached.
constexpr std::int64_t kLetterId = 7001;
constexpr const char* kLetterSender = "Tamsin";
constexpr const char* kLetterTitle = "Welcome to town";
constexpr const char* kLetterBody = "A small gift for a new neighbour.";
constexpr std::uint32_t kLetterItem = 512;

struct SMail {
    std::uint8_t tab;
    std::int64_t id;
    std::uint8_t read;
    std::uint8_t flags;
    const char* sender;
    std::int32_t secondsLeft;
    const char* title;
};

// The mailbox of a player some weeks into the game: the letter and six more in the normal tab
// (seven: two pages), a notice and a returned mail.
const std::vector<SMail> kMailbox = {
    { 0, kLetterId, 0, CVamelSystemMgr::kItemsAttached, kLetterSender, 30 * kDay, kLetterTitle },
    { 0, 7002, 1, CVamelSystemMgr::kMoneyAttached, "Corvin", 12 * kDay, "Your share of the hunt" },
    { 0, 7003, 0, CVamelSystemMgr::kMoneyAttached | CVamelSystemMgr::kItemsAttached, "Wren", 5 * kDay,
        "Potions and coins for the road" },
    { 0, 7004, 1, 0, kLongName, 20 * 3600, "A title long enough to be cut before the end of its row" },
    { 0, 7005, 1, 0, "Field Keeper", 3 * kDay, "<NR>The field market opens at dawn" },
    { 0, 7006, 0, 0, "Ash", 50 * 60, "See you at the pond" },
    { 0, 7007, 1, 0, "Bram", 28 * kDay, "An old letter" },
    { 1, 6001, 0, 0, "Sample Hall", 9 * kDay, "The festival in the hall" },
    { 2, 5001, 1, CVamelSystemMgr::kItemsAttached, "Tamsin", 2 * kDay, "Lost gloves" },
};

// The list of every tab (0x0AC2), in one last part.
ByteWriter MailboxList(const std::vector<SMail>& mails)
{
    ByteWriter packet;
    packet.U16(0x0AC2).U16(0).U8(1);
    for (const SMail& mail : mails) {
        const std::string title = mail.title;
        packet.U8(mail.tab)
            .U64(std::uint64_t(mail.id))
            .U8(mail.read)
            .U8(mail.flags)
            .Fixed(mail.sender, 24)
            .I32(mail.secondsLeft)
            .U16(std::uint16_t(title.size()))
            .Bytes(title);
    }
    return packet;
}

// One attachment record of the contents reply (59 bytes).
void MailItem(ByteWriter& packet, std::uint32_t itemId, std::uint16_t count, std::uint8_t type)
{
    packet.U16(count).U32(itemId).U8(1).U8(0).U8(0).Zeros(16).U32(0).U8(type).U16(0).I16(0).Zeros(25);
}

// The mails the scene listed are gone again after its picture, and the attachment slots empty.
void ForgetMailbox(CGalleryStage& stage)
{
    AfterPicture(stage, [] {
        if (g_VamelSystemMgr) {
            g_VamelSystemMgr->Clear();
            g_VamelSystemMgr->m_mailCount = 0;
        }
        g_clientState.ClearMailAttachments();
    });
}

// The number of mails the inbox header shows: the server sends it as the second value of the
// own character's status 824 (0x0983).
void ReceiveMailCount(CGalleryStage& stage, std::int32_t count)
{
    ByteWriter packet;
    packet.U16(0x0983).I16(kMailCountStatus).U32(std::uint32_t(g_clientState.m_accountId)).U8(1).U32(0).U32(0);
    packet.I32(0).I32(count).I32(0);
    Receive(stage, packet);
}

// The road's test server answers the mailbox's open request with an empty list, which puts the
// inbox back on its first page; the scene waits for that answer (at most a few seconds) so that
// what it does afterwards stays.
void AwaitMailboxAnswer(CGalleryStage& stage)
{
    constexpr std::uint32_t kWaitMs = 3000;
    const std::uint32_t start = plat::Ms32();
    while (g_VamelSystemMgr && g_VamelSystemMgr->m_listComplete == 0 && plat::Ms32() - start < kWaitMs) {
        plat::SleepMs(5);
        stage.Mode().ProcessPackets();
    }
}

// The mailbox as the player opens it and the server answers.
UIVamelInboxWnd* OpenMailbox(CGalleryStage& stage, const std::vector<SMail>& mails)
{
    ForgetMailbox(stage);
    ReceiveMailCount(stage, std::int32_t(mails.size()));
    stage.MakeWindow(kInbox);
    AwaitMailboxAnswer(stage);
    ReceiveVariable(stage, MailboxList(mails));
    return dynamic_cast<UIVamelInboxWnd*>(g_WindowMgr->GetWindow(kInbox));
}

// The reading window of a mail as the contents reply (0x09EB) opens it.
void ReadMail(CGalleryStage& stage, std::uint8_t tab, std::int64_t id, const std::string& body, std::int64_t money,
    const std::vector<std::uint32_t>& items)
{
    ByteWriter packet;
    packet.U16(0x09EB).U16(0).U8(tab).U64(std::uint64_t(id)).U16(std::uint16_t(body.size())).U64(std::uint64_t(money));
    packet.U8(std::uint8_t(items.size())).Bytes(body);
    for (const std::uint32_t item : items) {
        MailItem(packet, item, item == 501 ? 5 : 1, 0);
    }
    ReceiveVariable(stage, packet);
}

void AddInboxScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kInbox, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        if (!OpenMailbox(stage, kMailbox)) {
            why = "the mailbox did not open";
        }
        return Opened(kInbox, why);
    });
    Add(scenes, kInbox, "one-mail", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        OpenMailbox(stage, { kMailbox.front() });
        return Opened(kInbox, why);
    });
    // Two rows ticked: the buttons act on the selection.
    Add(scenes, kInbox, "selected", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIVamelInboxWnd* inbox = OpenMailbox(stage, kMailbox);
        if (!inbox) {
            return Opened(kInbox, why);
        }
        inbox->OnDraw();
        for (const int row : { 1, 3 }) {
            if (UICheckBox* box = inbox->Row(row).checkBox) {
                box->SetCheck(1);
            }
        }
        return inbox;
    });
    Add(scenes, kInbox, "next-page", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        OpenMailbox(stage, kMailbox);
        Tell(kInbox, 6, UIVamelInboxWnd::kNextPageButton);
        return Opened(kInbox, why);
    });
    // The returned tab, chosen by its radio.
    Add(scenes, kInbox, "returned", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        if (UIVamelInboxWnd* inbox = OpenMailbox(stage, kMailbox)) {
            inbox->GetTabRadio(2)->OnLBtnDown(1, 1);
        }
        return Opened(kInbox, why);
    });
    // Every mail from the sender "Tamsin", in the search results tab.
    Add(scenes, kInbox, "search", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        if (UIVamelInboxWnd* inbox = OpenMailbox(stage, kMailbox)) {
            inbox->GetSenderSearchRadio()->OnLBtnDown(1, 1);
            inbox->GetSearchEdit()->SetText(kLetterSender);
            Tell(kInbox, 6, UIVamelInboxWnd::kSearchButton);
        }
        return Opened(kInbox, why);
    });
}

void AddContentsScenes(std::vector<SGalleryScene>& scenes)
{
    // The test server's letter as its contents reply gives it.
    Add(scenes, kContents, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenMailbox(stage, kMailbox);
        ReadMail(stage, 0, kLetterId, kLetterBody, 0, { kLetterItem });
        return Opened(kContents, why);
    });
    // A body written in the compose window: its line break is the CR LF that Enter types.
    Add(scenes, kContents, "money-and-items", [](CGalleryStage& stage, std::string& why) {
        OpenMailbox(stage, kMailbox);
        ReadMail(stage, 0, 7003,
            "Here are five potions and some coins for the road.\r\nTake care on the field, and write when you reach "
            "the hall.",
            1250000, { 501, kLetterItem, 909 });
        return Opened(kContents, why);
    });
    // A mail that takes no reply: its marker is gone from the title and the reply is greyed.
    Add(scenes, kContents, "no-reply", [](CGalleryStage& stage, std::string& why) {
        OpenMailbox(stage, kMailbox);
        ReadMail(stage, 0, 7005, "Traders from the whole field meet at dawn.", 0, {});
        return Opened(kContents, why);
    });
    Add(scenes, kContents, "long-name", [](CGalleryStage& stage, std::string& why) {
        OpenMailbox(stage, kMailbox);
        ReadMail(stage, 0, 7004, "A letter from someone with a very long name.", 0, {});
        return Opened(kContents, why);
    });
}

// The compose window opened by the server's reply to the write request (0x0A12).
void OpenCompose(CGalleryStage& stage, const char* receiver)
{
    ForgetMailbox(stage);
    ByteWriter packet;
    packet.U16(0x0A12).Fixed(receiver, 24).U8(1);
    Receive(stage, packet);
}

// The receiver check's answer (0x0A51) for the partner of the social scenario.
void ConfirmReceiver(CGalleryStage& stage, const char* name)
{
    ByteWriter packet;
    packet.U16(0x0A51).U32(150101).U16(4).U16(24).Fixed(name, 24);
    Receive(stage, packet);
}

// The add-attachment reply (0x0A05) of an inventory stack.
void Attach(CGalleryStage& stage, std::int16_t index, std::uint32_t itemId, std::uint16_t amount, std::uint16_t weight)
{
    ByteWriter packet;
    packet.U16(0x0A05).U8(0).I16(index).U16(amount).U32(itemId).U8(0).U8(1).U8(0).U8(0).Zeros(16).Zeros(25);
    packet.U16(weight).U8(0).U32(0);
    Receive(stage, packet);
}

void AddComposeScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kCompose, "filled", [](CGalleryStage& stage, std::string& why) {
        OpenCompose(stage, kLetterSender);
        return Opened(kCompose, why);
    });
    // The receiver confirmed, a title and a body written, two stacks attached and money.
    Add(scenes, kCompose, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        FillInventory(stage, { { 2, 501, 0, 12 }, { 3, 512, 0, 30 } });
        SetOwnMoney(stage, 98765);
        OpenCompose(stage, kLetterSender);
        ConfirmReceiver(stage, kLetterSender);
        Attach(stage, 2, 501, 5, 35);
        Attach(stage, 3, 512, 10, 50);
        auto* compose = dynamic_cast<UIVamelComposeWnd*>(g_WindowMgr->GetWindow(kCompose));
        if (!compose) {
            return Opened(kCompose, why);
        }
        compose->GetTitleEdit()->SetText("Thank you for the apple");
        compose->GetBodyEdit()->SetText("The apple was sweet. Here are potions for your next walk around the pond.");
        compose->GetMoneyEdit()->SetText("1000");
        return compose;
    });
    // More money asked to send than the character holds: the fee and the icons turn red.
    Add(scenes, kCompose, "too-much-money", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        FillInventory(stage, { { 2, 501, 0, 12 } });
        SetOwnMoney(stage, 3000);
        OpenCompose(stage, kLetterSender);
        ConfirmReceiver(stage, kLetterSender);
        Attach(stage, 2, 501, 5, 35);
        if (auto* compose = dynamic_cast<UIVamelComposeWnd*>(g_WindowMgr->GetWindow(kCompose))) {
            compose->GetMoneyEdit()->SetText("5000");
        }
        return Opened(kCompose, why);
    });
    Add(scenes, kCompose, "long-name", [](CGalleryStage& stage, std::string& why) {
        OpenCompose(stage, kLongName);
        ConfirmReceiver(stage, kLongName);
        return Opened(kCompose, why);
    });
}

} // namespace

void AddMailScenes(std::vector<SGalleryScene>& scenes)
{
    AddInboxScenes(scenes);
    AddContentsScenes(scenes);
    AddComposeScenes(scenes);
}

} // namespace f8
