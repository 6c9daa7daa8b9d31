// The program's own start-up on the sample data set, looked at in its first frame: every
// member of every hook and factory record through which a lower library calls up is set, and
// every window id that the code asks the window manager for is made by the window factory, or
// by the one maker that gives windows of that id.
#include "3dlib/charlayerhooks.h"
#include "3dlib/screenoverlays.h"
#include "3dlib/texmgr.h"
#include "actor/actorclassfactory.h"
#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/actorskilltables.h"
#include "actor/pc.h"
#include "app/client.h"
#include "app/savewait.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modehooks.h"
#include "appmode/schedulehooks.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildhooks.h"
#include "mode/actorfactory.h"
#include "mode/actorstephooks.h"
#include "mode/gamemodehooks.h"
#include "net/loginhooks.h"
#include "platform/registry.h"
#include "resource/emblemres.h"
#include "state/clientstatehooks.h"
#include "ui/askedwindowids.h"
#include "ui/gamesceneview.h"
#include "ui/uirendertargetwnd.h"
#include "ui/uiwindowmgr.h"
#include "ui/windowmgrhooks.h"
#include "world/navigationhooks.h"
#include "world/worldeffecthooks.h"
#include "world/worldobjectfactory.h"

#include "sampledataset.h"
#include "samplemanifest.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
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
constexpr std::string_view kNotWired = "not set by src/app yet";
constexpr std::string_view kGameModeNotWired = "not set by src/app yet; the game mode and its world are to answer it";
constexpr std::string_view kActorClassesNotWired = "the actor classes do not offer this operation yet";
constexpr std::string_view kNameDictionaryNotWired
    = "not set by src/app yet; the player-name dictionary is to answer it";
constexpr std::string_view kChatModeSwitchInState
    = "nothing to call: the windows keep the chat-mode switch in the client state, and the window manager has no copy";
constexpr std::string_view kNoInstantValues = "the client state's instant-value holder is not built yet";
constexpr std::string_view kScaledBodyPathNotBuilt = "the UI resource manager has no scaled body-path builder yet";
constexpr std::string_view kSkillTablesNotWired
    = "not set by src/app yet; the game data's skill list and the packet handlers' actor values are to answer it";
constexpr std::string_view kNoLoginStep = "no subsystem takes part at this point of the login yet";
constexpr std::string_view kOtherProgramsWindows
    = "nothing to call here: the platform layer does not look up other programs' top-level windows";

constexpr SUnsetMember kUnsetMembers[] = {
    { "SActorStepHooks", "playActIndex", kActorClassesNotWired },
    { "SActorStepHooks", "setConduct", kActorClassesNotWired },
    { "SActorStepHooks", "setDelayEnd", kActorClassesNotWired },
    { "SActorStepHooks", "setJobAndSex", kActorClassesNotWired },
    { "SActorStepHooks", "setMotionSpeed", kActorClassesNotWired },
    { "SActorSkillTables", "showsCasterEffect", kSkillTablesNotWired },
    { "SActorSkillTables", "actorValue", kSkillTablesNotWired },
    { "SCharLayerHooks", "cameraDistance", kGameModeNotWired },
    { "SCharLayerHooks", "groundHeight", kGameModeNotWired },
    { "SCharLayerHooks", "viewLatitude", kGameModeNotWired },
    { "SCharLayerHooks", "viewMatrix", kGameModeNotWired },
    { "SClientStateHooks", "bodyPathScaled", kScaledBodyPathNotBuilt },
    { "SClientStateHooks", "canSetChatMode", kChatModeSwitchInState },
    { "SClientStateHooks", "clearGameModeList",
        "nothing to call: the game mode keeps no list for the client state's start to empty" },
    { "SClientStateHooks", "clearInstantVar", kNoInstantValues },
    { "SClientStateHooks", "closeSharedLuaState",
        "nothing to close: the game data tables read the client state's main Lua state, which it closes itself" },
    { "SClientStateHooks", "closeTopLevelWindow", kOtherProgramsWindows },
    { "SClientStateHooks", "convertMapName",
        "the game mode has no map-name conversion yet; the name is compared as it is" },
    { "SClientStateHooks", "destroyInstantVar", kNoInstantValues },
    { "SClientStateHooks", "findTopLevelWindow", kOtherProgramsWindows },
    { "SClientStateHooks", "pendingWhisperCounter", "the game mode keeps no pending-whisper counter yet" },
    { "SClientStateHooks", "refreshStatusPanel",
        "the game mode has no status-panel refresh yet (its message 44 is the chat-room change)" },
    { "SClientStateHooks", "replayHidesStorage",
        "the replay manager has no storage-shown flag: no record option names the storage" },
    { "SClientStateHooks", "setCanSetChatMode", kChatModeSwitchInState },
    { "SClientStateHooks", "setStateIcon",
        "the game mode keeps no list of shown state icons yet; the own icons follow the own actor's effects" },
    { "SClientStateHooks", "specialServerMode", "the actors keep no special-mode value and kind yet" },
    { "SGameSceneView", "cameraInfo", kGameModeNotWired },
    { "SGameSceneView", "actorScreen", kGameModeNotWired },
    { "SGuildHooks", "clearOwnActorGuildId", kGameModeNotWired },
    { "SGuildHooks", "setActorGuildIdByCharId", kGameModeNotWired },
    { "SLoginHooks", "isPingLogOn", kGameModeNotWired },
    { "SLoginHooks", "onAccountServerConnect", kNoLoginStep },
    { "SLoginHooks", "onEnterCharacterSelection", kNoLoginStep },
    { "SLoginHooks", "onLoginExit", kNoLoginStep },
    { "SModeHooks", "screenShotLogo", kNotWired },
    { "SModeHooks", "screenShotOwner", kNotWired },
    { "SModeHooks", "textOutScreen", kNotWired },
    { "SModeHooks", "underscoreToBlank", kNotWired },
    { "SNavigationHooks", "gameWorld", kGameModeNotWired },
    { "SNavigationHooks", "playerCell", kGameModeNotWired },
    { "SScheduleHooks", "playerName", kNameDictionaryNotWired },
    { "SScreenOverlayHooks", "drawRankDigit", kGameModeNotWired },
    { "SScreenOverlayHooks", "drawTextureRect", kGameModeNotWired },
    { "SScreenOverlayHooks", "effectsOn", kGameModeNotWired },
    { "SScreenOverlayHooks", "random", kGameModeNotWired },
    { "SScreenOverlayHooks", "scoreBoardMap", kGameModeNotWired },
    { "SScreenOverlayHooks", "serviceType", kGameModeNotWired },
    { "SWindowMgrHooks", "clearWorldRecordList", kGameModeNotWired },
    { "SWindowMgrHooks", "commandCompanion", kGameModeNotWired },
    { "SWindowMgrHooks", "isInClan", kGameModeNotWired },
    { "SWindowMgrHooks", "isModeBalloonWindow", kGameModeNotWired },
    { "SWindowMgrHooks", "mapHasProperty", kGameModeNotWired },
};

// Window ids that the walk does not get a window for, with why: no window class answers
// them yet, or the factory makes them only in a state that the first frame does not have.
struct SMissingWindow {
    int id;
    std::string_view reason;
};

constexpr std::string_view kBeingBuilt = "its window class is being built";

constexpr SMissingWindow kMissingWindows[] = {
    { 40, "made only where the map has property 40; elsewhere refused with a chat line" },
    { 69, "answered by the messenger window (34) opened on its friend tab" },
    { 113, "made only while the player has a homunculus" },
    { 122, "no row in the window factory's table; the picture menu only deletes it" },
    { 125, "made only while the player has a mercenary" },
    { 137, "made only while a memorial dungeon is named" },
    { 145, "no row in the window factory's table; only its focus history asks for it" },
};

// Windows that the factory refuses while another one is open, and that other one: the walk
// closes it first.
struct SRefusedWhileOpen {
    int id;
    int openId;
};

constexpr SRefusedWhileOpen kRefusedWhileOpen[] = {
    { 168, 164 },
};

// Window ids that the factory refuses by design because another maker gives their windows,
// several at a time; the code asks for them only to show or hide every window of the id.
struct SMadeElsewhere {
    int id;
    std::string_view maker;
    void (*make)();
};

constexpr SMadeElsewhere kMadeElsewhere[] = {
    { 67, "a whisper window per other player, opened by that player's name",
        [] { g_WindowMgr->OpenWhisperWnd("Walker", nullptr, nullptr); } },
    { 189, "a shop title board over each vending player, made by that player's actor",
        [] {
            CPc owner;
            owner.SendMsg(nullptr, AMSG_SHOP_SIGN, reinterpret_cast<std::intptr_t>("Walker's shop"), 0, 0, 0);
        } },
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

// The program started once on the sample data set; in its first frame the records are read
// and then each asked-for window is made.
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
};

TEST_F(ProgramSetUp, EveryHookAndFactoryMemberIsSetOrListedWithItsReason)
{
    ASSERT_TRUE(s_looked) << "the program ran no frame; exit code " << s_exitCode;
    std::set<std::pair<std::string_view, std::string_view>> members;
    for (const SRecordStates& record : s_records) {
        for (const SHookMemberState& member : record.members) {
            members.emplace(record.record, member.name);
            const auto unset = std::ranges::find_if(kUnsetMembers,
                [&](const SUnsetMember& row) { return row.record == record.record && row.member == member.name; });
            if (unset == std::end(kUnsetMembers)) {
                EXPECT_TRUE(member.set) << record.record << "::" << member.name << " is left unset";
            } else {
                EXPECT_FALSE(member.set) << record.record << "::" << member.name
                                         << " is set now: take its row out of kUnsetMembers";
            }
        }
    }
    for (const SUnsetMember& row : kUnsetMembers) {
        EXPECT_TRUE(members.contains({ row.record, row.member }))
            << row.record << "::" << row.member << " is no member";
        EXPECT_FALSE(row.reason.empty()) << row.record << "::" << row.member;
    }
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

} // namespace
