#include "sampleroad.h"

#include "app/client.h"
#include "appmode/modemgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/virtualkey.h"
#include "resource/resmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/uicolours.h"
#include "windows/dialogs/uitipboxwnd.h"
#include "windows/hud/uinewchatwnd.h"
#include "world/world.h"

#include "sampleaccount.h"
#include "sampledataset.h"
#include "samplefiles.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

constexpr int kNoticeConfirmWnd = 20;
constexpr int kLoginWnd = 3;
constexpr int kServerSelectWnd = 2;
constexpr int kCharSelectWnd = 277;
// Frames a new screen is left alone before the player acts, as a person would look first.
constexpr std::uint32_t kLookFrames = 10;
// The character list is looked at long enough for the chosen slot's glow to run through all
// its pictures (8 pictures of 5 frames).
constexpr std::uint32_t kCharListLookFrames = 60;
// Frames the mouse button stays down for a click.
constexpr std::uint32_t kClickHoldFrames = 5;
// The colour of the chat lines that tell the player something failed (a load, a refusal).
constexpr std::uint32_t kErrorLineColour = kRefusalColor;
constexpr int kSampleCodePage = 949;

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

int Slot(int windowId)
{
    switch (windowId) {
    case kNoticeConfirmWnd:
        return 0;
    case kLoginWnd:
        return 1;
    case kServerSelectWnd:
        return 2;
    default:
        return 3;
    }
}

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
    "6902", "--otp-port", "6951,6952,6953" };
// How long the server may take to listen: Python's start on a machine busy with other roads.
constexpr int kServerStartMs = 30000;
// The web service's port is the data set's own: any free one at the first start, the same for
// the later starts on the same data set.
constexpr int kAnyFreePort = 0;

} // namespace

CSampleRoadPlayer::CSampleRoadPlayer(SampleMapStep mapStep, SampleAwayStep awayStep)
    : m_mapStep(std::move(mapStep))
    , m_awayStep(std::move(awayStep))
{
}

void CSampleRoadPlayer::OnFrame(plat::Window& window)
{
    if (m_frame++ == 0) {
        m_startMs = plat::Ms32();
    }
    NoteErrorLines();
    if (m_releaseAt != 0 && m_frame >= m_releaseAt) {
        window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonUp, m_releaseX, m_releaseY));
        m_releaseAt = 0;
    }
    NoteOpenWindows();
    // One key a frame, as a person types: the windows see each key in its own frame.
    if (!m_keys.empty()) {
        for (const plat::InputEvent& event : m_keys.front()) {
            window.Inject(event);
        }
        m_keys.pop_front();
        return;
    }
    if (eachFrame && eachFrame(*this, window)) {
        return;
    }
    if (g_modeMgr.GetModeType() == CModeMgr::kGameMode) {
        auto* mode = static_cast<CGameMode*>(g_modeMgr.GetMode(CModeMgr::kGameMode));
        CWorld* world = mode ? mode->World() : nullptr;
        if (!world || !world->Ground()) {
            return;
        }
        // The login screens met again after the map (a return to the character list) are new
        // screens, whatever their addresses.
        m_handled.fill(nullptr);
        m_seenAt.fill(0);
        if (!groundLoaded) {
            groundLoaded = true;
            m_mapFrom = m_frame;
            Note("in the map " + mode->WorldName());
        }
        m_mapStep(*this, window, *mode, *world, m_frame - m_mapFrom);
        return;
    }
    if (groundLoaded && m_awayStep && m_awayStep(*this, window)) {
        return;
    }
    for (const int windowId : { kNoticeConfirmWnd, kLoginWnd, kServerSelectWnd, kCharSelectWnd }) {
        const std::size_t slot = static_cast<std::size_t>(Slot(windowId));
        UIWindow* shown = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
        if (!shown) {
            // Closed: when it opens again, it is a new screen.
            m_handled[slot] = nullptr;
            m_seenAt[slot] = 0;
            continue;
        }
        if (shown == m_handled[slot]) {
            continue;
        }
        if (m_seenAt[slot] == 0) {
            m_seenAt[slot] = m_frame;
            Note("window " + std::to_string(windowId) + " open");
        }
        if (m_frame - m_seenAt[slot] < (windowId == kCharSelectWnd ? kCharListLookFrames : kLookFrames)) {
            continue;
        }
        m_handled[slot] = shown;
        m_seenAt[slot] = 0;
        Act(windowId);
        return;
    }
}

void CSampleRoadPlayer::Note(const std::string& line)
{
    // The time beside the frame: on a slow machine a frame may take longer than what it shows.
    const std::uint32_t sinceMs = plat::Ms32() - m_startMs;
    trail += "frame " + std::to_string(m_frame) + " (" + std::to_string(sinceMs / 1000) + "."
        + std::to_string(sinceMs % 1000 / 100) + " s): " + line + "\n";
}

void CSampleRoadPlayer::Press(int virtualKey)
{
    m_keys.push_back(TypedKey(virtualKey, 0));
}

void CSampleRoadPlayer::CloseTipBox(plat::Window& window)
{
    UIWindow* tips = g_WindowMgr ? g_WindowMgr->GetWindow(UITipboxWnd::kWindowId) : nullptr;
    if (!tips) {
        return;
    }
    // The close button stands at (415, 341) in the box.
    int x = 415 + 10;
    int y = 341 + 5;
    tips->GetGlobalCoor(x, y);
    Note("closes the tip box");
    Click(window, x, y);
}

void CSampleRoadPlayer::PressNow(plat::Window& window, int virtualKey)
{
    for (const plat::InputEvent& event : TypedKey(virtualKey, 0)) {
        window.Inject(event);
    }
}

void CSampleRoadPlayer::Click(plat::Window& window, int x, int y)
{
    window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, x, y));
    window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonDown, x, y));
    m_releaseX = x;
    m_releaseY = y;
    m_releaseAt = m_frame + kClickHoldFrames;
}

// Every change of the set of open windows goes into the trail, so a stop on the road shows what
// the player was looking at.
void CSampleRoadPlayer::NoteOpenWindows()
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

// Read every frame: the chat boxes drop their oldest lines when full.
void CSampleRoadPlayer::NoteErrorLines()
{
    auto* chat = g_WindowMgr ? dynamic_cast<UINewChatWnd*>(g_WindowMgr->GetWindow(UINewChatWnd::kWindowId)) : nullptr;
    if (!chat) {
        return;
    }
    for (const UIChatHisBox* box : chat->GetBoxes()) {
        const std::vector<std::string>& lines = box->GetSourceLines();
        const std::vector<std::uint32_t>& colours = box->GetSourceColors();
        for (std::size_t i = 0; i < lines.size() && i < colours.size(); ++i) {
            if (colours[i] != kErrorLineColour) {
                continue;
            }
            const std::string line = plat::ToUtf8(lines[i], kSampleCodePage);
            if (m_errorLines.insert(line).second) {
                Note("an error line in the chat window: " + line);
            }
        }
    }
}

void CSampleRoadPlayer::Act(int windowId)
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
        if (windowId == kCharSelectWnd && atCharacterChoice) {
            atCharacterChoice();
        }
        Note("Enter on window " + std::to_string(windowId));
        if (windowId == kCharSelectWnd && characterChoiceReleaseLost) {
            m_keys.push_back({ plat::InputEvent::Key(true, plat::VK_RETURN) });
            break;
        }
        Press(plat::VK_RETURN);
        break;
    }
}

void CSampleRoadPlayer::Type(const std::string& text)
{
    for (const char c : text) {
        m_keys.push_back(TypedKey(VirtualKeyOf(c), c));
    }
}

bool CSampleRoad::Prepare(std::string& error, const std::vector<std::filesystem::path>& scenarioLayers)
{
    m_scenarioLayers = scenarioLayers;
    m_manifest.webPort = kAnyFreePort;
    if (!StartServer(Root() / "testserver", error)) {
        return false;
    }
    if (!WriteSampleDataSet(m_manifest, Root(), error)) {
        return false;
    }
    if (chdir(Root().c_str()) != 0) {
        error = "cannot enter the install root " + Root().string();
        return false;
    }
    plat::UseRegistryFile(Root() / "registry.json");
    plat::StartMessageBoxes(plat::MessageBackend::Headless);
    return true;
}

bool CSampleRoad::ServeAgain(std::string& error)
{
    // A server that was waited for already answers at once.
    m_server.Wait();
    return StartServer(Root() / ("testserver" + std::to_string(++m_serverRuns)), error);
}

bool CSampleRoad::StartServer(const std::filesystem::path& folder, std::string& error)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> serverArgs = kSampleRoadPorts;
    serverArgs.insert(serverArgs.end(), { "--timeout", std::to_string(m_serverDeadlineS) });
    for (const std::filesystem::path& layer : m_scenarioLayers) {
        serverArgs.insert(serverArgs.end(), { "--scenario", layer.string() });
    }
    serverArgs.insert(serverArgs.end(), { "--web-port", std::to_string(m_manifest.webPort) });
    if (!m_server.Start(SampleRoadScenario(m_manifest), folder, kServerStartMs, serverArgs)) {
        error = "the test server ended at its start or did not listen within " + std::to_string(kServerStartMs / 1000)
            + " s; the development ports 6900-6902 and 6951-6953 must be free";
        if (m_manifest.webPort != kAnyFreePort) {
            error += ", and the web service's " + std::to_string(m_manifest.webPort);
        }
        error += "\n" + m_server.Errors();
        return false;
    }
    m_manifest.webPort = m_server.Ports().web;
    return true;
}

int CSampleRoad::Run(
    CSampleRoadPlayer& player, std::uint32_t maxFrames, plat::WindowBackend backend, void (*endProcess)(int exitCode))
{
    SClientEnvironment environment;
    environment.endProcess = endProcess;
    environment.windowBackend = backend;
    environment.audioBackend = plat::AudioBackend::Null;
    environment.maxFrames = maxFrames;
    environment.onFrame = [&player](plat::Window& window) { player.OnFrame(window); };
    return RunClient(environment);
}

SRoadRun CSampleRoad::RunCapturing(CSampleRoadPlayer& player, std::uint32_t maxFrames, RecordingMessageSink& boxes)
{
    SRoadRun run;
    const ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    run.exitCode = Run(player, maxFrames);
    run.clientErrors = testing::internal::GetCapturedStderr();
    run.serverExit = m_server.Wait();
    run.serverLog = m_server.Log();
    run.context = "the player's trail:\n" + player.trail + "the client's errors:\n" + run.clientErrors
        + "the server's log:\n" + run.serverLog + m_server.Errors();
    return run;
}

void SSeenOnRoad::Saw(CSampleRoadPlayer& player, const std::string& what)
{
    player.Note("sees " + what);
    seen.push_back(what);
}

bool SSeenOnRoad::CloseAtTheLoginWindow(CSampleRoadPlayer& player, plat::Window& window)
{
    if (!g_WindowMgr || !g_WindowMgr->GetWindow(kLoginWnd)) {
        return false;
    }
    Saw(player, "the login window");
    player.Note("closes the window");
    window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
    return true;
}

std::string ScenarioHex(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

std::string BlemishesOnTheRoad(const RecordingMessageSink& boxes, const CSampleRoadPlayer& player)
{
    std::string found;
    for (const RecordingMessageSink::Box& box : boxes.Boxes()) {
        found += "a message box: " + box.caption + ": " + box.text + "\n";
    }
    for (const RecordingMessageSink::Box& box : boxes.BarredBoxes()) {
        found += "a message box asked for during play: " + box.caption + ": " + box.text + "\n";
    }
    for (const std::string& name : InstanceCResMgr().ErrorSink().ReportedNames()) {
        found += "a file that failed to load: " + name + "\n";
    }
    // During play a script error opens no box: it reaches the log and the chat window only.
    for (const std::string& line : ShownLuaErrorLines()) {
        found += "a script error in the chat window: " + line + "\n";
    }
    for (const int id : MsgIdsAskedWithoutText()) {
        found += "a message without text: " + std::to_string(id) + "\n";
    }
    for (const std::string& line : player.ErrorLines()) {
        found += "a line in the error colour in the chat window: " + line + "\n";
    }
    return found;
}

std::vector<std::filesystem::path> RoadScreenshots(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "ScreenShot", ec)) {
        if (entry.path().extension() == ".jpg") {
            found.push_back(entry.path());
        }
    }
    // The names end in a running number, so the order is the order they were taken in.
    std::ranges::sort(found);
    return found;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

double MeanDifferenceInside(const SDecodedJpeg& a, const SDecodedJpeg& b, const SScreenRect& rect)
{
    double sum = 0;
    std::size_t count = 0;
    const int width = std::min(a.width, b.width);
    const int height = std::min(a.height, b.height);
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, width); ++x) {
            for (const int shift : { 16, 8, 0 }) {
                sum += std::abs(int(a.At(x, y) >> shift & 0xFF) - int(b.At(x, y) >> shift & 0xFF));
            }
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / double(3 * count);
}

std::array<float, 3> CellCentre(const SSampleManifest& manifest, int x, int y, float height)
{
    constexpr float kHalfTile = 5.0f;
    return { (static_cast<float>(x - manifest.attrWidth / 2) + 0.5f) * kHalfTile, height,
        (static_cast<float>(y - manifest.attrHeight / 2) + 0.5f) * kHalfTile };
}
