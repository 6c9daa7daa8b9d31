#pragma once

#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The actor-world packet fixture over a temporary install root whose message table gives each
// message its number ("m1018"), or the text a test names; the service type is put back and the
// host's window probes dropped after each test.
class InfoPacketFixture : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        savedService = GetClientInfo().serviceType;
        LoadMessages({});
    }
    void TearDown() override
    {
        host.windowObjects.clear();
        host.existingWindows.clear();
        host.onWindowMsg = nullptr;
        root.reset();
        LoadMsgStringTable();
        Info().serviceType = savedService;
        ActorWorldPacketFixture::TearDown();
    }
    // Message texts by number; the others read "m<number>".
    void LoadMessages(const std::map<int, std::string>& texts)
    {
        std::string table;
        for (int id = 0; id < kMsgStringCount; ++id) {
            const auto own = texts.find(id);
            table += (own != texts.end() ? own->second : "m" + std::to_string(id)) + "#";
        }
        root->WriteFile("data/msgStringTable.txt", table);
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
    }
    static SClientInfo& Info() { return const_cast<SClientInfo&>(GetClientInfo()); }
    // The host's lines for one delivered packet.
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        host.log.clear();
        actorLog.clear();
        Deliver(packet);
        return host.log;
    }

    std::optional<TempInstallRoot> root;
    int savedService = 0;
};
