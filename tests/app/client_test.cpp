#include "3dlib/renderer.h"
#include "app/client.h"
#include "app/singletonchain.h"
#include "app/wndproc.h"
#include "appbase/appstate.h"
#include "appbase/configmgr.h"
#include "appbase/embedfont.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "contents/asyncworkmgr.h"
#include "contents/characterlinkeduserdatamgr.h"
#include "contents/curlmgr.h"
#include "contents/emblemdatamgr.h"
#include "contents/twitterdatamgr.h"
#include "contents/whisperblockmgr.h"
#include "gamedata/guildmgr.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehooks.h"
#include "net/packetidsequence.h"
#include "net/reassemblypacketmgr.h"
#include "net/replayfilelist.h"
#include "net/replayfilestorage.h"
#include "net/replayformat.h"
#include "net/replaymgr.h"
#include "nlib/messagemgr.h"
#include "platform/audio_null.h"
#include "platform/device3d_headless.h"
#include "platform/fs.h"
#include "platform/headlesswindow.h"
#include "platform/processend.h"
#include "platform/quitsignal.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/windowmessage.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"
#include "windows/content/signboardmgr.h"
#include "windows/contentshooks.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// File-wide because the fake managers are static functions and the logging lambdas capture
// nothing. Clear it before a run whose order is compared, or the entries of an earlier run stay in
// front.
std::vector<std::string> s_log;
// Counted by the quit-save hook that SetUp installs; a test that installs its own hook leaves this
// at zero.
int s_quitSaves = 0;
// Counts fake managers destroyed while g_SoundMgr is already null. It means something only in a
// run that made a sound manager; without one, every fake destroy adds to it.
int s_destroyedAfterSound = 0;

// Each N is a type of its own, so each has its own fails flag and its own number in the log. That
// lets one manager of a chain fail while its neighbours succeed.
template <int N> struct SFakeManager {
    static inline bool fails = false;
    static bool Create()
    {
        // Logged before the result is known, so a failing step still shows as "create 2" with no
        // matching "destroy 2".
        s_log.push_back("create " + std::to_string(N));
        return !fails;
    }
    static void Destroy()
    {
        // Logs without checking that Create ran, so a destroy too many shows up in the compared
        // log.
        s_log.push_back("destroy " + std::to_string(N));
        s_destroyedAfterSound += g_SoundMgr ? 0 : 1;
    }
};

// A start-up step far longer than anyone waits, which sends the process a quit signal as it
// begins and notes the moment in the install root.
int s_quitSignal = 0;
// Must stay far above the time the signal test allows (2.5 seconds), or a step that simply ran to
// its end could pass for a process that was ended.
constexpr auto kLongStep = std::chrono::seconds(60);
constexpr const char* kSignalledFile = "signalled";
constexpr const char* kEndedLogFile = "ended.log";

// Has the signature of a chain's create step, so it can stand in for a manager. It runs in the
// child process, and the file is how the parent learns when the signal went out.
bool LongStepSignalled()
{
    // The stream is a temporary, closed at the end of this statement, so the moment is on disk
    // before the signal is sent. Opening it truncates the file, so each signal leaves only its own
    // moment.
    std::ofstream(plat::InstallRoot() / kSignalledFile) << std::chrono::steady_clock::now().time_since_epoch().count();
    kill(getpid(), s_quitSignal);
    std::this_thread::sleep_for(kLongStep);
    return true;
}

// A recording started and then suspended, as a move between map servers leaves it.
constexpr const char* kSuspendedReplay = "Replay\\suspended.rrf";

// Serves as a create step: it makes the real replay manager and leaves it with an open file, one
// recorded packet and the suspended mode. False tells the chain that the set-up itself failed.
bool StartSuspendedRecording()
{
    // The chain runs before start-up makes the replay folder.
    if (!CReplayMgr::CreateInstance() || !plat::CreateFolderPath("Replay")) {
        return false;
    }
    const std::uint8_t mapRecord[] = { 'y', 'u', 'n', 'o', 0 };
    CReplayMgr& replay = *g_ReplayMgr;
    // The header fields are set only if the storage opened. The 50 and 60 are the cell; the test
    // reads the 60 back as cellY.
    const bool started = replay.OpenStorage(CReplayFileStorage::Create(kSuspendedReplay), CReplayMgr::kFileWrite,
                             kSuspendedReplay)
        && replay.SetHeaderInfo(PackReplayDate(2026, 12, 17), PackReplayTime(9, 0, 0), "Tester", mapRecord, 0, 50, 60,
            0, 0, 0, 1);
    replay.SetMode(CReplayMgr::kRecording);
    replay.FlushHeader(CReplayMgr::kFlushStart);
    replay.MarkDataStart();
    replay.StartClock();
    // A packet, and the running header that marks the file open until it is closed.
    const std::uint8_t packet[] = { 0xD6, 0x01, 0x00, 0x00 };
    const bool recorded = replay.RecordPacket(packet, CReplayMgr::kStampNow);
    // Calls the running flush for one whole interval and not just once, so that the file on disk
    // no longer depends on the first header alone.
    for (int call = 0; call < CReplayMgr::kFlushInterval; ++call) {
        replay.FlushHeader(CReplayMgr::kFlushRunning);
    }
    // Comes last, so that shut-down meets a recording which is neither idle nor in the recording
    // mode and still has to close it.
    replay.SetMode(CReplayMgr::kRecordingSuspended);
    return started && recorded;
}

// The texts matter: CreateSingletons returns the failing step's text as its result name, and
// RunClient shows it in the message box.
constexpr SSingletonStep kChain[] = {
    { "CFirstMgr::CreateInstance()", &SFakeManager<1>::Create, &SFakeManager<1>::Destroy },
    { "CSecondMgr::CreateInstance()", &SFakeManager<2>::Create, &SFakeManager<2>::Destroy },
    { "CThirdMgr::CreateInstance()", &SFakeManager<3>::Create, &SFakeManager<3>::Destroy },
};
// Destroyed in an order of its own, not the reverse of the creation.
constexpr SingletonDestroy kDestroyOrder[]
    = { &SFakeManager<2>::Destroy, &SFakeManager<3>::Destroy, &SFakeManager<1>::Destroy };

// The setup values as the setup program writes them, with the sound mode given.
void WriteSoundMode(std::uint32_t mode)
{
    // Both keys are made before the value is set. The tests write 1 to have a run open the audio
    // output and 0 to put that back.
    plat::Registry().CreateKey(plat::RegRoot::Machine, kSetupDoneKey);
    plat::Registry().CreateKey(plat::RegRoot::Machine, kProgramKey);
    plat::Registry().SetNumber32(plat::RegRoot::Machine, kProgramKey, "SOUNDMODE", mode);
}

// Gives each test a fresh install root, registry file, clock and message sink, and an environment
// with which RunClient succeeds. A test then overrides only the step it is about.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are process-wide, so values from an earlier test would otherwise carry over, even
        // from one that stopped at a failed assertion.
        s_log.clear();
        s_quitSaves = 0;
        s_destroyedAfterSound = 0;
        SFakeManager<2>::fails = false;
        g_app = SAppState {};
        // The registry lives in a file inside the temporary root, so values written by a run stay
        // within the test.
        plat::UseRegistryFile(root.Path() / "registry.json");
        environment.windowBackend = plat::WindowBackend::Headless;
        // Ends each run by itself: on the third frame the window closes as if the player had done
        // it, which also triggers one quit save.
        environment.maxFrames = 3;
        environment.installCrashHandler = [] {
            s_log.push_back("crash handler");
            return true;
        };
        // The fake chain and its destroy order belong together. A test that replaces only the
        // chain still has the fake order at shut-down, which logs destroys for fakes that were not
        // made.
        environment.singletonChain = kChain;
        environment.shutdownDestroyOrder = kDestroyOrder;
        environment.makeWindow = [](const plat::WindowOptions& options) {
            s_log.push_back("window");
            return std::unique_ptr<plat::Window>(new plat::HeadlessWindow(options));
        };
        SetQuitSaveHook([](bool) { ++s_quitSaves; });
        // Only the hotkey manager's hooks are filled in. Its creation and destruction mark in the
        // log where the client state starts and ends.
        SClientStateHooks hooks;
        hooks.userHotkeyMgr.create = [] {
            s_log.push_back("client state");
            return true;
        };
        hooks.userHotkeyMgr.destroy = [] { s_log.push_back("client state end"); };
        SetClientStateHooks(hooks);
        WriteStartUpData();
    }
    void TearDown() override
    {
        // The hooks write to this file's log and counter, and tests without the fixture run in the
        // same process, so they are taken out again.
        SetClientStateHooks({});
        SetQuitSaveHook(nullptr);
        // TearDown runs before the members are destroyed, so the root still exists here. Another
        // file name drops this test's registry values.
        plat::UseRegistryFile(root.Path() / "unused.json");
        g_app = SAppState {};
    }

    // The least data with which the client state's start-up shows no box: the newer layer
    // tables, the functions the tables are filled from (answering nothing), the service
    // settings' and the options' readers, the hotkey script, the table scripts of the client
    // state's managers, the item move table, the map property table and the Korean service's
    // font files.
    void WriteStartUpData()
    {
        root.WriteFile("data/LuaFiles514/Lua Files/HotKey_v2.lua", "function ResetTheHotKey() end\n");
        root.WriteFile("data/MapInfoTable.scp", "0\r\n");
        // The "or {}" keeps an option list that is already loaded, such as one from a test's
        // SaveData/OptionInfo.lua. With WIDTH = 800 in it, l_GetOptionValue answers 800 for WIDTH
        // and -1 for a key that is not there.
        root.WriteFile("data/LuaFiles514/Lua Files/SprEditInfo/_New_2DLayerDir_F.lua",
            "function querytransparentiteminfo(n) return 0, 0, 0, 0 end\n"
            "function GetTableIntValueForC(table, key) return 99 end\n"
            "function GetTableBoolValueForC(table, key) return false end\n"
            "function ReqWeaponHitWaveName(t) return '' end\n"
            "function ReqAccName(id) return nil end\n"
            "function ReqWeaponName(t) return nil end\n"
            "function ReqJobName(id) return nil end\n"
            "function ReqshadowFactor(id) return -1 end\n"
            "OptionInfoList = OptionInfoList or {}\n"
            "function l_GetOptionValue(key) local v = OptionInfoList[key] if v == nil then return -1 end return v end\n"
            "function SetCmdOnOffList() end\n"
            "function SaveToFileCmdOnOffValueEx(n) end\n");
        // Each table script needs a main that reports success as a pair, true and a text; the
        // tables themselves stay unfilled.
        for (const char* table : { "System/iteminfo_true.lub", "System/tipbox.lua", "system/mapInfo_true.lub",
                 "System/PrivateAirplane_True.lub", "system/Achievement_list.lub", "System/CheckAttendance.lub",
                 "system/PetEvolutionCln_true.lub" }) {
            root.WriteFile(table, "function main() return true, 'good' end");
        }
        root.WriteFile("data/ItemMoveInfoV5.txt", "\r\n");
        // Takes the names from the font loader's own list, so a font added there is written here
        // too.
        for (std::string_view font : CEmbedFont::kServiceFonts) {
            root.WriteFile(std::filesystem::path("System/Font") / font);
        }
    }

    // The order of the members matters: the root comes first and is destroyed last, and the clock
    // and the sink are each declared before the scope object that refers to them.
    TempInstallRoot root;
    ManualClock clock { 0 };
    ScopedClock scopedClock { clock };
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    SClientEnvironment environment;
};

// The main Lua state with the web-service addresses the chain's social-network step reads.
class WebUrlScripts {
public:
    // Runs the given table followed by the getter. A key that is missing or not a string raises a
    // Lua error, which is what makes the chain's social-network step fail. Such an object must
    // exist before the program's own chain is created.
    explicit WebUrlScripts(const char* table = "TwitterDataUrl = { Upload = '', Auth = '' }")
    {
        EXPECT_EQ(m_lua.Run(std::string(table) + R"(
function GetTableStringValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then
        error("no " .. key)
    end
    return t[key]
end)"), "");
    }

private:
    MainLuaScope m_lua;
};

} // namespace

TEST_F(ClientTest, NormalRunStartsInOrderAndShutsDownInItsOwnOrder)
{
    // One line covers two kinds of argument: the bare word sets g_startup.replay and the text
    // after "/account:" becomes the configuration file's name.
    environment.commandLine = "Replay /account:test.xml";
    EXPECT_EQ(RunClient(environment), kExitNormal);
    // The managers are made as 1, 2, 3 and go as 2, 3, 1, which is kDestroyOrder and not a
    // reversal. The client state starts before everything else and ends after it.
    const std::vector<std::string> expected = { "client state", "crash handler", "window", "create 1", "create 2",
        "create 3", "destroy 2", "destroy 3", "destroy 1", "client state end" };
    EXPECT_EQ(s_log, expected);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(s_quitSaves, 1); // the frame limit closed the window as the player would
    EXPECT_EQ(g_Renderer, nullptr); // the renderer and the device went with the shut-down
    EXPECT_EQ(g_3dDevice.Device(), nullptr);
    EXPECT_TRUE(g_startup.replay);
    EXPECT_EQ(g_startup.configFile, "test.xml");
    EXPECT_EQ(g_startup.loginFirstSubState, 29);
    // SetUp makes none of these folders on purpose; start-up has to.
    for (const char* folder : { "savedata", "memo", "Replay", "Navigationdata" }) {
        EXPECT_TRUE(std::filesystem::is_directory(root.Path() / folder)) << folder;
    }
    // The fixture writes nothing to the registry, so this value can only come from the run.
    EXPECT_EQ(
        plat::Registry().QueryNumber32(plat::RegRoot::Machine, "Software\\Holvane Soft\\Quenmark", "NUMSAMPLETYPE"),
        2u);
}

// The process entry's run: once shut-down's steps outside the process are done, the process ends
// with the run's exit code, and no manager and no client state is taken down one by one.
TEST_F(ClientTest, TheEntrysRunEndsTheProcessAfterItsSavesWithoutTakingAnythingDown)
{
    // The log as the process ends, one line each.
    environment.endProcess = [](int exitCode) {
        // The child's copy of s_log is lost with the child, so it goes to a file in the install
        // root, which the parent can read afterwards.
        std::ofstream file(plat::InstallRoot() / kEndedLogFile);
        for (const std::string& line : s_log) {
            file << line << "\n";
        }
        // Closed by hand, because ending the process does not run the destructors of locals and
        // the buffered lines would be lost.
        file.close();
        plat::EndProcess(exitCode);
    };
    // RunClient must not come back here. If it did, the child would end with code 3 and the check
    // on the exit code would fail.
    EXPECT_EXIT(
        {
            RunClient(environment);
            std::exit(3);
        },
        testing::ExitedWithCode(kExitNormal), "");
    std::ifstream file(root.Path() / kEndedLogFile);
    std::vector<std::string> ended;
    for (std::string line; std::getline(file, line);) {
        ended.push_back(line);
    }
    // Stops after the creations: the fixture's destroy order and the client state's end hook are
    // both set, yet neither leaves an entry.
    const std::vector<std::string> expected
        = { "client state", "crash handler", "window", "create 1", "create 2", "create 3" };
    EXPECT_EQ(ended, expected);
}

// A quit while a recording waits for the next map server still finishes the file: its header
// reads as closed, where an open one reads as a recording cut off by a crash.
TEST_F(ClientTest, TheEntrysRunClosesASuspendedRecordingBeforeTheProcessEnds)
{
    // The recorder is a step of the chain here, so the run itself makes it and the recording is
    // under way when the frame limit quits.
    const SSingletonStep chain[] = { kChain[0],
        { "CReplayMgr::CreateInstance()", &StartSuspendedRecording, &CReplayMgr::DestroyInstance } };
    environment.singletonChain = chain;
    // The real process end, so the recording has to be closed before it; no destructor of the
    // replay manager can do so later.
    environment.endProcess = &plat::EndProcess;
    EXPECT_EXIT(
        {
            RunClient(environment);
            std::exit(3);
        },
        testing::ExitedWithCode(kExitNormal), "");
    // A separate reader in the parent process, which sees only what the child left on disk.
    CReplayMgr reader;
    ASSERT_TRUE(reader.OpenStorage(CReplayFileStorage::OpenRead(kSuspendedReplay), CReplayMgr::kFileRead));
    EXPECT_EQ(reader.Head().magic, kReplayMagic);
    // This copy tells a closed file from an open one; the replay manager's own test below relies
    // on it too.
    EXPECT_EQ(reader.Head().magicCopy, kReplayMagic);
    EXPECT_EQ(reader.Head().blockCount, 1u);
    // The value StartSuspendedRecording put in the header, which shows that closing kept the
    // earlier fields.
    EXPECT_EQ(reader.Head().cellY, 60);
}

TEST_F(ClientTest, QuitSignalsEndTheProgramDuringALongStartUpStep)
{
    // A quick step, then the slow one, so the signal arrives in the middle of the chain, before
    // any frame has been pumped.
    const SSingletonStep chain[] = { kChain[0], { "CSlowMgr::CreateInstance()", &LongStepSignalled, &SFakeManager<2>::Destroy } };
    environment.singletonChain = chain;
    for (const int signalNumber : { SIGINT, SIGTERM }) {
        // Set before the child starts, because the slow step reads it there.
        s_quitSignal = signalNumber;
        // The handler and the deadline are set up inside the child, ahead of RunClient, so the
        // test process keeps its own signal handling. The child must die by the signal itself; an
        // ordinary exit, even with code 0, fails the check.
        EXPECT_EXIT(
            {
                plat::CatchQuitSignals();
                plat::EnforceQuitDeadline(kQuitGraceMs);
                RunClient(environment);
                std::exit(0);
            },
            testing::KilledBySignal(signalNumber), "");
        // Taken as soon as the child is gone, before the file is read, so that reading does not
        // count as waiting.
        const auto ended = std::chrono::steady_clock::now();
        std::int64_t signalled = 0;
        ASSERT_TRUE(std::ifstream(plat::InstallRoot() / kSignalledFile) >> signalled) << "the step ran";
        // Rebuilds the child's moment from its tick count. This works because both processes read
        // the same steady clock on the same machine.
        const auto took = ended - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(signalled));
        // The deadline is below a second; the rest is room for a loaded machine, far below the
        // step's length.
        EXPECT_LT(took, std::chrono::milliseconds(2500)) << "signal " << signalNumber;
    }
}

TEST_F(ClientTest, TheSoundManagerStartsBeforeTheWindowAndGoesAfterEveryOtherManager)
{
    WriteSoundMode(1);
    // Logs when the output is opened and hands back a silent device, so the test needs no audio
    // hardware.
    environment.openAudio = [](const plat::AudioConfig& config) {
        s_log.push_back("sound");
        return std::unique_ptr<plat::AudioOut>(std::make_unique<plat::NullAudio>(config));
    };
    EXPECT_EQ(RunClient(environment), kExitNormal);
    const std::vector<std::string> expected = { "client state", "crash handler", "sound", "window", "create 1",
        "create 2", "create 3", "destroy 2", "destroy 3", "destroy 1", "client state end" };
    EXPECT_EQ(s_log, expected);
    // Zero means the sound manager was still there at each of the three fake destroys; the next
    // check shows that it did go in the end.
    EXPECT_EQ(s_destroyedAfterSound, 0);
    EXPECT_EQ(g_SoundMgr, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ClientTest, TheDeviceTakesTheDisplaySettingsAndTheWindowWithoutAModePresentsFrames)
{
    // Static, so that the quit-save hook below can reach them without capturing. They keep their
    // values between runs of the test and are therefore reset first.
    static plat::HeadlessDevice3D* s_device;
    static std::vector<int> s_presents;
    s_device = nullptr;
    s_presents.clear();
    // The run takes its size from the options file and changes these globals, so they are saved
    // here and restored after it.
    const int width = g_screenWidth, height = g_screenHeight;
    root.WriteFile("SaveData/OptionInfo.lua", "OptionInfoList = { WIDTH = 800, HEIGHT = 700 }\n");
    int madeWidth = 0, madeHeight = 0;
    // Captures locals by reference, which holds because RunClient returns before they go out of
    // scope.
    environment.deviceFactory = [&](plat::Window&, int w, int h, std::string*) {
        madeWidth = w;
        madeHeight = h;
        auto device = std::make_unique<plat::HeadlessDevice3D>(w, h);
        // Ownership of the device passes to the client. This pointer is good only while the run
        // holds the device, so the frame count is read in the quit hook and not after RunClient.
        s_device = device.get();
        return std::unique_ptr<plat::Device3D>(std::move(device));
    };
    // The frame limit closes the window while the device still exists.
    SetQuitSaveHook([](bool) { s_presents.push_back(s_device->Presents()); });
    EXPECT_EQ(RunClient(environment), kExitNormal);
    g_screenWidth = width;
    g_screenHeight = height;
    EXPECT_EQ(madeWidth, 800);
    EXPECT_EQ(madeHeight, 700);
    ASSERT_EQ(s_presents.size(), 1u);
    EXPECT_EQ(s_presents[0], 2); // three frames pumped, the last one closed the window
}

TEST_F(ClientTest, AWindowOpensWhereItWasLeftWhileItsSizeIsTheSame)
{
    static plat::WindowPoint s_madeAt;
    const int width = g_screenWidth, height = g_screenHeight;
    // Replaces the fixture's factory: it notes the place asked for and does not log.
    environment.makeWindow = [](const plat::WindowOptions& options) {
        s_madeAt = { options.x, options.y };
        return std::unique_ptr<plat::Window>(new plat::HeadlessWindow(options));
    };
    // The centre follows from a desktop of 1024 by 768: (1024 - 800) / 2 = 112 and (768 - 700) / 2
    // = 34. In the last case 300 + 800 = 1100 passes the right edge, so x falls back to 112, while
    // 20 + 700 = 720 still fits and y stays 20. Each axis is judged on its own. The third case has
    // a saved place, but the old size differs, so the place is ignored.
    const struct {
        const char* options;
        plat::WindowPoint at;
    } cases[] = {
        { "WIDTH = 800, HEIGHT = 700, OLD_WIDTH = 800, OLD_HEIGHT = 700, Window_XPos = 10, Window_YPos = 20",
            { 10, 20 } },
        { "WIDTH = 800, HEIGHT = 700, OLD_WIDTH = 800, OLD_HEIGHT = 700", { 112, 34 } }, // nothing saved: the centre
        { "WIDTH = 800, HEIGHT = 700, OLD_WIDTH = 1024, OLD_HEIGHT = 768, Window_XPos = 10, Window_YPos = 20",
            { 112, 34 } },
        // A place that would put the window past the desktop's edge (the resolution changed).
        { "WIDTH = 800, HEIGHT = 700, OLD_WIDTH = 800, OLD_HEIGHT = 700, Window_XPos = 300, Window_YPos = 20",
            { 112, 20 } },
    };
    for (const auto& c : cases) {
        root.WriteFile("SaveData/OptionInfo.lua", std::string("OptionInfoList = { ") + c.options + " }\n");
        // A place no case expects, so a run that makes no window cannot pass on the previous
        // case's result.
        s_madeAt = { -1, -1 };
        EXPECT_EQ(RunClient(environment), kExitNormal);
        EXPECT_EQ(s_madeAt.x, c.at.x) << c.options;
        EXPECT_EQ(s_madeAt.y, c.at.y) << c.options;
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

// The window procedure reaches the client state through the program's own link: releasing a
// key and going to the background each end a held skill key.
TEST_F(ClientTest, TheWindowProcedureEndsAHeldSkillKeyInTheClientState)
{
    static std::vector<std::int64_t> s_heldUses;
    s_heldUses.clear();
    // Runs on each pumped frame and adds two values each time, the first after the key-up and the
    // second after going to the background.
    environment.onFrame = [](plat::Window&) {
        g_clientState.SetKeyedValue(kHeldHotkeyEntry, 3);
        plat::WindowMessage keyUp;
        keyUp.id = plat::WM_KEYUP;
        keyUp.wParam = 'A';
        WndProc(keyUp);
        s_heldUses.push_back(g_clientState.GetKeyedValue(kHeldHotkeyEntry));
        // The key-up has just cleared the entry, so it is set again; otherwise the second check
        // would pass without the background doing anything.
        g_clientState.SetKeyedValue(kHeldHotkeyEntry, 3);
        SetAppActive(false);
        s_heldUses.push_back(g_clientState.GetKeyedValue(kHeldHotkeyEntry));
        // Makes the program active again, so the next frame starts from the same state.
        SetAppActive(true);
    };
    EXPECT_EQ(RunClient(environment), kExitNormal);
    // Only the first frame's pair is needed, so the test does not depend on how many frames ran.
    ASSERT_GE(s_heldUses.size(), 2u);
    EXPECT_EQ(s_heldUses[0], 0);
    EXPECT_EQ(s_heldUses[1], 0);
}

TEST_F(ClientTest, TextCopiedToTheClipboardReachesTheMainWindowsClipboard)
{
    static bool s_copied = false;
    static std::optional<std::string> s_clipboard;
    s_copied = false;
    s_clipboard.reset();
    // The copy and the read both happen within a frame, because the main window exists only during
    // the run.
    environment.onFrame = [](plat::Window& window) {
        s_copied = CopyTextToClipboard("AB12cd");
        s_clipboard = window.ClipboardText();
    };
    EXPECT_EQ(RunClient(environment), kExitNormal);
    EXPECT_TRUE(s_copied);
    EXPECT_EQ(s_clipboard, std::optional<std::string>("AB12cd"));
}

TEST_F(ClientTest, StartUpFailuresShowTheirBoxAndExitCode)
{
    // One failing step with all that the player and the log should show for it. The first field
    // also selects the override below.
    struct SCase {
        const char* what;
        int exitCode;
        const char* caption;
        const char* text;
        std::vector<std::string> log;
    };
    // The exit codes differ: a failed crash handler or sound start still ends with the normal
    // code, the others with kExitStartFailed. The logs show how far start-up came. The sound fails
    // before the window, and the network fails after the chain, so there all three managers are
    // destroyed in the shut-down order. A failing second manager leaves only the first to undo.
    const SCase cases[] = {
        { "crash handler", kExitNormal, "Error", "minidump install fail",
            { "client state", "crash handler", "client state end" } },
        { "window", kExitStartFailed, "ERROR", "Window Creation Failed",
            { "client state", "crash handler", "window", "client state end" } },
        { "device", kExitStartFailed, "Error", "Cannot init d3d OR vxa file has problem.",
            { "client state", "crash handler", "window", "device", "client state end" } },
        { "sound", kExitNormal, "Error", "Audio System Init Failed", { "client state", "crash handler", "client state end" } },
        { "network", kExitStartFailed, "Error", "Failed to load Winsock library!",
            { "client state", "crash handler", "window", "create 1", "create 2", "create 3", "destroy 2", "destroy 3",
                "destroy 1", "client state end" } },
        { "singleton", kExitStartFailed, "ERROR", "CSecondMgr::CreateInstance()",
            { "client state", "crash handler", "window", "create 1", "create 2", "destroy 1", "client state end" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        s_log.clear();
        // A sink for each case, so that exactly one box can be expected each time; the fixture's
        // sink would add them up.
        RecordingMessageSink sink;
        ScopedMessageSink scoped(sink);
        // Each case changes a copy, so its failing step does not reach the next one.
        SClientEnvironment failing = environment;
        const std::string what = c.what;
        if (what == "crash handler") {
            failing.installCrashHandler = [] {
                s_log.push_back("crash handler");
                return false;
            };
        } else if (what == "window") {
            failing.makeWindow = [](const plat::WindowOptions&) {
                s_log.push_back("window");
                return std::unique_ptr<plat::Window>();
            };
        } else if (what == "device") {
            // Fills in an error text as well, yet the box is expected to show its fixed text and
            // not this one.
            failing.deviceFactory = [](plat::Window&, int, int, std::string* error) {
                s_log.push_back("device");
                *error = "no device in this test";
                return std::unique_ptr<plat::Device3D>();
            };
        } else if (what == "network") {
            failing.startNetworkLibrary = [] { return false; };
        } else if (what == "sound") {
            WriteSoundMode(1);
            failing.openAudio = [](const plat::AudioConfig&) { return std::unique_ptr<plat::AudioOut>(); };
        } else {
            SFakeManager<2>::fails = true;
            // CreateSingletons has already undone manager 1. The fakes log every destroy, so
            // running the fixture's order as well would add entries for managers that are gone or
            // were never made.
            failing.shutdownDestroyOrder = {};
        }
        EXPECT_EQ(RunClient(failing), c.exitCode);
        // Sound mode is kept in the registry and not in the copied environment, so it has to be
        // put back for the next case.
        WriteSoundMode(0);
        ASSERT_EQ(sink.Boxes().size(), 1u);
        EXPECT_EQ(sink.Boxes()[0].caption, c.caption);
        EXPECT_EQ(sink.Boxes()[0].text, c.text);
        EXPECT_EQ(s_log, c.log);
        // No case may leave a renderer or a device behind, whichever step failed.
        EXPECT_EQ(g_Renderer, nullptr);
        EXPECT_EQ(g_3dDevice.Device(), nullptr);
        SFakeManager<2>::fails = false;
    }
}

TEST_F(ClientTest, AMissingFontFileEndsTheRunBeforeTheWindow)
{
    // SetUp wrote all the fonts, so exactly one is missing and the box has to name it.
    std::filesystem::remove(root.Path() / "System/Font/RixKid_10.eot");
    EXPECT_EQ(RunClient(environment), kExitNormal);
    // The run stops after the crash handler, so no window was made and there are no managers to
    // destroy.
    const std::vector<std::string> expected = { "client state", "crash handler", "client state end" };
    EXPECT_EQ(s_log, expected);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("RixKid_10.eot"), std::string::npos);
}

// A display change applied in the graphic settings marks the run; the service's page (message
// 3445) opens in the browser as the last step of the shut-down, and only then.
TEST_F(ClientTest, ADisplayChangeOpensTheServicesPageAfterTheShutDown)
{
    root.WriteFile("data/clientinfo.xml", "<clientinfo><servicetype>america</servicetype></clientinfo>");
    std::string table;
    // An entry's position in the file is its message number and "#" ends each one, so every number
    // before 3445 needs an entry for the address to land in the right place.
    for (int id = 0; id < 3700; ++id) {
        table += (id == 3445 ? std::string("https://service.example/restart") : "m" + std::to_string(id)) + "#";
    }
    root.WriteFile("data/msgStringTable.txt", table);
    RecordingProcessLauncher launcher;
    const ScopedProcessLauncher scopedLauncher { launcher };
    plat::SetBrowserAvailable(true);
    // The settings window marks the run while it goes; a manager of the chain stands in for it.
    static bool s_restart = false;
    // The mark is made by a create step, so it is set while the run is under way and not before
    // RunClient. The flag is static because the step captures nothing.
    const SSingletonStep chain[] = { kChain[0], { "CRestartMark",
                                                    [] {
                                                        g_startup.restartPage = s_restart;
                                                        return true;
                                                    },
                                                    [] {} } };
    environment.singletonChain = chain;
    // The unmarked run goes first and must start no process; the marked one must start exactly
    // one.
    for (const bool restart : { false, true }) {
        SCOPED_TRACE(restart);
        s_restart = restart;
        // The launcher collects its starts over both runs, so only the growth is compared.
        const std::size_t before = launcher.Starts().size();
        EXPECT_EQ(RunClient(environment), kExitNormal);
        const std::vector<RecordingProcessLauncher::Start> starts = launcher.Starts();
        ASSERT_EQ(starts.size(), before + (restart ? 1 : 0));
        if (restart) {
            EXPECT_EQ(starts.back().argv, (std::vector<std::string> { "xdg-open", "https://service.example/restart" }));
        }
    }
    plat::SetBrowserAvailable(false);
    // Drops the mark and the rest of this run's start-up values, so they do not carry over to a
    // later test.
    g_startup = SStartupValues {};
}

TEST(SingletonChain, FailingMiddleStepIsNamedAndTheFirstIsUndone)
{
    s_log.clear();
    SFakeManager<2>::fails = true;
    const SCreateSingletonsResult result = CreateSingletons(kChain);
    // Put back before the checks, since the flag is shared with every test that uses manager 2.
    SFakeManager<2>::fails = false;
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.name, "CSecondMgr::CreateInstance()");
    // The failing manager itself is not destroyed, only those made before it.
    const std::vector<std::string> expected = { "create 1", "create 2", "destroy 1" };
    EXPECT_EQ(s_log, expected);

    s_log.clear();
    // A full success also carries a name, "good", so callers must look at ok to tell success from
    // failure.
    EXPECT_EQ(CreateSingletons(kChain).name, "good");
    EXPECT_EQ(s_log.size(), 3u);
}

TEST(SingletonChain, TheProgramsOwnChainCreatesAndDestroysEverything)
{
    // The chain contains the social-network step, which reads its addresses from the main Lua
    // state, so the scripts come first.
    const WebUrlScripts scripts;
    ASSERT_TRUE(CreateSingletons(SingletonChain()).ok);
    EXPECT_FALSE(CreateSingletons(SingletonChain()).ok); // a second chain finds its managers made
    // Tearing down takes both lists, the early one first; neither covers all managers alone.
    DestroySingletons(EarlyShutdownDestroyOrder());
    DestroySingletons(ShutdownDestroyOrder());
    EXPECT_EQ(g_ReassemblyPacketMgr, nullptr);
    // Building the chain again succeeds only if the tear-down left none of its managers, as the
    // refused second attempt above shows.
    EXPECT_TRUE(CreateSingletons(SingletonChain()).ok);
    EXPECT_NE(g_PacketIdSequence, nullptr);
    DestroySingletons(EarlyShutdownDestroyOrder());
    DestroySingletons(ShutdownDestroyOrder());
    EXPECT_EQ(g_PacketIdSequence, nullptr);
}

TEST(SingletonChain, TheSignBoardListIsMadeLastAndDestroyedFirst)
{
    EXPECT_EQ(std::string_view(SingletonChain().back().name), "CSignBoardMgr::CreateInstance()");
    EXPECT_EQ(EarlyShutdownDestroyOrder().front(), &CSignBoardMgr::DestroyInstance);
}

// The recorder starts idle, records the client state's and the route guide's snapshots, and
// shut-down closes a recording that is still running so that it reads as closed.
TEST(SingletonChain, TheWebServiceManagersTakeTheirPlacesAndTheWhisperListItsHooks)
{
    std::vector<std::string> names;
    for (const SSingletonStep& step : SingletonChain()) {
        names.emplace_back(step.name);
    }
    // Gives a step's position, or the number of steps for a name that is not found. A missing name
    // could therefore look like the neighbour right after the last step.
    const auto at = [&names](std::string_view name) { return std::ranges::find(names, name) - names.begin(); };
    EXPECT_EQ(at("CCURLMgr::CreateInstance()") + 1, at("CAccountLinkedUserDataMgr::CreateInstance()"));
    EXPECT_EQ(at("CAccountLinkedUserDataMgr::CreateInstance()") + 1, at("CCharacterLinkedUserDataMgr::CreateInstance()"));
    EXPECT_EQ(at("CCharacterLinkedUserDataMgr::CreateInstance()") + 1, at("CTwitterDataMgr::CreateInstance()"));
    EXPECT_EQ(at("CTwitterDataMgr::CreateInstance()") + 1, at("NMessageMgr::CreateInstance()"));
    EXPECT_EQ(at("InstanceCAsyncWorkMgr()->Start()") + 1, at("CWhisperBlockMgr::CreateInstance()"));
    EXPECT_EQ(at("CGuildMgr::CreateInstance()") + 1, at("CEmblemDataMgr::CreateInstance()"));
    const std::span<const SingletonDestroy> early = EarlyShutdownDestroyOrder();
    const auto emblem = std::ranges::find(early, &CEmblemDataMgr::DestroyInstance);
    // Checked before the neighbour is read, because the end of the list cannot be dereferenced.
    ASSERT_NE(emblem, early.end());
    // The emblem manager is made right after the guild manager and goes right before it.
    EXPECT_EQ(*(emblem + 1), &CGuildMgr::DestroyInstance);
    // Rules out that the whisper list is missing and only seemed to follow the work manager as the
    // last step.
    ASSERT_LT(at("CWhisperBlockMgr::CreateInstance()"), std::ssize(names));
    const std::span<const SingletonDestroy> order = ShutdownDestroyOrder();
    EXPECT_EQ(order[0], &CWhisperBlockMgr::DestroyInstance);
    EXPECT_EQ(order[1], &CAsyncWorkMgr::DestroyInstance);
    const auto message = std::ranges::find(order, &NMessageMgr::DestroyInstance);
    ASSERT_NE(message, order.end());
    const auto twitter = std::ranges::find(order, &CTwitterDataMgr::DestroyInstance);
    ASSERT_NE(twitter, order.end());
    // With the message manager at position i, the character data manager is at i + 2, the
    // social-network manager at i + 3 and the CURL manager at i + 4. The CURL manager, made first
    // of this group, thus goes after the managers made after it.
    EXPECT_EQ(twitter - message, 3) << "the user-data managers go between them";
    EXPECT_EQ(*(twitter - 1), &CCharacterLinkedUserDataMgr::DestroyInstance);
    EXPECT_EQ(*(twitter + 1), &CCURLMgr::DestroyInstance);

    {
        // Scripts without the social-network addresses end start-up at that step.
        const WebUrlScripts noUpload("TwitterDataUrl = { Auth = 'a' }");
        // The getter raises its error for the absent Upload, so the chain stops at the step that
        // asks for it. The block ends this Lua state before the full scripts are loaded below.
        const SCreateSingletonsResult result = CreateSingletons(SingletonChain());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.name, "CTwitterDataMgr::CreateInstance()");
        // The CURL manager comes earlier in the chain, so it had been made and has been undone
        // again.
        EXPECT_EQ(g_CURLMgr, nullptr);
    }

    const WebUrlScripts scripts;
    ASSERT_TRUE(CreateSingletons(SingletonChain()).ok);
    EXPECT_NE(g_CURLMgr, nullptr);
    EXPECT_NE(g_TwitterDataMgr, nullptr);
    ASSERT_TRUE(GameModeHooks().isWhisperBlocked);
    // Goes in through the game mode's hook and is read back from the manager, which shows that
    // creation connected the two.
    GameModeHooks().addWhisperBlock("Pest");
    EXPECT_TRUE(g_WhisperBlockMgr->IsBlocked("Pest"));
    EXPECT_EQ(EmblemUpload(), g_EmblemDataMgr);
    DestroySingletons(EarlyShutdownDestroyOrder());
    // The upload access is cut already after the early list, before the rest of the managers go.
    EXPECT_EQ(EmblemUpload(), nullptr);
    DestroySingletons(ShutdownDestroyOrder());
    EXPECT_EQ(g_CURLMgr, nullptr);
    EXPECT_EQ(g_TwitterDataMgr, nullptr);
    // The hooks must go with the whisper manager, or the game mode would call into one that no
    // longer exists.
    EXPECT_FALSE(GameModeHooks().isWhisperBlocked);
}

TEST(SingletonChain, TheReplayManagerStartsIdleWithItsSnapshotProducers)
{
    TempInstallRoot root;
    // No RunClient makes the folder here, so the test provides it for the recording.
    root.MakeFolder("Replay");
    const WebUrlScripts scripts;
    // Set to the wrong value first, so that the check below proves that creating the chain clears
    // it.
    g_ReplayPlaying = true;
    ASSERT_TRUE(CreateSingletons(SingletonChain()).ok);
    ASSERT_NE(g_ReplayMgr, nullptr);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(g_ReplayPlaying);
    // The name decides the file that is read back at the end, Replay\chain.rrf.
    g_ReplayFileList->SetCustomName("chain");
    const std::array<std::uint8_t, 20> map { 'm' };
    EXPECT_EQ(g_ReplayMgr->BeginRecording(*g_ReplayFileList, { "Tester", map }), 1);
    // Entries 3 and 23 were recorded by the snapshot producers the chain connected; -1 is the
    // answer for an entry that was not recorded, as for 11.
    EXPECT_GE(g_ReplayMgr->FindIndexEntry(3), 0);
    EXPECT_GE(g_ReplayMgr->FindIndexEntry(23), 0);
    EXPECT_EQ(g_ReplayMgr->FindIndexEntry(11), -1);
    // The recording is still running here, so destroying the manager has to finish the file.
    DestroySingletons(EarlyShutdownDestroyOrder());
    DestroySingletons(ShutdownDestroyOrder());
    EXPECT_EQ(g_ReplayMgr, nullptr);
    EXPECT_EQ(g_ReplayFileList, nullptr);

    CReplayMgr reader;
    // Opened only after the tear-down, so it reads the finished file. The reader is destroyed
    // before the root, which was declared first.
    ASSERT_TRUE(reader.OpenFile("Replay\\chain.rrf", CReplayMgr::kFileRead));
    EXPECT_EQ(reader.Head().magicCopy, kReplayMagic);
    EXPECT_FALSE(reader.ReadIndexBlock(3).empty());
}

TEST(SingletonChain, AFailureAfterTheWorkersStartedStopsThemAndLeavesNoManager)
{
    const WebUrlScripts scripts;
    // A copy of the program's chain, so that a failing step can be added at the very end, once
    // every real manager exists and the workers run.
    std::vector<SSingletonStep> chain(SingletonChain().begin(), SingletonChain().end());
    chain.push_back({ "CLastMgr::CreateInstance()", [] { return false; }, [] {} });
    const SCreateSingletonsResult result = CreateSingletons(chain);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.name, "CLastMgr::CreateInstance()");
    // Covers a manager with running workers as well as an ordinary one; the undoing has to reach
    // back through the whole chain and not just the last step.
    EXPECT_EQ(g_AsyncWorkMgr, nullptr);
    EXPECT_EQ(g_ConfigMgr, nullptr);
}
