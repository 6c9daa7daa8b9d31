// The program's window manager makes the macro reporter when the server asks for it (0x0A38
// kind 3) at its place, hands it its record, and the server's suspects (0x0A6D) that the world
// shows as players reach its list through the game mode's pump.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "programgamemode.h"
#include "support/bytewriter.h"
#include "support/quietgamemodeview.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/uimacroreporterwnd.h"
#include "windows/character/uimacrouserinfownd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A world in which one account id stands as a player.
class SuspectWorldView : public QuietGameModeView {
public:
    std::optional<int> FindPcByAid(std::uint32_t aid) const override
    {
        return aid == 2000001 ? std::optional<int>(7) : std::nullopt;
    }
};

} // namespace

TEST(MacroReporterSetup, TheServersRequestOpensTheReporterAndItsSuspectsReachIt)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        const SuspectWorldView world;
        SProgramGameMode program;
        const auto receive = [&program](const std::vector<std::uint8_t>& packet) { program.Receive(packet); };
        receive(ByteWriter().U16(0x0A38).U8(3).Data());
        auto* reporter = dynamic_cast<UIMacroReporterWnd*>(g_WindowMgr->GetWindow(UIMacroReporterWnd::kWindowId));
        ASSERT_NE(reporter, nullptr);
        EXPECT_TRUE(reporter->IsShown());
        EXPECT_EQ(reporter->GetWidth(), 209);
        EXPECT_EQ(reporter->GetHeight(), 308);
        EXPECT_EQ(reporter->GetX(), 1024 - 259);
        EXPECT_EQ(g_WindowMgr->Layout().Record(UIMacroReporterWnd::kWindowId)->more[0], 1)
            << "reopened at the next map entry";

        receive(ByteWriter().U16(0x0A6D).U16(12).U32(2000001).U32(3000).Data());
        ASSERT_EQ(reporter->GetEntries().size(), 1u) << "only the player the world shows";
        EXPECT_EQ(reporter->GetEntries()[0].accountId, 2000001u);

        const UIWindow* info = g_WindowMgr->MakeWindow(UIMacroUserInfoWnd::kWindowId);
        ASSERT_NE(dynamic_cast<const UIMacroUserInfoWnd*>(info), nullptr);
        EXPECT_EQ(info->GetWidth(), 200);
        EXPECT_EQ(info->GetHeight(), 37);
    }
    DestroyWindowMgr();
}
