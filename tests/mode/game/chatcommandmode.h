#pragma once

#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemode.h"
#include "recordinggamehost.h"
#include "state/clientstate.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A game mode whose message entry records the messages it is sent instead of carrying them
// out ("id v1 v2 v3", a text value as its text), except message 42, which it records and runs.
class CChatCommandMode final : public CGameMode {
public:
    using CGameMode::CGameMode;

    std::intptr_t SendMsg(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0, std::intptr_t value3 = 0,
        std::intptr_t value4 = 0) override
    {
        std::string row = std::to_string(message);
        const auto text = [](std::intptr_t value) {
            return std::string(value == 0 ? "" : reinterpret_cast<const char*>(value));
        };
        row += " " + (kTextMessages.contains(message) ? text(value1) : std::to_string(value1));
        row += " " + std::to_string(value2) + " " + std::to_string(value3);
        messages.push_back(row);
        if (message == GMSG_RUN_CHAT_COMMAND) {
            return CGameMode::SendMsg(message, value1, value2, value3, value4);
        }
        return 0;
    }

    // The messages whose first value is the address of a text (for 177 and 178 a zero-filled
    // 24-byte name field, which the tests fill with shorter names).
    static inline const std::set<int> kTextMessages = { 11, 58, 59, 62, 91, 92, 106, 112, 155, 156, 157, 158, 161,
        177, 178, 261, 267, 284, 315 };
    std::vector<std::string> messages;
};

// The recording mode over a recording host, without a map; a manual clock.
class ChatCommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ReplayPlaying = false;
        mode = std::make_unique<CChatCommandMode>(host, modeMgr);
    }
    void TearDown() override { mode.reset(); }

    // Runs a command with its texts; the messages it sent.
    std::vector<std::string> Run(int id, std::array<std::string, 3> args = {})
    {
        mode->messages.clear();
        host.log.clear();
        mode->ExecuteChatCommand(id, &args);
        return mode->messages;
    }

    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    CRecordingGameHost host;
    CModeMgr modeMgr;
    std::unique_ptr<CChatCommandMode> mode;
};
