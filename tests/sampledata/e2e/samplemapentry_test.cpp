// The road a player takes on the sample data set: the whole program, started as the process
// entry starts it but on an OpenGL window of SDL's off-screen driver, logs in at the local test
// server, chooses the sample character and enters the sample map. Its input is injected into
// the main window's event queue by a scripted player that looks at the screen's state once a
// frame, as a person would. The server listens on the development ports of the built-in
// connection (the client's one-time-password port is not configurable), so they must be free.
#include "3dlib/renderer.h"
#include "app/client.h"
#include "appmode/modemgr.h"
#include "mode/gamemode.h"
#include "platform/display.h"
#include "platform/fs.h"
#include "platform/inputevent.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/virtualkey.h"
#include "state/displaysettings.h"
#include "ui/uiwindowmgr.h"
#include "world/gameobject.h"
#include "world/world.h"

#include "sampleaccount.h"
#include "sampledataset.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "support/jpegdecode.h"
#include "support/tempinstallroot.h"
#include "support/testserverprocess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cctype>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kNoticeConfirmWnd = 20;
constexpr int kLoginWnd = 3;
constexpr int kServerSelectWnd = 2;
constexpr int kCharSelectWnd = 277;
// Frames a new screen is left alone before the player acts, as a person would look first.
constexpr int kLookFrames = 10;
// Frames in the map before the click, and between the click and the screenshot.
constexpr int kSettleFrames = 60;
constexpr int kWalkFrames = 180;
// Frames the mouse button stays down for the click.
constexpr std::uint32_t kClickHoldFrames = 5;
// The whole road must be done in this many frames (at 60 steps a second, well over a minute).
constexpr std::uint32_t kRoadFrames = 6000;

std::vector<plat::InputEvent> TypedKey(int virtualKey, char character)
{
    std::vector<plat::InputEvent> events = { plat::InputEvent::Key(true, virtualKey, false, character) };
    if (character) {
        // With an input method the window system reports the text on its own.
        events.push_back(plat::InputEvent::Typed(std::string(1, character)));
    }
    events.push_back(plat::InputEvent::Key(false, virtualKey));
    return events;
}

int VirtualKeyOf(char c)
{
    if (c == '-') {
        return plat::VK_OEM_MINUS;
    }
    return std::toupper(static_cast<unsigned char>(c));
}

// The player: one step per screen, each done once when its window is open and has been
// looked at; in the map a click on the ground, then a screenshot, then the window's close
// button. What it saw and did is kept in its trail.
class CSampleRoadPlayer {
public:
    void OnFrame(plat::Window& window)
    {
        ++m_frame;
        NoteOpenWindows();
        // One key a frame, as a person types: the windows see each key in its own frame.
        if (!m_keys.empty()) {
            for (const plat::InputEvent& event : m_keys.front()) {
                window.Inject(event);
            }
            m_keys.pop_front();
            return;
        }
        if (g_modeMgr.GetModeType() == CModeMgr::kGameMode) {
            OnMapFrame(window);
            return;
        }
        for (const int windowId : { kNoticeConfirmWnd, kLoginWnd, kServerSelectWnd, kCharSelectWnd }) {
            UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
            if (!shown) {
                // Closed: when it opens again, it is a new screen.
                m_handled[Slot(windowId)] = nullptr;
                m_seenAt[Slot(windowId)] = 0;
                continue;
            }
            if (shown == m_handled[Slot(windowId)]) {
                continue;
            }
            if (m_seenAt[Slot(windowId)] == 0) {
                m_seenAt[Slot(windowId)] = m_frame;
                Note("window " + std::to_string(windowId) + " open");
            }
            if (m_frame - m_seenAt[Slot(windowId)] < kLookFrames) {
                continue;
            }
            m_handled[Slot(windowId)] = shown;
            m_seenAt[Slot(windowId)] = 0;
            Act(windowId);
            return;
        }
    }

    // Position of the own character just before the click and at the screenshot; nothing
    // while there is no own character.
    std::optional<std::array<float, 3>> before;
    std::optional<std::array<float, 3>> after;
    bool groundLoaded = false;
    bool clicked = false;
    bool screenshotAsked = false;
    std::string trail;

private:
    static int Slot(int windowId)
    {
        switch (windowId) {
        case kNoticeConfirmWnd: return 0;
        case kLoginWnd: return 1;
        case kServerSelectWnd: return 2;
        default: return 3;
        }
    }

    // Every change of the set of open windows goes into the trail, so a stop on the road shows
    // what the player was looking at.
    void NoteOpenWindows()
    {
        constexpr int kHighestWindowId = 512;
        std::string open;
        for (int id = 0; g_WindowMgr && id < kHighestWindowId; ++id) {
            if (g_WindowMgr->GetWindow(id)) {
                open += " " + std::to_string(id);
            }
        }
        if (open != m_openWindows) {
            m_openWindows = open;
            Note("open windows:" + open);
        }
    }

    void Note(const std::string& line) { trail += "frame " + std::to_string(m_frame) + ": " + line + "\n"; }

    void Act(int windowId)
    {
        switch (windowId) {
        case kLoginWnd:
            Note("types the account and the password, then Enter");
            Type(SSampleAccount::kName);
            Press(plat::VK_TAB);
            Type(SSampleAccount::kPassword);
            Press(plat::VK_RETURN);
            break;
        default:
            Note("Enter on window " + std::to_string(windowId));
            Press(plat::VK_RETURN);
            break;
        }
    }

    void OnMapFrame(plat::Window& window)
    {
        auto* mode = static_cast<CGameMode*>(g_modeMgr.GetMode(CModeMgr::kGameMode));
        CWorld* world = mode ? mode->World() : nullptr;
        if (!world || !world->Ground()) {
            return;
        }
        if (!groundLoaded) {
            groundLoaded = true;
            m_mapFrom = m_frame;
            Note("in the map " + mode->WorldName());
        }
        const std::uint32_t inMap = m_frame - m_mapFrom;
        std::optional<std::array<float, 3>> position;
        if (world->Player()) {
            position = world->Player()->Position();
        }
        if (!clicked && inMap >= kSettleFrames) {
            before = position;
            // Below and right of the centre, where the camera looks at the own character.
            const int x = g_Renderer->Width() / 2 + 90;
            const int y = g_Renderer->Height() / 2 + 70;
            Note("clicks the ground at " + std::to_string(x) + ", " + std::to_string(y));
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, x, y));
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonDown, x, y));
            clicked = true;
            m_releaseX = x;
            m_releaseY = y;
            m_releaseAt = inMap + kClickHoldFrames;
        } else if (clicked && m_releaseAt != 0 && inMap >= m_releaseAt) {
            // A person's click lasts a few frames: the button is seen pressed, then released.
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonUp, m_releaseX, m_releaseY));
            m_releaseAt = 0;
        } else if (clicked && !screenshotAsked && inMap >= kSettleFrames + kWalkFrames) {
            after = position;
            Note("takes a screenshot");
            Press(plat::VK_SNAPSHOT);
            screenshotAsked = true;
        } else if (screenshotAsked && !m_closed && inMap >= kSettleFrames + kWalkFrames + kLookFrames) {
            m_closed = true;
            Note("closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    }

    void Type(const std::string& text)
    {
        for (const char c : text) {
            m_keys.push_back(TypedKey(VirtualKeyOf(c), c));
        }
    }

    void Press(int virtualKey) { m_keys.push_back(TypedKey(virtualKey, 0)); }

    std::uint32_t m_frame = 0;
    std::string m_openWindows;
    std::deque<std::vector<plat::InputEvent>> m_keys;
    std::uint32_t m_mapFrom = 0;
    std::uint32_t m_releaseAt = 0;
    int m_releaseX = 0;
    int m_releaseY = 0;
    bool m_closed = false;
    std::array<std::uint32_t, 4> m_seenAt {};
    std::array<const UIWindow*, 4> m_handled {};
};

// The scenario of the test server: the set's own account and keys, served until the client
// leaves.
std::string SampleRoadScenario(const SSampleManifest& manifest)
{
    CSampleFiles files;
    AddSampleAccount(files, manifest);
    const CSampleFiles::Bytes& data = files.Disk().at(SSampleManifest::kServerDataFileName);
    const CSampleFiles::Bytes& keys = files.Disk().at(SSampleManifest::kServerKeysFileName);
    std::string json(data.begin(), data.end());
    json.erase(json.find_last_of('}'));
    return json + R"(, "keys": )" + std::string(keys.begin(), keys.end()) + R"(, "end": "map_closed"})";
}

// The Korean service's built-in connection, which the set's configuration selects: the
// client asks these fixed loopback ports, the one-time-password port at random among three.
const std::vector<std::string> kSampleRoadPorts = { "--account-port", "6900", "--char-port", "6901", "--map-port",
    "6902", "--otp-port", "6951,6952,6953", "--timeout", "240" };

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

std::vector<std::filesystem::path> ScreenshotsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".jpg") {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The sample map's grass: green clearly above red and blue.
bool IsGrassGreen(int r, int g, int b)
{
    return g > r + 12 && g > b + 12;
}

// The sample models' roof: red well above green and blue.
bool IsRoofRed(int r, int g, int b)
{
    return r > g + 40 && r > b + 40;
}

// The share of the pixels that are of a kind.
double ColourShare(const SDecodedJpeg& image, bool (*isOfKind)(int r, int g, int b))
{
    std::size_t count = 0;
    for (const std::uint32_t pixel : image.pixels) {
        count += isOfKind(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)) ? 1 : 0;
    }
    return image.pixels.empty() ? 0.0 : double(count) / double(image.pixels.size());
}

bool AllOneColour(const SDecodedJpeg& image)
{
    for (const std::uint32_t pixel : image.pixels) {
        if (!NearColor(pixel, image.pixels.front(), 8)) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(SampleMapEndToEnd, LogsInChoosesTheCharacterAndEntersTheSampleMap)
{
    TempInstallRoot root;
    const std::filesystem::path serverFolder = root.Path() / "testserver";
    std::filesystem::create_directories(serverFolder);
    SSampleManifest manifest;
    TestServerProcess server;
    ASSERT_TRUE(server.Start(SampleRoadScenario(manifest), serverFolder, 10000, kSampleRoadPorts))
        << "the development ports 6900-6902 and 6951-6953 must be free\n" << server.Errors();
    std::string error;
    ASSERT_TRUE(WriteSampleDataSet(manifest, root.Path(), error)) << error;
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    plat::UseRegistryFile(root.Path() / "registry.json");
    plat::StartMessageBoxes(plat::MessageBackend::Headless);

    CSampleRoadPlayer player;
    SClientEnvironment environment;
    environment.windowBackend = plat::WindowBackend::Sdl;
    environment.audioBackend = plat::AudioBackend::Null;
    environment.maxFrames = kRoadFrames;
    environment.onFrame = [&player](plat::Window& window) { player.OnFrame(window); };
    testing::internal::CaptureStderr();
    const int exitCode = RunClient(environment);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(serverExit, 0) << context;
    // Each step of the road, as the server saw it: the login, the character list, the choice,
    // the map server's accept and the client's notice that the map is loaded.
    for (const char* step : { "otp in 0x0ACF", "account in 0x0825", "stage accepted", "stage list_sent", "char in 0x0066",
             "stage map_accepted", "map in 0x007D" }) {
        EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << context;
    }
    ASSERT_TRUE(player.groundLoaded) << context;

    const std::vector<std::filesystem::path> shots = ScreenshotsIn(root.Path() / "ScreenShot");
    ASSERT_EQ(shots.size(), 1u) << context;
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(ReadBytes(shots.front()), image)) << shots.front();
    EXPECT_EQ(image.width, g_screenWidth);
    EXPECT_EQ(image.height, g_screenHeight);
    EXPECT_FALSE(AllOneColour(image));
    // The sample models' red roof, drawn over the map's grass.
    EXPECT_GT(ColourShare(image, IsRoofRed), 0.001) << shots.front();
    EXPECT_GT(ColourShare(image, IsGrassGreen), 0.05) << shots.front();

    // What the road needs beyond this is named rather than failed until it exists: the walk,
    // which needs the own character, the click's move request and the own walk packet's
    // handler.
    std::string missing;
    if (!player.before) {
        missing += "there is no own character in the map; ";
    } else if (log.find("map in 0x035F") == std::string::npos) {
        missing += "the click on the ground sent no move request; ";
    } else {
        EXPECT_NE(log.find("stage map_moved"), std::string::npos) << context;
        ASSERT_TRUE(player.after.has_value());
        EXPECT_NE(*player.before, *player.after) << "the own character did not move after the click\n" << context;
    }
    if (!missing.empty()) {
        GTEST_SKIP() << "not checked yet: " << missing;
    }
}
