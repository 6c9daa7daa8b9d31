#pragma once
// The steps of a session in the sample town, shared by the town's end-to-end tests: a step is
// what a person does with the mouse and the keyboard, how the program shows that it was done,
// and the window it is about. The session plays its steps in order on the sample road, one
// screenshot before the first and one after each, so that each step can be checked three ways:
// the server's log holds its requests with their fields, its window is open (or closed) with
// its rows, and its screenshot differs from the one before inside the window's rectangle.
#include "appmode/mode.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CGameMode;
class CSampleRoad;
class CSampleRoadPlayer;
class CTownSession;
class CWorld;
class UIWindow;
struct SDecodedJpeg;
namespace plat {
class Window;
}

// What a step's screenshot must show changed since the one before, inside its rectangle: a mean
// difference of red, green and blue above `mean`, and more than `pixels` pixels that clearly
// changed; each where it is set.
struct STownChange {
    double mean = 0;
    std::size_t pixels = 0;
};

// One step of the session.
struct STownStep {
    // A step without a window ends the session (the program leaves on its own) and is not
    // looked at.
    static constexpr int kNoWindow = -1;

    std::string name {};
    // The player's input, one action after the other, each once the input of the one before
    // has been given.
    std::vector<std::function<void(CTownSession&)>> actions {};
    // How the program shows that the step was done.
    std::function<bool()> done {};
    int windowId = kNoWindow;
    // Lines the server's log must hold after the run.
    std::vector<std::string> requests {};
    // The part of the screen the step changes, where that is less than its window.
    std::function<std::optional<SScreenRect>()> changed {};
    // What the client holds, noted at the step's screenshot.
    std::function<std::string()> note {};
    STownChange change {};
    // The step whose screenshot this one's is compared with: the one before where empty.
    std::string comparedWith {};
    // Frames the screen is looked at between the step's being done and its screenshot.
    std::uint32_t lookFrames = 20;
    // Times the actions are given again while the step is not done (a key pressed until a menu
    // shows), and the frames between (lookFrames where 0).
    int again = 0;
    std::uint32_t againFrames = 0;
};

// What became of a step.
struct STownStepSeen {
    bool acted = false;
    bool done = false;
    int repeats = 0;
    // The window's rectangle at the screenshot (while open), and the part compared with the
    // screenshot before (the window's last rectangle when the step closed it).
    std::optional<SScreenRect> windowRect;
    std::optional<SScreenRect> rect;
    std::string rows;
    std::string state;
    // The screenshot's place among the install root's screenshots.
    std::size_t shot = 0;
};

// The steps of one start of the program, played once a frame from the map's first frame: the
// map is looked at, the tip box of the first entry closed, a screenshot taken, then each step.
// When the steps run out the main window is closed, unless a step without a window ended the
// session.
class CTownSession {
public:
    // `firstShot`: the screenshots taken before this start on the same install root.
    explicit CTownSession(std::size_t firstShot = 0);

    STownStep& Add(STownStep step);
    // A check made every frame, input frames included.
    void Watch(std::function<void()> watch);
    void OnFrame(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap);

    // Input, each given in frames of its own after what was asked before.
    void Then(std::function<void(plat::Window&)> frame);
    void Wait(std::uint32_t frames);
    void Key(int virtualKey);
    // A key with a modifier held around it, each change in a frame of its own: the window
    // manager asks whether the modifier is held when it reads the key.
    void Chord(int modifier, int virtualKey);
    // Each character a key of its own, one a frame, as a person types.
    void Type(const std::string& text);
    // A left click: the button goes down, and up a few frames later.
    void Click(int x, int y);
    // A click on the point, or a note that `what` was not found.
    void ClickAt(std::optional<std::array<int, 2>> at, const std::string& what);
    // A double click on the point as quick as a person's: both clicks within one frame, as they
    // fall on a slow machine, whatever the frame rate.
    void DoubleClickAt(std::optional<std::array<int, 2>> at, const std::string& what);
    // Pressed on one point, moved there over `frames` frames and let go, as a hand drags.
    void Drag(std::array<int, 2> from, std::array<int, 2> to, std::uint32_t frames);
    // The pointer to the screen's corner, clear of the windows (the game draws its own pointer).
    void RestPointer();
    void Note(const std::string& line);

    CGameMode& Mode() { return *m_mode; }
    CWorld& World() { return *m_world; }

    const std::vector<STownStep>& Steps() const { return m_steps; }
    const std::vector<STownStepSeen>& Seen() const { return m_seen; }
    std::size_t IndexOf(const std::string& name) const;
    const STownStepSeen& SeenOf(const std::string& name) const { return m_seen.at(IndexOf(name)); }
    // Steps looked at so far.
    std::size_t Looked() const { return m_looked; }
    bool BaselineShot() const { return m_baselineShot; }
    // Every step done and the session left as it should be.
    bool Finished() const { return m_finished && !m_gaveUp; }
    // One line per step: done or not, and what was noted.
    std::string Summary() const;

private:
    enum class EPhase { Acting, Waiting, Looking };

    void Step(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap);
    void GiveUp(plat::Window& window, const std::string& why);
    void Look(CSampleRoadPlayer& player, std::uint32_t inMap);
    // The point, noted as clicked (`how`), or a note that `what` was not found.
    std::optional<std::array<int, 2>> NoteClick(
        std::optional<std::array<int, 2>> at, const std::string& how, const std::string& what);

    std::vector<STownStep> m_steps;
    std::vector<STownStepSeen> m_seen;
    std::vector<std::function<void()>> m_watches;
    std::deque<std::function<void(plat::Window&)>> m_frames;
    CSampleRoadPlayer* m_player = nullptr;
    CGameMode* m_mode = nullptr;
    CWorld* m_world = nullptr;
    std::size_t m_shots = 0;
    std::size_t m_looked = 0;
    std::size_t m_current = 0;
    std::size_t m_action = 0;
    EPhase m_phase = EPhase::Acting;
    bool m_tipsClosed = false;
    bool m_baselineShot = false;
    bool m_finished = false;
    bool m_gaveUp = false;
    std::uint32_t m_waitUntil = 0;
    std::uint32_t m_since = 0;
    std::uint32_t m_sinceMs = 0;
    std::uint32_t m_lastActMs = 0;
    std::optional<SScreenRect> m_lastRect;
};

// What one start of the program left.
struct STownStart {
    int exitCode = -1;
    std::optional<int> serverExit;
    std::string serverLog;
    std::string blemishes;
    // Lines of the client's standard error that report a script error.
    std::string scriptErrors;
    bool inMap = false;
    std::string context;
};

// The program started once on the road with the session, for at most `maxFrames` frames;
// `atCharacterChoice` is the player's look at each character list it chooses from.
STownStart RunTownStart(
    CSampleRoad& road, CTownSession& session, std::uint32_t maxFrames, std::function<void()> atCharacterChoice = {});
// The start ended well: the normal exit on both sides, nothing a new user should never meet, the
// map reached and every step done.
void ExpectCleanStart(const STownStart& start, const CTownSession& session);
// The screenshots of the install root, decoded in the order they were taken; empty when one
// does not decode.
std::vector<SDecodedJpeg> DecodedScreenshots(const std::filesystem::path& root);
// Every step of the session: its requests in the log, its window as the step leaves it, and
// its screenshot changed since the one before inside the step's rectangle.
void ExpectTownSteps(
    const CTownSession& session, const std::vector<SDecodedJpeg>& shots, const std::string& log, const std::string& context);
// The pixels of the rectangle that differ clearly between two screenshots.
std::size_t ChangedPixels(const SDecodedJpeg& before, const SDecodedJpeg& after, const SScreenRect& rect);
// The pixels inside the rectangle within `tolerance` of the colour in each channel.
std::size_t PixelsNearInside(
    const SDecodedJpeg& image, const SScreenRect& rect, std::uint32_t colour, int tolerance = 40);
std::string DescribeRect(const SScreenRect& rect);
