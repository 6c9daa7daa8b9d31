// The program's window manager makes the macro detector for the server's picture stream: the
// announcement (0x0A58), the pieces (0x0A59) and the challenge (0x0A5B) reach it through the
// game mode's pump, and making it closes the option menu and the warp list. An open detector
// stays over a map change and still takes the challenge.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/moderesources.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "programgamemode.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicaptchaimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/uimacrodetectorwnd.h"
#include "windows/windowsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Both tests feed server packets to a game mode and watch the detector window that the global
// window manager makes for them. The first packs a bitmap with zlib, sends it in pieces, checks
// the one reply and then sends the challenge. The second sends the announcement alone, loads a map
// and then sends the challenge. In both, the program mode lives in an inner scope, so it is gone
// before DestroyWindowMgr runs.
TEST(MacroDetectorSetup, ThePictureStreamAndTheChallengeFillAndShowTheDetector)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    std::vector<std::vector<std::uint8_t>> sent;
    SetWindowPacketSender(
        [&sent](std::span<const std::uint8_t> bytes) { sent.emplace_back(bytes.begin(), bytes.end()); });
    constexpr int kChooseWarpWnd = 39;
    // A plain window under the warp list's id is enough, because the test only asks whether that
    // id is still open once the detector is made.
    g_WindowMgr->RegisterWindowClass(kChooseWarpWnd, { [](int) -> UIWindow* {
        auto* window = new UIWindow;
        window->Create(10, 10);
        return window;
    } });
    ASSERT_NE(g_WindowMgr->MakeWindow(kChooseWarpWnd), nullptr);

    const std::vector<std::uint8_t> bitmap
        = WriteBmp8(220, 90, std::vector<std::uint32_t>(256, 0x336699), std::vector<std::uint8_t>(220 * 90, 7), 256);
    std::vector<std::uint8_t> stream(compressBound(uLong(bitmap.size())));
    // compress takes size as the room in the buffer and writes back the bytes it used. The buffer
    // is then cut to that length, because the announcement and the piece loop both count by
    // stream.size().
    uLongf size = uLongf(stream.size());
    ASSERT_EQ(compress(stream.data(), &size, bitmap.data(), uLong(bitmap.size())), Z_OK);
    stream.resize(size);
    {
        SProgramGameMode program;
        const auto receive = [&program](const std::vector<std::uint8_t>& packet) { program.Receive(packet); };

        ByteWriter start;
        // The size travels in 16 bits, so the packed picture must stay below 65536 bytes; 220 * 90
        // pixels of one byte each stay far under that. The bytes 1 to 4 come back in the header of
        // each piece.
        start.U16(0x0A58).U16(std::uint16_t(stream.size())).U8(1).U8(2).U8(3).U8(4);
        receive(start.Data());
        auto* detector = dynamic_cast<UIMacroDetectorWnd*>(g_WindowMgr->GetWindow(UIMacroDetectorWnd::kWindowId));
        ASSERT_NE(detector, nullptr);
        EXPECT_FALSE(detector->IsShown()) << "hidden until the challenge";
        EXPECT_EQ(g_WindowMgr->GetWindow(kChooseWarpWnd), nullptr);

        for (std::size_t at = 0; at < stream.size(); at += 1024) {
            const std::size_t length = std::min(stream.size() - at, std::size_t(1024));
            // The length counts the 8 header bytes too: a full piece is 8 + 1024 = 1032 bytes,
            // 0x0408, written low byte first as 08 04.
            std::vector<std::uint8_t> piece { 0x59, 0x0A, std::uint8_t((8 + length) & 0xFF),
                std::uint8_t((8 + length) >> 8), 1, 2, 3, 4 };
            piece.insert(
                piece.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + length));
            receive(piece);
        }
        EXPECT_EQ(detector->GetImage()->GetBitmap().Width(), 220);
        // The whole list is compared, so exactly one packet, 0x0A5A, may have gone out since the
        // sender was set.
        EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { { 0x5A, 0x0A } }));

        ByteWriter challenge;
        // Three attempts and 90000 milliseconds, which the countdown shows as 1 minute 30.
        challenge.U16(0x0A5B).U8(3).I32(90000);
        receive(challenge.Data());
        EXPECT_TRUE(detector->IsShown());
        EXPECT_EQ(detector->GetAttempts(), 3);
        // The clock may tick between the packet and this read: a loaded machine shows a
        // second less.
        EXPECT_THAT(detector->GetCountdownText(), testing::AnyOf(" 1 : 30", " 1 : 29"));
        EXPECT_EQ(g_WindowMgr->MakeWindow(155), nullptr) << "no option menu over the detector";
    }
    DestroyWindowMgr();
}

TEST(MacroDetectorSetup, AnOpenDetectorStillTakesTheChallengeAfterAMapChange)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    ASSERT_NE(g_WindowMgr->MakeWindow(1), nullptr) << "the chat window, which a map change keeps";
    {
        SProgramGameMode program;
        // 64 bytes are announced and no piece follows, so the detector is open with its picture
        // still incomplete when the map changes.
        program.Receive(ByteWriter().U16(0x0A58).U16(64).U8(1).U8(2).U8(3).U8(4).Data());
        UIWindow* detector = g_WindowMgr->GetWindow(UIMacroDetectorWnd::kWindowId);
        ASSERT_NE(detector, nullptr);

        program.mode.OnInit("yuno.rsw");
        ASSERT_FALSE(program.mode.LoadFailed());
        // Comparing the pointers shows that the same window lived through the load, not a new one
        // made under the same id.
        EXPECT_EQ(g_WindowMgr->GetWindow(UIMacroDetectorWnd::kWindowId), detector);

        program.Receive(ByteWriter().U16(0x0A5B).U8(3).I32(90000).Data());
        EXPECT_TRUE(detector->IsShown());
        EXPECT_EQ(dynamic_cast<UIMacroDetectorWnd*>(detector)->GetAttempts(), 3);
        program.mode.OnExit();
    }
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}
