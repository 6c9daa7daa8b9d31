// The town session's windows and their restoration: on the sample road the scripted player
// opens the minimap, the world map and the skill window with their keys, moves the skill
// window by its title, opens the escape menu, turns the sound off in the settings window and
// leaves the game through the menu. The program is then started a second time on the same
// install root and settings store: the skill window comes back where it was left and the
// settings window shows the sound still off. Each step is checked in the window list and in a
// screenshot that differs from the step before inside the window's rectangle.
#include "app/client.h"
#include "appbase/soundmgr.h"
#include "mode/gamemode.h"
#include "platform/display.h"
#include "platform/virtualkey.h"
#include "ui/uibitmapbutton.h"
#include "ui/uicheckbox.h"
#include "ui/uiwindowmgr.h"
#include "windows/uiescoptionwnd.h"
#include "windows/uigraphicsettingwnd.h"
#include "windows/uiminimapwnd.h"
#include "windows/uinewskilllistwnd.h"
#include "windows/uitipboxwnd.h"
#include "windows/uivqmapwnd.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Frames in the map before the first step; frames a new state is left before its screenshot
// (a window that was let go of fades back in over about half a second); frames between steps.
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kLookFrames = 40;
constexpr std::uint32_t kStepGapFrames = 5;
constexpr std::uint32_t kClickHoldFrames = 5;
constexpr std::uint32_t kDragFrames = 10;
// The escape key closes the newest windows first; the menu must show within this many presses.
constexpr int kMostEscapes = 6;
// Each start must be done within this many frames.
constexpr std::uint32_t kRoadFrames = 4000;
// Where the skill window is dragged, from the point its title is taken at: up and left, so it
// stays on the screen (a saved place off the screen is not restored).
constexpr int kDragX = -120;
constexpr int kDragY = -60;
// Where the pointer rests between steps, clear of the windows: the game draws its own pointer,
// which would otherwise stand in the screenshots where the last click was.
constexpr int kRestInsetX = 8;
constexpr int kRestInsetY = 8;

struct SWindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SWindowArea&) const = default;
};

std::string Describe(const SWindowArea& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at " + std::to_string(rect.x) + ", "
        + std::to_string(rect.y);
}

std::optional<SWindowArea> RectOf(int windowId)
{
    const UIWindow* window = g_WindowMgr ? g_WindowMgr->GetWindow(windowId) : nullptr;
    if (!window) {
        return std::nullopt;
    }
    return SWindowArea { window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight() };
}

// The middle of a window (a child's included) on the screen.
void CentreOf(const UIWindow& window, int& x, int& y)
{
    x = window.GetWidth() / 2;
    y = window.GetHeight() / 2;
    window.GetGlobalCoor(x, y);
}

// The rectangle of a window's child on the screen.
std::optional<SWindowArea> ScreenRectOf(const UIWindow* child)
{
    if (!child) {
        return std::nullopt;
    }
    SWindowArea rect { 0, 0, child->GetWidth(), child->GetHeight() };
    child->GetGlobalCoor(rect.x, rect.y);
    return rect;
}

// What the player saw after one step: the window the step is about (its rectangle while it is
// open), the part of the screen the step changes, and which screenshot shows it.
struct SLook {
    std::string step;
    bool open = false;
    bool shouldBeOpen = false;
    std::optional<SWindowArea> rect;
    std::optional<SWindowArea> changed;
    std::size_t shot = 0;
};

// One step of a session: its input, the window it is about, and whether that window must be open
// or closed after it. A step with `again` repeats its input until the window is open; one with
// a `changed` part changes only that part of the window; one without a window (`kNoLook`) ends
// the session and is not looked at.
struct SStep {
    static constexpr int kNoLook = -1;

    std::string name;
    std::function<void()> act;
    int windowId = kNoLook;
    bool open = true;
    int again = 0;
    std::function<std::optional<SWindowArea>()> changed;
};

// The scripted session of one start: its steps in order, each input given a frame of its own,
// and a screenshot after each step.
class CTownSession {
public:
    explicit CTownSession(std::size_t firstShot)
        : m_shots(firstShot)
    {
    }

    // A step after which the window must be open, one after which it must be closed, and the
    // last step, which ends the session; the first two give the step for its further fields.
    SStep& Opens(std::string name, std::function<void()> act, int windowId)
    {
        return Add(std::move(name), std::move(act), windowId, true);
    }
    SStep& Closes(std::string name, std::function<void()> act, int windowId)
    {
        return Add(std::move(name), std::move(act), windowId, false);
    }
    void Ends(std::string name, std::function<void()> act) { Add(std::move(name), std::move(act), SStep::kNoLook, false); }

    // The input of one frame (events that must be seen in separate frames go in separate ones).
    void Then(std::function<void(plat::Window&)> frame) { m_frames.push_back(std::move(frame)); }
    void Key(int virtualKey)
    {
        Then([virtualKey](plat::Window& window) {
            window.Inject(plat::InputEvent::Key(true, virtualKey));
            window.Inject(plat::InputEvent::Key(false, virtualKey));
        });
    }
    // A key with a modifier held down around it, each change in a frame of its own: the window
    // manager asks whether the modifier is held when it reads the key.
    void Chord(int modifier, int virtualKey)
    {
        Then([modifier](plat::Window& window) { window.Inject(plat::InputEvent::Key(true, modifier)); });
        Key(virtualKey);
        Then([modifier](plat::Window& window) { window.Inject(plat::InputEvent::Key(false, modifier)); });
    }
    void Click(int x, int y)
    {
        Then([x, y](plat::Window& window) {
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, x, y));
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonDown, x, y));
        });
        for (std::uint32_t i = 0; i < kClickHoldFrames; ++i) {
            Then([](plat::Window&) { });
        }
        Then([x, y](plat::Window& window) {
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonUp, x, y));
        });
        RestPointer();
    }
    void ClickCentre(const UIWindow* window)
    {
        if (window) {
            int x = 0;
            int y = 0;
            CentreOf(*window, x, y);
            Click(x, y);
        }
    }
    // Presses at a point, moves in steps to another and lets go there, as a hand drags.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        Then([fromX, fromY](plat::Window& window) {
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, fromX, fromY));
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonDown, fromX, fromY));
        });
        for (std::uint32_t i = 1; i <= kDragFrames; ++i) {
            const int x = fromX + (toX - fromX) * int(i) / int(kDragFrames);
            const int y = fromY + (toY - fromY) * int(i) / int(kDragFrames);
            Then([x, y](plat::Window& window) {
                window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::MouseMove, x, y));
            });
        }
        Then([toX, toY](plat::Window& window) {
            window.Inject(plat::InputEvent::Pointer(plat::InputEvent::Kind::ButtonUp, toX, toY));
        });
        RestPointer();
    }
    void RestPointer()
    {
        Then([](plat::Window& window) {
            const plat::WindowSize size = window.ClientSize();
            window.Inject(plat::InputEvent::Pointer(
                plat::InputEvent::Kind::MouseMove, size.width - kRestInsetX, size.height - kRestInsetY));
        });
    }

    void OnFrame(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
    {
        if (!m_frames.empty()) {
            m_frames.front()(window);
            m_frames.pop_front();
            m_nextAt = inMap + kLookFrames;
            return;
        }
        if (inMap < std::max(m_nextAt, kSettleFrames) || m_current >= m_steps.size()) {
            return;
        }
        SStep& step = m_steps[m_current];
        if (!m_acted) {
            m_acted = true;
            player.Note(step.name);
            if (step.act) {
                step.act();
            }
            m_nextAt = inMap + kLookFrames;
            if (step.windowId == SStep::kNoLook) {
                ++m_current;
            }
            return;
        }
        const std::optional<SWindowArea> rect = RectOf(step.windowId);
        if (step.again > 0 && !rect) {
            --step.again;
            m_acted = false;
            return;
        }
        const std::optional<SWindowArea> changed = step.changed ? step.changed() : rect;
        looks.push_back({ step.name, rect.has_value(), step.open, rect, changed, m_shots++ });
        player.Note("looks at " + step.name + (rect ? ": " + Describe(*rect) : ": closed"));
        Key(plat::VK_SNAPSHOT);
        m_acted = false;
        ++m_current;
        m_nextAt = inMap + kStepGapFrames;
    }

    bool Done() const { return m_current >= m_steps.size() && m_frames.empty(); }

    std::vector<SLook> looks;

private:
    SStep& Add(std::string name, std::function<void()> act, int windowId, bool open)
    {
        SStep& step = m_steps.emplace_back();
        step.name = std::move(name);
        step.act = std::move(act);
        step.windowId = windowId;
        step.open = open;
        return step;
    }

    std::vector<SStep> m_steps;
    std::deque<std::function<void(plat::Window&)>> m_frames;
    std::size_t m_current = 0;
    bool m_acted = false;
    std::uint32_t m_nextAt = 0;
    std::size_t m_shots = 0;
};

// The tip box opens at the first entry into the world, over the middle of the screen; a
// person closes it with its close button (415, 341 in the box) before anything else.
void CloseTipBox(CTownSession& session)
{
    if (UIWindow* tips = g_WindowMgr ? g_WindowMgr->GetWindow(UITipboxWnd::kWindowId) : nullptr) {
        int x = 415 + 10;
        int y = 341 + 5;
        tips->GetGlobalCoor(x, y);
        session.Click(x, y);
    }
}

UIEscOptionWnd* EscapeMenu()
{
    return g_WindowMgr ? dynamic_cast<UIEscOptionWnd*>(g_WindowMgr->GetWindow(UIEscOptionWnd::kWindowId)) : nullptr;
}

UIGraphicSettingWnd* SettingsWindow()
{
    return g_WindowMgr ? dynamic_cast<UIGraphicSettingWnd*>(g_WindowMgr->GetWindow(UIGraphicSettingWnd::kWindowId))
                       : nullptr;
}

UICheckBox* SoundBox()
{
    UIGraphicSettingWnd* settings = SettingsWindow();
    return settings ? settings->GetSwitchBox(UIGraphicSettingWnd::ESwitch::Sound) : nullptr;
}

// The escape menu's button of the alive menu's order.
void ClickMenuButton(CTownSession& session, int button)
{
    UIEscOptionWnd* menu = EscapeMenu();
    session.ClickCentre(menu ? menu->Button(button) : nullptr);
}

// The steps from the escape menu to the leaving: the settings window opened from the menu and,
// in `middle`, what is done there, then closed by its button; the menu's leave button last.
void AddMenuSteps(CTownSession& session, const std::string& settingsName, const std::function<void()>& middle)
{
    session.Opens("the escape menu", [&session] { session.Key(plat::VK_ESCAPE); }, UIEscOptionWnd::kWindowId).again
        = kMostEscapes;
    session.Opens(settingsName, [&session] { ClickMenuButton(session, 1); }, UIGraphicSettingWnd::kWindowId);
    if (middle) {
        middle();
    }
    session.Closes(
        "the settings window closed",
        [&session] {
            UIGraphicSettingWnd* settings = SettingsWindow();
            session.ClickCentre(settings ? settings->GetCloseButton() : nullptr);
        },
        UIGraphicSettingWnd::kWindowId);
    session.Ends("the leave button", [&session] { ClickMenuButton(session, 3); });
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// The mean difference of red, green and blue between two screenshots inside the rectangle.
double MeanDifference(const SDecodedJpeg& a, const SDecodedJpeg& b, const SWindowArea& rect)
{
    double sum = 0;
    std::size_t count = 0;
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, std::min(a.height, b.height)); ++y) {
        for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, std::min(a.width, b.width)); ++x) {
            for (const int shift : { 16, 8, 0 }) {
                sum += std::abs(int(a.At(x, y) >> shift & 0xFF) - int(b.At(x, y) >> shift & 0xFF));
            }
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / double(3 * count);
}

// What one start of the program left: its exit code, the server's verdict and log, the trail,
// message boxes and the like.
struct SStart {
    int exitCode = -1;
    std::optional<int> serverExit;
    std::string serverLog;
    std::string context;
    std::string blemishes;
    // Lines of the client's standard error that report a script error.
    std::string scriptErrors;
    bool inMap = false;
};

SStart RunSession(CSampleRoad& road, CTownSession& session, const std::function<void()>& onEachFrame = {})
{
    CSampleRoadPlayer player([&session, &onEachFrame](CSampleRoadPlayer& self, plat::Window& window, CGameMode&,
                                 CWorld&, std::uint32_t inMap) {
        if (onEachFrame) {
            onEachFrame();
        }
        session.OnFrame(self, window, inMap);
    });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    SStart start;
    start.exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    start.serverExit = road.Server().Wait();
    start.serverLog = road.Server().Log();
    start.blemishes = BlemishesOnTheRoad(boxes);
    std::istringstream lines(clientErrors);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("attempt to") != std::string::npos) {
            start.scriptErrors += line + "\n";
        }
    }
    start.inMap = player.groundLoaded;
    start.context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + start.serverLog + road.Server().Errors();
    return start;
}

// Each look found its window open or closed as the step should leave it, and after the first,
// the screenshot differs from the one before where the step changed the screen: inside the
// window (or its changed part), or for a window that closed, where that was.
void CheckLooks(const std::vector<SLook>& looks, const std::vector<SDecodedJpeg>& shots, const std::string& context)
{
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const SLook& look = looks[i];
        EXPECT_EQ(look.open, look.shouldBeOpen) << look.step << "\n" << context;
        if (i == 0) {
            continue;
        }
        const SLook& before = looks[i - 1];
        const std::optional<SWindowArea> rect = look.open ? look.changed : before.changed;
        ASSERT_TRUE(rect) << look.step << "\n" << context;
        ASSERT_LT(look.shot, shots.size());
        EXPECT_GT(MeanDifference(shots[look.shot], shots[before.shot], *rect), 4.0)
            << look.step << " (" << Describe(*rect) << ") looks as before\n" << context;
    }
}

std::optional<SWindowArea> LookedRect(const std::vector<SLook>& looks, const std::string& step)
{
    const auto look = std::ranges::find(looks, step, &SLook::step);
    return look == looks.end() ? std::nullopt : look->rect;
}

} // namespace

TEST(TownLayoutEndToEnd, MapsSkillsAndSettingsAndTheNextStartRestoresLayoutAndOptions)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;

    // The first start: every window the session is about, the skill window moved, the sound
    // turned off, then the leaving.
    CTownSession first(0);
    std::optional<int> soundBefore;
    std::optional<int> soundAfter;
    first.Closes("the map", [&first] { CloseTipBox(first); }, UITipboxWnd::kWindowId);
    first.Opens("the minimap", [&first] { first.Chord(plat::VK_LMENU, 'M'); }, UIMiniMapWnd::kWindowId);
    first.Opens("the world map", [&first] { first.Chord(plat::VK_LMENU, 'W'); }, UIVqMapWnd::kWindowId);
    first.Closes("the world map closed", [&first] { first.Chord(plat::VK_LMENU, 'W'); }, UIVqMapWnd::kWindowId);
    first.Opens("the skill window", [&first] { first.Chord(plat::VK_LMENU, 'S'); }, UINewSkillListWnd::kWindowId);
    first.Opens("the skill window moved",
        [&first] {
            if (const std::optional<SWindowArea> rect = RectOf(UINewSkillListWnd::kWindowId)) {
                // The title bar, clear of the buttons at its ends.
                const int x = rect->x + rect->width / 3;
                const int y = rect->y + 8;
                first.Drag(x, y, x + kDragX, y + kDragY);
            }
        },
        UINewSkillListWnd::kWindowId);
    AddMenuSteps(first, "the settings window", [&first, &soundBefore] {
        first
            .Opens(
                "the sound switch",
                [&first, &soundBefore] {
                    UICheckBox* box = SoundBox();
                    soundBefore = box ? std::optional(box->GetCheck()) : std::nullopt;
                    first.ClickCentre(box);
                },
                UIGraphicSettingWnd::kWindowId)
            .changed
            = [] { return ScreenRectOf(SoundBox()); };
    });
    const SStart one = RunSession(road, first, [&soundAfter, &soundBefore] {
        if (soundBefore && !soundAfter && SoundBox() && SoundBox()->GetCheck() != *soundBefore) {
            soundAfter = SoundBox()->GetCheck();
        }
    });
    EXPECT_EQ(one.exitCode, kExitNormal) << one.context;
    EXPECT_EQ(one.serverExit, 0) << one.context;
    EXPECT_EQ(one.blemishes, "") << one.context;
    EXPECT_EQ(one.scriptErrors, "") << one.context;
    ASSERT_TRUE(one.inMap) << one.context;
    EXPECT_TRUE(first.Done()) << one.context;
    // The leave button asked the server, which let the client go.
    EXPECT_NE(one.serverLog.find("map in 0x018A 4"), std::string::npos) << one.context;
    EXPECT_NE(one.serverLog.find("quit request 0"), std::string::npos) << one.context;
    EXPECT_EQ(soundBefore, 1) << one.context;
    EXPECT_EQ(soundAfter, 0) << one.context;

    // The second start on the same install root and settings store.
    ASSERT_TRUE(road.ServeAgain(error)) << error;
    CTownSession second(first.looks.size());
    bool soundOnAtStart = true;
    std::optional<int> soundShown;
    second.Closes("the map again", [&second] { CloseTipBox(second); }, UITipboxWnd::kWindowId);
    second.Opens("the skill window again", [&second] { second.Chord(plat::VK_LMENU, 'S'); }, UINewSkillListWnd::kWindowId);
    AddMenuSteps(second, "the settings window again", {});
    const SStart two = RunSession(road, second, [&second, &soundOnAtStart, &soundShown] {
        if (second.looks.empty() && g_SoundMgr) {
            soundOnAtStart = g_SoundMgr->IsEffectsOn();
        }
        if (!soundShown && SoundBox()) {
            soundShown = SoundBox()->GetCheck();
        }
    });
    EXPECT_EQ(two.exitCode, kExitNormal) << two.context;
    EXPECT_EQ(two.serverExit, 0) << two.context;
    EXPECT_EQ(two.blemishes, "") << two.context;
    EXPECT_EQ(two.scriptErrors, "") << two.context;
    ASSERT_TRUE(two.inMap) << two.context;
    EXPECT_TRUE(second.Done()) << two.context;
    const std::string context = one.context + "the second start:\n" + two.context;

    // The screenshots of both starts, in the order of the looks.
    const std::vector<std::filesystem::path> files = RoadScreenshots(road.Root());
    ASSERT_EQ(files.size(), first.looks.size() + second.looks.size()) << context;
    std::vector<SDecodedJpeg> shots(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(DecodeJpeg(ReadBytes(files[i]), shots[i])) << files[i];
    }
    CheckLooks(first.looks, shots, one.context);
    CheckLooks(second.looks, shots, two.context);

    // The skill window came back where it was moved to, and the moved place was the drag's.
    const std::optional<SWindowArea> shown = LookedRect(first.looks, "the skill window");
    const std::optional<SWindowArea> moved = LookedRect(first.looks, "the skill window moved");
    const std::optional<SWindowArea> restored = LookedRect(second.looks, "the skill window again");
    ASSERT_TRUE(shown && moved && restored) << context;
    EXPECT_EQ(moved->x - shown->x, kDragX) << context;
    EXPECT_EQ(moved->y - shown->y, kDragY) << context;
    EXPECT_EQ(*restored, *moved) << context;

    // The sound stayed off: in the sound manager from the start, and in the settings window,
    // which shows the switch as the first start left it.
    EXPECT_FALSE(soundOnAtStart) << context;
    EXPECT_EQ(soundShown, 0) << context;
    // The switch looks as it did once turned off, not as it did before.
    const auto find = [](const std::vector<SLook>& looks, const std::string& step) {
        return std::ranges::find(looks, step, &SLook::step);
    };
    const auto opened = find(first.looks, "the settings window");
    const auto switched = find(first.looks, "the sound switch");
    const auto reopened = find(second.looks, "the settings window again");
    ASSERT_TRUE(opened != first.looks.end() && switched != first.looks.end() && reopened != second.looks.end());
    ASSERT_TRUE(switched->rect && reopened->rect && switched->changed) << context;
    EXPECT_EQ(*reopened->rect, *switched->rect) << context;
    const SWindowArea& box = *switched->changed;
    EXPECT_LT(MeanDifference(shots[reopened->shot], shots[switched->shot], box), 2.0) << Describe(box) << context;
    EXPECT_GT(MeanDifference(shots[reopened->shot], shots[opened->shot], box), 4.0) << Describe(box) << context;
}
