/*
 * Sends the mode the toggle message for the gauge under the own player and follows the window by
 * its serial, which is 0 while the mode holds none.
 */
#include "actorworldpacketfixture.h"
#include "appmode/modemsg.h"
#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "ui/controls/uiplayergage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PlayerGaugeTest = ActorWorldPacketFixture;

TEST_F(PlayerGaugeTest, TheToggleMakesTheGaugeUnderThePlayerAndDeletesItAgain)
{
    // The gauge is centred under the player: 100 minus half its width of 60 gives x 70, and at
    // scale 1.5 its top lies 18 below the player's screen y of 200.
    player->m_screenX = 100;
    player->m_screenY = 200;
    player->m_scale = 1.5f;
    mode->SendMsg(GMSG_TOGGLE_PLAYER_GAUGE, 0, 0, 0);
    const std::uint32_t serial = mode->PlayerGaugeSerial();
    ASSERT_NE(serial, 0u);
    EXPECT_EQ(host.Count("add window " + std::to_string(serial) + " under all"), 1);
    auto* gauge = dynamic_cast<UIPlayerGage*>(host.FindWindowBySerial(serial));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetX(), 70);
    EXPECT_EQ(gauge->GetY(), 218);
    EXPECT_EQ(gauge->GetWidth(), 60);
    EXPECT_EQ(gauge->GetHeight(), 9);

    mode->SendMsg(GMSG_TOGGLE_PLAYER_GAUGE, 0, 0, 0);
    EXPECT_EQ(host.Count("delete serial " + std::to_string(serial)), 1);
    EXPECT_EQ(mode->PlayerGaugeSerial(), 0u);

    // A gauge that is gone already (the window list was emptied) is made anew, not deleted.
    mode->SendMsg(GMSG_TOGGLE_PLAYER_GAUGE, 0, 0, 0);
    const std::uint32_t second = mode->PlayerGaugeSerial();
    // Emptying the host's list leaves the mode with a serial that finds no window, so the next
    // toggle has to make a gauge with a new serial.
    host.madeWindows.clear();
    mode->SendMsg(GMSG_TOGGLE_PLAYER_GAUGE, 0, 0, 0);
    EXPECT_EQ(host.Count("delete serial " + std::to_string(second)), 0);
    EXPECT_NE(mode->PlayerGaugeSerial(), 0u);
    EXPECT_NE(mode->PlayerGaugeSerial(), second);
}

} // namespace
