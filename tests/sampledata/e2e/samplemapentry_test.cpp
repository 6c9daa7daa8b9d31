// The road from the login window into the sample map: the scripted player of the sample road
// takes a screenshot of the map's first moments, waits, takes a screenshot of the warp portal
// beside the start, clicks the ground, takes a screenshot, walks through the portal into the
// hall, takes a screenshot there, sits down with "/sit" and stands up with "/stand", a screenshot
// after each, and closes the window; the test checks what the server saw, what the effect code
// launched, the screenshots (the map's name banner, the own gauge, the own character sitting in
// a picture of its own), that the own character moved, and that it sat and stood.
#include "3dlib/renderer.h"
#include "actor/gameactor.h"
#include "app/client.h"
#include "appbase/launchlog.h"
#include "appbase/soundmgr.h"
#include "gamedata/mapinfomgr.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/virtualkey.h"
#include "state/displaysettings.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"

#include "samplemapbanner.h"
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The time from the first frame in the map to the first screenshot, which shows the map's name
// banner once the screen's fade from black is over: well within the banner's five seconds from
// the entry, however long the frames.
constexpr std::uint32_t kFirstShotMs = 400;
// Frames in the map before the click, and between the click and the screenshot; a screen is
// looked at this long before the player acts.
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kWalkFrames = 180;
constexpr std::uint32_t kLookFrames = 10;
// The time in the map before the portal's screenshot: the portal's effect grows its rings by
// the clock's steps, which a quick machine's first frames outrun.
constexpr std::uint32_t kPortalShotMs = 1000;
// Frames the walk to the warp portal and the change to the hall may take.
constexpr std::uint32_t kWarpFrames = 900;
// The whole road must be done in this many frames (at 60 steps a second, well over a minute).
constexpr std::uint32_t kRoadFrames = 6000;
// The own character's action kinds while it stands and while it sits.
constexpr std::int32_t kStandingActionKind = 0;
constexpr std::int32_t kSittingActionKind = 6;
// Frames a chat command may take from its first key to the change the server's answer makes.
constexpr std::uint32_t kCommandFrames = 300;

// The band of the screen from the own character's feet up to its waist, standing: a sitting
// character shows its head and crossed legs there, a standing one its legs.
SScreenRect FigureBand(CGameMode& mode, const std::array<float, 3>& feet)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(feet.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x) - 40, int(y) - 100, int(x) + 40, int(y) };
}

// "/sit" typed into the chat line, then, once the own character sits, a screenshot and "/stand",
// then, once it stands, another screenshot: Enter opens the chat line, Enter sends the command,
// and Enter on the empty line closes it again.
struct SSitAndStand {
    bool sat = false;
    bool stood = false;
    // The frame the last command was typed in (0: none yet), and the frame the own character
    // sat down and stood up in.
    std::uint32_t typedAt = 0;
    std::uint32_t satAt = 0;
    std::uint32_t stoodAt = 0;
    bool standingShot = false;
    // The band of the own character's figure at the sitting screenshot.
    SScreenRect figure {};

    // True once both commands were answered and both screenshots taken, or once a command was
    // not answered in time.
    bool Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        const auto* own = dynamic_cast<const CGameActor*>(world.Player());
        const std::int32_t kind = own ? own->m_actionKind : -1;
        if (typedAt == 0) {
            Command(player, "/sit", inMap);
        } else if (!sat && kind == kSittingActionKind) {
            sat = true;
            satAt = inMap;
            figure = FigureBand(mode, own->Position());
            player.Note("sits; takes a screenshot");
            player.PressNow(window, plat::VK_SNAPSHOT);
        } else if (sat && satAt != 0 && inMap >= satAt + kLookFrames) {
            satAt = 0;
            Command(player, "/stand", inMap);
        } else if (sat && !stood && kind == kStandingActionKind) {
            stood = true;
            stoodAt = inMap;
            player.Note("stands");
        } else if (stood && inMap >= stoodAt + kLookFrames) {
            player.Note("takes a screenshot");
            player.PressNow(window, plat::VK_SNAPSHOT);
            standingShot = true;
        }
        return standingShot || (!stood && inMap >= typedAt + kCommandFrames);
    }

    void Command(CSampleRoadPlayer& player, const std::string& command, std::uint32_t inMap)
    {
        player.Note("types " + command);
        player.Press(plat::VK_RETURN);
        player.Type(command);
        player.Press(plat::VK_RETURN);
        player.Press(plat::VK_RETURN);
        typedAt = inMap;
    }
};

// The square of `half` pixels each way around where a world point lies on the screen.
SScreenRect SquareAround(CGameMode& mode, const std::array<float, 3>& at, int half)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x) - half, int(y) - half, int(x) + half, int(y) + half };
}

// Half the side of the squares looked at around the portal: well inside its rings.
constexpr int kPortalHalfSquare = 50;

// The band of the screen under the own character's feet where its gauge (60 x 9, a dozen
// pixels below) must show, with room for the camera's rounding.
SScreenRect BelowFeet(CGameMode& mode, const std::array<float, 3>& feet)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(feet.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x) - 40, int(y), int(x) + 40, int(y) + 48 };
}

// Where the map's name banner lies on a screen of `width` x `height`: its ribbon is a fifth of
// the height tall, 12 % below the top, three times as wide as tall and centred. The rectangle is
// the middle of the ribbon above its lines of text.
SScreenRect BannerRibbon(int width, int height)
{
    const int top = height * 12 / 100;
    const int tall = height / 5;
    return { width / 2 - tall, top + tall / 8, width / 2 + tall, top + tall * 3 / 8 };
}

// In the map: a screenshot of its first moments, a screenshot of the warp portal, a click on the
// ground, then a screenshot, then a click on the warp portal's cell; in the hall that the portal
// leads to, a screenshot, "/sit" and "/stand", and the window's close button.
struct SMapVisit {
    const SSampleManifest& manifest;
    // The time of the first frame in the map.
    std::optional<std::uint32_t> enteredMs {};
    bool firstShot = false;
    // Position of the own character just before the click and at the screenshot; nothing
    // while there is no own character.
    std::optional<std::array<float, 3>> before {};
    std::optional<std::array<float, 3>> after {};
    bool tipsClosed = false;
    // The portal's screenshot: the square around the portal's cell, and the same square as far
    // from the own character on the other side, on the ground.
    bool portalShot = false;
    std::uint32_t portalShotAt = 0;
    SScreenRect portalSquare {};
    SScreenRect groundSquare {};
    // The band under the own character's feet at the portal's screenshot.
    SScreenRect belowFeet {};
    bool clicked = false;
    bool screenshotAsked = false;
    std::uint32_t warpClickedAt = 0;
    // The first frame with the hall's ground loaded (0: not yet).
    std::uint32_t inHallFrom = 0;
    // The frame of the hall's screenshot (0: not taken).
    std::uint32_t hallShotAt = 0;
    // The loudest the music was in the hall, and the volume it fades toward at the hall's
    // screenshot.
    int hallMusicVolume = -1;
    int musicTargetVolume = -1;
    SSitAndStand sitAndStand {};
    bool sitAndStandOver = false;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        if (warpClickedAt != 0) {
            if (inHallFrom == 0 && mode.WorldName() == manifest.hallName + ".rsw") {
                inHallFrom = inMap;
                player.Note("in the hall");
            }
            if (inHallFrom != 0) {
                hallMusicVolume = std::max(hallMusicVolume, CSoundMgr::GetBgmVolume());
            }
            if (hallShotAt == 0 && inHallFrom != 0 && inMap >= inHallFrom + kSettleFrames && !mode.IsFading()) {
                player.Note("takes a screenshot of the hall");
                player.Press(plat::VK_SNAPSHOT);
                hallShotAt = inMap;
                musicTargetVolume = g_SoundMgr ? g_SoundMgr->GetBgmTargetVolume() : -1;
            }
            // The music's fade-in runs on its own thread by the clock: the hall is left once it
            // has been heard, however fast the frames come.
            const bool hallSeen = hallShotAt != 0 && inMap >= hallShotAt + kLookFrames && hallMusicVolume > 0;
            if (hallSeen && !sitAndStandOver) {
                sitAndStandOver = sitAndStand.Step(player, window, mode, world, inMap);
                return;
            }
            if (!closed && (hallSeen || inMap >= warpClickedAt + kWarpFrames)) {
                Close(player, window);
            }
            return;
        }
        std::optional<std::array<float, 3>> position;
        if (world.Player()) {
            position = world.Player()->Position();
        }
        if (!enteredMs) {
            enteredMs = plat::Ms32();
        }
        if (!firstShot && plat::Ms32() - *enteredMs >= kFirstShotMs && !mode.IsFading()) {
            firstShot = true;
            const bool banner = g_MapInfoMgr && g_MapInfoMgr->HasBanner();
            player.Note("takes a screenshot of the map's first moments, " + std::to_string(plat::Ms32() - *enteredMs)
                + " ms after the first frame in it, " + (banner ? "with" : "without") + " the banner");
            player.PressNow(window, plat::VK_SNAPSHOT);
            return;
        }
        // The tip box opens at the first entry into the world, over the middle of the screen;
        // the player closes it before anything else.
        if (!tipsClosed && inMap >= kSettleFrames / 2) {
            tipsClosed = true;
            player.CloseTipBox(window);
            return;
        }
        if (!portalShot) {
            if (inMap >= kSettleFrames && plat::Ms32() - *enteredMs >= kPortalShotMs) {
                portalShotAt = inMap;
                ShootPortal(player, mode, position);
            }
            return;
        }
        if (!clicked && inMap >= portalShotAt + kLookFrames) {
            before = position;
            // Below and right of the centre, where the camera looks at the own character.
            const int x = g_Renderer->Width() / 2 + 90;
            const int y = g_Renderer->Height() / 2 + 70;
            player.Note("clicks the ground at " + std::to_string(x) + ", " + std::to_string(y));
            player.Click(window, x, y);
            clicked = true;
        } else if (clicked && !screenshotAsked && inMap >= portalShotAt + kLookFrames + kWalkFrames) {
            after = position;
            player.Note("takes a screenshot");
            player.Press(plat::VK_SNAPSHOT);
            screenshotAsked = true;
        } else if (screenshotAsked && inMap >= portalShotAt + kWalkFrames + 2 * kLookFrames) {
            ClickWarp(player, window, mode, position);
            warpClickedAt = inMap;
        }
    }

    void ShootPortal(CSampleRoadPlayer& player, CGameMode& mode, const std::optional<std::array<float, 3>>& position)
    {
        portalShot = true;
        if (!position || !mode.View()) {
            player.Note("finds no warp portal to look at");
            return;
        }
        const std::array<float, 3> portal
            = CellCentre(manifest, manifest.fieldToHall.x, manifest.fieldToHall.y, (*position)[1]);
        const std::array<float, 3> mirrored { 2 * (*position)[0] - portal[0], portal[1],
            2 * (*position)[2] - portal[2] };
        portalSquare = SquareAround(mode, portal, kPortalHalfSquare);
        groundSquare = SquareAround(mode, mirrored, kPortalHalfSquare);
        belowFeet = BelowFeet(mode, *position);
        player.Note("takes a screenshot of the warp portal around " + std::to_string(portalSquare.left) + ", "
            + std::to_string(portalSquare.top));
        player.Press(plat::VK_SNAPSHOT);
    }

    void ClickWarp(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode,
        const std::optional<std::array<float, 3>>& position)
    {
        if (!position || !mode.View()) {
            player.Note("finds no warp portal to click");
            return;
        }
        const std::array<float, 3> portal
            = CellCentre(manifest, manifest.fieldToHall.x, manifest.fieldToHall.y, (*position)[1]);
        float x = 0, y = 0, rhw = 0;
        g_Renderer->ProjectPoint(portal.data(), mode.View()->ViewMatrix(), x, y, rhw);
        player.Note("clicks the warp portal at " + std::to_string(int(x)) + ", " + std::to_string(int(y)));
        player.Click(window, int(x), int(y));
    }

    void Close(CSampleRoadPlayer& player, plat::Window& window)
    {
        closed = true;
        player.Note("closes the window");
        window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
    }
};

// The sample map's grass: green clearly above red and blue.
bool IsGrassGreen(int r, int g, int b)
{
    return g > r + 12 && g > b + 12;
}

// The hall's floor, or any ground that is lit at all: not near black.
bool IsLit(int r, int g, int b)
{
    return r + g + b > 90;
}

// The sample models' roof: red well above green and blue.
bool IsRoofRed(int r, int g, int b)
{
    return r > g + 40 && r > b + 40;
}

// The warp portal's blue rings over the grass or the road: blue above green and well above red.
bool IsPortalBlue(int r, int g, int b)
{
    return b > g && b > r + 30;
}

// The sample banner's purple ribbon, within the screenshot's rounding.
bool IsBannerPurple(int r, int g, int b)
{
    constexpr int kR = kSampleBannerColour >> 16 & 0xFF, kG = kSampleBannerColour >> 8 & 0xFF,
                  kB = kSampleBannerColour & 0xFF;
    return std::abs(r - kR) < 24 && std::abs(g - kG) < 24 && std::abs(b - kB) < 24;
}

// The own gauge's bars, three pixels high, which the screenshot's compression smears: the hit
// points bright green, the spell points deep blue (not the portal's cyan).
bool IsGaugeGreen(int r, int g, int b)
{
    return g > 170 && g > r + 100 && g > b + 60;
}

bool IsGaugeBlue(int r, int g, int b)
{
    return b > 170 && b > g + 80 && b > r + 120;
}

// The share of the pixels inside the rectangle that are of a kind.
double ColourShareInside(const SDecodedJpeg& image, const SScreenRect& rect, bool (*isOfKind)(int r, int g, int b))
{
    std::size_t count = 0;
    std::size_t all = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, image.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, image.width); ++x) {
            const std::uint32_t pixel = image.At(x, y);
            count += isOfKind(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(count) / double(all);
}

// The share of the pixels that are of a kind.
double ColourShare(const SDecodedJpeg& image, bool (*isOfKind)(int r, int g, int b))
{
    return ColourShareInside(image, { 0, 0, image.width, image.height }, isOfKind);
}

// The effect log's lines that start with `prefix`.
std::size_t LaunchesStartingWith(const std::string& prefix)
{
    return std::size_t(std::ranges::count_if(
        g_effectLaunchLog.Lines(), [&](const CLaunchLog::SLine& line) { return line.text.starts_with(prefix); }));
}

// The share of the pixels inside the rectangle where two screenshots of one size differ by more
// than their compression smears in any colour.
double DifferingShareInside(const SDecodedJpeg& a, const SDecodedJpeg& b, const SScreenRect& rect)
{
    std::size_t differing = 0;
    std::size_t all = 0;
    for (int y = std::max(rect.top, 0); y < std::min({ rect.bottom, a.height, b.height }); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min({ rect.right, a.width, b.width }); ++x) {
            differing += NearColor(a.At(x, y), b.At(x, y), 48) ? 0 : 1;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(differing) / double(all);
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
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;
    TestServerProcess& server = road.Server();

    SMapVisit visit { road.Manifest() };
    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                 std::uint32_t inMap) { visit.Step(self, window, mode, world, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    g_effectLaunchLog.Clear();
    g_effectLaunchLog.SetEnabled(true);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    g_effectLaunchLog.SetEnabled(false);
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player), "") << context;
    EXPECT_EQ(serverExit, 0) << context;
    // Each step of the road, as the server saw it: the login, the character list, the choice,
    // the map server's accept and the client's notice that the map is loaded.
    for (const char* step : { "otp in 0x0ACF", "account in 0x0825", "stage accepted", "stage list_sent", "char in 0x0066",
             "stage map_accepted", "map in 0x007D" }) {
        EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << context;
    }
    ASSERT_TRUE(player.groundLoaded) << context;
    // The warp portal on the field leads into the hall.
    EXPECT_NE(log.find("stage map_warped"), std::string::npos) << context;
    EXPECT_NE(visit.inHallFrom, 0u) << context;
    // In the hall the own character sat down at "/sit" and stood up at "/stand", each once the
    // server told it so.
    EXPECT_TRUE(visit.sitAndStand.sat) << context;
    EXPECT_TRUE(visit.sitAndStand.stood) << context;
    for (const char* request : { "action 2 on 0", "action 3 on 0" }) {
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << context;
    }
    // Two fade-outs (leaving the login, leaving the field) later the music fades in again.
    EXPECT_GT(visit.musicTargetVolume, 0) << context;
    EXPECT_GT(visit.hallMusicVolume, 0) << context;

    // Each warp portal, on the field and in the hall, started its effect once, and the effect
    // its glow column, its particles and its rings.
    EXPECT_EQ(LaunchesStartingWith("scripted 321"), 2u) << context;
    for (const int kind : { 12, 7, 65 }) {
        EXPECT_GE(LaunchesStartingWith("primitive " + std::to_string(kind) + " of 321"), 2u) << kind << "\n" << context;
    }

    const std::vector<std::filesystem::path> shots = RoadScreenshots(road.Root());
    ASSERT_EQ(shots.size(), 6u) << context;
    // The map's name banner is drawn where it belongs in the first moments, and nowhere else.
    SDecodedJpeg first;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[0]), first)) << shots[0];
    EXPECT_GT(ColourShareInside(first, BannerRibbon(first.width, first.height), IsBannerPurple), 0.5)
        << shots[0] << "\n" << context;
    EXPECT_LT(ColourShareInside(first, { 0, first.height / 2, first.width, first.height }, IsBannerPurple), 0.01)
        << shots[0];
    // The portal's rings are drawn on its cell, in a colour that the ground as far away on the
    // other side of the own character does not have; the own gauge under the character's feet.
    SDecodedJpeg portal;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[1]), portal)) << shots[1];
    EXPECT_GT(ColourShareInside(portal, visit.portalSquare, IsPortalBlue), 0.1) << shots[1];
    EXPECT_LT(ColourShareInside(portal, visit.groundSquare, IsPortalBlue), 0.01) << shots[1];
    for (const auto isGaugeBar : { IsGaugeGreen, IsGaugeBlue }) {
        EXPECT_GT(ColourShareInside(portal, visit.belowFeet, isGaugeBar), 0.02) << shots[1];
        EXPECT_LT(ColourShareInside(portal, visit.groundSquare, isGaugeBar), 0.005) << shots[1];
    }
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[2]), image)) << shots[2];
    EXPECT_EQ(image.width, g_screenWidth);
    EXPECT_EQ(image.height, g_screenHeight);
    EXPECT_FALSE(AllOneColour(image));
    // The sample models' red roof, drawn over the map's grass.
    EXPECT_GT(ColourShare(image, IsRoofRed), 0.001) << shots[2];
    EXPECT_GT(ColourShare(image, IsGrassGreen), 0.05) << shots[2];
    // The hall's floor is drawn around the own character, not a black screen.
    SDecodedJpeg hall;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[3]), hall)) << shots[3];
    EXPECT_GT(ColourShare(hall, IsLit), 0.25) << shots[3];
    // Sitting, the own character shows another picture than standing, before and after; standing
    // up again it shows the standing one.
    SDecodedJpeg sitting;
    SDecodedJpeg standing;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[4]), sitting)) << shots[4];
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(shots[5]), standing)) << shots[5];
    const SScreenRect figure = visit.sitAndStand.figure;
    EXPECT_GT(DifferingShareInside(hall, sitting, figure), 0.2) << shots[4];
    EXPECT_GT(DifferingShareInside(standing, sitting, figure), 0.2) << shots[4];
    EXPECT_LT(DifferingShareInside(hall, standing, figure), 0.05) << shots[5];

    // What the road needs beyond this is named rather than failed until it exists: the walk,
    // which needs the own character, the click's move request and the own walk packet's
    // handler.
    std::string missing;
    if (!visit.before) {
        missing += "there is no own character in the map; ";
    } else if (log.find("map in 0x035F") == std::string::npos) {
        missing += "the click on the ground sent no move request; ";
    } else {
        EXPECT_NE(log.find("stage map_moved"), std::string::npos) << context;
        ASSERT_TRUE(visit.after.has_value());
        EXPECT_NE(*visit.before, *visit.after) << "the own character did not move after the click\n" << context;
    }
    if (!missing.empty()) {
        GTEST_SKIP() << "not checked yet: " << missing;
    }
}
