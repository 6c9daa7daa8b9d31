// The program's own start-up on the sample data set, looked at in its first frame: every
// member of every hook and factory record through which a lower library calls up is set, and
// every window id that the code asks the window manager for is made by the window factory, or
// by the one maker that gives windows of that id, and finds every picture it loads in the sample
// set. Looked at again in a frame of the sample map,
// after the game mode has started: the records are as filled there, and the game scene's hooks
// answer with the map that is shown.
#include "3dlib/charlayerhooks.h"
#include "3dlib/matrix.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/texmgr.h"
#include "actor/actorclassfactory.h"
#include "actor/actoreffecthooks.h"
#include "actor/actorskilltables.h"
#include "app/client.h"
#include "app/savewait.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modehooks.h"
#include "appmode/schedulehooks.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actorfactory.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "net/loginhooks.h"
#include "nlib/sourcecharset.h"
#include "platform/registry.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/controls/gamesceneview.h"
#include "ui/controls/uibargraph.h"
#include "ui/controls/uibargraphhomun.h"
#include "ui/controls/uipetinfobargraph.h"
#include "ui/manager/askedwindowids.h"
#include "ui/manager/uirendertargetwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmgrhooks.h"
#include "world/gameobject.h"
#include "world/navigationhooks.h"
#include "world/videoscreen.h"
#include "world/videoscreenlist.h"
#include "world/world.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include "sampledataset.h"
#include "samplemanifest.h"
#include "sampleroad.h"
#include "samplevideo.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "windowwalk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A member that the program's start-up leaves unset, and why. A change that builds what
// answers it sets it in src/app and takes its row out; the test fails on a row whose member is
// set, so the list never keeps a member that start-up fills.
struct SUnsetMember {
    std::string_view record;
    std::string_view member;
    std::string_view reason;
};

// Why a member is unset: what is to answer it, or that nothing can here.
constexpr std::string_view kChatModeSwitchInState
    = "nothing to call: the windows keep the chat-mode switch in the client state, and the window manager has no copy";
constexpr std::string_view kNoInstantValues
    = "nothing writes the client state's instant values (the connection's send hold on key 5 is never set): "
      "a holder would stay empty";
constexpr std::string_view kScaledBodyPathNotBuilt
    = "nothing calls the scaled body name, and no caller says what its scale should receive";
constexpr std::string_view kNoLoginStep
    = "nothing above the login mode takes part at this point: its steps call what lies below it directly";
constexpr std::string_view kNoPingLogSwitch
    = "no command or option turns the game mode's ping-log flag on: the hand-off is never logged";
constexpr std::string_view kOverlaysOwnRandom
    = "nothing to call: the overlays' own generator serves the distortion; no other random source is shared";
constexpr std::string_view kOtherProgramsWindows
    = "nothing to call here: the platform layer does not look up other programs' top-level windows";

constexpr SUnsetMember kUnsetMembers[] = {
    { "SClientStateHooks", "bodyPathScaled", kScaledBodyPathNotBuilt },
    { "SClientStateHooks", "canSetChatMode", kChatModeSwitchInState },
    { "SClientStateHooks", "clearGameModeList",
        "nothing to call: the game mode keeps no list for the client state's start to empty" },
    { "SClientStateHooks", "clearInstantVar", kNoInstantValues },
    { "SClientStateHooks", "closeSharedLuaState",
        "nothing to close: the game data tables read the client state's main Lua state, which it closes itself" },
    { "SClientStateHooks", "closeTopLevelWindow", kOtherProgramsWindows },
    { "SClientStateHooks", "destroyInstantVar", kNoInstantValues },
    { "SClientStateHooks", "findTopLevelWindow", kOtherProgramsWindows },
    { "SClientStateHooks", "replayHidesStorage",
        "the replay manager has no storage-shown flag: no record option names the storage" },
    { "SClientStateHooks", "setCanSetChatMode", kChatModeSwitchInState },
    { "SLoginHooks", "isPingLogOn", kNoPingLogSwitch },
    { "SLoginHooks", "onAccountServerConnect", kNoLoginStep },
    { "SLoginHooks", "onEnterCharacterSelection", kNoLoginStep },
    { "SLoginHooks", "onLoginExit", kNoLoginStep },
    { "SScreenOverlayHooks", "random", kOverlaysOwnRandom },
};

// Files that the walked windows load and the sample set does not hold yet, with why. A change
// that adds one to tools/sampledata takes its row out; the test fails on a row that loads.
struct SUnmadeFile {
    std::string_view name;
    std::string_view reason;
};

constexpr std::string_view kNoSampleAnimation
    = "an animated sprite of a window that the sample map does not open; the sample set draws none yet";

constexpr SUnmadeFile kUnmadeFiles[] = {
    { "sprite\\book\\책갈피.act", kNoSampleAnimation },
    { "sprite\\book\\책갈피.spr", kNoSampleAnimation },
    { "sprite\\book\\책닫기.act", kNoSampleAnimation },
    { "sprite\\book\\책닫기.spr", kNoSampleAnimation },
    { "sprite\\book\\책오른쪽.act", kNoSampleAnimation },
    { "sprite\\book\\책오른쪽.spr", kNoSampleAnimation },
    { "sprite\\book\\책왼쪽.act", kNoSampleAnimation },
    { "sprite\\book\\책왼쪽.spr", kNoSampleAnimation },
    { "sprite\\book\\책읽기.act", kNoSampleAnimation },
    { "sprite\\book\\책읽기.spr", kNoSampleAnimation },
    { "sprite\\slotmachine.act", kNoSampleAnimation },
    { "sprite\\slotmachine.spr", kNoSampleAnimation },
    { "sprite\\악세사리\\남\\남_병아리모자.act",
        "a head gear that a preview window puts on the character; the sample items have no such head gear" },
    { "sprite\\악세사리\\남\\남_병아리모자.spr",
        "a head gear that a preview window puts on the character; the sample items have no such head gear" },
    { "sprite\\인간족\\몸통\\남\\가드_남.act",
        "a job body that a preview window dresses the character in; the sample set draws only the Novice" },
    { "sprite\\인간족\\몸통\\남\\가드_남.spr",
        "a job body that a preview window dresses the character in; the sample set draws only the Novice" },
    { "texture\\effect\\arrows_effect_finish\\pol.str",
        "an effect animation of a window the sample map does not open; the sample set writes no effect animations" },
};

// How many windows of the id the window list holds, and how many of them are shown.
struct SWindowsOfId {
    int count = 0;
    int shown = 0;
};

SWindowsOfId LookAtWindowsOf(int id)
{
    SWindowsOfId seen;
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        if (window->GetId() == id) {
            ++seen.count;
            seen.shown += window->IsShown() != 0 ? 1 : 0;
        }
    }
    return seen;
}

struct SRecordStates {
    std::string_view record;
    std::vector<SHookMemberState> members;
};

// Every hook and factory record as the program's start-up left it.
std::vector<SRecordStates> ReadRecords()
{
    return {
        { "SCharLayerHooks", ListCharLayerHooks(CharLayerHooks()) },
        { "SScreenOverlayHooks", ListScreenOverlayHooks(g_ScreenOverlays.Hooks()) },
        { "STexMgrHooks", ListTexMgrHooks(CTexMgr::Hooks()) },
        { "SActorClassFactory", ListActorClassFactory(ActorClassFactory()) },
        { "SActorEffectHooks", ListActorEffectHooks(ActorEffectHooks()) },
        { "SActorSkillTables", ListActorSkillTables(ActorSkillTables()) },
        { "SClientInfoHooks", ListClientInfoHooks(ClientInfoHooks()) },
        { "SLanguageHooks", ListLanguageHooks(g_Language ? g_Language->Hooks() : SLanguageHooks {}) },
        { "SModeHooks", ListModeHooks(ModeHooks()) },
        { "SScheduleHooks", ListScheduleHooks(ScheduleHooks()) },
        { "SGameDataHooks", ListGameDataHooks(GameDataHooks()) },
        { "SGuildHooks", ListGuildHooks(GuildHooks()) },
        { "SActorFactory", ListActorFactory(ActorFactory()) },
        { "SSkillUnitFactory", ListSkillUnitFactory(SkillUnitFactory()) },
        { "SActorStepHooks", ListActorStepHooks(ActorStepHooks()) },
        { "SGameModeHooks", ListGameModeHooks(GameModeHooks()) },
        { "SLoginHooks", ListLoginHooks(LoginHooks()) },
        { "SEmblemGuildHooks", ListEmblemGuildHooks(CEmblemRes::GuildHooks()) },
        { "SClientStateHooks", ListClientStateHooks(ClientStateHooks()) },
        { "SWindowMgrHooks", ListWindowMgrHooks(g_WindowMgr ? g_WindowMgr->Hooks() : SWindowMgrHooks {}) },
        { "SNavigationHooks", ListNavigationHooks(NavigationHooks()) },
        { "SWorldEffectHooks", ListWorldEffectHooks(WorldEffectHooks()) },
        { "SWorldObjectFactory", ListWorldObjectFactory(WorldObjectFactory()) },
        { "UIRenderTargetWnd::SEffectHooks", ListRenderTargetEffectHooks(UIRenderTargetWnd::EffectHooks()) },
        { "SSaveWait", ListSaveWait(GetSaveWait()) },
        { "SGameSceneView", ListGameSceneView(GameSceneView()) },
    };
}

// The values a gauge is drawn at in the walk, in hundredths of its maximum: a low one (the
// red bar), a middle one and a full one. Kept for the run: the walked gauges read them through
// pointers until the program ends.
constexpr std::array<std::int32_t, 3> kGaugeLooks { 10, 50, 100 };
constexpr std::int32_t kGaugeMaximum = 100;

// Sets a gauge or bar to the value (of kGaugeMaximum); false for any other window.
bool ShowGaugeAt(UIWindow& window, const std::int32_t& value)
{
    if (auto* bar = dynamic_cast<UIBarGraph*>(&window)) {
        bar->SetRatio(static_cast<float>(value));
    } else if (auto* pet = dynamic_cast<UIPetInfoBarGraph*>(&window)) {
        pet->SetPercent(static_cast<std::uint32_t>(value));
    } else if (auto* values = dynamic_cast<UIBarGraphHomun*>(&window)) {
        values->SetValuePointers(&value, &kGaugeMaximum);
    } else {
        return false;
    }
    return true;
}

// Every gauge and bar inside the window drawn at each of its looks, so that the pictures only a
// low or a full gauge asks for are looked for as well as those of its first drawing.
void DrawEveryGaugeLook(UIWindow& window)
{
    for (const std::int32_t& value : kGaugeLooks) {
        if (ShowGaugeAt(window, value)) {
            window.OnDraw();
        }
    }
    for (UIWindow* child : window.Children()) {
        DrawEveryGaugeLook(*child);
    }
}

// The program started once on the sample data set; in its first frame the records are read,
// each asked-for window is made and the gauges of every window are drawn at each look.
class ProgramSetUp : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<TempInstallRoot>();
        std::string error;
        SSampleManifest manifest;
        ASSERT_TRUE(WriteSampleDataSet(manifest, s_root->Path(), error)) << error;
        ASSERT_EQ(chdir(s_root->Path().c_str()), 0);
        plat::UseRegistryFile(s_root->Path() / "registry.json");

        RecordingMessageSink boxes;
        const ScopedMessageSink scopedBoxes(boxes);
        SClientEnvironment environment;
        environment.windowBackend = plat::WindowBackend::Headless;
        environment.audioBackend = plat::AudioBackend::Null;
        environment.maxFrames = 2;
        environment.onFrame = [](plat::Window&) { LookOnce(); };
        s_exitCode = RunClient(environment);
        s_failedLoads = InstanceCResMgr().ErrorSink().ReportedNames();
        s_scriptErrors = ShownLuaErrorLines();
        s_idsWithoutText = MsgIdsAskedWithoutText();
    }
    static void TearDownTestSuite() { s_root.reset(); }

    static void LookOnce()
    {
        if (s_looked) {
            return;
        }
        s_looked = true;
        s_records = ReadRecords();
        for (const int id : kAskedWindowIds) {
            if (!g_WindowMgr) {
                return;
            }
            for (const SRefusedWhileOpen& row : kRefusedWhileOpen) {
                if (row.id == id) {
                    g_WindowMgr->DeleteWindow(row.openId);
                }
            }
            // A few ids are made in a slot of their own while the factory answers null (the
            // quest display); the window of the id is there all the same.
            s_made[id] = g_WindowMgr->MakeWindow(id) || g_WindowMgr->GetWindow(id);
        }
        for (const SMadeElsewhere& row : kMadeElsewhere) {
            row.make();
            s_elsewhere[row.id].made = LookAtWindowsOf(row.id);
            g_WindowMgr->SetShownById(row.id, 0);
            s_elsewhere[row.id].hidden = LookAtWindowsOf(row.id).shown == 0;
        }
        for (UIWindow* window : g_WindowMgr->Windows()) {
            DrawEveryGaugeLook(*window);
        }
    }

    struct SMadeAndHidden {
        SWindowsOfId made;
        bool hidden = false;
    };

    static inline std::unique_ptr<TempInstallRoot> s_root;
    static inline int s_exitCode = -1;
    static inline bool s_looked = false;
    static inline std::vector<SRecordStates> s_records;
    static inline std::map<int, bool> s_made;
    static inline std::map<int, SMadeAndHidden> s_elsewhere;
    // The files that failed to load while the windows were made and drawn.
    static inline std::vector<std::string> s_failedLoads;
    // The script errors that the made and drawn windows met; they reach the log and the chat.
    static inline std::vector<std::string> s_scriptErrors;
    // The message ids the made and drawn windows asked for that had no text ("NO MSG").
    static inline std::vector<int> s_idsWithoutText;
};

// Members that the headless back-end of the first-frame check has set and that a program on a
// real window leaves to the platform, as the sample road's program does.
constexpr SUnsetMember kUnsetOnARealWindow[] = {
    { "SClientStateHooks", "listDisplayModes",
        "unset, the platform lists the display's modes; set only for the headless back-end" },
};

// Every member is set but those listed in kUnsetMembers (and in `alsoUnset`), which are unset;
// every row names a member and gives its reason. `frame` names the frame the records were read in.
void ExpectSetOrListed(const std::vector<SRecordStates>& records, std::string_view frame,
    std::span<const SUnsetMember> alsoUnset = {})
{
    std::set<std::pair<std::string_view, std::string_view>> members;
    for (const SRecordStates& record : records) {
        for (const SHookMemberState& member : record.members) {
            members.emplace(record.record, member.name);
            const auto names = [&](const SUnsetMember& row) {
                return row.record == record.record && row.member == member.name;
            };
            if (!std::ranges::any_of(kUnsetMembers, names) && !std::ranges::any_of(alsoUnset, names)) {
                EXPECT_TRUE(member.set) << record.record << "::" << member.name << " is left unset in " << frame;
            } else {
                EXPECT_FALSE(member.set) << record.record << "::" << member.name << " is set in " << frame
                                         << " now: take its row out of kUnsetMembers";
            }
        }
    }
    for (const SUnsetMember& row : kUnsetMembers) {
        EXPECT_TRUE(members.contains({ row.record, row.member }))
            << row.record << "::" << row.member << " is no member";
        EXPECT_FALSE(row.reason.empty()) << row.record << "::" << row.member;
    }
}

TEST_F(ProgramSetUp, EveryHookAndFactoryMemberIsSetOrListedWithItsReason)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    ExpectSetOrListed(s_records, "the login screen's first frame");
}

TEST_F(ProgramSetUp, EveryAskedWindowIdIsMadeByTheWindowFactory)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    for (const int id : kAskedWindowIds) {
        const bool missing
            = std::ranges::any_of(kMissingWindows, [id](const SMissingWindow& row) { return row.id == id; });
        const bool elsewhere
            = std::ranges::any_of(kMadeElsewhere, [id](const SMadeElsewhere& row) { return row.id == id; });
        if (missing || elsewhere) {
            EXPECT_FALSE(s_made[id]) << "window " << id << " is made now: take its row out of its list";
        } else {
            EXPECT_TRUE(s_made[id]) << "no window class answers id " << id;
        }
    }
    for (const SMissingWindow& row : kMissingWindows) {
        EXPECT_TRUE(std::ranges::count(kAskedWindowIds, row.id) == 1) << row.id << " is not asked for";
    }
}

TEST_F(ProgramSetUp, TheWindowsOfAnIdMadeElsewhereCarryItAndAreHiddenByIt)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    for (const SMadeElsewhere& row : kMadeElsewhere) {
        EXPECT_TRUE(std::ranges::count(kAskedWindowIds, row.id) == 1) << row.id << " is not asked for";
        const SMadeAndHidden& seen = s_elsewhere[row.id];
        EXPECT_EQ(seen.made.count, 1) << "windows of id " << row.id << " after its maker ran: " << row.maker;
        EXPECT_EQ(seen.made.shown, seen.made.count) << row.maker;
        EXPECT_TRUE(seen.hidden) << "hiding by id " << row.id << " missed one: " << row.maker;
    }
}

// The sample data set holds every picture that the walked windows load when they are made and
// drawn, their gauges at every look, so a window added to the factory without its pictures in
// tools/sampledata fails here.
TEST_F(ProgramSetUp, EveryWalkedWindowFindsItsPicturesInTheSampleSet)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    std::string missing;
    for (const std::string& name : s_failedLoads) {
        if (std::ranges::none_of(kUnmadeFiles, [&name](const SUnmadeFile& row) { return row.name == name; })) {
            missing += name + "\n";
        }
    }
    EXPECT_EQ(missing, "") << "add these to tools/sampledata";
    for (const SUnmadeFile& row : kUnmadeFiles) {
        EXPECT_EQ(std::ranges::count(s_failedLoads, row.name), 1) << row.name << " loads now: take its row out";
    }
}

// The sample scripts answer every script function that the walked windows call.
TEST_F(ProgramSetUp, EveryWalkedWindowFindsItsScriptFunctionsInTheSampleSet)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    std::string errors;
    for (const std::string& line : s_scriptErrors) {
        errors += line + "\n";
    }
    EXPECT_EQ(errors, "") << "add the functions to tools/sampledata/samplescripts.cpp";
}

// The sample data set is the default service's install, whose texts are built in: every text the
// walked windows ask for when they are made and drawn is there, so none shows "NO MSG".
TEST_F(ProgramSetUp, EveryWalkedWindowFindsItsTextsInTheBuiltInMessageTable)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    ASSERT_EQ(ServiceType(), 0);
    std::string ids;
    for (const int id : s_idsWithoutText) {
        ids += std::to_string(id) + " ";
    }
    EXPECT_EQ(ids, "") << "give these message ids a text in src/gamedata/builtinmessages_*.cpp";
}

// What the game scene's hooks answered in a frame of the sample map.
struct SSceneAnswers {
    bool viewMatrix = false;
    bool viewLatitude = false;
    bool groundHeight = false;
    float cameraDistance = 0;
    std::array<float, 3> camera {};
    bool cameraInfo = false;
    bool ownActorScreen = false;
    bool ownListedScreen = true;
    bool strangerScreen = true;
    bool gameWorld = false;
    bool playerCell = false;
    std::array<std::int32_t, 2> cell {};
    std::array<std::int32_t, 2> expectedCell {};
    bool outdoorMap = false;
    bool videoScreenPlays = false;
};

SSceneAnswers AskTheScene(CGameMode& mode, CWorld& world)
{
    SSceneAnswers answers;
    CMatrix matrix;
    float value = 0;
    const SCharLayerHooks& layers = CharLayerHooks();
    answers.viewMatrix = layers.viewMatrix && layers.viewMatrix(matrix);
    answers.viewLatitude = layers.viewLatitude && layers.viewLatitude(value);
    const std::array<float, 3> at = world.Player() ? world.Player()->Position() : std::array<float, 3> {};
    answers.groundHeight = layers.groundHeight && layers.groundHeight(at[0], at[2], value);
    answers.cameraDistance = GameCameraDistance();
    const SGameSceneView& scene = GameSceneView();
    answers.cameraInfo = scene.cameraInfo && scene.cameraInfo(answers.camera[0], answers.camera[1], answers.camera[2]);
    int x = 0;
    int y = 0;
    float scale = 0;
    answers.ownActorScreen = scene.actorScreen && scene.actorScreen(g_clientState.m_accountId, x, y, scale);
    answers.ownListedScreen
        = scene.listedActorScreen && scene.listedActorScreen(g_clientState.m_accountId, x, y, scale);
    answers.strangerScreen = scene.actorScreen && scene.actorScreen(-7, x, y, scale);
    const SNavigationHooks& navigation = NavigationHooks();
    answers.gameWorld = navigation.gameWorld && navigation.gameWorld().ground == world.Ground()
        && navigation.gameWorld().attr == world.Attr() && world.Ground();
    answers.playerCell = navigation.playerCell && navigation.playerCell(answers.cell[0], answers.cell[1]);
    mode.WorldToCell(at[0], at[2], answers.expectedCell[0], answers.expectedCell[1]);
    const SWindowMgrHooks& windows = g_WindowMgr->Hooks();
    answers.outdoorMap = windows.isOutdoorMap && windows.isOutdoorMap();
    auto* screens = dynamic_cast<CVideoScreenList*>(world.VideoScreens());
    CVideoScreen* screen = screens ? screens->FindOrCreate(kSampleClipName, CVideoPlayer::kLoop) : nullptr;
    answers.videoScreenPlays = screen && screen->Player().Stream();
    return answers;
}

// The sample road into the map; a frame there, once the game mode has settled, is looked at.
class MapFrameSetUp : public testing::Test {
protected:
    static constexpr std::uint32_t kSettleFrames = 30;
    static constexpr std::uint32_t kRoadFrames = 6000;

    static void SetUpTestSuite()
    {
        s_road = std::make_unique<CSampleRoad>();
        std::string error;
        ASSERT_TRUE(s_road->Prepare(error)) << error;
        CSampleRoadPlayer player([](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                     std::uint32_t inMap) {
            if (inMap != kSettleFrames) {
                return;
            }
            s_records = ReadRecords();
            s_answers = AskTheScene(mode, world);
            s_looked = true;
            self.Note("looks at the records and closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        });
        RecordingMessageSink boxes;
        const ScopedMessageSink scopedBoxes(boxes);
        s_exitCode = s_road->Run(player, kRoadFrames);
        s_road->Server().Wait();
        s_trail = player.trail;
    }
    static void TearDownTestSuite() { s_road.reset(); }

    static inline std::unique_ptr<CSampleRoad> s_road;
    static inline int s_exitCode = -1;
    static inline bool s_looked = false;
    static inline std::vector<SRecordStates> s_records;
    static inline SSceneAnswers s_answers;
    static inline std::string s_trail;
};

TEST_F(MapFrameSetUp, EveryHookAndFactoryMemberIsSetOrListedWithItsReason)
{
    ASSERT_TRUE(s_looked) << "the road did not reach the map; exit code " << s_exitCode << "\n" << s_trail;
    ExpectSetOrListed(s_records, "a frame of the sample map", kUnsetOnARealWindow);
}

TEST_F(MapFrameSetUp, TheGameSceneHooksAnswerWithTheShownMap)
{
    ASSERT_TRUE(s_looked) << "the road did not reach the map; exit code " << s_exitCode << "\n" << s_trail;
    EXPECT_TRUE(s_answers.viewMatrix);
    EXPECT_TRUE(s_answers.viewLatitude);
    EXPECT_TRUE(s_answers.groundHeight);
    EXPECT_TRUE(s_answers.cameraInfo);
    EXPECT_EQ(s_answers.cameraDistance, s_answers.camera[0]) << "the drawers' and the windows' camera differ";
    EXPECT_GT(s_answers.cameraDistance, 0.0f);
    EXPECT_TRUE(s_answers.ownActorScreen) << "the own character has no screen place";
    EXPECT_FALSE(s_answers.ownListedScreen) << "the world's actor list holds the own character";
    EXPECT_FALSE(s_answers.strangerScreen) << "an id no actor has got a screen place";
    EXPECT_TRUE(s_answers.gameWorld);
    EXPECT_TRUE(s_answers.playerCell);
    EXPECT_EQ(s_answers.cell, s_answers.expectedCell);
    EXPECT_TRUE(s_answers.outdoorMap) << "the sample field is not listed indoors";
    EXPECT_TRUE(s_answers.videoScreenPlays) << "the field's video screen needs the program's video runtime";
}

} // namespace
