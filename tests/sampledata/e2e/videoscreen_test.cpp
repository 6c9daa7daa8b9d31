// The sample field's video screen on the sample road, with the sound on: two screenshots about a
// second apart show the screen's board changed and the grass beside it not, and as the player
// walks from the start up to the screen, the sound manager reports the volume of the clip's
// sound track rising.
#include "3dlib/renderer.h"
#include "app/client.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "gamedata/mapinfomgr.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/video/videoruntime.h"
#include "platform/virtualkey.h"
#include "world/gameobject.h"
#include "world/videoscreen.h"
#include "world/videoscreenlist.h"
#include "world/view.h"
#include "world/world.h"

#include "samplemap.h"
#include "sampleroad.h"
#include "samplevideo.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kLookFrames = 10;
// Frames the walk up to the screen may take.
constexpr std::uint32_t kWalkFrames = 600;
constexpr std::uint32_t kRoadFrames = 4000;
// The second screenshot is taken over a second after the first, once the clip has moved on
// 20 frames from it: its colour columns, which turn a step of the colour wheel every two
// frames and come round every twelve, then stand three to five steps along, far from where
// they were. A slow frame can let the clip move on a frame or two more before a screenshot is
// taken; 18 to 22 frames on still turn them three to five steps.
constexpr std::uint32_t kShotsApartMs = 1000;
constexpr std::uint32_t kShotsApartFrames = 20;

// Where a world point lies on the screen.
std::array<int, 2> OnScreen(CGameMode& mode, const std::array<float, 3>& at)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x), int(y) };
}

// The middle of the board's front on the screen: its projected corners, a fifth cut from each
// side so that its edges and the post stay out.
SScreenRect BoardFront(CGameMode& mode)
{
    using S = SSampleScreen;
    const float front = S::kZ - S::kHalfDepth;
    std::array<int, 2> low { 1 << 20, 1 << 20 };
    std::array<int, 2> high { -(1 << 20), -(1 << 20) };
    for (const float x : { S::kX - S::kHalfWidth, S::kX + S::kHalfWidth }) {
        for (const float height : { S::kBottom, S::kTop }) {
            const std::array<int, 2> point = OnScreen(mode, { x, -height, front });
            for (int axis = 0; axis < 2; ++axis) {
                low[std::size_t(axis)] = std::min(low[std::size_t(axis)], point[std::size_t(axis)]);
                high[std::size_t(axis)] = std::max(high[std::size_t(axis)], point[std::size_t(axis)]);
            }
        }
    }
    const int cutX = (high[0] - low[0]) / 5;
    const int cutY = (high[1] - low[1]) / 5;
    return { low[0] + cutX, low[1] + cutY, high[0] - cutX, high[1] - cutY };
}

// The ground just in front of the board, where the player walks to.
std::array<float, 3> InFront(float groundHeight)
{
    return { SSampleScreen::kX, groundHeight, SSampleScreen::kZ - 4.0f };
}

// The track's volume for a player at `at` as the screens compute it (0 to 127): the effect
// volume falling off linearly to 0 at 150 units from the board's place.
int ExpectedVolume(const std::array<float, 3>& at, int effectVolume)
{
    const float distance = std::hypot(at[0] - SSampleScreen::kX, at[1], at[2] - SSampleScreen::kZ);
    return distance >= 150.0f ? 0 : int(float(effectVolume) / 150.0f * (150.0f - distance));
}

// The sample clip's frame that the field's screen shows now; nothing without the screen.
std::optional<std::uint32_t> ScreenFrame(CWorld& world)
{
    auto* screens = dynamic_cast<CVideoScreenList*>(world.VideoScreens());
    CVideoScreen* screen = screens ? screens->FindOrCreate(kSampleClipName, CVideoPlayer::kLoop) : nullptr;
    const plat::VideoStream* stream = screen ? screen->Player().Stream() : nullptr;
    if (!stream) {
        return std::nullopt;
    }
    return stream->CurrentFrame();
}

// In the field: the tip box closed, once the map's name banner has gone a screenshot of the
// screen, another once a second has gone and the clip has moved on, then a click on the ground
// in front of the screen; the clip's sound volume is noted every frame from the first
// screenshot on.
struct SScreenVisit {
    bool tipsClosed = false;
    std::uint32_t firstShotMs = 0;
    std::uint32_t firstShotFrame = 0;
    bool firstShot = false;
    bool secondShot = false;
    SScreenRect board {};
    SScreenRect grass {};
    std::uint32_t clickedAt = 0;
    bool closed = false;
    // Each frame: the volume of the clip's track (-1 while no track plays), the effect volume
    // and where the own character stood.
    struct SHeard {
        int volume;
        int effectVolume;
        std::array<float, 3> at;
    };
    std::vector<SHeard> heard;
    std::optional<std::array<float, 3>> walkedTo;

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        if (firstShot && g_SoundMgr && world.Player()) {
            const std::vector<int> volumes = g_SoundMgr->GetStreamVolumes();
            heard.push_back(
                { volumes.empty() ? -1 : volumes.front(), g_SoundMgr->GetEffectVolume(), world.Player()->Position() });
        }
        if (!tipsClosed && inMap >= kSettleFrames / 2) {
            tipsClosed = true;
            player.CloseTipBox(window);
            return;
        }
        const std::optional<std::uint32_t> frame = ScreenFrame(world);
        // The map's name banner lies over the screen for its first seconds in the map: on a
        // slow machine they outlast the settling frames.
        const bool banner = g_MapInfoMgr && g_MapInfoMgr->HasBanner();
        if (!firstShot && inMap >= kSettleFrames && !banner) {
            if (!frame || !mode.View()) {
                player.Note("finds no video screen");
                Close(player, window);
                return;
            }
            firstShot = true;
            firstShotMs = plat::Ms32();
            firstShotFrame = *frame;
            board = BoardFront(mode);
            // The same size of grass below the board, past its post.
            const int height = board.bottom - board.top;
            grass = { board.left, board.bottom + height, board.right, board.bottom + 2 * height };
            player.Note("takes a screenshot of the video screen at clip frame " + std::to_string(*frame));
            player.Press(plat::VK_SNAPSHOT);
            return;
        }
        if (firstShot && !secondShot && frame) {
            const std::uint32_t moved = (*frame + kSampleClipFrames - firstShotFrame) % kSampleClipFrames;
            if (plat::Ms32() - firstShotMs >= kShotsApartMs && moved == kShotsApartFrames) {
                secondShot = true;
                player.Note("takes a screenshot of the video screen at clip frame " + std::to_string(*frame) + ", "
                    + std::to_string(plat::Ms32() - firstShotMs) + " ms later");
                player.Press(plat::VK_SNAPSHOT);
            }
            return;
        }
        if (secondShot && clickedAt == 0 && world.Player()) {
            const std::array<int, 2> at = OnScreen(mode, InFront(world.Player()->Position()[1]));
            player.Note(
                "clicks the ground in front of the screen at " + std::to_string(at[0]) + ", " + std::to_string(at[1]));
            player.Click(window, at[0], at[1]);
            clickedAt = inMap;
            return;
        }
        if (clickedAt != 0 && !closed && inMap >= clickedAt + kWalkFrames) {
            if (world.Player()) {
                walkedTo = world.Player()->Position();
            }
            Close(player, window);
        }
    }

    void Close(CSampleRoadPlayer& player, plat::Window& window)
    {
        closed = true;
        player.Note("closes the window");
        window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
    }
};

} // namespace

TEST(VideoScreenEndToEnd, TheFieldsScreenPlaysItsClipAndItsSoundRisesAsThePlayerWalksUp)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;
    // The setup program's values with the sound on, in flat mode.
    plat::Registry().CreateKey(plat::RegRoot::Machine, kSetupDoneKey);
    plat::Registry().CreateKey(plat::RegRoot::Machine, kProgramKey);
    plat::Registry().SetNumber32(plat::RegRoot::Machine, kProgramKey, "SOUNDMODE", 1);

    SScreenVisit visit;
    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                 std::uint32_t inMap) { visit.Step(self, window, mode, world, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = road.Server().Wait();
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + road.Server().Log() + road.Server().Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player), "") << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_TRUE(visit.secondShot) << context;

    const std::vector<std::filesystem::path> shots = RoadScreenshots(road.Root());
    ASSERT_EQ(shots.size(), 2u) << context;
    SDecodedJpeg first;
    SDecodedJpeg second;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[0]), first)) << shots[0];
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[1]), second)) << shots[1];
    const std::string where = "the board at " + std::to_string(visit.board.left) + "," + std::to_string(visit.board.top)
        + " to " + std::to_string(visit.board.right) + "," + std::to_string(visit.board.bottom) + "; "
        + shots[0].string() + ", " + shots[1].string() + "\n" + context;
    ASSERT_GT(visit.board.right - visit.board.left, 20) << where;
    ASSERT_GT(visit.board.bottom - visit.board.top, 15) << where;
    EXPECT_GT(MeanDifferenceInside(first, second, visit.board), 25.0) << where;
    EXPECT_LT(MeanDifferenceInside(first, second, visit.grass), 4.0) << where;

    // The volume of the track: heard from the start, only rising on the way up to the screen,
    // each frame as the distance gives it (a frame's step apart at most: the screens set it at
    // the start of a frame, the player looks after its end).
    ASSERT_FALSE(visit.heard.empty()) << context;
    std::string volumes;
    int last = -1;
    for (const SScreenVisit::SHeard& frame : visit.heard) {
        volumes += std::to_string(frame.volume) + " ";
        EXPECT_GE(frame.volume, last) << "the volume fell on the way up: " << volumes << "\n" << context;
        EXPECT_NEAR(frame.volume, ExpectedVolume(frame.at, frame.effectVolume), 2)
            << "at " << frame.at[0] << ", " << frame.at[2] << "\n"
            << context;
        last = frame.volume;
    }
    EXPECT_GT(visit.heard.front().volume, 0) << volumes;
    EXPECT_GE(visit.heard.back().volume, visit.heard.front().volume + 10) << volumes;
    ASSERT_TRUE(visit.walkedTo.has_value()) << context;
    const std::array<float, 3> target = InFront((*visit.walkedTo)[1]);
    EXPECT_LT(std::hypot((*visit.walkedTo)[0] - target[0], (*visit.walkedTo)[2] - target[2]), 6.0f)
        << "walked up to the screen\n"
        << context;
}
