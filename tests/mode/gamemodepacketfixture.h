#pragma once

#include "appmode/modemgr.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemode.h"
#include "recordinggamehost.h"
#include "state/clientstate.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// A game mode that has not entered a map (no world, no view) over a recording host whose
// connection takes injected bytes, for the packet handlers; a manual clock just below the
// wrap, the account login at its start.
class GameModePacketFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ReplayPlaying = false;
        g_clientState.m_login.acceptTimeMs = clock.Ms32();
        CGamePacketPump::ResetPlayTimeNotice();
        mode = std::make_unique<CGameMode>(host, modeMgr);
    }
    void TearDown() override
    {
        mode.reset();
        g_ReplayPlaying = false;
        g_clientState.m_login.acceptTimeMs = 0;
    }

    // Bytes as the map server sends them, dispatched in one frame of the pump.
    void Deliver(std::initializer_list<std::uint8_t> bytes)
    {
        ASSERT_TRUE(host.connection.InjectReceived(std::vector<std::uint8_t>(bytes)));
        mode->ProcessPackets();
        EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    }

    void Deliver(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(host.connection.InjectReceived(bytes));
        mode->ProcessPackets();
        EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    }

    ManualClock clock { 0xFFFF0000u };
    ScopedClock scopedClock { clock };
    CRecordingGameHost host;
    CModeMgr modeMgr;
    std::unique_ptr<CGameMode> mode;
};
