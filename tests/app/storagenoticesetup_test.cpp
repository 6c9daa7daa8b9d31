// The guild storage's closing notice, over the program's window manager: while the player still
// has another box to answer, that box shows the notice instead, so the notice is never lost.
#include "app/windowmgrsetup.h"
#include "gamedata/msgstringtable.h"
#include "programgamemode.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uitextviewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StorageNoticeSetup, TheClosingNoticeTakesOverTheBoxThatWaits)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        std::vector<std::string> shown;
        int frames = 0;
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.runModeFrame = [&] {
            if (++frames == 1) {
                program.Receive(ByteWriter().U16(0x09BF).I16(2).Data());
                if (auto* box = dynamic_cast<UIMessageBox*>(g_WindowMgr->GetCurrentMsgBox())) {
                    shown = box->Viewer()->GetItems();
                    box->SendMsg(nullptr, 6, UIMessageBox::kNoButton, 0, 0, 0);
                }
            }
            g_WindowMgr->OnProcess(SMouseFrame {});
            return frames < 100;
        };
        g_WindowMgr->SetHooks(hooks);

        g_WindowMgr->ShowMsgBox("first", 2, "Title", 280, 120);
        EXPECT_EQ(shown, (std::vector<std::string> { GetMsgString(2549) }));
    }
    DestroyWindowMgr();
}

} // namespace
