// The game scene's hooks and the actor operations that the game mode's set-up hands down: what
// they answer while no game mode runs, what they do to the actors, and that they go with the
// window manager; the camera values the camera window prints only over the own character.
#include "app/gamescenehooks.h"
#include "app/windowmgrsetup.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/matrix.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/texmgr.h"
#include "actor/actorskilltables.h"
#include "actor/pc.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "gamedata/guildhooks.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "mode/recordinggamehost.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/headlessrendererfixture.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "ui/controls/gamesceneview.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/navigationhooks.h"
#include "world/view.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool AllUnset(const std::vector<SHookMemberState>& members)
{
    return std::none_of(members.begin(), members.end(), [](const SHookMemberState& member) { return member.set; });
}

TEST(GameSceneHooks, WithoutAGameModeTheSceneAnswersNoneAndTheHooksGoWithTheWindowManager)
{
    ASSERT_TRUE(CreateWindowMgr());
    const SCharLayerHooks& layers = CharLayerHooks();
    ASSERT_TRUE(layers.groundHeight && layers.viewMatrix && layers.viewLatitude && layers.cameraDistance);
    CMatrix matrix;
    float value = 0;
    EXPECT_FALSE(layers.groundHeight(0, 0, value));
    EXPECT_FALSE(layers.viewMatrix(matrix));
    EXPECT_FALSE(layers.viewLatitude(value));
    EXPECT_EQ(GameCameraDistance(), 300.0f);

    const SGameSceneView& scene = GameSceneView();
    ASSERT_TRUE(scene.cameraInfo && scene.actorScreen && scene.listedActorScreen);
    float distance = 0, rotation = 0, latitude = 0, scale = 0;
    int x = 0, y = 0;
    EXPECT_FALSE(scene.cameraInfo(distance, rotation, latitude));
    EXPECT_FALSE(scene.actorScreen(g_clientState.m_accountId, x, y, scale));
    EXPECT_FALSE(scene.listedActorScreen(7, x, y, scale));

    const SNavigationHooks& navigation = NavigationHooks();
    ASSERT_TRUE(navigation.gameWorld && navigation.playerCell);
    EXPECT_EQ(navigation.gameWorld().ground, nullptr);
    std::int32_t cellX = 0, cellY = 0;
    EXPECT_FALSE(navigation.playerCell(cellX, cellY));

    const SGuildHooks& guild = GuildHooks();
    ASSERT_TRUE(guild.setActorGuildIdByCharId && guild.clearOwnActorGuildId);
    guild.setActorGuildIdByCharId(7, 3); // no world: nothing changes
    guild.clearOwnActorGuildId();

    const SWindowMgrHooks& windows = g_WindowMgr->Hooks();
    ASSERT_TRUE(windows.isOutdoorMap && windows.clearWorldRecordList && windows.commandCompanion && windows.isInClan
        && windows.isModeBalloonWindow);
    EXPECT_FALSE(windows.isOutdoorMap());
    EXPECT_FALSE(windows.isModeBalloonWindow(nullptr)); // no game mode, no balloon of its own
    windows.clearWorldRecordList();
    windows.commandCompanion(0, 9);

    const SScreenOverlayHooks& overlays = g_ScreenOverlays.Hooks();
    EXPECT_TRUE(overlays.serviceType && overlays.scoreBoardMap && overlays.effectsOn && overlays.drawTextureRect);
    EXPECT_FALSE(overlays.scoreBoardMap()); // no world, no score board

    DestroyWindowMgr();
    EXPECT_TRUE(AllUnset(ListCharLayerHooks(CharLayerHooks())));
    EXPECT_TRUE(AllUnset(ListGameSceneView(GameSceneView())));
    EXPECT_FALSE(NavigationHooks().gameWorld || NavigationHooks().playerCell);
    EXPECT_FALSE(GuildHooks().setActorGuildIdByCharId || GuildHooks().clearOwnActorGuildId);
    EXPECT_FALSE(g_ScreenOverlays.Hooks().drawTextureRect);
    EXPECT_FALSE(
        ActorStepHooks().playActIndex || ActorSkillTables().actorValue || ActorSkillTables().showsCasterEffect);
}

TEST(GameSceneHooks, TheActorStepsReachTheActorClasses)
{
    ASSERT_TRUE(CreateWindowMgr());
    const SActorStepHooks& steps = ActorStepHooks();
    ASSERT_TRUE(steps.playActIndex && steps.setConduct && steps.setJobAndSex && steps.setMotionSpeed);
    CPc pc;
    pc.m_job = 4;

    // A player character keeps its conduct value, negative or not.
    steps.setConduct(pc, -3);
    EXPECT_EQ(pc.m_standingValue, -3);
    steps.setConduct(pc, 2);
    EXPECT_EQ(pc.m_standingValue, 2);
    // A player character keeps its body whatever job the notice names.
    steps.setJobAndSex(pc, 1002, 1);
    EXPECT_EQ(pc.m_job, 4);
    // The motion speed is the frame delay; none at or below 0.
    steps.setMotionSpeed(pc, 3.0f);
    EXPECT_EQ(pc.m_frameDelay, 3.0f);
    steps.setMotionSpeed(pc, 0.0f);
    EXPECT_EQ(pc.m_frameDelay, 3.0f);
    // An act index starts that action from its first frame in the play mode asked for.
    pc.m_curMotion = 5;
    steps.playActIndex(pc, 16, 1, 1);
    EXPECT_EQ(pc.m_curAction, 16);
    EXPECT_EQ(pc.m_curMotion, 0);
    EXPECT_EQ(pc.m_playMode, 1);

    // The actors' kept sequence lengths are the client state's, -1 for an actor without one.
    g_clientState.SetActorTimer(42, 900);
    EXPECT_EQ(ActorSkillTables().actorValue(42), 900);
    EXPECT_EQ(ActorSkillTables().actorValue(43), -1);
    g_clientState.m_actorDurations.clear();
    DestroyWindowMgr();
}

class CameraInfoAnswer : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        PrepareModeResources(m_root);
        WriteSmallModeMap(m_root, { "data/yuno.rsw" });
        g_app = SAppState {};
        g_app.active = true;
        ASSERT_TRUE(CreateWindowMgr());
    }
    void TearDown() override
    {
        DestroyWindowMgr();
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
        g_app = SAppState {};
        StopHeadlessRenderer();
    }

    TempInstallRoot m_root;
    RecordingMessageSink m_boxes;
    ScopedMessageSink m_scopedBoxes { m_boxes };
    CRecordingGameHost m_host;
    CModeMgr m_modeMgr;
};

// The camera exists from the map entry on, the own character only once the map is loaded and
// again after a reload: without it the camera window prints nothing.
TEST_F(CameraInfoAnswer, TheCameraValuesNeedTheOwnCharacterInTheWorld)
{
    float distance = 0, rotation = 0, latitude = 0;
    EXPECT_FALSE(ReadCameraInfo(nullptr, distance, rotation, latitude));
    CGameMode mode(m_host, m_modeMgr);
    EXPECT_FALSE(ReadCameraInfo(&mode, distance, rotation, latitude));
    mode.OnInit("yuno.rsw");
    ASSERT_FALSE(mode.LoadFailed());
    ASSERT_TRUE(ReadCameraInfo(&mode, distance, rotation, latitude));
    EXPECT_EQ(distance, mode.View()->Distance());
    EXPECT_EQ(rotation, mode.View()->Yaw());
    EXPECT_EQ(latitude, mode.View()->Pitch());

    mode.World()->Unload();
    ASSERT_NE(mode.View(), nullptr);
    EXPECT_FALSE(ReadCameraInfo(&mode, distance, rotation, latitude));
    mode.OnExit();
}

} // namespace
