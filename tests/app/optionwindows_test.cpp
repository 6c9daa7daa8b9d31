// The program's window manager makes the option and hotkey windows by their ids.
#include "app/windowmgrsetup.h"
#include "state/clientstate.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/uibattlemsgoptionwnd.h"
#include "windows/hud/uiescoptionwnd.h"
#include "windows/hud/uihotkeywnd.h"

#include <gtest/gtest.h>

// Each window is requested by its id and cast to its expected class; the cast gives null if the
// factory made another type, so the checks cover the class as well as the creation.
TEST(OptionWindows, TheFactoryMakesTheEscapeMenuTheBattleMessageOptionsAndTheHotkeySettings)
{
    TempInstallRoot root;
    // The script is loaded before the windows are made and reports a hotkey list size of 0 for
    // every page.
    ASSERT_EQ(OpenStateLua(g_clientState,
                  "function GetWindowInfo(id) return 480, 400, 272, 184 end\n"
                  "function GetOriginalHotKeyListSize(page) return 0 end\n"),
        "");
    ASSERT_TRUE(CreateWindowMgr());
    EXPECT_NE(dynamic_cast<UIEscOptionWnd*>(g_WindowMgr->MakeWindow(UIEscOptionWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIBattleMsgOptionWnd*>(g_WindowMgr->MakeWindow(UIBattleMsgOptionWnd::kWindowId)), nullptr);
    auto* hotkeys = dynamic_cast<UIHotKeyWnd*>(g_WindowMgr->MakeWindow(UIHotKeyWnd::kWindowId));
    ASSERT_NE(hotkeys, nullptr);
    EXPECT_EQ(g_WindowMgr->GetSlot(UIHotKeyWnd::kWindowId), hotkeys) << "the key capture reaches it through its slot";
    DestroyWindowMgr();
    // The bridge belongs to the global client state and would otherwise outlast this test.
    g_clientState.m_luaBridge.reset();
}
