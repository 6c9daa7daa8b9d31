// The sample skills cast in the sample map: the scripted player of the sample road presses the
// shortcut keys 1 to 4, aims where a skill asks for it, and takes a screenshot once each cast's
// effects have begun, a fixed time after the key (for a skill aimed at the monster, in a frame
// that draws its clip there), and another once its effects have ended. Effects run by the clock,
// however many frames draw them, so the road's waits for them are times, not frames; but a clip
// lasts only so many logic steps, and a loaded machine's frame may take several of them, so the
// screenshot of a clip waits for the clip itself. The test checks what the server saw, what the
// effect code launched and that it all ended, the waves asked for, and the screenshots against
// the one taken before the first cast.
#include "3dlib/renderer.h"
#include "actor/abletomakeeffect.h"
#include "app/client.h"
#include "appbase/framepacer.h"
#include "appbase/launchlog.h"
#include "effect/effectmgr.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/qeneffect.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"

#include "sampleaccount.h"
#include "samplemanifest.h"
#include "sampleroad.h"
#include "sampleskills.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kSettleFrames = 60;
// The time from a key to the screenshot that shows the skill, once its effects have begun.
constexpr std::uint32_t kShowMs = 330;
// Frames from a key to the click that aims the skill.
constexpr std::uint32_t kAimFrames = 5;
// The clip a skill aimed at the monster plays there: its screenshot shows it.
constexpr int kTargetClipEffect = 23;
// The most frames a cast's effects may take to begin and to end.
constexpr std::uint32_t kEndFrames = 1500;
constexpr std::uint32_t kRoadFrames = 6000;

struct SLiveCounts {
    std::size_t registry = 0;
    std::size_t scripted = 0;
    std::size_t primitives = 0;

    // The map's own effects come and go while nothing is cast; the baseline keeps the most
    // seen of each before the first cast, and a cast has ended when no count is above it.
    void Include(const SLiveCounts& other)
    {
        registry = std::max(registry, other.registry);
        scripted = std::max(scripted, other.scripted);
        primitives = std::max(primitives, other.primitives);
    }
    bool NotAbove(const SLiveCounts& limit) const
    {
        return registry <= limit.registry && scripted <= limit.scripted && primitives <= limit.primitives;
    }
};

// The time over which the baseline counts are watched before the first cast: the map's own
// effects come and go by the clock.
constexpr std::uint32_t kBaselineMs = 6600;

SLiveCounts LiveCounts()
{
    return { g_EffectMgr ? g_EffectMgr->LiveCount() : 0, CQenEffect::LiveCount(), CEffectPrim::LiveCount() };
}

std::string Describe(const SLiveCounts& counts)
{
    return std::to_string(counts.registry) + " registry, " + std::to_string(counts.scripted) + " scripted, "
        + std::to_string(counts.primitives) + " primitives";
}

// A rectangle of the screen, in pixels.
struct SBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where an object stands on the screen: a box from a little below its feet to well above its
// head.
SBox ScreenBoxOf(const CGameObject& object, CGameMode& mode)
{
    const std::array<float, 3> at = object.Position();
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x) - 45, int(y) - 110, int(x) + 45, int(y) + 20 };
}

// Whether the monster's clip is on the screen and stays there through this frame's drawing: it
// has stepped, so the last frame drew it, and more of the clip is left than one frame's logic
// steps play.
bool TargetClipShows(CWorld& world)
{
    const auto* monster = dynamic_cast<const CAbleToMakeEffect*>(world.GetAnyActorByAID(SSampleMonster::kActorId));
    if (!monster) {
        return false;
    }
    for (const std::uint64_t id : monster->m_effects) {
        const auto* effect = dynamic_cast<const CQenEffect*>(FindWorldObject(id));
        if (effect && effect->GetEffectId() == kTargetClipEffect) {
            const int frame = effect->FrameCounter();
            return frame >= 1 && frame + kMaxFrameSteps < kSkillClipFrames;
        }
    }
    return false;
}

// The world point of the cell the ground skills aim at, at the player's height: the cells
// around the start are flat.
std::array<float, 3> GroundAimPoint(CGameMode& mode, CWorld& world, const SSampleManifest& manifest)
{
    std::array<float, 3> at = world.Player() ? world.Player()->Position() : std::array<float, 3> {};
    mode.CellToWorld(manifest.startX + SSampleGroundAim::kDx, manifest.startY + SSampleGroundAim::kDy, at[0], at[2]);
    return at;
}

// The first slot of the status column: the icon's 32-pixel square at the right edge, with a
// margin of a few pixels for where its corners fall.
SBox FirstStatusSlot(int screenWidth)
{
    return { screenWidth - 56, 160, screenWidth, 230 };
}

// What became of one cast.
struct SCastSeen {
    std::uint32_t keyFrame = 0;
    std::uint32_t keyMs = 0;
    bool aimed = false;
    std::uint32_t shotFrame = 0;
    // The frame everything the skill launches had been launched.
    std::uint32_t lastLaunchFrame = 0;
    // The frame the live counts were back at the baseline, or the last frame waited for.
    std::uint32_t endedFrame = 0;
    bool ended = false;
    SBox box {};
    // Ground skills: whether the unit stood in the world at the screenshot with its effect
    // running, and whether it had gone again when the effects had ended.
    bool unitSeen = false;
    bool unitEffectRan = false;
    bool unitGone = false;
};

// What each sample skill must launch, in order, in the effect log (registry effects by class,
// scripted effects by id, primitives by kind), and the waves it must ask for.
struct SExpectedCast {
    int skillId;
    std::vector<std::string> launches;
    std::vector<std::string> waves;
};

const std::vector<SExpectedCast> kExpectedCasts = {
    { 747, { "registry 1113 CHealEffect", "registry 1113 CHealEffect" }, {} },
    // The casting opener of element 1 with its cones on the caster, then the clip on the monster.
    { 16, { "scripted 54", "primitive", "scripted 23" }, { "effect\\EF_BeginSpell.wav", "_stonecurse.wav" } },
    // The ground notice's wave, then the unit's clip effect, which ends when the unit goes.
    { 362, { "registry 141 CEZ2STREffect" }, { "effect\\바실리카.wav" } },
    // The heal effect on the caster, then the status column's icon of the new status.
    { 748, { "registry 1113 CHealEffect", "registry 1113 CHealEffect", "primitive 0 of 164" }, {} },
};

// The registry effect that a ground unit of the sample's kind (133) owns.
constexpr int kUnitEffectId = 141;

// The effect log's lines from one frame to another, the frames left out.
std::vector<std::string> LinesBetween(const CLaunchLog& log, std::uint32_t from, std::uint32_t to)
{
    std::vector<std::string> lines;
    for (const CLaunchLog::SLine& line : log.Lines()) {
        if (line.frame >= from && line.frame <= to) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

// Whether `expected` appears in `lines` in its order (other lines may come between); an
// expected line matches a line that starts with it.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find_if(at, lines.end(), [&](const std::string& seen) { return seen.starts_with(line); });
        if (at == lines.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// Whether everything the skill must launch was launched, in order, from one frame to another.
bool AllLaunched(int skillId, std::uint32_t from, std::uint32_t to)
{
    const auto expected = std::ranges::find(kExpectedCasts, skillId, &SExpectedCast::skillId);
    return expected != kExpectedCasts.end() && InOrder(LinesBetween(g_effectLaunchLog, from, to), expected->launches);
}

// The casts, one after the other: the key, the aim, a screenshot, the wait for the effects to
// end, a second screenshot.
struct SCasting {
    std::vector<SSampleSkill> skills;
    std::vector<SCastSeen> seen;
    SSampleManifest manifest;
    std::size_t current = 0;
    bool tipsClosed = false;
    bool baselineShot = false;
    SLiveCounts baseline {};
    std::uint32_t nextAt = kSettleFrames;
    // The time the baseline screenshot was asked for.
    std::uint32_t baselineMs = 0;
    bool closed = false;

    // A click where the object stands, a little above its feet.
    static void Aim(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, const CGameObject* object,
        const std::string& what)
    {
        if (!object || !mode.View()) {
            player.Note("finds no " + what + " to aim at");
            return;
        }
        const std::array<float, 3> at = object->Position();
        float x = 0, y = 0, rhw = 0;
        g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
        player.Note("clicks " + what + " at " + std::to_string(int(x)) + ", " + std::to_string(int(y) - 20));
        player.Click(window, int(x), int(y) - 20);
    }

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        g_effectLaunchLog.SetFrame(inMap);
        g_waveLog.SetFrame(inMap);
        // The tip box that opens at the first entry covers the caster: its close button first.
        if (!tipsClosed && inMap >= kSettleFrames / 2) {
            tipsClosed = true;
            player.CloseTipBox(window);
            return;
        }
        if (baselineShot && !seen.empty() && seen.front().keyFrame == 0) {
            baseline.Include(LiveCounts());
        }
        if (inMap < nextAt || closed) {
            return;
        }
        if (!baselineShot) {
            // The baseline shows the screen once its fade from black is over.
            if (mode.IsFading()) {
                return;
            }
            baseline = LiveCounts();
            player.Note("takes the baseline screenshot (" + Describe(baseline) + ")");
            player.Press(plat::VK_SNAPSHOT);
            baselineShot = true;
            baselineMs = plat::Ms32();
            return;
        }
        if (seen.front().keyFrame == 0 && plat::Ms32() - baselineMs < kBaselineMs) {
            return;
        }
        if (current >= skills.size()) {
            closed = true;
            player.Note("closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            return;
        }
        SCastSeen& cast = seen[current];
        const SSampleSkill& skill = skills[current];
        if (cast.keyFrame == 0) {
            cast.keyFrame = inMap;
            cast.keyMs = plat::Ms32();
            player.Note("presses key " + std::to_string(skill.slot + 1) + " for skill " + std::to_string(skill.id));
            player.Press('1' + skill.slot);
            nextAt = inMap + kAimFrames;
            return;
        }
        if (!cast.aimed) {
            cast.aimed = true;
            if (skill.aim == SSampleSkill::EAim::Monster) {
                Aim(player, window, mode, world.GetAnyActorByAID(SSampleMonster::kActorId), "the monster");
            }
            if (skill.aim == SSampleSkill::EAim::Ground && mode.View()) {
                const std::array<float, 3> at = GroundAimPoint(mode, world, manifest);
                float x = 0, y = 0, rhw = 0;
                g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
                player.Note("clicks the ground at " + std::to_string(int(x)) + ", " + std::to_string(int(y)));
                player.Click(window, int(x), int(y));
            }
            return;
        }
        const bool atMonster = skill.aim == SSampleSkill::EAim::Monster;
        if (cast.lastLaunchFrame == 0) {
            // A skill aimed at the monster launches its last effect there once the casting
            // time has passed.
            if (AllLaunched(skill.id, cast.keyFrame, inMap) || inMap >= cast.keyFrame + kEndFrames) {
                cast.lastLaunchFrame = inMap;
            }
            nextAt = inMap + 1;
            return;
        }
        // A clip that never shows is pictured once the cast's time is up: the pixels then tell.
        const bool shotDue = atMonster ? TargetClipShows(world) || inMap >= cast.keyFrame + kEndFrames
                                       : plat::Ms32() - cast.keyMs >= kShowMs;
        if (cast.shotFrame == 0 && !shotDue) {
            nextAt = inMap + 1;
            return;
        }
        if (cast.shotFrame == 0) {
            cast.shotFrame = inMap;
            const CGameObject* pictured = atMonster ? world.GetAnyActorByAID(SSampleMonster::kActorId) : world.Player();
            if (pictured && mode.View()) {
                cast.box = ScreenBoxOf(*pictured, mode);
            }
            if (skill.aim == SSampleSkill::EAim::Ground) {
                const CGameObject* unit = world.GetSkillByAID(std::uint32_t(skill.unitId));
                cast.unitSeen = unit != nullptr;
                cast.unitEffectRan = g_EffectMgr && g_EffectMgr->HasEffect(skill.unitId, kUnitEffectId);
                if (unit && mode.View()) {
                    cast.box = ScreenBoxOf(*unit, mode);
                }
            }
            player.Note("takes the screenshot of skill " + std::to_string(skill.id) + " around "
                + std::to_string(cast.box.left) + ", " + std::to_string(cast.box.top) + " (" + Describe(LiveCounts())
                + ")");
            player.PressNow(window, plat::VK_SNAPSHOT);
            nextAt = inMap + 1;
            return;
        }
        if (cast.endedFrame == 0) {
            // Ended: everything the cast must launch was launched, and the counts are back.
            if (AllLaunched(skill.id, cast.keyFrame, inMap) && LiveCounts().NotAbove(baseline)) {
                cast.endedFrame = inMap;
                cast.ended = true;
                cast.unitGone = world.GetSkillByAID(std::uint32_t(skill.unitId)) == nullptr;
                player.Note("the effects of skill " + std::to_string(skill.id) + " ended");
            } else if (inMap < cast.keyFrame + kEndFrames) {
                nextAt = inMap + 1;
                return;
            } else {
                player.Note(
                    "the effects of skill " + std::to_string(skill.id) + " did not end: " + Describe(LiveCounts()));
                cast.endedFrame = inMap;
            }
            player.Press(plat::VK_SNAPSHOT);
            nextAt = inMap + 10;
            ++current;
        }
    }
};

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
    std::ranges::sort(found);
    return found;
}

// The mean difference of red, green and blue between two screenshots inside the box.
double MeanDifference(const SDecodedJpeg& a, const SDecodedJpeg& b, const SBox& box)
{
    double sum = 0;
    std::size_t count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, a.height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, a.width); ++x) {
            const std::uint32_t p = a.At(x, y);
            const std::uint32_t q = b.At(x, y);
            for (const int shift : { 16, 8, 0 }) {
                sum += std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
            }
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / double(3 * count);
}

// How far the box's mean colour in one screenshot lies from the other's, in the channel that
// differs most: a caster that turned changes pixels but hardly the mean.
double MeanColourShift(const SDecodedJpeg& a, const SDecodedJpeg& b, const SBox& box)
{
    std::array<double, 3> sums {};
    std::size_t count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, a.height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, a.width); ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * int(c);
                sums[c] += int(a.At(x, y) >> shift & 0xFF) - int(b.At(x, y) >> shift & 0xFF);
            }
            ++count;
        }
    }
    double most = 0;
    for (const double sum : sums) {
        most = std::max(most, count == 0 ? 0.0 : std::abs(sum) / double(count));
    }
    return most;
}

// The pixels inside the box near the colour.
std::size_t PixelsNear(const SDecodedJpeg& image, const SBox& box, std::uint32_t colour)
{
    std::size_t count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width); ++x) {
            count += NearColor(image.At(x, y), colour, 48) ? 1 : 0;
        }
    }
    return count;
}

// The pixels inside the box whose change from the baseline runs towards the colour: every
// channel where the colour is bright rose by at least `kRise`, and no other channel rose by
// more than half the least of those. An effect drawn over the ground adds its texture's colour
// scaled by the vertex colour and alpha (additive) or moves the pixel towards it (blended):
// either way the change keeps the colour's family, not its value.
std::size_t PixelsTowards(
    const SDecodedJpeg& image, const SDecodedJpeg& baseline, const SBox& box, std::uint32_t colour)
{
    constexpr int kRise = 16;
    std::size_t count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width); ++x) {
            int leastBright = 255;
            int mostDark = -255;
            for (const int shift : { 16, 8, 0 }) {
                const int rise = int(image.At(x, y) >> shift & 0xFF) - int(baseline.At(x, y) >> shift & 0xFF);
                if ((colour >> shift & 0xFF) >= 0x80) {
                    leastBright = std::min(leastBright, rise);
                } else {
                    mostDark = std::max(mostDark, rise);
                }
            }
            count += leastBright >= kRise && 2 * mostDark <= leastBright ? 1 : 0;
        }
    }
    return count;
}

std::string LogText(const CLaunchLog& log)
{
    std::string text;
    for (const CLaunchLog::SLine& line : log.Lines()) {
        text += "frame " + std::to_string(line.frame) + ": " + line.text + "\n";
    }
    return text;
}

} // namespace

TEST(SampleSkillsEndToEnd, CastsTheFourSampleSkillsAndTheirEffectsEnd)
{
    CSampleRoad road;
    SCasting casting;
    casting.skills = SampleSkills();
    casting.seen.resize(casting.skills.size());
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;
    casting.manifest = road.Manifest();
    TestServerProcess& server = road.Server();

    CSampleRoadPlayer player([&casting](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld& world,
                                 std::uint32_t inMap) { casting.Step(self, window, mode, world, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    g_effectLaunchLog.Clear();
    g_waveLog.Clear();
    g_effectLaunchLog.SetEnabled(true);
    g_waveLog.SetEnabled(true);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    g_effectLaunchLog.SetEnabled(false);
    g_waveLog.SetEnabled(false);
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    const std::string context = "the player's trail:\n" + player.trail + "the effect log:\n"
        + LogText(g_effectLaunchLog) + "the wave log:\n" + LogText(g_waveLog) + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_TRUE(player.groundLoaded) << context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player), "") << context;

    const std::vector<std::filesystem::path> shots = ScreenshotsIn(road.Root() / "ScreenShot");
    ASSERT_EQ(shots.size(), 1 + 2 * casting.skills.size()) << context;
    SDecodedJpeg baseline;
    ASSERT_TRUE(DecodeJpeg(ReadBytes(shots.front()), baseline)) << shots.front();
    for (std::size_t i = 0; i < casting.skills.size(); ++i) {
        const SSampleSkill& skill = casting.skills[i];
        const SCastSeen& cast = casting.seen[i];
        const std::string name = "skill " + std::to_string(skill.id);
        const auto expected = std::ranges::find(kExpectedCasts, skill.id, &SExpectedCast::skillId);
        ASSERT_NE(expected, kExpectedCasts.end()) << name;
        // The server saw the request with the skill's id, level and target or cell.
        const unsigned target
            = skill.aim == SSampleSkill::EAim::Monster ? SSampleMonster::kActorId : SSampleAccount::kAccountId;
        const std::string aimed = skill.aim == SSampleSkill::EAim::Ground
            ? " cell " + std::to_string(casting.manifest.startX + SSampleGroundAim::kDx) + ","
                + std::to_string(casting.manifest.startY + SSampleGroundAim::kDy)
            : " target " + std::to_string(target);
        const std::string request
            = "use skill " + std::to_string(skill.id) + " level " + std::to_string(skill.level) + aimed;
        EXPECT_NE(log.find(request), std::string::npos) << request << "\n" << context;
        // The launches in order, and everything gone again within the effects' time.
        const std::vector<std::string> launched = LinesBetween(g_effectLaunchLog, cast.keyFrame, cast.endedFrame);
        EXPECT_TRUE(InOrder(launched, expected->launches)) << name << "\n" << context;
        EXPECT_TRUE(cast.ended) << name << " left effects running\n" << context;
        const std::vector<std::string> waves = LinesBetween(g_waveLog, cast.keyFrame, cast.endedFrame);
        EXPECT_TRUE(InOrder(waves, expected->waves)) << name << "\n" << context;
        // No wave is asked twice in one frame.
        std::map<std::pair<std::uint32_t, std::string>, int> wavesPerFrame;
        for (const CLaunchLog::SLine& line : g_waveLog.Lines()) {
            if (line.frame >= cast.keyFrame && line.frame <= cast.endedFrame) {
                EXPECT_EQ(++wavesPerFrame[std::make_pair(line.frame, line.text)], 1)
                    << line.text << " twice in frame " << line.frame;
            }
        }
        // The screenshot during the cast differs around the caster (the monster or the ground unit
        // for skills aimed at them), and a twentieth of the box at least took on the skill's
        // colour; in the one after its end the box matches the baseline again (the caster may
        // have turned to face its aim).
        SDecodedJpeg during;
        SDecodedJpeg after;
        ASSERT_TRUE(DecodeJpeg(ReadBytes(shots[1 + 2 * i]), during)) << shots[1 + 2 * i];
        ASSERT_TRUE(DecodeJpeg(ReadBytes(shots[2 + 2 * i]), after)) << shots[2 + 2 * i];
        const auto boxPixels
            = std::size_t(cast.box.right - cast.box.left) * std::size_t(cast.box.bottom - cast.box.top);
        EXPECT_GT(MeanDifference(during, baseline, cast.box), 4.0) << name << " " << shots[1 + 2 * i] << "\n"
                                                                   << context;
        EXPECT_GT(PixelsTowards(during, baseline, cast.box, skill.signature), boxPixels / 20)
            << name << " " << shots[1 + 2 * i];
        EXPECT_LT(MeanColourShift(after, baseline, cast.box), 3.0) << name << " " << shots[2 + 2 * i];
        EXPECT_EQ(PixelsNear(after, cast.box, skill.signature), 0u) << name << " " << shots[2 + 2 * i];
        EXPECT_LT(PixelsTowards(after, baseline, cast.box, skill.signature), boxPixels / 20)
            << name << " " << shots[2 + 2 * i];
        // A ground skill's unit stood on its cell at the screenshot and was gone, taken by the
        // server, once its effects had ended.
        if (skill.aim == SSampleSkill::EAim::Ground) {
            EXPECT_TRUE(cast.unitSeen) << name << "\n" << context;
            // Its effect lives as long as the unit, not just a few frames.
            EXPECT_TRUE(cast.unitEffectRan) << name << "\n" << context;
            EXPECT_TRUE(cast.unitGone) << name << "\n" << context;
            EXPECT_NE(log.find("unit " + std::to_string(skill.unitId) + " gone"), std::string::npos) << context;
        }
        // A status skill's icon fills the status column's first slot while the status lasts and
        // is gone once the server has ended it.
        if (skill.status != 0) {
            const SBox slot = FirstStatusSlot(during.width);
            EXPECT_GE(PixelsNear(during, slot, skill.statusColour), 32u * 32u / 2) << name << " " << shots[1 + 2 * i];
            EXPECT_EQ(PixelsNear(baseline, slot, skill.statusColour), 0u) << shots.front();
            EXPECT_EQ(PixelsNear(after, slot, skill.statusColour), 0u) << name << " " << shots[2 + 2 * i];
            EXPECT_NE(log.find("status " + std::to_string(skill.status) + " ended"), std::string::npos) << context;
        }
    }
}
