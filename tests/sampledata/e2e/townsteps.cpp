/*
 * Plays a list of steps against the running client and afterwards checks what they left in the
 * server's log and the screenshots. RunTownStart passes the player's frames to
 * CTownSession::OnFrame, which gives out queued input first and turns to the steps only when the
 * queue is empty. A step acts, waits for its answer, then is looked at: its state is noted and a
 * screenshot taken. The records in m_seen run parallel to m_steps, and the shot numbers counted
 * here index the decoded files, so ExpectTownSteps relies on both staying aligned.
 */
#include "townsteps.h"

#include "app/client.h"
#include "gamedata/mapinfomgr.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "windows/dialogs/uitipboxwnd.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"
#include "townscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// Frames the map is looked at before anything is done, and the frames between a step's
// screenshot and the next step.
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kStepGapFrames = 10;
// How long a step's answer is waited for before the session gives up: so many frames and so
// many seconds, whichever is longer, since the server times its answers (a fight's swings) by
// the clock and a quick machine draws 900 frames in under four seconds.
constexpr std::uint32_t kAnswerFrames = 900;
constexpr std::uint32_t kAnswerMs = 15000;
// A person takes half a second at least from one step to the next, and the talk windows
// refuse presses closer than that.
constexpr std::uint32_t kHumanGapMs = 500;
constexpr std::uint32_t kStepClickHoldFrames = 5;
// The tip box's close button, inside the box.
constexpr int kTipboxCloseX = 425;
constexpr int kTipboxCloseY = 346;
// Where the pointer rests, from the screen's bottom right corner.
constexpr int kRestInset = 8;

// Whether the screen shows what the steps look at: the fade from black after an entry is over,
// and so is the map's name banner, which lies over the windows across the top of the screen for
// five seconds after the entry (a quick machine takes the first steps' screenshots within them).
bool ScreenSettled(const CGameMode& mode)
{
    // Without a map info manager there is no banner to wait for, so the fade alone decides.
    return !mode.IsFading() && !(g_MapInfoMgr && g_MapInfoMgr->HasBanner());
}

} // namespace

// `firstShot` is the index of the baseline screenshot among the decoded files. With 0 the baseline
// is image 0 and the first step's screenshot is image 1.
CTownSession::CTownSession(std::size_t firstShot)
    : m_shots(firstShot)
{
}

// Adds the step and its empty record together, which keeps one index valid for both lists. The
// returned reference lets the caller adjust the step, but the next Add may move the steps and
// leave it dangling.
STownStep& CTownSession::Add(STownStep step)
{
    m_seen.emplace_back();
    return m_steps.emplace_back(std::move(step));
}

// Watches run at the start of every OnFrame, before queued input, and go on running after the
// session has finished.
void CTownSession::Watch(std::function<void()> watch)
{
    m_watches.push_back(std::move(watch));
}

// Queues work for a later frame. OnFrame runs one entry per frame in the order queued, so two Then
// calls are never handled in the same frame.
void CTownSession::Then(std::function<void(plat::Window&)> frame)
{
    m_frames.push_back(std::move(frame));
}

void CTownSession::Wait(std::uint32_t frames)
{
    for (std::uint32_t i = 0; i < frames; ++i) {
        Then([](plat::Window&) { });
    }
}

// Press and release go out in the same frame. A key that must stay down while something else
// happens needs frames of its own, as in Chord.
void CTownSession::Key(int virtualKey)
{
    Then([virtualKey](plat::Window& window) {
        window.Inject(plat::InputEvent::Key(true, virtualKey));
        window.Inject(plat::InputEvent::Key(false, virtualKey));
    });
}

// The modifier goes down a frame before the key and comes up a frame after it, so it is held in
// the frame in which the key arrives.
void CTownSession::Chord(int modifier, int virtualKey)
{
    Then([modifier](plat::Window& window) { window.Inject(plat::InputEvent::Key(true, modifier)); });
    Key(virtualKey);
    Then([modifier](plat::Window& window) { window.Inject(plat::InputEvent::Key(false, modifier)); });
}

void CTownSession::Type(const std::string& text)
{
    // The player types one key a frame and the session waits until it is done.
    Then([this, text](plat::Window&) { m_player->Type(text); });
}

// The button goes down in the first frame, Wait adds four empty ones and the release follows, so a
// click takes six queued frames and the button comes up five frames after it went down.
void CTownSession::Click(int x, int y)
{
    using K = plat::InputEvent::Kind;
    Then([x, y](plat::Window& window) {
        window.Inject(plat::InputEvent::Pointer(K::MouseMove, x, y));
        window.Inject(plat::InputEvent::Pointer(K::ButtonDown, x, y));
    });
    Wait(kStepClickHoldFrames - 1);
    Then([x, y](plat::Window& window) { window.Inject(plat::InputEvent::Pointer(K::ButtonUp, x, y)); });
}

// Hands `at` back unchanged so that callers can test it. A missing target only leaves a line in
// the trail: no input is queued, and the step goes on to wait for its answer as usual.
std::optional<std::array<int, 2>> CTownSession::NoteClick(
    std::optional<std::array<int, 2>> at, const std::string& how, const std::string& what)
{
    if (!at) {
        Note("finds no " + what);
    } else {
        Note(how + " " + what + " at " + std::to_string((*at)[0]) + ", " + std::to_string((*at)[1]));
    }
    return at;
}

void CTownSession::ClickAt(std::optional<std::array<int, 2>> at, const std::string& what)
{
    if (NoteClick(at, "clicks", what)) {
        Click((*at)[0], (*at)[1]);
    }
}

void CTownSession::DoubleClickAt(std::optional<std::array<int, 2>> at, const std::string& what)
{
    using K = plat::InputEvent::Kind;
    if (!NoteClick(at, "double-clicks", what)) {
        return;
    }
    const int x = (*at)[0];
    const int y = (*at)[1];
    // Both clicks go into one frame, so a slow frame cannot stretch the time between them.
    Then([x, y](plat::Window& window) {
        window.Inject(plat::InputEvent::Pointer(K::MouseMove, x, y));
        for (int click = 0; click < 2; ++click) {
            window.Inject(plat::InputEvent::Pointer(K::ButtonDown, x, y));
            window.Inject(plat::InputEvent::Pointer(K::ButtonUp, x, y));
        }
    });
}

void CTownSession::Drag(std::array<int, 2> from, std::array<int, 2> to, std::uint32_t frames)
{
    using K = plat::InputEvent::Kind;
    Note("drags from " + std::to_string(from[0]) + ", " + std::to_string(from[1]) + " to " + std::to_string(to[0]) + ", "
        + std::to_string(to[1]));
    Then([from](plat::Window& window) {
        window.Inject(plat::InputEvent::Pointer(K::MouseMove, from[0], from[1]));
        window.Inject(plat::InputEvent::Pointer(K::ButtonDown, from[0], from[1]));
    });
    // Multiplying before dividing keeps the whole-number steps even and makes the last move land
    // exactly on `to`: from 10 to 110 in 4 frames gives 35, 60, 85, 110. With 0 frames the loop is
    // skipped, so nothing is divided by zero and the release follows the press directly.
    for (std::uint32_t i = 1; i <= frames; ++i) {
        const int x = from[0] + (to[0] - from[0]) * int(i) / int(frames);
        const int y = from[1] + (to[1] - from[1]) * int(i) / int(frames);
        Then([x, y](plat::Window& window) { window.Inject(plat::InputEvent::Pointer(K::MouseMove, x, y)); });
    }
    Then([to](plat::Window& window) { window.Inject(plat::InputEvent::Pointer(K::ButtonUp, to[0], to[1])); });
}

void CTownSession::RestPointer()
{
    // The size is read when the frame runs, not when it is queued. In a client area of 800x600 the
    // pointer rests at 792, 592.
    Then([](plat::Window& window) {
        const plat::WindowSize size = window.ClientSize();
        window.Inject(plat::InputEvent::Pointer(
            plat::InputEvent::Kind::MouseMove, size.width - kRestInset, size.height - kRestInset));
    });
}

// Needs the player that OnFrame stores, so this and the methods that note or type belong in a
// step's actions, called while the session runs. RunTownStart's player is gone once that function
// returns.
void CTownSession::Note(const std::string& line)
{
    m_player->Note(line);
}

// Gives the first step of that name, or the number of steps when none has it, so a caller must
// compare the result with the size before using it as an index.
std::size_t CTownSession::IndexOf(const std::string& name) const
{
    const auto found = std::ranges::find(m_steps, name, &STownStep::name);
    return std::size_t(found - m_steps.begin());
}

std::string CTownSession::Summary() const
{
    std::string summary;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const STownStepSeen& seen = m_seen[i];
        summary += m_steps[i].name + (seen.done ? ": done" : ": not done")
            + (seen.rect ? " at " + DescribeRect(*seen.rect) : std::string()) + "; " + seen.state + "\n";
    }
    return summary;
}

void CTownSession::OnFrame(
    CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
{
    // Stored anew on each frame, before anything else, because the watches, queued frames and step
    // actions called below reach them through the session.
    m_player = &player;
    m_mode = &mode;
    m_world = &world;
    for (const std::function<void()>& watch : m_watches) {
        watch();
    }
    // Remembers where the current step's window was last seen. When a step closes its window, Look
    // has no rectangle to read any more and falls back on this one.
    if (m_current < m_steps.size()) {
        if (const std::optional<SScreenRect> rect = WindowRect(m_steps[m_current].windowId)) {
            m_lastRect = rect;
        }
    }
    // Queued input goes before every check below, so an action's input is fully given before the
    // next action starts, and input queued by a last step still goes out after m_finished is set.
    // The entry is taken off the queue before it runs, so it may queue more itself.
    if (!m_frames.empty()) {
        const auto frame = std::move(m_frames.front());
        m_frames.pop_front();
        frame(window);
        return;
    }
    if (m_finished || inMap < std::max(m_waitUntil, kSettleFrames)) {
        return;
    }
    // The tip box that opens at the first entry covers the middle of the screen: its close
    // button first.
    if (!m_tipsClosed) {
        // Set whether or not a box is shown, so the close button is clicked at most once. If the
        // box stays open, the check before the baseline screenshot gives up.
        m_tipsClosed = true;
        if (UIWindow* tips = ShownWindow(UITipboxWnd::kWindowId)) {
            int x = kTipboxCloseX;
            int y = kTipboxCloseY;
            // Turns the point inside the box into a screen position, in place, which is what Click
            // expects.
            tips->GetGlobalCoor(x, y);
            Note("closes the tip box");
            Click(x, y);
            m_waitUntil = inMap + kStepGapFrames;
        }
        return;
    }
    // The baseline is what the first step is compared with, so it must show neither the fade, the
    // banner nor the tip box. A box still open after 960 frames in the map (60 to settle and 900
    // for an answer) ends the session.
    if (!m_baselineShot) {
        if (!ScreenSettled(mode)) {
            return;
        }
        if (ShownWindow(UITipboxWnd::kWindowId)) {
            if (inMap > kSettleFrames + kAnswerFrames) {
                GiveUp(window, "the tip box stays open");
            }
            return;
        }
        m_baselineShot = true;
        // The baseline takes a shot number too, though no step owns it. That is why the first step
        // finds its predecessor at its own number minus one.
        ++m_shots;
        Note("takes the screenshot before the first step");
        player.Press(plat::VK_SNAPSHOT);
        m_waitUntil = inMap + kStepGapFrames;
        return;
    }
    if (m_current >= m_steps.size()) {
        m_finished = true;
        Note("closes the program");
        window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        return;
    }
    Step(player, window, inMap);
}

void CTownSession::Step(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
{
    const STownStep& step = m_steps[m_current];
    STownStepSeen& seen = m_seen[m_current];
    switch (m_phase) {
    case EPhase::Acting:
        if (!seen.acted) {
            // The gap counts from the last action of the step before, and only before a step's
            // first action. A repeated step has `acted` set already and starts again at once.
            if (plat::Ms32() - m_lastActMs < kHumanGapMs) {
                return;
            }
            seen.acted = true;
            // Drops the rectangle left by the step before. If this step's window is not open yet
            // the value is empty until OnFrame sees the window.
            m_lastRect = WindowRect(step.windowId);
            Note("step: " + step.name);
        }
        if (m_action < step.actions.size()) {
            m_lastActMs = plat::Ms32();
            // One action per call. Its queued frames run before the next action is called, so an
            // action that looks up a control finds the screen as the previous action left it. The
            // index moves on before the call.
            step.actions[m_action++](*this);
            if (m_action == step.actions.size() && step.windowId == STownStep::kNoWindow) {
                // The program leaves on its own, maybe before the last input is given.
                seen.done = true;
                // No answer is awaited and no screenshot taken for such a step, and steps after it
                // are not played, so it belongs last.
                m_finished = true;
                ++m_current;
            }
            return;
        }
        // Reached only when the last action's input has been given, so the time spent on typing or
        // dragging does not count against the answer.
        m_phase = EPhase::Waiting;
        m_since = inMap;
        m_sinceMs = plat::Ms32();
        return;
    case EPhase::Waiting:
        if (step.done()) {
            seen.done = true;
            m_phase = EPhase::Looking;
            // OnFrame holds the session back until then, which gives the window `lookFrames` to be
            // drawn before Look runs.
            m_waitUntil = inMap + step.lookFrames;
        } else if (seen.repeats < step.again
            && inMap - m_since >= (step.againFrames ? step.againFrames : step.lookFrames)) {
            // Plays the actions again from the first while repeats are left. The pause is
            // `againFrames`, or `lookFrames` when that is 0, and the wait for the answer starts
            // afresh after each round.
            ++seen.repeats;
            m_action = 0;
            m_phase = EPhase::Acting;
        } else if (inMap - m_since > kAnswerFrames && plat::Ms32() - m_sinceMs > kAnswerMs) {
            // Both limits must have passed. At 300 frames a second the 900 frames are over after 3
            // seconds, but the step still gets its 15; at 30 a second the frames take 30 seconds
            // and decide.
            GiveUp(window, "no answer to the step: " + step.name);
        }
        return;
    case EPhase::Looking:
        Look(player, inMap);
        return;
    }
}

void CTownSession::Look(CSampleRoadPlayer& player, std::uint32_t inMap)
{
    // A step that entered a map again looks once the screen has settled there.
    if (!ScreenSettled(*m_mode)) {
        return;
    }
    const STownStep& step = m_steps[m_current];
    STownStepSeen& seen = m_seen[m_current];
    seen.windowRect = WindowRect(step.windowId);
    // The step's own `changed` area wins. Otherwise it is the window as it stands, or its last
    // known place when it has closed.
    seen.rect = step.changed ? step.changed() : (seen.windowRect ? seen.windowRect : m_lastRect);
    seen.rows = ListRows(step.windowId);
    seen.state = step.note ? step.note() : std::string();
    // The number is given out before the file exists, so it holds only if each press yields one
    // screenshot and the files are listed in the order taken.
    seen.shot = m_shots++;
    Note("takes the screenshot of the step: " + step.name + (seen.rect ? " at " + DescribeRect(*seen.rect) : ""));
    player.Press(plat::VK_SNAPSHOT);
    ++m_looked;
    ++m_current;
    m_action = 0;
    m_phase = EPhase::Acting;
    m_waitUntil = inMap + kStepGapFrames;
}

// The steps not reached keep `done` false, so ExpectTownSteps fails at the first of them, with the
// trail in its message.
void CTownSession::GiveUp(plat::Window& window, const std::string& why)
{
    Note("gives up: " + why);
    m_gaveUp = true;
    m_finished = true;
    window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
}

STownStart RunTownStart(
    CSampleRoad& road, CTownSession& session, std::uint32_t maxFrames, std::function<void()> atCharacterChoice)
{
    CSampleRoadPlayer player([&session](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                 std::uint32_t inMap) { session.OnFrame(self, window, mode, world, inMap); });
    player.atCharacterChoice = std::move(atCharacterChoice);
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    // Capturing spans the whole run and must be ended by GetCapturedStderr below, which also
    // yields the text for the script errors and the context.
    testing::internal::CaptureStderr();
    STownStart start;
    start.exitCode = road.Run(player, maxFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    // The server's exit is awaited before its log is read, so the log holds everything it wrote up
    // to its end.
    start.serverExit = road.Server().Wait();
    start.serverLog = road.Server().Log();
    start.blemishes = BlemishesOnTheRoad(boxes, player);
    std::istringstream lines(clientErrors);
    for (std::string line; std::getline(lines, line);) {
        // Only lines with these words count as script errors; the client's other error output
        // appears in the context alone.
        if (line.find("attempt to") != std::string::npos) {
            start.scriptErrors += line + "\n";
        }
    }
    start.inMap = player.groundLoaded;
    start.context = "the player's trail:\n" + player.trail + "the steps:\n" + session.Summary()
        + "the client's errors:\n" + clientErrors + "the server's log:\n" + start.serverLog + road.Server().Errors();
    return start;
}

void ExpectCleanStart(const STownStart& start, const CTownSession& session)
{
    EXPECT_EQ(start.exitCode, kExitNormal) << start.context;
    EXPECT_EQ(start.serverExit, 0) << start.context;
    EXPECT_EQ(start.blemishes, "") << start.context;
    EXPECT_EQ(start.scriptErrors, "") << start.context;
    EXPECT_TRUE(start.inMap) << start.context;
    EXPECT_TRUE(session.BaselineShot()) << start.context;
    EXPECT_TRUE(session.Finished()) << start.context;
}

std::vector<SDecodedJpeg> DecodedScreenshots(const std::filesystem::path& root)
{
    const std::vector<std::filesystem::path> files = RoadScreenshots(root);
    std::vector<SDecodedJpeg> shots(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!DecodeJpeg(ReadFileBytes(files[i]), shots[i])) {
            ADD_FAILURE() << "a screenshot that does not decode: " << files[i];
            // An empty list, rather than one with a gap, keeps later checks from comparing an
            // undecoded image. A caller that checks the count stops there.
            return {};
        }
    }
    return shots;
}

// A failed ASSERT leaves only this function: the steps after it go unchecked, while the caller
// carries on. The EXPECT checks let the remaining ones run.
void ExpectTownSteps(
    const CTownSession& session, const std::vector<SDecodedJpeg>& shots, const std::string& log, const std::string& context)
{
    const std::vector<STownStep>& steps = session.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const STownStep& step = steps[i];
        const STownStepSeen& seen = session.Seen()[i];
        ASSERT_TRUE(seen.done) << step.name << "\n" << context;
        for (const std::string& request : step.requests) {
            // The request may stand anywhere in the log. Neither its order nor its count is
            // checked, so a request that an earlier step also sent passes here.
            EXPECT_NE(log.find(request), std::string::npos) << step.name << ": " << request << "\n" << context;
        }
        if (step.windowId == STownStep::kNoWindow) {
            continue;
        }
        ASSERT_TRUE(seen.rect.has_value()) << step.name << "\n" << context;
        const SScreenRect& rect = *seen.rect;
        EXPECT_GT(rect.right - rect.left, 0) << step.name << "\n" << context;
        ASSERT_LT(seen.shot, shots.size()) << step.name << "\n" << context;
        // Shot 0 has nothing before it, and subtracting one from it would wrap round to a huge
        // index.
        ASSERT_GT(seen.shot, 0u) << step.name;
        const std::size_t beforeShot
            = step.comparedWith.empty() ? seen.shot - 1 : session.SeenOf(step.comparedWith).shot;
        // The comparison must be with an earlier screenshot. As `seen.shot` is already known to be
        // in range, this also keeps `beforeShot` inside the list.
        ASSERT_LT(beforeShot, seen.shot) << step.name;
        const SDecodedJpeg& before = shots[beforeShot];
        const SDecodedJpeg& after = shots[seen.shot];
        // A threshold of 0 switches its check off, so a step may ask for a mean difference, a
        // count of changed pixels, or both.
        if (step.change.mean > 0) {
            EXPECT_GT(MeanDifferenceInside(before, after, rect), step.change.mean)
                << step.name << " (" << DescribeRect(rect) << ") looks as before";
        }
        if (step.change.pixels > 0) {
            EXPECT_GT(ChangedPixels(before, after, rect), step.change.pixels)
                << step.name << " (" << DescribeRect(rect) << ") changed too little";
        }
    }
}

// Counts the pixels whose colours differ by more than the tolerance of 40. The area is cut to what
// both images cover, with the right and bottom edges excluded: a rectangle from -5 to 10 is read
// in columns 0 to 9, and one wholly outside gives 0.
std::size_t ChangedPixels(const SDecodedJpeg& before, const SDecodedJpeg& after, const SScreenRect& rect)
{
    const int right = std::min({ rect.right, before.width, after.width });
    const int bottom = std::min({ rect.bottom, before.height, after.height });
    std::size_t changed = 0;
    for (int y = std::max(rect.top, 0); y < bottom; ++y) {
        for (int x = std::max(rect.left, 0); x < right; ++x) {
            changed += NearColor(before.At(x, y), after.At(x, y), 40) ? 0 : 1;
        }
    }
    return changed;
}

// Cuts the rectangle to the image in the same way, but counts the pixels that are near `colour`
// instead of those that changed.
std::size_t PixelsNearInside(const SDecodedJpeg& image, const SScreenRect& rect, std::uint32_t colour, int tolerance)
{
    std::size_t count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, image.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, image.width); ++x) {
            count += NearColor(image.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Writes the size first, then the top left corner: left 100, top 50, right 380, bottom 170 becomes
// "280x120 at 100, 50".
std::string DescribeRect(const SScreenRect& rect)
{
    return std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + " at "
        + std::to_string(rect.left) + ", " + std::to_string(rect.top);
}
