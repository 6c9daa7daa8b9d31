// The program's window manager makes the mail reading window for the mail contents reply, and
// the take-items reply reaches it through its interface.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/gamemode.h"
#include "mode/gamemodewindows.h"
#include "mode/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "support/tempinstallroot.h"
#include "ui/uibitmapbutton.h"
#include "ui/uiwindowmgr.h"
#include "windows/uivamelcontentswnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
    g_VamelSystemMgr->AddMail(0, 9, listed);
    {
        CGameModeWindows host(*g_WindowMgr, InstanceCQenConnection());
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        // 0x09EB: tab 0, mail 9, body "hi", no money, one item record (count 2, item 501).
        std::vector<std::uint8_t> contents { 0xEB, 0x09, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0 };
        contents.insert(contents.end(), 8, 0);
        contents.push_back(1);
        contents.insert(contents.end(), { 'h', 'i' });
        std::vector<std::uint8_t> item(SVamelMailItem::kWireBytes, 0);
        item[0] = 2;
        item[2] = 0xF5;
        item[3] = 0x01;
        contents.insert(contents.end(), item.begin(), item.end());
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
