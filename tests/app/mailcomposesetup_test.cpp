// The program's window manager makes the mail compose window for the open-compose reply; the
// receiver reply and a shift-clicked item reach it, deleting it returns the attachments, and
// while it is open the dialogs of non-player characters refuse the talk.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "gamedata/iteminfo.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/uitextviewer.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/text/uiitemtagonmail.h"
#include "windows/content/uivamelcomposewnd.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/dialogs/uisaydialogwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(MailComposeSetup, TheOpenReplyMakesTheComposeWindowThatTakesLinksAndReturnsAttachments)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvMailWriteOpen("Alma", 1);
        auto* window = dynamic_cast<UIVamelComposeWnd*>(g_WindowMgr->GetWindow(UIVamelComposeWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetReceiverEdit()->GetText(), "Alma");
        EXPECT_EQ(g_WindowMgr->GetFocusEdit(), window->GetBodyEdit());

        mode.OnRecvMailReceiverInfo(150002, 4001, 12, "Alma");
        EXPECT_EQ(window->GetReceiverCharId(), 150002u);
        EXPECT_EQ(window->GetConfirmedEdit()->GetText(), "Alma");

        // A shift-click while the body (474) has the focus links the item into the body.
        SItemInfo item;
        item.SetItemId(501);
        item.m_isIdentified = 1;
        RouteItemLinkToFocus(item);
        ASSERT_NE(window->GetItemTags(), nullptr);
        EXPECT_EQ(window->GetItemTags()->GetRecords().size(), 1u);

        SItemInfo held;
        held.SetItemId(501);
        held.m_index = 5;
        held.m_count = 2;
        g_clientState.PutMailAttachment(held);
        const int before = g_clientState.GetItemCount();
        g_WindowMgr->DeleteWindow(UIVamelComposeWnd::kWindowId);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIVamelComposeWnd::kWindowId), nullptr);
        EXPECT_EQ(g_clientState.CountMailAttachments(), 0);
        EXPECT_EQ(g_clientState.GetItemCount(), before + 1);
    }
    DestroyWindowMgr();
    g_clientState.ClearInventoryAndEquipment();
    g_clientState.ClearMailAttachments();
}

// A non-player character's text that arrives while a mail is being written is refused; once
// the compose window is closed the talk goes on.
TEST(MailComposeSetup, TheNpcDialogRefusesTheTalkWhileAMailIsWritten)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        const std::vector<std::uint8_t> say = ByteWriter().U16(0x00B4).U16(13).U32(77).Fixed("Hello", 5).Data();
        const auto sayLines = [] {
            auto* dialog = dynamic_cast<UISayDialogWnd*>(g_WindowMgr->GetWindow(UISayDialogWnd::kWindowId));
            return dialog ? dialog->GetViewer()->GetItems().size() : 0u;
        };

        mode.OnRecvMailWriteOpen("Alma", 1);
        EXPECT_EQ(GetUIHost().GetMember(EHostMember::MailWindow), g_WindowMgr->GetWindow(UIVamelComposeWnd::kWindowId));
        mode.OnRecvNpcSay(CPacketView(say));
        EXPECT_EQ(sayLines(), 0u);

        g_WindowMgr->DeleteWindow(UIVamelComposeWnd::kWindowId);
        EXPECT_EQ(GetUIHost().GetMember(EHostMember::MailWindow), nullptr);
        mode.OnRecvNpcSay(CPacketView(say));
        EXPECT_EQ(sayLines(), 1u);
    }
    DestroyWindowMgr();
}
