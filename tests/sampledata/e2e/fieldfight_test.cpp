// A fight in the sample field, played as a person plays it under the test server's field layer
// and its short road layer: the walk into the field, a click on a Moss Beetle (the attack, the
// damage number over it and its hurt motion), its swings back (the hit points fall in the basic
// window), its death motion and its going, the experience in the basic window, its drop picked
// up, its return, a second fight that raises the level with its effect, then a death to the
// Stag Beetle and the return to the save point. Each step is checked by the server's log, the
// client's state and the screenshot around what the step changed.
#include "3dlib/renderer.h"
#include "actor/gameactor.h"
#include "appbase/launchlog.h"
#include "mode/game/gamemode.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiint64bargraph.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/dialogs/uibasicinfownd.h"
#include "windows/hud/uiescoptionwnd.h"
#include "world/actorpicknode.h"
#include "world/gameobject.h"
#include "world/view.h"
#include "world/world.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townscreen.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kFightRoadFrames = 20000;
// The road layer's two beetles, the item the first drops (the server's first ground object)
// and the cells the road walks to and returns to.
constexpr std::uint32_t kMossId = 110000211;
constexpr std::uint32_t kStagId = 110000212;
constexpr std::uint32_t kDropObject = 0x7F000001;
constexpr int kDropItem = 501;
constexpr std::array<int, 2> kFieldCell { 42, 43 };
constexpr std::array<int, 2> kSaveCell { 40, 40 };
// The actions of an actor's motion: attacking, dying and hurt.
constexpr int kAttackAction = 2;
constexpr int kDeathAction = 3;
constexpr int kHurtAction = 4;
// The effect of a base level reached.
constexpr const char* kLevelEffect = "scripted 371";
constexpr int kRestartButtonIndex = 6;
// The box looked at around an item on the ground (half its width, its height above the foot),
// the spacing of the points tried for a click on it, and the pick-up's tries and the frames
// between them.
constexpr int kItemBoxHalf = 25;
constexpr int kItemBoxAbove = 35;
constexpr int kPickProbeStep = 3;
constexpr int kPickUpTries = 10;
constexpr std::uint32_t kPickUpRetryFrames = 60;
// The red bar's pixels at the least in the gauge at 30 of 200 hit points: its caps and a few
// middle pieces, six rows high, less the number written over it.
constexpr std::size_t kLowBarPixels = 40;
// The same under the character: its hit-point bar at 15 % of 58 pixels, three rows high, of
// which the screenshot's halved colour resolution leaves the middle row clearly red at the
// least.
constexpr std::size_t kLowOwnGaugePixels = 5;

CGameActor* ActorOf(CWorld& world, std::uint32_t id)
{
    return dynamic_cast<CGameActor*>(world.GetAnyActorByAID(id));
}

std::array<int, 2> ScreenPoint(CGameMode& mode, const std::array<float, 3>& at)
{
    float x = 0, y = 0, rhw = 0;
    g_Renderer->ProjectPoint(at.data(), mode.View()->ViewMatrix(), x, y, rhw);
    return { int(x), int(y) };
}

// Where an object stands on the screen: from a little below its feet to well above its head,
// or a smaller box for an item on the ground.
std::optional<SScreenRect> BoxOf(CGameMode& mode, const CGameObject* object, int half = 50, int above = 110)
{
    if (!object || !mode.View()) {
        return std::nullopt;
    }
    const std::array<int, 2> at = ScreenPoint(mode, object->Position());
    return SScreenRect { at[0] - half, at[1] - above, at[0] + half, at[1] + 25 };
}

// A point a little above the object's feet, where a click finds it.
std::optional<std::array<int, 2>> ClickPointOf(CGameMode& mode, const CGameObject* object, int lift)
{
    if (!object || !mode.View()) {
        return std::nullopt;
    }
    const std::array<int, 2> at = ScreenPoint(mode, object->Position());
    return std::array<int, 2> { at[0], at[1] - lift };
}

// Where a click picks the object: the point of its box nearest its foot where the frame last
// drawn picks it, and not an actor standing over it, as a person points until the cursor shows
// the object; nothing while it is covered.
std::optional<std::array<int, 2>> PickablePointOf(CGameMode& mode, const CGameObject* object, std::uint32_t id)
{
    const std::optional<SScreenRect> box = BoxOf(mode, object, kItemBoxHalf, kItemBoxAbove);
    if (!box) {
        return std::nullopt;
    }
    const std::array<int, 2> foot = ScreenPoint(mode, object->Position());
    std::optional<std::array<int, 2>> nearest;
    int nearestDistance = 0;
    for (int y = box->top; y < box->bottom; y += kPickProbeStep) {
        for (int x = box->left; x < box->right; x += kPickProbeStep) {
            const SPickRecord* picked = g_ActorPickNode.Pick(float(x), float(y));
            const int distance = std::abs(x - foot[0]) + std::abs(y - foot[1]);
            if (picked && std::uint32_t(picked->objectId) == id && (!nearest || distance < nearestDistance)) {
                nearest = std::array<int, 2> { x, y };
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

bool StandsOn(CGameMode& mode, CWorld& world, std::array<int, 2> cell)
{
    const CGameObject* player = world.Player();
    if (!player) {
        return false;
    }
    float x = 0, z = 0;
    mode.CellToWorld(cell[0], cell[1], x, z);
    return std::hypot(player->Position()[0] - x, player->Position()[2] - z) < 3.0f;
}

// The middle of the screen, where the ground moves when the character walks.
std::optional<SScreenRect> ScreenMiddle()
{
    const int width = g_Renderer->Width();
    const int height = g_Renderer->Height();
    return SScreenRect { width / 4, height / 4, 3 * width / 4, 3 * height / 4 };
}

UIBasicInfoWnd* BasicWindow()
{
    return dynamic_cast<UIBasicInfoWnd*>(ShownWindow(UIBasicInfoWnd::kWindowId));
}

UIEscOptionWnd* RestartMenu()
{
    auto* menu = dynamic_cast<UIEscOptionWnd*>(ShownWindow(UIEscOptionWnd::kWindowId));
    return menu && menu->GetMenuKind() != UIEscOptionWnd::kAliveMenu ? menu : nullptr;
}

// The yes button of the question box that is open, if one is.
UIWindow* YesButton()
{
    UIWindow* box = g_WindowMgr ? g_WindowMgr->GetCurrentMsgBox() : nullptr;
    if (!box) {
        return nullptr;
    }
    const std::vector<UIWindow*> buttons = box->Children();
    const auto yes = std::ranges::find(buttons, UIMessageBox::kYesButton, &UIWindow::GetId);
    return yes != buttons.end() ? *yes : nullptr;
}

// The pixels inside the rectangle of the gauge's low bar: red well above green and blue (the
// window lightens the sample's red picture, as it does the blue one).
std::size_t RedPixelsInside(const SDecodedJpeg& image, const SScreenRect& rect)
{
    constexpr int kAbove = 80;
    std::size_t count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, image.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, image.width); ++x) {
            const std::uint32_t pixel = image.At(x, y);
            const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            count += r > g + kAbove && r > b + kAbove ? 1 : 0;
        }
    }
    return count;
}

// Above none but under a quarter of the maximum: the gauge's red look.
bool LowHitPoints()
{
    return g_clientState.m_own.m_hp > 0 && g_clientState.m_own.m_hp * 4 < g_clientState.m_own.m_maxHp;
}

// What the road saw between its screenshots, looked at once a frame.
struct SFightSeen {
    bool attackMotion = false;
    bool hurtMotion = false;
    bool deathMotion = false;
    std::int32_t firstDamage = 0;
    std::int64_t startExp = -1;
    std::optional<SScreenRect> mossBox;
    std::optional<SScreenRect> dropBox;
    // The gauge under the own character while its hit points were low.
    std::optional<SScreenRect> lowOwnGauge;
    // Since when the character has stood idle beside a living beetle during a fight step.
    std::optional<std::uint32_t> idleSinceMs;
};

// The steps in which the character fights the Moss Beetle, from the first attack to its death
// and again to the level.
constexpr std::array<const char*, 4> kFightSteps { "the attack", "the beetle hits back", "the beetle's death motion",
    "the level" };
// How long a fighting character may stand idle before the player clicks the beetle again, as a
// person does when the attack stops: a click during a kept attack ends it, and a plain click
// attacks once. Longer than the pauses between swings, which the server times by the clock, so
// a fast machine's frames do not click into a kept attack.
constexpr std::uint32_t kIdleMsBeforeAgain = 1000;

std::string Describe(CWorld& world)
{
    const CGameActor* moss = ActorOf(world, kMossId);
    const CGameActor* player = dynamic_cast<const CGameActor*>(world.Player());
    return "hp " + std::to_string(g_clientState.m_own.m_hp) + "/" + std::to_string(g_clientState.m_own.m_maxHp)
        + ", base level " + std::to_string(g_clientState.m_baseLevel) + ", base exp "
        + std::to_string(g_clientState.m_own.m_param1) + ", held potions " + std::to_string(HeldCount(kDropItem))
        + ", moss " + (moss ? "action " + std::to_string(moss->m_actionKind) : std::string("gone")) + ", player action "
        + (player ? std::to_string(player->m_actionKind) : std::string("none"));
}

void ClickObject(CTownSession& s, std::uint32_t id, const std::string& what, int lift = 20)
{
    s.ClickAt(ClickPointOf(s.Mode(), s.World().GetAnyActorByAID(id), lift), what);
}

// A click with Ctrl held, which keeps attacking until the target falls.
void CtrlClickObject(CTownSession& s, std::uint32_t id, const std::string& what)
{
    s.Then([](plat::Window& window) { window.Inject(plat::InputEvent::Key(true, plat::VK_LCONTROL)); });
    ClickObject(s, id, what);
    s.Then([](plat::Window& window) { window.Inject(plat::InputEvent::Key(false, plat::VK_LCONTROL)); });
}

void AddFightRoad(CTownSession& session, SFightSeen& seen)
{
    const int basic = UIBasicInfoWnd::kWindowId;
    session.Watch([&session, &seen] {
        CWorld& world = session.World();
        CGameMode& mode = session.Mode();
        if (seen.startExp < 0) {
            seen.startExp = g_clientState.m_own.m_param1;
        }
        const auto* player = dynamic_cast<const CGameActor*>(world.Player());
        seen.attackMotion |= player && player->m_actionKind == kAttackAction;
        if (const CGameActor* moss = ActorOf(world, kMossId)) {
            seen.hurtMotion |= moss->m_actionKind == kHurtAction;
            seen.deathMotion |= moss->m_actionKind == kDeathAction;
            if (seen.firstDamage == 0) {
                seen.firstDamage = moss->m_lastOwnHitDamage;
            }
            seen.mossBox = BoxOf(mode, moss);
        }
        if (const CGameObject* drop = world.GetItemByAID(kDropObject)) {
            seen.dropBox = BoxOf(mode, drop, kItemBoxHalf, kItemBoxAbove);
        }
        if (LowHitPoints() && mode.PlayerGaugeSerial() != 0) {
            seen.lowOwnGauge = ScreenRectOf(g_WindowMgr->FindWindowBySerial(mode.PlayerGaugeSerial()));
        }
        const bool fighting = std::ranges::any_of(kFightSteps, [&session](const char* name) {
            const std::size_t index = session.IndexOf(name);
            return session.Looked() == index && session.Seen()[index].acted;
        });
        const CGameActor* moss = ActorOf(world, kMossId);
        const bool idle = fighting && moss && moss->m_actionKind != kDeathAction && player && player->m_actionKind == 0;
        const std::uint32_t now = plat::Ms32();
        if (!idle) {
            seen.idleSinceMs.reset();
        } else if (!seen.idleSinceMs) {
            seen.idleSinceMs = now;
        } else if (now - *seen.idleSinceMs > kIdleMsBeforeAgain) {
            seen.idleSinceMs.reset();
            CtrlClickObject(session, kMossId, "the moss beetle once more");
        }
    });
    const auto note = [&session] { return Describe(session.World()); };
    session.Add({ .name = "the walk into the field",
        .actions = { [](CTownSession& s) {
            float x = 0, z = 0;
            s.Mode().CellToWorld(kFieldCell[0], kFieldCell[1], x, z);
            std::array<float, 3> at = s.World().Player()->Position();
            at[0] = x;
            at[2] = z;
            s.ClickAt(ScreenPoint(s.Mode(), at), "the field's cell");
        } },
        .done = [&session] { return StandsOn(session.Mode(), session.World(), kFieldCell); },
        .windowId = basic,
        .requests = { "stage map_moved" },
        .changed = &ScreenMiddle,
        .note = note,
        .change = { .mean = 3 } });
    session.Add({ .name = "the attack",
        .actions = { [](CTownSession& s) { CtrlClickObject(s, kMossId, "the moss beetle"); } },
        .done = [&seen] { return seen.firstDamage > 0 && seen.hurtMotion; },
        .windowId = basic,
        .requests = { "action 7 on 110000211", "hit 110000211 for 10, 50 left" },
        .changed = [&seen] { return seen.mossBox; },
        .note = note,
        .change = { .pixels = 150 },
        .lookFrames = 2 });
    session.Add({ .name = "the beetle hits back",
        .done = [] { return g_clientState.m_own.m_hp < g_clientState.m_own.m_maxHp; },
        .windowId = basic,
        .requests = { "110000211 hits for" },
        .changed = [] { return BasicWindow() ? ScreenRectOf(BasicWindow()->HpGauge()) : std::nullopt; },
        .note = note,
        .change = { .pixels = 2 },
        .lookFrames = 10 });
    session.Add({ .name = "the beetle's death motion",
        .done = [&seen] { return seen.deathMotion; },
        .windowId = basic,
        .requests = { "110000211 died" },
        .changed = [&seen] { return seen.mossBox; },
        .note = note,
        .change = { .pixels = 100 },
        .lookFrames = 1 });
    session.Add({ .name = "the beetle gone",
        .done = [&session] { return ActorOf(session.World(), kMossId) == nullptr; },
        .windowId = basic,
        .changed = [&seen] { return seen.mossBox; },
        .note = note,
        .change = { .pixels = 100 } });
    session.Add({ .name = "the experience",
        .done = [&seen] { return g_clientState.m_own.m_param1 > seen.startExp; },
        .windowId = basic,
        .changed = [] { return BasicWindow() ? ScreenRectOf(BasicWindow()->BaseExpGauge()) : std::nullopt; },
        .note = note });
    // The beetle, back at its home and wandering, may stand over its drop: the click goes where
    // the potion itself is picked, once it is.
    session.Add({ .name = "the pick-up",
        .actions = { [](CTownSession& s) {
            s.ClickAt(PickablePointOf(s.Mode(), s.World().GetItemByAID(kDropObject), kDropObject),
                "the dropped potion where it is picked");
        } },
        .done = [&session] { return HeldCount(kDropItem) == 1 && !session.World().GetItemByAID(kDropObject); },
        .windowId = basic,
        .requests = { "pick up 2130706433" },
        .changed = [&seen] { return seen.dropBox; },
        .note = note,
        .change = { .pixels = 20 },
        .again = kPickUpTries,
        .againFrames = kPickUpRetryFrames });
    // Back at its home after a few seconds, which a slow machine's pick-up may outlast: compared
    // with the screenshot where it had gone.
    session.Add({ .name = "the beetle back",
        .done = [&session] { return ActorOf(session.World(), kMossId) != nullptr; },
        .windowId = basic,
        .requests = { "110000211 back" },
        .changed = [&seen] { return seen.mossBox; },
        .note = note,
        .change = { .pixels = 100 },
        .comparedWith = "the beetle gone" });
    session.Add({ .name = "the level",
        .actions = { [](CTownSession& s) { CtrlClickObject(s, kMossId, "the moss beetle again"); } },
        .done = [] { return g_clientState.m_baseLevel >= 2; },
        .windowId = basic,
        .requests = { "level 2" },
        .changed = [&session] { return BoxOf(session.Mode(), session.World().Player(), 60, 130); },
        .note = note,
        .change = { .pixels = 300 },
        .lookFrames = 6 });
    // The stag beetle's first blow leaves the character under a quarter of its hit points (if
    // the moss beetle had not), its second, seconds later, kills: the screenshot between shows
    // the gauge red.
    session.Add({ .name = "the hit points run low",
        .actions = { [](CTownSession& s) { ClickObject(s, kStagId, "the stag beetle"); } },
        .done = [] { return LowHitPoints(); },
        .windowId = basic,
        .requests = { "attack 110000212", "110000212 hits for" },
        .changed = [] { return BasicWindow() ? ScreenRectOf(BasicWindow()->HpGauge()) : std::nullopt; },
        .note = note,
        .change = { .pixels = 2 },
        .lookFrames = 0,
        .again = 3,
        .againFrames = 200 });
    session.Add({ .name = "the death",
        .done = [] { return RestartMenu() != nullptr; },
        .windowId = UIEscOptionWnd::kWindowId,
        .requests = { "player died" },
        .note = note,
        .change = { .mean = 4 },
        .lookFrames = 200 });
    session.Add({ .name = "the return to the save point",
        .actions = { [](CTownSession& s) {
                        UIEscOptionWnd* menu = RestartMenu();
                        s.ClickAt(CentreOf(menu ? menu->Button(kRestartButtonIndex) : nullptr), "the restart");
                    },
            [](CTownSession& s) { s.Wait(15); },
            [](CTownSession& s) { s.ClickAt(CentreOf(YesButton()), "yes"); } },
        .done = [&session] {
            return !ShownWindow(UIEscOptionWnd::kWindowId) && g_clientState.m_own.m_hp == g_clientState.m_own.m_maxHp
                && StandsOn(session.Mode(), session.World(), kSaveCell);
        },
        .windowId = basic,
        .requests = { "restart 0", "map out 0x00B3 3", "map out 0x0091 22" },
        .changed = &ScreenMiddle,
        .note = note,
        .change = { .mean = 3 } });
}

std::string LaunchLines()
{
    std::string text;
    for (const CLaunchLog::SLine& line : g_effectLaunchLog.Lines()) {
        text += std::to_string(line.frame) + ": " + line.text + "\n";
    }
    return text;
}

} // namespace

TEST(SampleFieldEndToEnd, FightsABeetleTakesItsDropGrowsDiesAndReturnsToTheSavePoint)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_FIELD_FIGHT_SCENARIO, QUEN_FIELD_FIGHT_ROAD_SCENARIO })) << error;

    CTownSession session;
    SFightSeen seen;
    AddFightRoad(session, seen);
    g_effectLaunchLog.Clear();
    g_effectLaunchLog.SetEnabled(true);
    const STownStart start = RunTownStart(road, session, kFightRoadFrames);
    g_effectLaunchLog.SetEnabled(false);
    const std::string context = start.context + "the effect launches:\n" + LaunchLines();
    ExpectCleanStart(start, session);

    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ExpectTownSteps(session, shots, start.serverLog, context);
    // The attack and hurt motions were played, and the number shown is the server's damage.
    EXPECT_TRUE(seen.attackMotion) << context;
    EXPECT_TRUE(seen.hurtMotion) << context;
    EXPECT_EQ(seen.firstDamage, 10) << context;
    // The experience gauge changed since the first screenshot, before any fight.
    const STownStepSeen& experience = session.SeenOf("the experience");
    ASSERT_TRUE(experience.rect.has_value()) << context;
    ASSERT_LT(experience.shot, shots.size()) << context;
    EXPECT_GT(ChangedPixels(shots.front(), shots[experience.shot], *experience.rect), 2u) << context;
    // The level's effect was launched on the own character.
    EXPECT_NE(LaunchLines().find(kLevelEffect), std::string::npos) << context;
    // The hit-point gauge's bar turned red once the hit points ran low; at full hit points, in
    // the first screenshot, it was not.
    const STownStepSeen& low = session.SeenOf("the hit points run low");
    ASSERT_TRUE(low.rect && low.shot > 0 && low.shot < shots.size()) << context;
    EXPECT_GT(RedPixelsInside(shots[low.shot], *low.rect), kLowBarPixels) << context;
    EXPECT_EQ(RedPixelsInside(shots.front(), *low.rect), 0u) << context;
    // So did the gauge under the character, which shows the hit points as they change.
    ASSERT_TRUE(seen.lowOwnGauge) << context;
    EXPECT_GT(RedPixelsInside(shots[low.shot], *seen.lowOwnGauge), kLowOwnGaugePixels) << context;
    EXPECT_EQ(RedPixelsInside(shots.front(), *seen.lowOwnGauge), 0u) << context;
}
