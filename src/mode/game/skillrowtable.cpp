/*
 * Looks up the ordered list of steps that stands for a skill id, such as launching effects,
 * playing waves or sending messages. Small constexpr builders make single steps, and the tables
 * combine them into rows. CSkillRowIndex packs the rows once, on the first lookup, into flat
 * vectors that are only read afterwards. A caller gets a span of run steps from FindSkillRow and
 * passes a step to SkillStepExtra when its op is Aim, Wave or ProcessState, because those keep
 * part of their data apart. ClampedSkillLevel is independent of the tables and only limits a
 * level.
 */
#include "mode/game/skillrow.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
namespace skillrowtable {

// Base of the other builders: it sets op, receiver and id and leaves the remaining fields at the
// defaults of SSkillStep. A builder that needs more writes those fields afterwards. The id is read
// according to op, so it can be an effect, a registry entry, a message or, for StepInterval in the
// row of skill 270, the plain number 30.
constexpr SSkillStep Step(ESkillOp op, ESkillOn on = ESkillOn::None, int id = 0)
{
    SSkillStep step;
    step.op = op;
    step.on = on;
    step.id = id;
    return step;
}

// The guards carry neither id nor receiver, since the op alone names what is guarded. That is why
// one shared constant serves for all rows.
constexpr SSkillStep kGuardU = Step(ESkillOp::GuardUser);
constexpr SSkillStep kGuardT = Step(ESkillOp::GuardTarget);
constexpr SSkillStep kGuardG = Step(ESkillOp::GuardGround);
constexpr SSkillStep kShake = Step(ESkillOp::Shake);

// Common path of the launch builders below. The variants differ only in the receiver and in one
// extra flag, so a new kind of launch should start from here or from U and T to keep op and id
// consistent.
constexpr SSkillStep Launch(ESkillOn on, int id, bool restart = false)
{
    SSkillStep step = Step(ESkillOp::Launch, on, id);
    step.restart = restart;
    return step;
}
constexpr SSkillStep U(int id)
{
    return Launch(ESkillOn::User, id);
}
constexpr SSkillStep T(int id)
{
    return Launch(ESkillOn::Target, id);
}
constexpr SSkillStep O(int id)
{
    return Launch(ESkillOn::Own, id);
}
constexpr SSkillStep G(int id)
{
    return Launch(ESkillOn::Ground, id);
}
constexpr SSkillStep URestart(int id)
{
    return Launch(ESkillOn::User, id, true);
}
constexpr SSkillStep TRestart(int id)
{
    return Launch(ESkillOn::Target, id, true);
}
// Builds on U, so the step is the same user launch with one more flag. The flags are separate
// fields and could be combined, but each builder here sets just one.
constexpr SSkillStep UOwnOnly(int id)
{
    SSkillStep step = U(id);
    step.ownOnly = true;
    return step;
}
constexpr SSkillStep TOnlyNew(int id)
{
    SSkillStep step = T(id);
    step.onlyNew = true;
    return step;
}
constexpr SSkillStep UOnlyNew(int id)
{
    SSkillStep step = U(id);
    step.onlyNew = true;
    return step;
}
// Sets the same needsUser flag that Aim can take. The row of skill 2605 uses both, TIfUser(1210)
// followed by Aim(ESkillAim::UserId, true), so that the launch and its aim share one condition.
// Change them together.
constexpr SSkillStep TIfUser(int id)
{
    SSkillStep step = T(id);
    step.needsUser = true;
    return step;
}
constexpr SSkillStep StopU(int id)
{
    return Step(ESkillOp::Stop, ESkillOn::User, id);
}
constexpr SSkillStep StopT(int id)
{
    return Step(ESkillOp::Stop, ESkillOn::Target, id);
}
// Differs from StopU in the op only. In the rows of skills 425, 426, 2564, 2581 and 5023 it
// appears next to a launch, and its place varies: 425 stops 461 before launching 461, while 426
// launches 446 and then stops 445.
constexpr SSkillStep StopAllU(int id)
{
    return Step(ESkillOp::StopAll, ESkillOn::User, id);
}

// An aim step names no effect. In each row of this file it stands directly after the launch step
// it belongs to, so a launch that is moved or removed must take its aim along. Put an aim
// elsewhere and it would follow a different launch.
constexpr SSkillStep Aim(ESkillAim aim, bool needsUser = false)
{
    SSkillStep step = Step(ESkillOp::Aim);
    step.aim = aim;
    step.needsUser = needsUser;
    return step;
}
constexpr SSkillStep kAimT = Aim(ESkillAim::Target);
constexpr SSkillStep kAimU = Aim(ESkillAim::User);
constexpr SSkillStep kAimIdT = Aim(ESkillAim::TargetId);
constexpr SSkillStep kAimIdU = Aim(ESkillAim::UserId);
// The only aim builder that fills the vector. The other aims leave it at its default, although
// Pack stores an extra entry for them as well.
constexpr SSkillStep AimVector(float x, float y, float z)
{
    SSkillStep step = Aim(ESkillAim::Vector);
    step.vector = { x, y, z };
    return step;
}

// The receiver stays None, because a wave is placed through waveAt instead. The rows pass string
// literals, which last as long as the program, so the name stays valid for the lifetime of the
// index.
constexpr SSkillStep Snd(const char* wave, ESkillWaveAt at = ESkillWaveAt::Listener)
{
    SSkillStep step = Step(ESkillOp::Wave);
    step.wave = wave;
    step.waveAt = at;
    return step;
}
// Reuses the vector field for a fixed position in which only the second component is set. The rows
// pass negative heights: skill 420 gives -150, which becomes { 0, -150, 0 }.
constexpr SSkillStep SndAbove(float height, const char* wave)
{
    SSkillStep step = Snd(wave, ESkillWaveAt::Fixed);
    step.vector = { 0, height, 0 };
    return step;
}

// R:id (flagId while the flag is 1) owner `owner` at `at`.
constexpr SSkillStep Reg(int id, ESkillOn owner, ESkillAt at, int flagId = 0)
{
    // The owner goes into the on field that launches use for their receiver, and at says
    // separately where the effect is placed. A step may therefore have no owner and still be
    // placed on the target, as in the row of skill 2553.
    SSkillStep step = Step(ESkillOp::Registry, owner, id);
    step.at = at;
    step.flagId = flagId;
    return step;
}
// Mind the order of the trailing arguments: flagId comes before targetsTarget. Skill 2515 passes
// 1453 and true, while skill 5036 leaves both out and gets no flag id and no target.
constexpr SSkillStep RegLevel(
    int id, ESkillOn owner, ESkillAt at, ESkillValue level, int flagId = 0, bool targetsTarget = false)
{
    SSkillStep step = Reg(id, owner, at, flagId);
    step.targetsTarget = targetsTarget;
    // Marks that valueKind counts for this registry step. Reg leaves both fields at their
    // defaults, so a step made by Reg alone can be told from one that carries a level.
    step.hasLevel = true;
    step.valueKind = level;
    return step;
}

// R:id owner `owner` at `at`, started after `delayMs`, aimed at the target when asked.
constexpr SSkillStep RegDelayed(int id, ESkillOn owner, ESkillAt at, int delayMs, bool targetsTarget)
{
    SSkillStep step = Reg(id, owner, at);
    // The delay in milliseconds travels in the general value field. The same field holds a colour
    // in Num, an amount in Pair and an argument in Msg, so its meaning always depends on op.
    step.value = delayMs;
    step.targetsTarget = targetsTarget;
    return step;
}

// With the default kind the value is used as given, as in Pair(541, 4). Skill 231 passes 0
// together with ClampedLevel, where the kind and not the 0 describes the number.
constexpr SSkillStep Pair(int id, int value, ESkillValue kind = ESkillValue::Fixed)
{
    SSkillStep step = Step(ESkillOp::ActorPair, ESkillOn::User, id);
    step.value = value;
    step.valueKind = kind;
    return step;
}

constexpr SSkillStep Num(ESkillValue kind, std::uint32_t color)
{
    SSkillStep step = Step(ESkillOp::Number, ESkillOn::Target);
    step.valueKind = kind;
    // The colour is unsigned, but value is signed. Since C++20 this conversion keeps the bit
    // pattern, so 0xFF00FF00 is stored as -16711936. Code that reads it has to cast back to
    // std::uint32_t to get the colour again.
    step.value = static_cast<std::int32_t>(color);
    return step;
}

// Keeps all seven arguments together in state, in the order they are given, and always addresses
// the user. They are too large for the run step, so Pack moves them into the extra entry. For
// skill 269 the last two are ms 3000 and loop 0.
constexpr SSkillStep State(int a, int b, int c, int d, int e, int ms, int loop)
{
    SSkillStep step = Step(ESkillOp::ProcessState, ESkillOn::User);
    step.state = { a, b, c, d, e, ms, loop };
    return step;
}

// The message number is stored as the step's id and its argument as value. Msg(kU, 21, 30) in the
// row of skill 1011 thus has id 21 and value 30.
constexpr SSkillStep Msg(ESkillOn on, int message, int value = 0)
{
    SSkillStep step = Step(ESkillOp::ActorMsg, on, message);
    step.value = value;
    return step;
}

// For effects that the plain ops can't express. The id is an argument to the special case, such as
// 140 for PcJobEffect, and stays 0 where the rows give none, as for DashStance.
constexpr SSkillStep Special(ESkillSpecial special, int id = 0)
{
    SSkillStep step = Step(ESkillOp::Special, ESkillOn::None, id);
    step.special = special;
    return step;
}

constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlueNumber = 0xFF0000FF;
// These constants name an owner or receiver for Reg, Msg and similar builders. They are not
// interchangeable with U() and T(), which build a whole launch step.
constexpr ESkillOn kU = ESkillOn::User;
constexpr ESkillOn kT = ESkillOn::Target;
constexpr ESkillOn kNoOwner = ESkillOn::None;

// The skill ids of a row that several ids share.
struct SSkillIds {
    // Upper limit of ids in one row. The row that begins with skill 445 already uses all 20, so
    // raise this before adding another id to it.
    static constexpr std::size_t kMax = 20;
    // Takes a braced list so that a row can be written as { { 60, 495 }, { ... } }. The list must
    // not be longer than kMax, because the loop writes one slot per id without comparing against
    // the limit.
    constexpr SSkillIds(std::initializer_list<int> list)
    {
        for (const int id : list) {
            // Ids are narrowed to 16 bits, which is enough as long as kMaxSkillId stays below
            // 65536.
            ids[count++] = static_cast<std::uint16_t>(id);
        }
    }
    // Only the first count entries are real ids. The rest are zero from the initializer and must
    // not be taken for skill 0, so loops have to stop at count.
    std::array<std::uint16_t, kMax> ids {};
    std::size_t count = 0;
};

// Ties one row to one or more ids. The row is packed a single time and each id then points at the
// same steps.
struct SSkillRowDef {
    SSkillIds ids;
    SSkillRow row;
};

// The rows that are one scripted effect on the user (after [U]) or on the target (after [T]).
constexpr std::pair<std::uint16_t, std::uint16_t> kUserEffectRows[] = { { 7, 17 }, { 8, 11 }, { 31, 39 }, { 32, 40 },
    { 33, 41 }, { 45, 153 }, { 73, 112 }, { 74, 76 }, { 75, 75 }, { 81, 62 }, { 111, 98 }, { 114, 104 }, { 142, 309 },
    { 155, 311 }, { 157, 169 }, { 162, 174 }, { 163, 177 }, { 164, 173 }, { 165, 175 }, { 166, 179 }, { 167, 178 },
    { 168, 172 }, { 169, 176 }, { 173, 183 }, { 196, 215 }, { 201, 214 }, { 205, 213 }, { 214, 276 }, { 252, 252 },
    { 255, 251 }, { 257, 222 }, { 262, 253 }, { 276, 244 }, { 304, 848 }, { 317, 843 }, { 319, 844 }, { 325, 843 },
    { 350, 456 }, { 373, 383 }, { 378, 493 }, { 380, 386 }, { 383, 389 }, { 384, 390 }, { 390, 392 }, { 403, 505 },
    { 406, 409 }, { 413, 435 }, { 459, 98 }, { 475, 496 }, { 504, 625 }, { 505, 626 }, { 506, 456 }, { 516, 637 },
    { 517, 626 }, { 539, 636 }, { 541, 622 }, { 578, 220 }, { 716, 1032 }, { 717, 1032 }, { 718, 1033 }, { 719, 25 },
    { 721, 1053 }, { 724, 183 }, { 1002, 599 }, { 2003, 441 }, { 2016, 309 }, { 2027, 771 }, { 2046, 725 },
    { 2209, 799 }, { 2262, 777 }, { 2267, 183 }, { 2268, 779 }, { 2325, 910 }, { 2429, 842 }, { 2461, 934 },
    { 2494, 911 }, { 2495, 911 }, { 2496, 911 }, { 2497, 911 }, { 5005, 1044 }, { 5008, 1046 }, { 5011, 1047 },
    { 5014, 1042 }, { 5068, 848 }, { 5071, 1042 }, { 8004, 505 }, { 8008, 571 }, { 8010, 564 }, { 8011, 564 },
    { 8016, 183 }, { 8026, 961 }, { 8039, 962 }, { 8219, 222 }, { 8222, 76 }, { 8238, 112 } };

// Expands like the user table, with the target in place of the user: { 6, 67 } becomes kGuardT,
// T(67). A skill that needs any further step, flag or wave belongs in kSkillRowDefs instead.
constexpr std::pair<std::uint16_t, std::uint16_t> kTargetEffectRows[] = { { 6, 67 }, { 29, 37 }, { 30, 38 }, { 34, 42 },
    { 35, 66 }, { 50, 18 }, { 53, 21 }, { 66, 84 }, { 67, 88 }, { 68, 86 }, { 72, 78 }, { 76, 87 }, { 78, 85 },
    { 88, 28 }, { 108, 101 }, { 112, 103 }, { 138, 125 }, { 139, 126 }, { 141, 125 }, { 215, 269 }, { 216, 270 },
    { 217, 271 }, { 218, 272 }, { 234, 300 }, { 235, 300 }, { 236, 300 }, { 237, 300 }, { 256, 248 }, { 277, 234 },
    { 280, 255 }, { 281, 256 }, { 282, 257 }, { 283, 258 }, { 289, 235 }, { 342, 453 }, { 343, 269 }, { 402, 403 },
    { 408, 408 }, { 536, 635 }, { 689, 42 }, { 690, 37 }, { 693, 699 }, { 694, 91 }, { 727, 85 }, { 746, 235 },
    { 771, 1600 }, { 1005, 602 }, { 1008, 256 }, { 1017, 258 }, { 1018, 255 }, { 1019, 257 }, { 2041, 42 },
    { 2042, 37 }, { 2045, 112 }, { 2052, 753 }, { 2057, 87 }, { 2207, 797 }, { 2275, 785 }, { 5009, 1043 },
    { 5072, 85 }, { 8239, 42 }, { 8240, 37 } };

// Three bolts, two registry effects on the target and four ownerless ones near it.
constexpr SSkillRow BoltRow(int first, int second, int scattered)
{
    // The flag ids are derived by adding 166, so BoltRow(1270, 1266, 1278) registers 1270 with
    // flag id 1436 and 1266 with 1432, and hands 1278 to FourPoints. The offset is not a general
    // rule: skill 2036 pairs 1299 with 1466, which is 167 apart, so other rows write their flag id
    // out.
    return { kGuardT, Snd("effect\\wizard_meteo.wav", ESkillWaveAt::TargetFromUser),
        Snd("effect\\hunter_blastmine.wav", ESkillWaveAt::TargetFromUser),
        Snd("effect\\wl_tetravortex.wav", ESkillWaveAt::TargetFromUser), Reg(first, kT, ESkillAt::Zero, first + 166),
        Reg(second, kT, ESkillAt::Zero, second + 166), Special(ESkillSpecial::FourPoints, scattered) };
}

// The mark on the target aimed at its own id, restarted, then a registry effect on it.
constexpr SSkillRow MarkRow(int registry)
{
    // The first four steps match the row that begins with skill 445. Only the registry id varies,
    // so MarkRow(1228) ends with Reg 1228 on the target.
    return { kGuardT, T(503), kAimIdT, TRestart(424), Reg(registry, kT, ESkillAt::Zero) };
}

// Rows that need more than a guard and one launch. Pack keeps the order of the steps, and the
// order is part of the data: skill 306 has its wave before kGuardU, skill 349 after it, so don't
// sort or regroup them. An empty row, as for skill 12, still registers its ids with no steps. Wave
// names use a doubled backslash for a single one, and those with Korean letters depend on the
// character sets the compiler is set to, so saving the file in another encoding can change the
// names.
const SSkillRowDef kSkillRowDefs[] = {
    { { 9 }, { kGuardT, Num(ESkillValue::ClampedLevel, kBlueNumber) } },
    { { 12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304 }, {} },
    { { 16 }, { kGuardT, T(23), Snd("_stonecurse.wav", ESkillWaveAt::TargetFromOwn) } },
    { { 28, 334, 729, 2043, 2051, 8001 },
        { kGuardT, Special(ESkillSpecial::LevelEffect), Num(ESkillValue::Level, kGreen) } },
    { { 54 }, { kGuardT, T(77), Special(ESkillSpecial::PcJobEffect, 140) } },
    { { 60, 495 }, { kGuardU, URestart(130) } },
    { { 61 }, { kGuardU, Special(ESkillSpecial::DashStance) } },
    { { 71 }, { Special(ESkillSpecial::ServiceGate), kGuardT, T(136) } },
    { { 113, 486 }, { kGuardU, URestart(128) } },
    { { 124 }, { kGuardG, G(100) } },
    { { 131 }, { kGuardU, kGuardG, G(111), Special(ESkillSpecial::Follower) } },
    { { 175 }, { kGuardU, O(185), kAimU } },
    { { 211 }, { kGuardT, Special(ESkillSpecial::TargetNameLine), T(274), kAimT, T(268) } },
    { { 231 }, { Pair(299, 0, ESkillValue::ClampedLevel) } },
    { { 249, 356, 8204, 8220 }, { kGuardU, Msg(kU, 126) } },
    { { 258 }, { kGuardU, URestart(250) } },
    { { 268 }, { kGuardU, Snd("effect\\mon_맹룡과강.wav"), kShake, U(261), State(96, 0, 0, 96, 0, 20, 0) } },
    { { 269 }, { kGuardU, State(96, 3, 3, 96, 3, 3000, 0) } },
    { { 270 },
        { kGuardU, kShake, Snd("effect\\mon_폭기.wav"), URestart(203), U(261), Step(ESkillOp::StepInterval, kU, 30),
            State(96, 1, 2, 96, 2, 1000, 0) } },
    { { 306 }, { Snd("effect\\자장가.wav"), kGuardU, U(845) } },
    { { 307 }, { Snd("effect\\김서방돈.wav"), kGuardU, U(842) } },
    { { 308 }, { Snd("effect\\영원의 혼돈.wav"), kGuardU, U(844) } },
    { { 309 }, { Snd("effect\\전장의.wav"), kGuardU, U(842) } },
    { { 310 }, { Snd("effect\\니벨룽겐의 반지.wav"), kGuardU, U(842) } },
    { { 311 }, { Snd("effect\\로키.wav"), kGuardU, U(845) } },
    { { 312 }, { Snd("effect\\심연속으로.wav"), kGuardU, U(842) } },
    { { 313 }, { Snd("effect\\불사신.wav"), kGuardU, U(842) } },
    { { 318 }, { kGuardU, State(96, 4, 5, 96, 4, 1800, 1), UOwnOnly(295) } },
    { { 320 }, { Snd("effect\\석양의 어쌔신.wav"), kGuardU, U(840) } },
    { { 321 }, { Snd("effect\\브라기의 시.wav"), kGuardU, U(843) } },
    { { 322 }, { Snd("effect\\이둔의 사과.wav"), kGuardU, U(841) } },
    { { 326 }, { kGuardU, State(96, 0, 0, 96, 0, 1200, 0), UOwnOnly(296) } },
    { { 327 }, { Snd("effect\\흥얼거림.wav"), kGuardU, U(844) } },
    { { 328 }, { Snd("effect\\나를잊지말아요.wav"), kGuardU, U(844) } },
    { { 329 }, { Snd("effect\\행운의.wav"), kGuardU, U(840) } },
    { { 330 }, { Snd("effect\\당신을 위한 서비스.wav"), kGuardU, U(840) } },
    { { 335 }, { kGuardT, T(253), Num(ESkillValue::Level, kBlueNumber) } },
    { { 349 }, { kGuardU, Snd("effect\\mon_폭기.wav"), U(455) } },
    { { 355 },
        { kGuardU, URestart(367), URestart(474), State(32, 0, 5, 32, 5, 1000, 0), Snd("effect\\오라 블레이드.wav") } },
    { { 357 }, { kGuardU, URestart(369) } },
    { { 359, 360, 8206 }, { kGuardU, URestart(368), kShake, Snd("effect\\버서크.wav") } },
    { { 361, 691 }, { kGuardT, T(375), T(440) } },
    { { 364 }, { kGuardU, kGuardT, State(88, 0, 3, 88, 3, 1000, 0), U(378), kAimT, T(379) } },
    { { 366 }, { kGuardT, TRestart(382), Snd("effect\\마법력 증폭.wav") } },
    { { 374 }, { kGuardU, kGuardT, U(384), kAimIdT, U(385), T(385), U(407), T(407) } },
    { { 375 }, { kGuardT, T(406), T(380) } },
    { { 387 }, { kGuardU, Snd("effect\\EF_IncAgility.wav"), U(391) } },
    { { 389 }, { kGuardU, Msg(kU, 63) } },
    { { 395 }, { UOnlyNew(394), Snd("effect\\달빛.wav") } },
    { { 396 }, { kGuardU, kGuardT, U(395), kAimIdT, U(396), T(396) } },
    { { 411 }, { kGuardU, Special(ESkillSpecial::SwitchEffect) } },
    { { 420 }, { SndAbove(-150, "effect\\T_낙법.wav") } },
    { { 425 },
        { kGuardU, Snd("effect\\T_바람방출.wav"), StopAllU(461), U(461), Special(ESkillSpecial::LevelAura, 466) } },
    { { 426 }, { kGuardU, Special(ESkillSpecial::RestartAura, 446), U(446), StopAllU(445) } },
    { { 428, 429, 430 }, { kGuardU, kGuardT, URestart(418), URestart(544), U(572) } },
    { { 431, 432, 433 }, { kGuardU, URestart(488), U(543) } },
    { { 434 }, { kGuardT, Snd("effect\\T_등록.wav"), TRestart(543) } },
    { { 444 }, { kGuardU, Snd("effect\\T_변신.wav"), kShake } },
    { { 445, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 460, 461, 494, 572, 573, 574, 575 },
        { kGuardT, T(503), kAimIdT, TRestart(424) } },
    { { 446 }, { kGuardU, kGuardT, Pair(541, 4), T(220) } },
    { { 462 }, { kGuardT, Snd("effect\\priest_resurrection.wav"), T(543), T(590) } },
    { { 463 }, { kGuardT, Snd("effect\\T_보조마법.wav"), T(543) } },
    { { 464 }, { kGuardT, Snd("effect\\T_치잉.wav"), T(542) } },
    { { 465 }, { kGuardT, Snd("effect\\T_마법반사.wav"), TRestart(419), T(542) } },
    { { 470 }, { kGuardT, SndAbove(-50, "effect\\T_슈웃.wav"), TRestart(420), T(589) } },
    { { 471 }, { kGuardT, Snd("effect\\T_공격력.wav"), TRestart(427) } },
    { { 472 }, { kGuardT, Snd("effect\\T_방어형.wav"), kShake, StopT(254), StopT(1132), T(254), T(1132), T(261) } },
    { { 476 }, { kGuardT, T(495), kAimT } },
    { { 479 }, { kGuardT, T(300), T(500) } },
    { { 482 }, { kGuardT, T(521), Snd("effect\\마법력 증폭.wav") } },
    { { 487 }, { Snd("effect\\ac_concentration.wav"), kGuardU, U(843) } },
    { { 488 }, { Snd("effect\\헤르모드의 지팡이.wav") } },
    { { 489 }, { kGuardT, Snd("effect\\priest_slowpoison.wav"), T(500) } },
    { { 493 }, { SndAbove(-100, "effect\\T_피링.wav") } },
    { { 500 }, { Snd("effect\\플립.wav") } },
    { { 508 }, { Snd("effect\\크래커.wav") } },
    { { 513 }, { kGuardT, T(627), kAimT } },
    { { 527 }, { Snd("effect\\다다미뒤집기.wav") } },
    { { 555 }, { Msg(kU, 63), kGuardT, Msg(kT, 63), T(344) } },
    { { 692 }, { kGuardU, Snd("effect\\2008cat.wav") } },
    { { 695 }, { kGuardU, Snd("dream_device_edq.wav") } },
    { { 698 }, { kGuardU, Snd("effect\\wewish.wav"), U(717) } },
    { { 707, 2011 }, { kGuardU, U(441), U(749), Snd("effect\\ef_soulstrike.wav") } },
    { { 720, 2204 }, { kGuardU, kGuardT, Special(ESkillSpecial::RingOfTen, 801), Snd("jack_frost.wav") } },
    { { 722 }, { kGuardU, kGuardT, T(1052), kAimU } },
    { { 730 }, { kGuardU, U(886), Snd("effect\\SR_CURSEDCIRCLE.wav") } },
    { { 735, 2492 }, { kGuardU, U(886), kShake, Snd("effect\\G하울링오브만드라고라.wav") } },
    { { 738, 2021 }, { kGuardT, T(768), Snd("effect\\수둔.wav") } },
    { { 740, 2006 }, { Snd("effect\\wl_jackfrost.wav"), U(722) } },
    { { 741, 2020 }, { kGuardU, kGuardT, U(538), U(441), T(538), T(441) } },
    { { 743, 2035 }, { kGuardU, Snd("effect\\HALLUCINATIONWALK.wav") } },
    { { 747, 748 }, { Reg(1113, kT, ESkillAt::Target), Reg(1113, kU, ESkillAt::User) } },
    { { 1010 }, { kGuardU, kGuardT, State(96, 4, 5, 96, 4, 1800, 1), Snd("amon_ra_die01.wav"), U(606), kAimT } },
    { { 1011 }, { kGuardU, kGuardT, Msg(kU, 21, 30), Snd("effect\\vallentine.wav"), U(607), kAimT } },
    { { 1013 }, { kGuardU, Snd("effect\\ef_entry.wav") } },
    { { 2001, 2014 }, { kGuardU, U(756), Snd("effect\\닌자_던지기.wav") } },
    { { 2005 }, { U(724) } },
    { { 2009 }, { kGuardU, kShake, U(731), Snd("dragon_h.wav") } },
    { { 2013 }, { kGuardU, U(538), Snd("_heal_effect.wav") } },
    { { 2015, 2018 }, { kGuardU, U(756), U(441) } },
    { { 2017 }, { U(17), kGuardT, kShake, Snd("effect\\mon_맹룡과강.wav"), T(263), T(330) } },
    { { 2019 }, { kGuardU, U(538), Snd("effect\\흡기.wav") } },
    { { 2026 }, { kGuardT, T(21), T(768) } },
    { { 2028 }, { kGuardU, U(768), Snd("effect\\t_낙법.wav") } },
    { { 2029 }, { kGuardU, kShake, Snd("effect\\mon_맹룡과강.wav"), U(263), U(330) } },
    { { 2036 }, { kGuardU, Reg(1299, kU, ESkillAt::Zero, 1466), U(837), Special(ESkillSpecial::FacingMarks) } },
    { { 2039 }, { kGuardT, Snd("effect\\AB_ancilla.wav"), T(441) } },
    { { 2047, 2048 }, { kGuardT, T(66), Snd("lauagnus.wav") } },
    { { 2050 }, { kGuardT, Snd("effect\\AB_renovatio.wav"), T(719) } },
    { { 2053 }, { kGuardU, Snd("effect\\바실리카.wav") } },
    { { 2054 }, { kGuardT, Snd("effect\\AB_duplelight.wav"), TOnlyNew(833), AimVector(2.0f, 0, 0) } },
    { { 2205 }, { kGuardT, T(729), T(466) } },
    { { 2206 }, { kGuardU, Snd("effect\\wl_recognizedspell.wav") } },
    { { 2218 }, BoltRow(1270, 1266, 1278) },
    { { 2219 }, BoltRow(1271, 1267, 1279) },
    { { 2220 }, BoltRow(1272, 1268, 1280) },
    { { 2221 }, BoltRow(1273, 1269, 1281) },
    { { 2230 }, { kGuardU, kGuardT, U(751), kAimT } },
    { { 2240 }, { Snd("wolf_attack.wav") } },
    { { 2241 }, { Snd("wolf_stand.wav") } },
    { { 2263 }, { kGuardU, Snd("effect\\HOVERING.wav"), U(543), U(778) } },
    { { 2264 }, { kGuardU, Snd("effect\\F_SIDESLIDE.wav"), U(778) } },
    { { 2265 }, { kGuardU, Snd("effect\\B_SIDESLIDE.wav"), U(778) } },
    { { 2269 }, { kGuardU, Snd("effect\\ef_decagility.wav"), U(543) } },
    { { 2273 }, { kGuardU, Snd("effect\\mon_금강불괴.wav"), U(782) } },
    { { 2274 }, { kGuardU, Snd("effect\\t_등록.wav"), U(500) } },
    { { 2285 }, { Snd("effect\\reproduce.wav") } },
    { { 2286 }, { Snd("effect\\autoshadow.wav") } },
    { { 2287 }, { Special(ESkillSpecial::ShadowLink) } },
    { { 2289 }, { kGuardU, Snd("effect\\bodypaint.wav"), U(811) } },
    { { 2290 }, { Snd("effect\\invisibility.wav") } },
    { { 2291 }, { kGuardU, Snd("effect\\deadlyinfect.wav"), U(812) } },
    { { 2292 }, { kGuardT, Snd("effect\\enervation.wav"), T(813) } },
    { { 2293 }, { kGuardT, Snd("effect\\groomy.wav"), T(814) } },
    { { 2294 }, { kGuardT, Snd("effect\\ignorance.wav"), T(815) } },
    { { 2295 }, { kGuardT, Snd("effect\\laziness.wav"), T(816) } },
    { { 2296 }, { kGuardT, Snd("effect\\unlucky.wav"), T(817) } },
    { { 2297 }, { kGuardT, Snd("effect\\weakness.wav"), T(818) } },
    { { 2298 }, { kGuardT, T(820), kAimT } },
    { { 2311, 2313 }, { kGuardU, U(886), Snd("effect\\LG_REFLECTDAMAGE.wav") } },
    { { 2315 }, { kGuardU, U(886), Snd("effect\\LG_SHIELDSPELL.wav") } },
    { { 2318 }, { kGuardU, U(908), Snd("effect\\LG_PRESTIGE.wav") } },
    { { 2333 }, { kGuardU, U(886), Snd("effect\\SR_CRESCENTELBOW.wav") } },
    { { 2334 }, { kGuardU, U(886), State(96, 3, 3, 96, 3, 3000, 0), Snd("effect\\SR_CURSEDCIRCLE.wav") } },
    { { 2335 }, { kGuardU, U(886), Snd("effect\\SR_LIGHTNINGWALK.wav") } },
    { { 2337 }, { kGuardU, U(435), U(886), Snd("effect\\SR_WINDMILL.wav") } },
    { { 2338 }, { kGuardU, U(886), Snd("effect\\SR_RAISINGDRAGON.wav") } },
    { { 2341 }, { kGuardU, kGuardT, U(886), T(886), Snd("effect\\SR_POWERVELOCITY.wav") } },
    { { 2342 }, { kGuardU, kGuardT, U(886), U(892), kAimT, Snd("effect\\SR_CRESCENTELBOW.wav") } },
    { { 2345 }, { kGuardU, kGuardT, U(886), T(886), Snd("_heal_effect.wav") } },
    { { 2346 }, { kGuardU, kGuardT, U(886), T(886), Snd("effect\\세크리파이스.wav") } },
    { { 2347 }, { kGuardU, U(886), Snd("effect\\샤프슈팅.wav") } },
    { { 2348 }, { kGuardU, U(886), Snd("effect\\mon_탄지신통.wav") } },
    { { 2350 }, { kGuardT, T(847), Snd("effect\\스윙댄스.wav") } },
    { { 2351 }, { kGuardT, T(847), Snd("effect\\연인들을위한심포니.wav") } },
    { { 2352 }, { kGuardT, T(847), Snd("effect\\AB_judex.wav") } },
    { { 2381 }, { kGuardT, T(848), Snd("effect\\풍차를향해돌격.wav") } },
    { { 2382 }, { kGuardT, T(848), Snd("effect\\메아리의노래.wav") } },
    { { 2383 }, { kGuardT, kGuardU, T(849), kAimIdT, U(849), kAimIdU, Snd("effect\\하모나이즈.wav") } },
    { { 2420 }, { kGuardT, Snd("effect\\세이렌의목소리.wav") } },
    { { 2421 }, { kGuardT, T(861), T(853), Snd("effect\\사망의골짜기에서.wav") } },
    { { 2422 }, { T(969), Snd("effect\\안식의자장가.wav") } },
    { { 2423 }, { kGuardT, T(861), Snd("effect\\순환하는자연의소리.wav") } },
    { { 2424 }, { kGuardT, T(862), Snd("effect\\AB_ancilla.wav") } },
    { { 2425 }, { kGuardT, T(864), Snd("effect\\AB_renovatio.wav") } },
    { { 2427 }, { kGuardT, T(868), Snd("effect\\마나의노래.wav") } },
    { { 2428 }, { kGuardT, T(866), Snd("effect\\워그와함께춤을.wav") } },
    { { 2430 }, { kGuardT, T(870), Snd("effect\\새터데이나이트피버.wav") } },
    { { 2431 }, { kGuardT, T(872), Snd("effect\\SR_LIGHTNINGWALK.wav") } },
    { { 2432 }, { kGuardT, T(874), Snd("effect\\멜로디오브싱크.wav") } },
    { { 2433 }, { kGuardT, T(876), Snd("effect\\비욘드오브워크라이.wav") } },
    { { 2434 }, { kGuardT, T(878), Snd("effect\\언리미티드허밍보이스.wav") } },
    { { 2445 },
        { kGuardU, U(886), U(441), Snd("effect\\S스펠피스트.wav"), Snd("effect\\S파이어워크.wav"),
            Snd("effect\\S일렉트릭워크.wav") } },
    { { 2451 }, { kGuardU, Snd("effect\\S스트라이킹.wav"), U(886), U(441) } },
    { { 2455 }, { kGuardT, T(886), T(441), Snd("effect\\S포이즌버스터.wav"), T(931), kAimIdT } },
    { { 2476 }, { kGuardU, U(1365), Reg(1365, kU, ESkillAt::Zero, 1501), Reg(1366, kU, ESkillAt::Zero, 1502) } },
    { { 2477 }, { kGuardU, kGuardT, RegDelayed(1357, kT, ESkillAt::User, 200, true), Snd("effect\\mon_침투경.wav") } },
    { { 2478 }, { kGuardU, Snd("effect\\G카트부스트.wav"), U(391) } },
    { { 2480 }, { kGuardU, kGuardT, Snd("effect\\S바큠익스트림.wav"), T(216), kAimU } },
    { { 2481 }, { Pair(914, 4) } },
    { { 2482 }, { Snd("effect\\G가시나무덫.wav") } },
    { { 2493 }, { kGuardU, kGuardT, U(886), U(439), kAimT, Snd("effect\\G스포어익스플로젼.wav") } },
    { { 2515 },
        { kGuardT, Snd("effect\\priest_suffragium.wav", ESkillWaveAt::UserFromTarget),
            RegLevel(1287, kT, ESkillAt::Target, ESkillValue::ClampedLevel, 1453, true) } },
    { { 2517 }, { kGuardU, U(886), U(894), Snd("effect\\SR_HOWLINGOFLION.wav") } },
    { { 2553 }, { kGuardT, Reg(1063, kNoOwner, ESkillAt::Target) } },
    { { 2559 }, { kGuardT, Reg(1076, kNoOwner, ESkillAt::Target) } },
    { { 2563 }, { kGuardU, Reg(1077, kU, ESkillAt::Zero) } },
    { { 2564 }, { kGuardU, U(446), StopAllU(1072) } },
    { { 2565 }, { kGuardU, U(637), Reg(435, kNoOwner, ESkillAt::User) } },
    { { 2573 }, { kGuardG, Reg(1074, kNoOwner, ESkillAt::Ground) } },
    { { 2581 }, { kGuardU, U(446), Reg(1203, kU, ESkillAt::Zero), StopAllU(445) } },
    { { 2593 }, { kGuardT, Reg(1239, kT, ESkillAt::Zero) } },
    { { 2596 }, MarkRow(1228) },
    { { 2597 }, MarkRow(1235) },
    { { 2598 }, MarkRow(1237) },
    { { 2599 }, MarkRow(1236) },
    { { 2601 }, { kGuardT, Reg(1238, kT, ESkillAt::Zero) } },
    { { 2605 }, { kGuardT, TIfUser(1210), Aim(ESkillAim::UserId, true), T(407) } },
    { { 2608 }, { kGuardT, Reg(1243, kT, ESkillAt::Zero), Snd("effect\\t_방어형.wav", ESkillWaveAt::TargetFromOwn) } },
    { { 2612 }, { U(1208), kGuardT, Snd("effect\\흡기.wav", ESkillWaveAt::TargetFromOwn), T(1207) } },
    { { 3009 },
        { kGuardT, Reg(984, kT, ESkillAt::Zero), Reg(1000, kT, ESkillAt::Zero), Reg(1002, kT, ESkillAt::Zero) } },
    { { 5002 }, { kGuardU, Snd("effect\\ra_unlimit.wav", ESkillWaveAt::UserFromOwn) } },
    { { 5007 }, { kGuardU, Special(ESkillSpecial::GroundSquare, 1059) } },
    { { 5010 }, { kGuardU, Special(ESkillSpecial::TintedEffect, 1081) } },
    { { 5012 }, { kGuardU, Snd("effect\\Wl_Telekinesis_Intense.wav", ESkillWaveAt::OwnFromUser) } },
    { { 5019 }, { kGuardT, Reg(1105, kT, ESkillAt::Target) } },
    { { 5021 }, { kGuardT, Reg(1103, kT, ESkillAt::Target) } },
    { { 5023 }, { kGuardU, U(446), StopAllU(445), U(411) } },
    { { 5032 }, { kGuardT, Reg(1107, kT, ESkillAt::Target) } },
    { { 5033 }, { kGuardT, Reg(1109, kT, ESkillAt::Target) } },
    { { 5035 }, { kGuardT, Reg(1108, kT, ESkillAt::Target) } },
    { { 5036 }, { kGuardT, RegLevel(1099, kNoOwner, ESkillAt::Target, ESkillValue::Level) } },
    { { 5038 }, { kGuardT, Reg(1102, kT, ESkillAt::Target) } },
    { { 5040 }, { kGuardU, Reg(1116, kU, ESkillAt::User) } },
    { { 5041 }, { kGuardT, Reg(1098, kT, ESkillAt::Target) } },
    { { 5043 }, { kGuardT, RegLevel(1111, kNoOwner, ESkillAt::Target, ESkillValue::Level) } },
    { { 5045 }, { kGuardT, Reg(1127, kT, ESkillAt::Target) } },
    { { 5047 }, { kGuardT, Reg(1126, kT, ESkillAt::Target) } },
    { { 5049, 5050 }, { kGuardT, Reg(1123, kT, ESkillAt::Target) } },
    { { 5055 }, { kGuardT, Reg(1124, kT, ESkillAt::Target) } },
    { { 5064 }, { Reg(1141, kT, ESkillAt::Target), Reg(1141, kU, ESkillAt::User) } },
    { { 5065 }, { T(408), Reg(1142, kU, ESkillAt::User) } },
    { { 5076 }, { Snd("effect\\priest_sanctuary.wav"), Reg(1367, kU, ESkillAt::Zero), Reg(1368, kU, ESkillAt::Zero) } },
    { { 8002 }, { U(456), kGuardT, T(456) } },
    { { 8005 }, { Snd("effect\\h_castling.wav"), U(570), kGuardT, T(570) } },
    { { 8006 }, { Snd("effect\\h_defence.wav"), U(569), kGuardT, T(569) } },
};

// Highest id used in the tables, taken by the last entry of kTargetEffectRows. It sizes the place
// array and bounds lookups, so a table entry with a higher id requires raising it first.
constexpr int kMaxSkillId = 8240;

// Fails the build when a new field makes the run step grow. Data that only a few ops need should
// go into SSkillStepExtra instead, as vector, wave and state do.
static_assert(sizeof(SSkillRunStep) == 24, "two and a half run steps to a cache line");

// The rows packed for running, built once: the steps of every row side by side, their extra
// fields apart, and for each skill id the place of its row's steps.
class CSkillRowIndex {
public:
    // Fills the places table by table. When an id occurs twice, the later Set replaces the earlier
    // one, so kSkillRowDefs wins over both pair tables. The replaced steps stay in the vector but
    // can't be reached any more.
    CSkillRowIndex()
    {
        // Each pair gets two steps of its own. The first pair { 7, 17 } takes places 0 and 1, the
        // next { 8, 11 } takes 2 and 3. Skills 2494 to 2497 share effect 911 and are still packed
        // four times.
        for (const auto& [skillId, effectId] : kUserEffectRows) {
            Set(skillId, Pack(SSkillRow { kGuardU, U(effectId) }));
        }
        for (const auto& [skillId, effectId] : kTargetEffectRows) {
            Set(skillId, Pack(SSkillRow { kGuardT, T(effectId) }));
        }
        for (const SSkillRowDef& def : kSkillRowDefs) {
            // Packed outside the inner loop so that ids sharing a row also share its steps. The 20
            // ids of the row for skill 445 all receive one place with count 4.
            const SPlace place = Pack(def.row);
            for (std::size_t i = 0; i < def.ids.count; ++i) {
                Set(def.ids.ids[i], place);
            }
        }
    }
    // Tells two cases apart that callers may have to treat differently: nullopt means that no row
    // exists, as for skill 10, while an empty span means that a row exists and has nothing to do,
    // as for skill 12.
    std::optional<std::span<const SSkillRunStep>> Find(int skillId) const
    {
        // Must come before the cast below, which would turn a negative id into a huge index. The
        // limit itself is a valid id, hence the comparison with > and an array of kMaxSkillId + 1
        // places.
        if (skillId < 0 || skillId > kMaxSkillId) {
            return std::nullopt;
        }
        const SPlace place = m_places[static_cast<std::size_t>(skillId)];
        // Tests present and not count, since an empty row has count 0 as well.
        if (!place.present) {
            return std::nullopt;
        }
        // The span points into m_steps and copies nothing. It stays valid because the vector no
        // longer grows once the constructor is done.
        return std::span<const SSkillRunStep>(m_steps).subspan(place.first, place.count);
    }
    // Valid only for a step that came from this index and whose op got an extra entry in Pack. For
    // other ops the extra field keeps its default, and the entry found there would belong to a
    // different step.
    const SSkillStepExtra& Extra(const SSkillRunStep& step) const { return m_extras[step.extra]; }

private:
    // Small on purpose of the lookup: a start, a length and a presence mark per id, and no
    // pointer. Indexes also stay correct when m_steps reallocates while the rows are being packed.
    struct SPlace {
        std::uint16_t first = 0;
        std::uint8_t count = 0;
        bool present = false;
    };

    // Appends a row to the end of m_steps and returns where it lies. It registers no id, so a
    // place that isn't passed to Set can't be found.
    SPlace Pack(const SSkillRow& row)
    {
        // Taken before the loop, because the current size is the index of the first step about to
        // be added. The casts require that the total of all steps fits 16 bits and the length of
        // one row fits 8 bits.
        const SPlace place { static_cast<std::uint16_t>(m_steps.size()), static_cast<std::uint8_t>(row.count), true };
        for (const SSkillStep& step : row.Steps()) {
            SSkillRunStep run;
            // Fields are copied one by one, so a field added to SSkillStep has to be added here as
            // well, or it is silently lost for the code that runs the steps.
            run.op = step.op;
            run.on = step.on;
            run.valueKind = step.valueKind;
            run.aim = step.aim;
            run.waveAt = step.waveAt;
            run.at = step.at;
            run.special = step.special;
            run.restart = step.restart;
            run.onlyNew = step.onlyNew;
            run.ownOnly = step.ownOnly;
            run.needsUser = step.needsUser;
            run.targetsTarget = step.targetsTarget;
            run.hasLevel = step.hasLevel;
            run.id = step.id;
            run.flagId = step.flagId;
            run.value = step.value;
            // Must list each op whose vector, wave or state is read later. The row of skill 364
            // has six steps but adds only two extras, one for State and one for kAimT. A new op
            // that uses these fields needs to be added here.
            if (step.op == ESkillOp::Aim || step.op == ESkillOp::Wave || step.op == ESkillOp::ProcessState) {
                // Read before the push, so that it is the index of the entry added on the next
                // line.
                run.extra = static_cast<std::uint16_t>(m_extras.size());
                m_extras.push_back({ step.vector, step.wave, step.state });
            }
            m_steps.push_back(run);
        }
        return place;
    }
    // Does no range check. The ids come from the tables above and have to lie between 0 and
    // kMaxSkillId.
    void Set(int skillId, SPlace place) { m_places[static_cast<std::size_t>(skillId)] = place; }

    std::vector<SSkillRunStep> m_steps;
    std::vector<SSkillStepExtra> m_extras;
    // Indexed directly by skill id, which makes a lookup a single array access. Ids without a row
    // keep the default place, whose present is false.
    std::array<SPlace, kMaxSkillId + 1> m_places {};
};

const CSkillRowIndex& SkillRowIndex()
{
    // Built on the first call. The language guarantees that concurrent first calls construct it
    // only once, and as it is const, later lookups need no lock.
    static const CSkillRowIndex index;
    return index;
}

} // namespace skillrowtable
} // namespace

// The span refers to the static index, so callers may keep it while the program runs. Steps are to
// be processed from front to back, in the order of the row.
std::optional<std::span<const SSkillRunStep>> FindSkillRow(int skillId)
{
    return skillrowtable::SkillRowIndex().Find(skillId);
}

// Pass a step from a FindSkillRow span, or a copy of one, since the lookup uses only its extra
// index. Ask only for Aim, Wave and ProcessState steps.
const SSkillStepExtra& SkillStepExtra(const SSkillRunStep& step)
{
    return skillrowtable::SkillRowIndex().Extra(step);
}

// Raises levels below 1 to 1 and cuts off at 10, except for skill 9, which has no upper limit.
// Level 0 gives 1 for any skill, while level 15 gives 10 for skill 28 but 15 for skill 9.
std::int32_t ClampedSkillLevel(int skillId, std::int32_t level)
{
    constexpr int kUnclampedSkill = 9;
    constexpr std::int32_t kMaxLevel = 10;
    // The lower limit is applied first so that it also holds for the skill without an upper one.
    const std::int32_t atLeastOne = std::max<std::int32_t>(level, 1);
    return skillId == kUnclampedSkill ? atLeastOne : std::min(atLeastOne, kMaxLevel);
}
