/*
 * Launches one animated sprite primitive for an effect and dresses it from a constant table keyed
 * by variant. LaunchSpriteEffect is called frame after frame; it takes the master's position and,
 * on the launch frame, creates the primitive with default values. FindRow then looks up the
 * variant, and ApplyRow overwrites the defaults with the row's sprite, timing, flags, colour,
 * starting action and sound. The primitive's instances are set up last, once its values are in
 * place.
 */
#include "effect/recipes/spriteeffecttable.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr int kSpriteKind = 5;
// The frame on which the step counter of an endless effect winds back.
constexpr int kWrapFrame = 99999998;

// How a row starts its sprite once the files are loaded.
enum class EFinish {
    // With this finish ApplyRow makes no SetMotionDelay call, so the row's action and rule go
    // unread.
    Plain, // the action file's own start
    Started, // action 0 from its first frame
    Chosen, // the action the row (or its rule) names
    Fanfare, // action 0 and the row's sound at the listener
};

// The action rules of the chosen finish.
enum class EAction {
    // The rules are consulted for EFinish::Chosen alone; under another finish a row's rule has no
    // effect.
    Fixed,
    ByDirection, // variant 8's quadrant actions
    ByDirectionWide, // variant 28's
    // Variant 15 gets action 4 or 0, as its oddAction keeps the default, and variant 60 gets 0 or
    // 7.
    EvenOdd, // `action` for an even rand(), else `oddAction`
    RandomEight, // `action` + rand() % 8
};

// The rows that draw their numbers at random (in this order: period, alpha, scale, action).
enum class ERandom {
    None,
    FlamePeriod, // period 3 + rand() % 5
    // The period falls in 8 to 10, the alpha in 70 to 140, and the scale takes one of eleven steps
    // from 0.4 to 0.8.
    TreeLook, // period 8 + rand() % 3, alpha 70 + rand() % 71, scale 0.4 + 0.04 (rand() % 11)
};

// The defaults let a row name just what differs. Designated initializers must follow declaration
// order, so moving a field here means reordering the rows and helper functions that name it.
struct SSpriteRow {
    int variant;
    std::string_view sprite;
    int period = 2;
    // The offset grows downwards, so the negative values in the table raise the sprite.
    float y = 0;
    // A nonzero value replaces the launch's flags instead of adding to them: a ground sprite with
    // 1 loses 0x200. A row cannot ask for flags of 0.
    int renderFlags = 0; // 0: the launch's 0x201
    int loop = 0;
    bool flagsCleared = false; // m_flags 0 instead of 0x200
    // An alpha of 0 is a usable value, hence the marker -1; for the scale 0 is itself the marker
    // and cannot be asked for.
    int alpha = -1; // -1: unchanged
    float scale = 0; // 0: unchanged
    std::array<int, 3> tint { 255, 255, 255 };
    EFinish finish = EFinish::Plain;
    EAction rule = EAction::Fixed;
    int action = 0;
    int oddAction = 0;
    ERandom random = ERandom::None;
    // Heard only when positionedSound is set or the finish is Fanfare; a row with both would play
    // it twice.
    std::string_view sound {};
    bool positionedSound = false;
};

constexpr std::string_view kFirecracker = "effect\\itempokjuk.wav";

// A trap or sphere on the ground: y -1, flags 1, loop 1, started.
constexpr SSpriteRow GroundSprite(int variant, std::string_view sprite)
{
    return { .variant = variant, .sprite = sprite, .y = -1, .renderFlags = 1, .loop = 1, .finish = EFinish::Started };
}
constexpr SSpriteRow Looping(int variant, std::string_view sprite)
{
    return { .variant = variant, .sprite = sprite, .loop = 1 };
}
constexpr SSpriteRow Timed(int variant, std::string_view sprite, int period, EFinish finish = EFinish::Plain)
{
    return { .variant = variant, .sprite = sprite, .period = period, .finish = finish };
}
constexpr SSpriteRow Fanfare(int variant, std::string_view sprite, std::string_view sound)
{
    return { .variant = variant, .sprite = sprite, .period = 4, .finish = EFinish::Fanfare, .sound = sound };
}
constexpr SSpriteRow Breeze(int variant, int period, EFinish finish, int action)
{
    // A Started finish begins with action 0 whatever is passed here, so the action argument counts
    // for variant 65 (action 4) and not for 64.
    return { .variant = variant, .sprite = "몬스터\\breeze.spr", .period = period, .y = -1, .renderFlags = 5,
        .loop = 1, .flagsCleared = true, .alpha = 205, .scale = 2.5f, .tint = { 155, 155, 155 }, .finish = finish,
        .action = action };
}
constexpr SSpriteRow Tree(int variant, std::string_view sprite, int firstAction)
{
    return { .variant = variant, .sprite = sprite, .y = -1, .renderFlags = 5, .loop = 1, .flagsCleared = true,
        .tint = { 85, 255, 85 }, .finish = EFinish::Chosen, .rule = EAction::RandomEight, .action = firstAction,
        .random = ERandom::TreeLook };
}

// Rows are found by variant and not by position, so their order is free and gaps such as 40 to 49
// are allowed. Each variant should occur once, because a second row for it would never be reached.
constexpr SSpriteRow kSpriteRows[] = {
    { .variant = 0, .sprite = "이팩트\\캐슬링.spr" },
    { .variant = 1, .sprite = "이팩트\\블러드러스트.spr", .sound = "effect\\h_blood_lust.wav", .positionedSound = true },
    { .variant = 2, .sprite = "이팩트\\item_thunder.spr" },
    { .variant = 3, .sprite = "이팩트\\item_cloud.spr" },
    { .variant = 4, .sprite = "이팩트\\item_curse.spr" },
    { .variant = 5, .sprite = "이팩트\\item_zzz.spr" },
    { .variant = 6, .sprite = "이팩트\\item_rain.spr" },
    { .variant = 7, .sprite = "이팩트\\m_ef01.spr", .period = 3, .flagsCleared = true, .alpha = 220,
        .sound = "effect\\ef_firehit.wav", .positionedSound = true },
    { .variant = 8, .sprite = "이팩트\\m_ef02.spr", .period = 4, .finish = EFinish::Chosen, .rule = EAction::ByDirection },
    Timed(9, "이팩트\\m_ef03.spr", 4),
    { .variant = 10, .sprite = "이팩트\\m_ef04.spr", .period = 4, .loop = 1 },
    Timed(11, "이팩트\\m_ef05.spr", 4),
    Timed(12, "이팩트\\m_ef06.spr", 4),
    Timed(13, "이팩트\\m_ef07.spr", 4),
    { .variant = 14, .sprite = "이팩트\\합격_.spr" },
    { .variant = 15, .sprite = "이팩트\\그림자베기.spr", .period = 4, .finish = EFinish::Chosen, .rule = EAction::EvenOdd,
        .action = 4 },
    { .variant = 16, .sprite = "이팩트\\다다미.spr", .period = 6, .y = -6, .renderFlags = 1, .finish = EFinish::Started },
    { .variant = 17, .sprite = "이팩트\\안개베기.spr", .period = 4, .finish = EFinish::Chosen, .rule = EAction::EvenOdd,
        .action = 2 },
    { .variant = 18, .sprite = "이팩트\\일섬.spr", .y = -6, .finish = EFinish::Started },
    { .variant = 19, .sprite = "이팩트\\화염진.spr", .y = -1, .renderFlags = 1, .loop = 1, .finish = EFinish::Started,
        .random = ERandom::FlamePeriod },
    Timed(20, "이팩트\\데스페라도.spr", 4, EFinish::Started),
    GroundSprite(21, "이팩트\\라이트닝스피어.spr"),
    GroundSprite(22, "이팩트\\블라인드스피어.spr"),
    GroundSprite(23, "이팩트\\포이즌스피어.spr"),
    GroundSprite(24, "이팩트\\프리징스피어.spr"),
    GroundSprite(25, "이팩트\\플레어스피어.spr"),
    Timed(26, "이팩트\\래피드샤워.spr", 4, EFinish::Started),
    Timed(27, "이팩트\\매지컬불릿.spr", 2, EFinish::Started),
    { .variant = 28, .sprite = "이팩트\\스프레드.spr", .period = 4, .finish = EFinish::Chosen,
        .rule = EAction::ByDirectionWide },
    Timed(29, "이팩트\\트래킹.spr", 2, EFinish::Started),
    Timed(30, "이팩트\\트리플액션.spr", 2, EFinish::Started),
    Timed(31, "이팩트\\어스퀘이크.spr", 4, EFinish::Started),
    Fanfare(32, "이팩트\\폭죽_러브.spr", kFirecracker),
    Fanfare(33, "이팩트\\폭죽_화이트데이.spr", kFirecracker),
    Fanfare(34, "이팩트\\폭죽_발렌타인.spr", kFirecracker),
    Fanfare(35, "이팩트\\폭죽_생일.spr", kFirecracker),
    Fanfare(36, "이팩트\\폭죽_크리스마스.spr", kFirecracker),
    Timed(37, "이팩트\\mobile_ef04.spr", 4, EFinish::Started),
    Fanfare(38, "이팩트\\mashofa.spr", "effect\\t_에너지방출.wav"),
    Fanfare(39, "이팩트\\soule.spr", "effect\\매직 크래쉬.wav"),
    GroundSprite(50, "이팩트\\기본트랩.spr"),
    GroundSprite(51, "이팩트\\담황색트랩.spr"),
    GroundSprite(52, "이팩트\\암청색트랩.spr"),
    GroundSprite(53, "이팩트\\자홍색트랩.spr"),
    GroundSprite(54, "이팩트\\청록색트랩.spr"),
    { .variant = 60, .sprite = "몬스터\\stapo.spr", .period = 4, .y = -8, .finish = EFinish::Chosen,
        .rule = EAction::EvenOdd, .action = 0, .oddAction = 7 },
    Tree(61, "몬스터\\Ancient_tree.spr", 0),
    Tree(62, "몬스터\\ifrit.spr", 32),
    { .variant = 63, .sprite = "몬스터\\mavka_bullet.spr", .period = 6, .y = -1, .renderFlags = 5, .loop = 1,
        .flagsCleared = true, .alpha = 255, .scale = 0.7f, .tint = { 155, 255, 155 }, .finish = EFinish::Chosen,
        .rule = EAction::RandomEight },
    Breeze(64, 3, EFinish::Started, 0),
    Breeze(65, 2, EFinish::Chosen, 4),
    Looping(70, "이팩트\\거스트.spr"),
    Looping(71, "이팩트\\블래스트.spr"),
    Looping(72, "이팩트\\아쿠아플레이.spr"),
    Looping(73, "이팩트\\업히벌.spr"),
    Looping(74, "이팩트\\와일드스톰.spr"),
    Looping(75, "이팩트\\칠리에어.spr"),
    Looping(76, "이팩트\\커즈드소일.spr"),
    Looping(77, "이팩트\\쿨러.spr"),
    Looping(78, "이팩트\\트로픽.spr"),
    Looping(79, "이팩트\\파이로테크닉.spr"),
    Looping(80, "이팩트\\페트롤로지.spr"),
    Looping(81, "이팩트\\히터.spr"),
    { .variant = 82, .sprite = "이팩트\\silent_brz.spr", .period = 4, .loop = 1 },
    Timed(83, "이팩트\\magma_flow.spr", 4),
    { .variant = 84, .sprite = "이팩트\\icemine.spr", .period = 10, .y = -1, .renderFlags = 1, .loop = 1 },
    { .variant = 85, .sprite = "이팩트\\icemine_.spr", .period = 10, .y = -1, .renderFlags = 1,
        .finish = EFinish::Started },
    Timed(86, "이팩트\\RK_DRAGONBREATH_WATER.spr", 4),
    Timed(87, "이팩트\\wideweb.spr", 4),
    { .variant = 88, .sprite = "이팩트\\burnt.spr", .period = 4, .loop = 1 },
    GroundSprite(90, "이팩트\\그라운드드리프트.spr"),
    { .variant = 91, .sprite = "이팩트\\나뭇잎_완성.spr", .period = 4, .y = -4, .loop = 1 },
};

// The variant that starts its action slower.
constexpr int kSlowStartVariant = 85;
// The variant that waits 30 frames before its launch.
constexpr int kLateVariant = 30;

// Scans from the top and returns the first match, or nullptr for a variant without a row. The
// pointer refers to the constant table, so it stays valid for the whole run and must not be freed.
const SSpriteRow* FindRow(int variant)
{
    for (const SSpriteRow& row : kSpriteRows) {
        if (row.variant == variant) {
            return &row;
        }
    }
    return nullptr;
}

// The two direction rules pick by view quadrant from four actions, spaced 1 apart for ByDirection
// and 2 apart for ByDirectionWide. EvenOdd and RandomEight each use up one random draw here.
int ChosenAction(const CQenEffect& effect, const SSpriteRow& row)
{
    switch (row.rule) {
    case EAction::Fixed: return row.action;
    case EAction::ByDirection: return recipe::QuadrantAction(recipe::ViewDirection(effect), { 0, 3, 2, 1 });
    case EAction::ByDirectionWide: return recipe::QuadrantAction(recipe::ViewDirection(effect), { 0, 6, 4, 2 });
    case EAction::EvenOdd: return EffectRand(2) == 0 ? row.action : row.oddAction;
    case EAction::RandomEight: return row.action + EffectRand(8);
    }
    return row.action;
}

// The order of steps matters: the sprite is set before SetMotionDelay selects one of its actions,
// and period, alpha and scale are drawn before the action. Reordering the draws would change the
// looks that a given random sequence produces.
void ApplyRow(CQenEffect& effect, CEffectPrim& prim, const SSpriteRow& row)
{
    if (row.positionedSound) {
        recipe::PlayWaveAtEffect(effect, row.sound);
    }
    recipe::SetPrimSprite(prim, std::string(row.sprite));
    prim.m_frameDelay = row.period;
    prim.m_baseOffset[1] = row.y;
    if (row.renderFlags != 0) {
        prim.m_renderFlags = row.renderFlags;
    }
    prim.m_loopFrames = std::uint8_t(row.loop);
    // Clears whatever flags the launch left, not just the 0x200 added there.
    if (row.flagsCleared) {
        prim.m_flags = 0;
    }
    switch (row.random) {
    case ERandom::None: break;
    case ERandom::FlamePeriod: prim.m_frameDelay = 3 + EffectRand(5); break;
    case ERandom::TreeLook:
        prim.m_frameDelay = 8 + EffectRand(3);
        prim.m_alpha = float(70 + EffectRand(71));
        prim.m_scale = 0.4f + 0.04f * float(EffectRand(11));
        break;
    }
    // Fixed alpha and scale come after the random ones, so they would win in a row that had both.
    if (row.alpha >= 0) {
        prim.m_alpha = float(row.alpha);
    }
    if (row.scale != 0) {
        prim.m_scale = row.scale;
    }
    recipe::SetPrimColor(prim, row.tint);
    switch (row.finish) {
    case EFinish::Plain: break;
    case EFinish::Started: prim.SetMotionDelay(0, row.variant == kSlowStartVariant ? 10 : 16, 1); break;
    case EFinish::Chosen: prim.SetMotionDelay(ChosenAction(effect, row), 16, 1); break;
    case EFinish::Fanfare:
        prim.SetMotionDelay(0, 16, 1);
        recipe::PlayWaveAtListener(effect, row.sound);
        break;
    }
}

} // namespace

namespace recipe {

void LaunchSpriteEffect(CQenEffect& effect, std::int8_t variant)
{
    // Done ahead of the launch test, so the effect keeps up with its master on frames that launch
    // nothing.
    Follow(effect);
    // For variants other than 30 the reset count passes the test below in the same call, so the
    // sprite is launched anew; variant 30 first waits its 30 frames again.
    if (effect.m_frameCount == kWrapFrame) {
        effect.m_frameCount = 0;
    }
    // kLateVariant serves both as the variant's number and as its wait in frames, so changing the
    // constant changes both.
    if (effect.m_frameCount != (variant == kLateVariant ? kLateVariant : 0)) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, kSpriteKind);
    if (!prim) {
        return;
    }
    // These values are what a variant without a row keeps, and what a row's unchanged markers fall
    // back on.
    prim->m_duration = effect.GetDuration();
    prim->m_baseOffset[1] = 0;
    prim->m_renderFlags |= 0x200;
    prim->m_flags |= 0x200;
    prim->m_frameDelay = 2;
    prim->m_loopFrames = 0;
    prim->m_alphaSpeed = 0;
    if (const SSpriteRow* row = FindRow(variant)) {
        ApplyRow(effect, *prim, *row);
    }
    prim->SetupInstances();
}

} // namespace recipe
