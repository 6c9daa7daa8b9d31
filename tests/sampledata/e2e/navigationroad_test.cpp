// The route guide across the sample's two maps, played through the navigation window: in the
// field the player opens the window, searches for the hall, picks it and starts the guide,
// lets a click on the world shrink the window, then walks through the warp portal; in the hall
// the guide goes on and announces the arrival. Each step is checked in the window and in a
// screenshot that differs from the one before inside the window's rectangle.
#include "3dlib/renderer.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "platform/virtualkey.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/text/uichathisbox.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/hud/uinewchatwnd.h"
#include "world/gameobject.h"
#include "world/navigationmgr.h"
#include "world/view.h"
#include "world/world.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townscreen.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kNavigationRoadFrames = 6000;
constexpr int kNavigationWnd = UINavigationV4Wnd::kWindowId;
// The guide's lines: where to walk next, and the arrival.
constexpr int kUseTheWarpMsg = 2320;
constexpr int kArrivedMsg = 2309;
// Frames left after a click's release and after typing.
constexpr std::uint32_t kAfterInputFrames = 5;
// The least change of a step's screenshot inside the window: a small icon's worth of pixels that
// clearly changed (a check mark, a line of results); and the least mean change between the
// whole window while guiding and after the arrival.
constexpr std::size_t kNavigationChangedPixels = 40;
constexpr double kNavigationMeanChange = 2.0;

UINavigationV4Wnd* NavigationWindow()
{
    return dynamic_cast<UINavigationV4Wnd*>(ShownWindow(kNavigationWnd));
}

// Whether the chat window has shown a line holding the message's text.
bool ChatShows(int messageId)
{
    const std::string text = GetMsgString(messageId);
    auto* chat = dynamic_cast<UINewChatWnd*>(ShownWindow(UINewChatWnd::kWindowId));
    if (!chat) {
        return false;
    }
    return std::ranges::any_of(chat->GetBoxes(), [&](const UIChatHisBox* box) {
        return std::ranges::any_of(
            box->GetSourceLines(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    });
}

void ClickControl(CTownSession& s, const UIWindow* control, const std::string& what)
{
    s.ClickAt(CentreOf(control), what);
    s.Wait(kAfterInputFrames);
}

STownStep& AddNavigationStep(
    CTownSession& session, std::string name, std::function<void(CTownSession&)> act, std::function<bool()> done)
{
    STownStep& step = session.Add({ .name = std::move(name),
        .actions = { std::move(act) },
        .done = std::move(done),
        .windowId = kNavigationWnd });
    step.change.pixels = kNavigationChangedPixels;
    return step;
}

// The warp portal of the field on the screen, as the camera shows it now.
std::optional<std::array<int, 2>> PortalOnScreen(CTownSession& s, const SSampleManifest& manifest)
{
    const CGameObject* player = s.World().Player();
    if (!player || !s.Mode().View()) {
        return std::nullopt;
    }
    const std::array<float, 3> portal
        = CellCentre(manifest, manifest.fieldToHall.x, manifest.fieldToHall.y, player->Position()[1]);
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(portal.data(), s.Mode().View()->ViewMatrix(), x, y, rhw);
    return std::array<int, 2> { int(x), int(y) };
}

void AddNavigationRoad(CTownSession& session, const SSampleManifest& manifest)
{
    const std::string hall = manifest.hallName;
    AddNavigationStep(
        session, "the navigation window",
        [](CTownSession& s) {
            // Enter opens the chat line, Enter sends the command, Enter on the empty line
            // closes it again (while it is open, the navigation window keeps its size).
            s.Key(plat::VK_RETURN);
            s.Type("/naviopen");
            s.Wait(kAfterInputFrames);
            s.Key(plat::VK_RETURN);
            s.Wait(kAfterInputFrames);
            s.Key(plat::VK_RETURN);
        },
        [] { return NavigationWindow() != nullptr; });
    AddNavigationStep(
        session, "searches for the hall",
        [hall](CTownSession& s) {
            UINavigationV4Wnd* window = NavigationWindow();
            ClickControl(s, window ? window->GetSearchEdit() : nullptr, "the search edit");
            s.Type(hall);
            s.Wait(kAfterInputFrames);
            s.Key(plat::VK_RETURN);
        },
        [hall] { return ListRows(kNavigationWnd).find(hall) != std::string::npos; });
    AddNavigationStep(
        session, "picks the hall",
        [](CTownSession& s) { s.ClickAt(FirstRowOf(kNavigationWnd), "the first search result"); },
        [hall] { return g_NavigationMgr.GetDestinationText() == hall; });
    AddNavigationStep(
        session, "starts the guide",
        [](CTownSession& s) {
            ClickControl(s, FindControl(kNavigationWnd, UINavigationV4Wnd::kFindId), "the find button");
        },
        [] { return g_NavigationMgr.GetGuideState() == CNavigationMgr::kGuiding && ChatShows(kUseTheWarpMsg); });
    STownStep& box = AddNavigationStep(
        session, "checks the auto-minimise box",
        [](CTownSession& s) {
            UINavigationV4Wnd* window = NavigationWindow();
            ClickControl(s, window ? window->GetAutoMinimizeBox() : nullptr, "the auto-minimise box");
            s.RestPointer();
        },
        [] {
            UINavigationV4Wnd* window = NavigationWindow();
            return window && window->GetAutoMinimizeBox()->GetCheck() != 0;
        });
    // Only the box's mark changes: a square of the row's height at its left end.
    constexpr double kMarkMeanChange = 4.0;
    box.changed = [] {
        UINavigationV4Wnd* window = NavigationWindow();
        std::optional<SScreenRect> mark = ScreenRectOf(window ? window->GetAutoMinimizeBox() : nullptr);
        if (mark) {
            mark->right = mark->left + (mark->bottom - mark->top);
        }
        return mark;
    };
    box.change = { .mean = kMarkMeanChange };
    AddNavigationStep(
        session, "clicks the world beside the window",
        [](CTownSession& s) {
            // On the ground to the right of the window, clear of the warp portal on the left.
            constexpr int kBesideWindow = 60;
            if (const std::optional<SScreenRect> rect = WindowRect(kNavigationWnd)) {
                s.Click(rect->right + kBesideWindow, (rect->top + rect->bottom) / 2);
            }
            s.RestPointer();
        },
        [] { return g_NavigationMgr.IsWindowCompact(); });
    AddNavigationStep(
        session, "walks through the warp into the hall",
        [&manifest](CTownSession& s) {
            s.ClickAt(PortalOnScreen(s, manifest), "the warp portal");
            s.RestPointer();
        },
        [hall] {
            return g_NavigationMgr.GetGuideState() == CNavigationMgr::kGuideIdle && ChatShows(kArrivedMsg)
                && NaviGraph::CurrentMapName() == hall;
        });
    AddNavigationStep(
        session, "opens the window fully in the hall",
        [](CTownSession& s) {
            ClickControl(s, FindControl(kNavigationWnd, UINavigationV4Wnd::kMaximizeId), "the maximise button");
            s.RestPointer();
        },
        [] { return NavigationWindow() && !g_NavigationMgr.IsWindowCompact(); });
}

} // namespace

TEST(NavigationEndToEnd, AGuideToTheHallGoesOnThroughTheWarpAndAnnouncesTheArrival)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;

    CTownSession session;
    AddNavigationRoad(session, road.Manifest());
    const STownStart start = RunTownStart(road, session, kNavigationRoadFrames);
    ExpectCleanStart(start, session);
    EXPECT_NE(start.serverLog.find("stage map_warped"), std::string::npos) << start.context;

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ASSERT_EQ(shots.size(), session.Steps().size() + 1) << start.context;
    ExpectTownSteps(session, shots, start.serverLog, start.context);
    // The click on the world shrank the window; the whole window before the warp shows the
    // guide, after it the arrival (no guide lines, the hall as the map left to search from).
    const STownStepSeen& compact = session.SeenOf("clicks the world beside the window");
    ASSERT_TRUE(compact.windowRect) << start.context;
    EXPECT_EQ(compact.windowRect->right - compact.windowRect->left, UINavigationV4Wnd::kCompactWidth);
    const STownStepSeen& guiding = session.SeenOf("starts the guide");
    const STownStepSeen& arrived = session.SeenOf("opens the window fully in the hall");
    ASSERT_TRUE(guiding.windowRect && arrived.windowRect) << start.context;
    EXPECT_GT(
        MeanDifferenceInside(shots[guiding.shot], shots[arrived.shot], *guiding.windowRect), kNavigationMeanChange)
        << DescribeRect(*guiding.windowRect) << start.context;
}
