// The server's picture over the world through the program's wiring: the cut-in packet reaches
// the game mode, which asks the program's own window manager for the illustration window.
#include "app/windowmgrsetup.h"

#include "mode/moderesources.h"
#include "net/qenconnection.h"
#include "programgamemode.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void WriteInterfaceBitmap(const TempInstallRoot& root, const std::string& rest, int width, int height)
{
    const std::vector<std::uint8_t> bytes
        = WriteBmp24(width, height, std::vector<std::uint32_t>(std::size_t(width * height), 0x112233));
    root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/") / rest, std::string(bytes.begin(), bytes.end()));
}

// A picture shown at the bottom of the screen and then, the same one, centred with its title bar:
// the window grows by the bar, so the whole picture stands below it.
TEST(IllustrationRoad, TheSamePictureAskedWithATitleBarGrowsByTheBar)
{
    const SSmallMapInstall install;
    WriteInterfaceBitmap(install.root, "Illust/pic.bmp", 300, 400);
    WriteInterfaceBitmap(install.root, "basic_interface/titlebar_left.bmp", 10, 17);
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnInit("yuno.rsw");
        EXPECT_FALSE(mode.LoadFailed());
        const auto cutIn = [&](std::uint8_t position) {
            EXPECT_TRUE(InstanceCQenConnection().InjectReceived(ByteWriter().U16(0x01B3).Fixed("pic", 64).U8(position).Data()));
            clock.AdvanceMs(16);
            mode.OnUpdate();
            g_WindowMgr->OnProcess();
            const UIWindow* window = g_WindowMgr->GetWindow(78);
            return window ? window->GetHeight() : 0;
        };
        EXPECT_EQ(cutIn(1), 400);
        EXPECT_EQ(cutIn(3), 400 + 17);
        EXPECT_EQ(cutIn(1), 400);
        mode.OnExit();
    }
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}

} // namespace
