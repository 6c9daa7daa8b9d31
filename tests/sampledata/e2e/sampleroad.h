#pragma once
// The road a player takes on the sample data set, shared by the end-to-end test and the frame
// rate benchmark: the whole program, started as the process entry starts it but on an OpenGL
// window of SDL's off-screen driver, logs in at the local test server, chooses the sample
// character and enters the sample map. Its input is injected into the main window's event
// queue by a scripted player that looks at the screen's state once a frame, as a person would;
// what it does in the map is its owner's. The server listens on the development ports of the
// built-in connection (the client's one-time-password port is not configurable), so they must
// be free; its web service on a free port, which the road's data set names.
#include "appmode/mode.h"
#include "platform/display.h"
#include "platform/inputevent.h"
#include "samplemanifest.h"
#include "support/tempinstallroot.h"
#include "support/testserverprocess.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

struct SDecodedJpeg;
class CGameMode;
class CWorld;
class RecordingMessageSink;
class UIWindow;
namespace plat {
class Window;
}

class CSampleRoadPlayer;

// What the player does in the map, once a frame from the first frame the map's ground is
// loaded: `framesInMap` counts from 0 there.
using SampleMapStep = std::function<void(
    CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t framesInMap)>;

// What the player does outside the map once it has been in it, once a frame: true when it took
// the frame, so that the road's own screens (the login window among them) are left alone.
using SampleAwayStep = std::function<bool(CSampleRoadPlayer& player, plat::Window& window)>;

// The player: one step per screen, each done once when its window is open and has been looked
// at; in the map, the owner's step. What it saw and did is kept in its trail.
class CSampleRoadPlayer {
public:
    explicit CSampleRoadPlayer(SampleMapStep mapStep, SampleAwayStep awayStep = {});

    void OnFrame(plat::Window& window);

    // A line in the trail, stamped with the frame.
    void Note(const std::string& line);
    // A key pressed and released, sent in a frame of its own.
    void Press(int virtualKey);
    // A key pressed and released in this frame, which reads it: for a screenshot of what this
    // frame draws.
    void PressNow(plat::Window& window, int virtualKey);
    // A left click at a screen point, as a person clicks: the pointer moves there and the
    // button goes down now, and up a few frames later (a press released within the frame it
    // was made in is never seen pressed).
    void Click(plat::Window& window, int x, int y);
    // Each character typed as a key of its own, one a frame.
    void Type(const std::string& text);
    // Closes the tip box that opens over the middle of the screen at the first entry into the
    // world, with its close button; nothing when it is not open.
    void CloseTipBox(plat::Window& window);
    // The lines the chat window has shown in the error colour (as UTF-8).
    const std::set<std::string>& ErrorLines() const { return m_errorLines; }

    bool groundLoaded = false;
    std::string trail;
    // Called when the player, having looked at the character list, is about to choose: what a
    // road looks at there. Unset: nothing.
    std::function<void()> atCharacterChoice;
    // The Return that chooses the character goes down and its release never reaches the
    // program, as when the window system loses it across the mode change.
    bool characterChoiceReleaseLost = false;
    // Called in every frame before the screens' steps, wherever the program is (a box that a
    // map entry opens before its map exists): true when it took the frame. Unset: nothing.
    std::function<bool(CSampleRoadPlayer& player, plat::Window& window)> eachFrame;

private:
    void NoteOpenWindows();
    void NoteErrorLines();
    void Act(int windowId);

    SampleMapStep m_mapStep;
    SampleAwayStep m_awayStep;
    std::uint32_t m_frame = 0;
    // The time of the first frame.
    std::uint32_t m_startMs = 0;
    std::string m_openWindows;
    std::deque<std::vector<plat::InputEvent>> m_keys;
    std::uint32_t m_mapFrom = 0;
    // The pending release of a click: where, and the frame it is due in (0: none).
    int m_releaseX = 0;
    int m_releaseY = 0;
    std::uint32_t m_releaseAt = 0;
    std::array<std::uint32_t, 4> m_seenAt {};
    std::array<const UIWindow*, 4> m_handled {};
    std::set<std::string> m_errorLines;
};

// What a road's player saw, in order, each also a line of its trail.
struct SSeenOnRoad {
    std::vector<std::string> seen;

    void Saw(CSampleRoadPlayer& player, const std::string& what);
    // Back at the login window, where a road ends: notes it and closes the program's window as
    // a person would; false while the login window is not open.
    bool CloseAtTheLoginWindow(CSampleRoadPlayer& player, plat::Window& window);
};

// A run of the program on a road, its standard error captured, and the server waited for.
struct SRoadRun {
    int exitCode = -1;
    std::string clientErrors;
    std::optional<int> serverExit;
    std::string serverLog;
    // The player's trail, the client's errors and the server's log, for a failure's message.
    std::string context;
};

// The sample data set in an install root of its own, the local test server serving its
// account, and the program run over both.
class CSampleRoad {
public:
    // Starts the server and writes the data set; false, with what failed in `error`, when
    // either could not be done. Each of `scenarioLayers` (a scenario file of the test server) is
    // laid on the road's own scenario, in order.
    bool Prepare(std::string& error, const std::vector<std::filesystem::path>& scenarioLayers = {});
    // The whole program from the install root (made the working folder) with `player`, for at
    // most `maxFrames` frames, its main window on `backend` (the headless one brings the
    // recording device, which draws nothing); its exit code. With `endProcess` the run ends the
    // process as the process entry has it end (SClientEnvironment::endProcess).
    int Run(CSampleRoadPlayer& player, std::uint32_t maxFrames, plat::WindowBackend backend = plat::WindowBackend::Sdl,
        void (*endProcess)(int exitCode) = nullptr);
    // Run on SDL's window with standard error captured and the boxes asked for kept in
    // `boxes`, then the server's end and log.
    SRoadRun RunCapturing(CSampleRoadPlayer& player, std::uint32_t maxFrames, RecordingMessageSink& boxes);
    // A fresh server on the same scenario, for the program's next start on the same install
    // root and settings: the last server is waited for first (it ends when the client leaves
    // the map), and the new one's files go to a folder of their own. False, with what failed in
    // `error`, when it could not be started.
    bool ServeAgain(std::string& error);
    // The seconds after which the server gives up on the road (its default suits a road that
    // logs in and looks around); set before Prepare.
    void SetServerDeadline(int seconds) { m_serverDeadlineS = seconds; }

    TestServerProcess& Server() { return m_server; }
    const SSampleManifest& Manifest() const { return m_manifest; }
    const std::filesystem::path& Root() const { return m_root.Path(); }

private:
    bool StartServer(const std::filesystem::path& folder, std::string& error);

    TempInstallRoot m_root;
    SSampleManifest m_manifest;
    TestServerProcess m_server;
    std::vector<std::filesystem::path> m_scenarioLayers;
    int m_serverRuns = 0;
    int m_serverDeadlineS = 240;
};

// What a new user should never meet on the road, one line each: message boxes (script errors
// and data readers' boxes among them), boxes asked for during play, files that failed to load,
// texts shown as "NO MSG", and chat lines in the error colour that the player saw.
std::string BlemishesOnTheRoad(const RecordingMessageSink& boxes, const CSampleRoadPlayer& player);

// Bytes as a scenario of the test server writes them ("hex"): two lower-case digits a byte.
std::string ScenarioHex(std::span<const std::uint8_t> bytes);

// Where a cell's centre of the sample field lies in the world: attribute cells are half a ground
// tile of 10 units, counted from the map's centre; the ground is flat at the height given.
std::array<float, 3> CellCentre(const SSampleManifest& manifest, int x, int y, float height);

// The screenshots the program saved in the install root, in the order they were taken.
std::vector<std::filesystem::path> RoadScreenshots(const std::filesystem::path& root);
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
// The mean difference of red, green and blue between two screenshots inside the rectangle.
double MeanDifferenceInside(const SDecodedJpeg& a, const SDecodedJpeg& b, const SScreenRect& rect);
