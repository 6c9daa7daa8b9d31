// A move within the map through the program's wiring: the map server's 0x0091 naming the map
// the character is on keeps the world's ground and its models, near and far, and makes only
// the objects anew: the actors go, the own character stands at the packet's cell, and the
// map's effect and sound emitters are there once.
#include "app/windowmgrsetup.h"

#include "3dlib/3dmodelresv1.h"
#include "3dlib/texmgr.h"
#include "actor/effectmaker.h"
#include "actor/mousepointer.h"
#include "actor/pc.h"
#include "actor/player.h"
#include "actor/soundmaker.h"
#include "appbase/setupsettings.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/moderesources.h"
#include "net/qenconnection.h"
#include "state/clientstate.h"
#include "support/attrwriter.h"
#include "support/bytewriter.h"
#include "support/eventually.h"
#include "support/gndwriter.h"
#include "support/manualclock.h"
#include "support/modelwriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/3dactor.h"
#include "world/3dground.h"
#include "world/gameobject.h"
#include "world/pathfinder.h"
#include "world/view.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kStrangerId = 2000004;

std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// The objects of the class in the world among those made from `firstId` on; object ids count up
// from one for the whole process.
template <class T> int CountInWorld(const CWorld& world, std::uint64_t firstId)
{
    const std::uint64_t end = CGameObject().ObjectId();
    int count = 0;
    for (std::uint64_t id = firstId; id < end; ++id) {
        count += dynamic_cast<const T*>(world.FindObject(id)) != nullptr ? 1 : 0;
    }
    return count;
}

SWorldModel PlacedAt(float x)
{
    SWorldModel entry;
    entry.modelName = "box.rsm";
    entry.nodeName = "node0";
    entry.position[0] = x;
    entry.scale[0] = entry.scale[1] = entry.scale[2] = 1.0f;
    return entry;
}

// "yuno": the small map of the game-mode fixtures with a model by the start cell and one far
// off that the loader's thread builds, an effect source the effect manager does not know and a
// sound source; the water animates slowly, so its frame count tells a ground kept from one
// built anew. No renderer: the move's fade to black would draw its frames until the manual
// clock, which only the test moves, passed its quarter of a second.
class SameMapMoveRoad : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareModeResources(m_root);
        InstanceCResMgr().RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        m_root.WriteFile("data/m.gat", AsText(AttrWriter::Grid(8, 8).Build()));
        m_root.WriteFile("data/m.gnd", AsText(GndWriter::Flat(4, 4).Build()));
        m_root.WriteFile("data/model/box.rsm", AsText(WriteRsm(MakeGridModel(1, 2, false))));
        WorldWriter world;
        world.world.versionMinor = 0;
        world.world.attrFileName = "m.gat";
        world.world.groundFileName = "m.gnd";
        world.world.waterAnimSpeed = 100;
        world.world.models = { PlacedAt(0), PlacedAt(500) };
        SWorldEffect effect;
        effect.effectType = 8;
        world.world.effects = { effect };
        world.world.sounds = { SWorldSound {} };
        m_root.WriteFile("data/yuno.rsw", AsText(world.Build()));
        std::strcpy(g_clientState.m_mapName.data(), "yuno");
        g_setupSettings.soundMode = 1;
        ASSERT_TRUE(CreateWindowMgr());
    }
    void TearDown() override
    {
        DestroyWindowMgr();
        g_setupSettings.soundMode = 0;
        g_clientState.m_mapName.fill('\0');
        g_clientState.m_posX = g_clientState.m_posY = 0;
        g_PathFinder.SetAttr(nullptr);
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
    }

    TempInstallRoot m_root;
    ManualClock m_clock { 5000 };
    ScopedClock m_scopedClock { m_clock };
    RecordingMessageSink m_boxes;
    ScopedMessageSink m_scopedBoxes { m_boxes };
};

TEST_F(SameMapMoveRoad, TheGroundAndModelsStayWhileTheObjectsAreMadeAnew)
{
    CQenConnection connection;
    CGameModeWindows host(*g_WindowMgr, connection);
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    const std::uint64_t firstId = CGameObject().ObjectId();
    mode.OnInit("yuno.rsw");
    ASSERT_FALSE(mode.LoadFailed());
    CWorld& world = *mode.World();
    const auto frame = [&] {
        m_clock.AdvanceMs(16);
        mode.OnUpdate();
        g_WindowMgr->OnProcess();
    };
    // The far model comes from the loader's thread; each frame files what it has built.
    ASSERT_TRUE(Eventually([&] {
        frame();
        return world.ModelsInTree() == 2;
    }));
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_EQ(CountInWorld<CEffectMaker>(world, firstId), 1);
    ASSERT_EQ(CountInWorld<CSoundMaker>(world, firstId), 1);
    const C3dGround* ground = world.Ground();
    const std::int32_t waterFrames = ground->WaterFrameCounter();
    const C3dActor* nearModel = world.PlacedModel(0);
    const C3dActor* farModel = world.PlacedModel(1);
    const CGameObject* oldPlayer = world.Player();
    const std::uint64_t oldPlayerId = oldPlayer->ObjectId();
    auto stranger = std::make_unique<CPc>();
    stranger->m_gid = int(kStrangerId);
    world.AddActor(std::move(stranger));
    ASSERT_NE(world.GetGameActorByAID(kStrangerId), nullptr);

    ASSERT_TRUE(connection.InjectReceived(ByteWriter().U16(0x0091).Fixed("yuno.gat", 16).I16(3).I16(5).Data()));
    frame();
    ASSERT_EQ(modeMgr.GetNextWorldName(), "") << "the same map is kept, not switched";
    ASSERT_EQ(mode.World(), &world);
    EXPECT_EQ(world.Ground(), ground);
    EXPECT_GT(ground->WaterFrameCounter(), waterFrames) << "the ground's water goes on, not built anew";
    EXPECT_EQ(world.ModelsInTree(), 2) << "the far model stays in the tree";
    EXPECT_EQ(world.PlacedModel(0), nearModel);
    EXPECT_EQ(world.PlacedModel(1), farModel);
    EXPECT_NE(world.Attr(), nullptr);
    EXPECT_EQ(g_PathFinder.Attr(), world.Attr());

    EXPECT_TRUE(world.Actors().empty());
    EXPECT_EQ(world.GetGameActorByAID(kStrangerId), nullptr);
    EXPECT_EQ(world.FindObject(oldPlayerId), nullptr) << "the own character is made anew";
    const auto* player = dynamic_cast<const CPlayer*>(world.Player());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_cellX, 3);
    EXPECT_EQ(player->m_cellY, 5);
    EXPECT_EQ(mode.View()->LookAt(), player->Position());
    EXPECT_EQ(CountInWorld<CEffectMaker>(world, firstId), 1) << "the map's emitters start again, once";
    EXPECT_EQ(CountInWorld<CSoundMaker>(world, firstId), 1);
    EXPECT_EQ(CountInWorld<CMousePointer>(world, firstId), 1);

    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(world.Player(), player) << "the frames go on with the new character";
    EXPECT_EQ(CountInWorld<CEffectMaker>(world, firstId), 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    mode.OnExit();
}

} // namespace
