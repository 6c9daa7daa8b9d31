// The pet information window, as the program's window manager makes it, follows the pet as the
// server changes it: its intimacy text and bar show the new band at once, and its name control
// the name the pet is given.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl2.h"
#include "windows/companions/uipetinfownd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace {

constexpr std::uint32_t kPetSetupPetId = 77;

// A game mode over the program's window manager with the own pet out (the window needs one).
class PetInfoSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_petInfo.job = 1002;
        g_clientState.m_petAid = static_cast<int>(kPetSetupPetId);
        host = std::make_unique<CGameModeWindows>(*g_WindowMgr, InstanceCQenConnection());
        mode = std::make_unique<CGameMode>(*host, modeMgr);
    }
    void TearDown() override
    {
        mode.reset();
        host.reset();
        g_clientState.m_petAid = 0;
        g_clientState.m_petInfo = SPetInfo {};
        DestroyWindowMgr();
    }
    // Runs the handler row of the packet's id from the rows of one theme.
    void Run(std::span<const SGamePacketRow> rows, const ByteWriter& packet)
    {
        const auto id = static_cast<std::uint16_t>(packet.Data()[0] | (packet.Data()[1] << 8));
        const auto row = std::find_if(rows.begin(), rows.end(), [id](const SGamePacketRow& r) { return r.id == id; });
        ASSERT_NE(row, rows.end());
        row->handle(*mode, CPacketView(packet.Data()));
    }

    const TempInstallRoot root;
    CModeMgr modeMgr;
    std::unique_ptr<CGameModeWindows> host;
    std::unique_ptr<CGameMode> mode;
};

TEST_F(PetInfoSetup, AnIntimacyChangeRebuildsTheOpenWindowsTextAndBar)
{
    auto* window = dynamic_cast<UIPetInfoWnd*>(g_WindowMgr->MakeWindow(UIPetInfoWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetIntimacyMsg(), 672);

    Run(CompanionPacketRows(), ByteWriter().U16(0x01A4).I8(1).U32(kPetSetupPetId).I32(800));
    EXPECT_EQ(g_clientState.m_petInfo.intimacy, 800);
    EXPECT_EQ(window->GetIntimacyMsg(), 674);
    EXPECT_EQ(window->GetBarPercent(), 33); // (800 - 750) / 150, truncated
}

TEST_F(PetInfoSetup, TheOwnPetsNameReachesTheOpenWindowsNameControl)
{
    auto* window = dynamic_cast<UIPetInfoWnd*>(g_WindowMgr->MakeWindow(UIPetInfoWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->NameEdit(), nullptr);

    Run(ActorMovePacketRows(), ByteWriter().U16(0x0095).U32(kPetSetupPetId).Fixed("Poring", 24));
    EXPECT_EQ(g_clientState.m_petInfo.name.Get(), "Poring");
    EXPECT_EQ(window->NameEdit()->GetText(), "Poring");
    // Another actor's name leaves the pet's alone.
    Run(ActorMovePacketRows(), ByteWriter().U16(0x0095).U32(kPetSetupPetId + 1).Fixed("Lunatic", 24));
    EXPECT_EQ(window->NameEdit()->GetText(), "Poring");
}

} // namespace
