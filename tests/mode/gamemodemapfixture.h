#pragma once

#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "appbase/appstate.h"
#include "appbase/mouse.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "moderesources.h"
#include "platform/registry.h"
#include "recordinggameactor.h"
#include "recordinggamehost.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"
#include "world/cooltimermgr.h"
#include "world/pathfinder.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr std::uint32_t kMapFixtureOwnId = 2000001;

// A game mode entered on a small map drawn in ASCII ('.' free, '#' type 1, '~' type 5; the first
// row is cell row 0), with a recording own character (unless the test's factory makes another)
// placed on a cell, the headless renderer, a recording host, a temporary install root and
// registry, and a manual clock.
class GameModeMapFixture : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(640, 480));
        PrepareModeResources(root);
        g_clientState.m_worldName = "Server";
        g_clientState.m_firstMapAfterLogin = false;
        g_clientState.m_accountId = static_cast<int>(kMapFixtureOwnId);
        g_app = SAppState {};
        g_app.active = true;
        g_mouse = CMouse {};
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        SetWorldObjectFactory(
            { [this] { return std::make_unique<CRecordingGameActor>(actorLog, kMapFixtureOwnId); }, {}, {} });
    }
    void TearDown() override
    {
        mode.reset();
        SetWorldObjectFactory({});
        CCooltimerMgr::DestroyInstance();
        g_PathFinder.SetAttr(nullptr);
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
        g_app = SAppState {};
        g_mouse = CMouse {};
        g_clientState.m_accountId = 0;
        StopHeadlessRenderer();
    }

    // Writes the map and enters it with the own character on (playerX, playerY).
    void EnterMap(const std::vector<std::string_view>& rows, std::int32_t playerX, std::int32_t playerY)
    {
        EnterMapKeepingLogs(rows, playerX, playerY);
        actorLog.clear();
        host.log.clear();
    }

    // The same, leaving what the entry did in the actor and host logs.
    void EnterMapKeepingLogs(const std::vector<std::string_view>& rows, std::int32_t playerX, std::int32_t playerY)
    {
        AttrWriter attr = AttrWriter::Grid(static_cast<std::int32_t>(rows.front().size()),
            static_cast<std::int32_t>(rows.size()));
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char c = rows[y][x];
                attr.Cell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)).type = c == '#' ? 1 : c == '~' ? 5 : 0;
            }
        }
        const std::vector<std::uint8_t> attrBytes = attr.Build();
        root.WriteFile("data/m.gat", std::string_view(reinterpret_cast<const char*>(attrBytes.data()), attrBytes.size()));
        const std::vector<std::uint8_t> groundBytes = GndWriter::Flat(attr.width / 2, attr.height / 2).Build();
        root.WriteFile("data/m.gnd",
            std::string_view(reinterpret_cast<const char*>(groundBytes.data()), groundBytes.size()));
        WorldWriter world;
        world.world.versionMinor = 0;
        world.world.attrFileName = "m.gat";
        world.world.groundFileName = "m.gnd";
        const std::vector<std::uint8_t> worldBytes = world.Build();
        root.WriteFile(
            "data/raduveri.rsw", std::string_view(reinterpret_cast<const char*>(worldBytes.data()), worldBytes.size()));
        g_clientState.m_posX = playerX;
        g_clientState.m_posY = playerY;
        mode = std::make_unique<CGameMode>(host, modeMgr);
        mode->OnInit("raduveri.rsw");
        ASSERT_FALSE(mode->LoadFailed());
        ownCharacter = dynamic_cast<CGameActor*>(mode->World()->Player());
        ASSERT_NE(ownCharacter, nullptr);
        player = dynamic_cast<CRecordingGameActor*>(ownCharacter);
        PlacePlayer(playerX, playerY);
    }

    void PlacePlayer(std::int32_t x, std::int32_t y)
    {
        ownCharacter->m_cellX = x;
        ownCharacter->m_cellY = y;
        mode->CellToWorld(x, y, ownCharacter->m_pos[0], ownCharacter->m_pos[2]);
    }

    // Another actor of the world standing on a cell, recorded in the stand-cell map.
    CRecordingGameActor* AddStandingActor(std::uint32_t id, std::int32_t x, std::int32_t y)
    {
        auto* actor = static_cast<CRecordingGameActor*>(
            mode->World()->AddActor(std::make_unique<CRecordingGameActor>(actorLog, id)));
        actor->m_cellX = x;
        actor->m_cellY = y;
        mode->CellToWorld(x, y, actor->m_pos[0], actor->m_pos[2]);
        mode->actorCells[id] = { x, y };
        return actor;
    }

    TempInstallRoot root;
    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
    CRecordingGameHost host;
    CModeMgr modeMgr;
    std::unique_ptr<CGameMode> mode;
    ActorCallLog actorLog;
    // The own character the world made; `player` is the same one when it is a recording actor
    // (the fixture's own factory), null when a test's factory made another class.
    CGameActor* ownCharacter = nullptr;
    CRecordingGameActor* player = nullptr;
};
