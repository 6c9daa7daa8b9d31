// The program's window manager makes the mail reading window for the mail contents reply, and
// the take-items reply reaches it through its interface; the inbox made by id runs a mail from
// the list through reading to taking its items, through the mail packet handlers.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmgrhooks.h"
#include "ui/uitestsupport.h"
#include "windows/content/uivamelcontentswnd.h"
#include "windows/content/uivamelinboxwnd.h"
#include "windows/windowsupport.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The tests drive the mail windows with hand-built packets and check the windows, the shared mail
// list in g_VamelSystemMgr and the attachment slots in g_clientState. The first calls the mode's
// handlers directly for a mail already listed. The second finds each handler by packet id and goes
// from the inbox through reading to taking the items, with the outgoing packets and the read
// request recorded on the way. Both the window manager and the mail list must exist before a mail
// window is made, and the windows are destroyed before the list.
TEST(MailWindowSetup, TheContentsReplyMakesTheReadingWindowWithItsItems)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CVamelSystemMgr::CreateInstance());
    g_WindowMgr->SetScreenSize(1024, 768);
    SVamelMailInfo listed;
    listed.m_sender = "Alma";
    listed.m_title = "gift";
    listed.m_attachFlags = CVamelSystemMgr::kItemsAttached;
    // The contents packet carries no title, so the mail has to be listed first under the same tab
    // and id: the window's title "gift" can only come from this entry.
    g_VamelSystemMgr->AddMail(0, 9, listed);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        // 0x09EB: tab 0, mail 9, body "hi", no money, one item record (count 2, item 501).
        std::vector<std::uint8_t> contents { 0xEB, 0x09, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0 };
        // Eight zero bytes are the money and the next byte is the number of item records. The text
        // length, 2, already stands before them, while the text itself follows the count.
        contents.insert(contents.end(), 8, 0);
        contents.push_back(1);
        contents.insert(contents.end(), { 'h', 'i' });
        std::vector<std::uint8_t> item(SVamelMailItem::kWireBytes, 0);
        item[0] = 2;
        // The item id is stored low byte first: F5 01 is 0x01F5, which is 501.
        item[2] = 0xF5;
        item[3] = 0x01;
        contents.insert(contents.end(), item.begin(), item.end());
        // The length can be set only now that the packet is complete. Only its low byte is
        // written, so the packet must stay under 256 bytes.
        contents[2] = std::uint8_t(contents.size());
        mode.OnRecvMailContents(CPacketView(contents));

        auto* window = dynamic_cast<UIVamelContentsWnd*>(g_WindowMgr->GetWindow(UIVamelContentsWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTitle(), "gift");
        ASSERT_EQ(window->GetAttachments().size(), 1u);
        EXPECT_EQ(window->GetAttachments()[0].m_count, 2);
        ASSERT_NE(window->GetTakeItemsButton(), nullptr);

        mode.OnRecvMailItemsTaken(9, 0, 0);
        EXPECT_TRUE(window->GetAttachments().empty());
        EXPECT_FALSE(window->GetTakeItemsButton()->IsShown());
        // The reply also clears the flag on the stored mail, not just the open window's own list.
        EXPECT_EQ(g_VamelSystemMgr->FindMail(0, 9)->m_attachFlags & CVamelSystemMgr::kItemsAttached, 0);

        // Deleting the window empties the attachment slots it showed.
        SItemInfo held;
        held.m_count = 1;
        g_clientState.PutMailAttachment(held);
        g_WindowMgr->DeleteWindow(UIVamelContentsWnd::kWindowId);
        EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
    }
    DestroyWindowMgr();
    CVamelSystemMgr::DestroyInstance();
    g_clientState.ClearMailAttachments();
}

namespace {

using MailBytes = std::vector<std::uint8_t>;

// The packet through the mail handlers' own row; a variable one gets its length first.
void DispatchMailPacket(CGameMode& mode, MailBytes bytes, bool variable)
{
    // The length at offset 2 counts the whole packet, so builders leave 0 there and it is filled
    // in last. A fixed packet such as 0x09F4 already has its mail id at that offset, and patching
    // it would spoil the id.
    if (variable) {
        PatchLeU16(bytes, 2, static_cast<std::uint16_t>(bytes.size()));
    }
    // The id comes low byte first: C2 0A gives 0x0AC2.
    const std::uint16_t id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    const auto rows = MailPacketRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const SGamePacketRow& r) { return r.id == id; });
    // A failed ASSERT leaves only this helper, so the calling test would go on and report its own
    // failures as well.
    ASSERT_NE(row, rows.end()) << id;
    row->handle(mode, CPacketView(bytes));
}

class MailWindowFlow : public HeadlessUi { };

} // namespace

TEST_F(MailWindowFlow, TheInboxReadsAMailAndTakesItsItemsThroughTheHandlers)
{
    // The id needs more than 32 bits: its low half is 5 and its high half is 1. Code that cut it
    // to 32 bits would see mail 5 and fail the checks below.
    constexpr std::int64_t kMailId = 0x1'0000'0005;
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CVamelSystemMgr::CreateInstance());
    g_WindowMgr->SetScreenSize(1024, 768);
    std::vector<MailBytes> sent;
    SetWindowPacketSender([&](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        std::vector<std::intptr_t> readRequest;
        // The hooks are copied and only sendModeMsg is replaced, so the others stay as the program
        // set them. The new one notes the read request and still passes each message to the mode.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [&](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) {
            if (message == GMSG_REQ_MAIL_READ) {
                readRequest = { v1, v2 };
            }
            return mode.SendMsg(message, v1, v2, v3, v4);
        };
        g_WindowMgr->SetHooks(std::move(hooks));

        auto* inbox = dynamic_cast<UIVamelInboxWnd*>(g_WindowMgr->MakeWindow(UIVamelInboxWnd::kWindowId));
        ASSERT_NE(inbox, nullptr);
        // Making the inbox is enough to send its request: id 0x0AC0 in 26 bytes, the rest zero.
        MailBytes open(26, 0);
        open[0] = 0xC0;
        open[1] = 0x0A;
        EXPECT_EQ(sent, std::vector<MailBytes> { open });

        // 0x0AC2, the last part: one mail of tab 0 with items, a day left.
        ByteWriter list;
        list.U16(0x0AC2).U16(0).U8(1);
        list.U8(0).U64(std::uint64_t(kMailId)).U8(0).U8(CVamelSystemMgr::kItemsAttached).Fixed("Alma", 24);
        list.I32(86400).U16(4).Bytes("gift");
        DispatchMailPacket(mode, list.Data(), true);
        // The inbox is drawn again before its row is read, here and after the items are taken, so
        // that the checks see the row as the latest packet leaves it.
        inbox->Invalidate();
        ComposeTopLevel(*inbox);
        ASSERT_EQ(inbox->Row(0).mailId, kMailId);
        EXPECT_EQ(inbox->Row(0).titleButton->GetCaption(), "gift");
        EXPECT_EQ(inbox->Row(0).attachmentIcon, "icon_item.bmp");

        inbox->SendMsg(nullptr, UITextButton::kLeftClickMsg, UIVamelInboxWnd::kTitleButton, 0, 0, 0);
        EXPECT_EQ(readRequest, (std::vector<std::intptr_t> { kMailId, 0 }));

        // 0x09EB: tab 0, the mail, body "hi", no money, two item records.
        ByteWriter contents;
        contents.U16(0x09EB).U16(0).U8(0).U64(std::uint64_t(kMailId)).U16(2).U64(0).U8(2).Bytes("hi");
        for (const std::uint32_t itemId : { 501u, 502u }) {
            // A record starts with a 2-byte count and a 4-byte item id; zeros fill the rest up to
            // its fixed size.
            contents.U16(1).U32(itemId).Zeros(SVamelMailItem::kWireBytes - 6);
        }
        DispatchMailPacket(mode, contents.Data(), true);
        auto* reading = dynamic_cast<UIVamelContentsWnd*>(g_WindowMgr->GetWindow(UIVamelContentsWnd::kWindowId));
        ASSERT_NE(reading, nullptr);
        ASSERT_EQ(reading->GetAttachments().size(), 2u);
        EXPECT_EQ(reading->GetAttachments()[1].ItemIdNumber(), 502);

        // Earlier requests, the inbox's among them, are dropped so that the comparison below sees
        // the take request alone.
        sent.clear();
        reading->SendMsg(nullptr, 6, UIVamelContentsWnd::kTakeItemsButton, 0, 0, 0);
        // After the id 0x09F3 come the eight bytes of the mail id, low half 5 and high half 1, and
        // one last zero byte.
        EXPECT_EQ(sent, (std::vector<MailBytes> { { 0xF3, 0x09, 5, 0, 0, 0, 1, 0, 0, 0, 0 } }));

        // 0x09F4: the items were taken.
        ByteWriter taken;
        taken.U16(0x09F4).U64(std::uint64_t(kMailId)).U8(0).U8(0);
        DispatchMailPacket(mode, taken.Data(), false);
        EXPECT_TRUE(reading->GetAttachments().empty());
        EXPECT_FALSE(reading->GetTakeItemsButton()->IsShown());
        inbox->Invalidate();
        ComposeTopLevel(*inbox);
        // Taking the items removes the icon but leaves the mail in the list.
        EXPECT_EQ(inbox->Row(0).mailId, kMailId);
        EXPECT_TRUE(inbox->Row(0).attachmentIcon.empty());
    }
    DestroyWindowMgr();
    CVamelSystemMgr::DestroyInstance();
    g_clientState.ClearMailAttachments();
}
