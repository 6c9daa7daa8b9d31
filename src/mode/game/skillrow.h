#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

class CGameActor;
class CGameObject;

// The presentation of a skill used by an actor in view, written as a list of steps per skill
// id and carried out by the game mode after the common steps of the skill-use packet. The
// rows are constant data, written as SSkillRow and run as packed SSkillRunStep lists that
// FindSkillRow finds by a flat index by skill id.

// Whom a step acts on: the user, the target, the own character or the ground-skill object
// that the target id names.
enum class ESkillOn : std::uint8_t { None, User, Target, Own, Ground };

enum class ESkillOp : std::uint8_t {
    GuardUser, // the row stops when the object is missing
    GuardTarget,
    GuardGround,
    Launch, // scripted effect `id` on `on` (restart, only-new and own-only as flagged)
    Stop, // actor message 109 with `id`: ends the first running effect of that id
    StopAll, // ends every running effect of that id
    Aim, // the effect the step before started travels to a point (`aim`)
    Wave, // sound `wave` placed by `waveAt`
    Registry, // effect `id` of the effect manager, owned by `on`, placed at `at`
    ActorPair, // effect `id` from the user to the target, with a value
    Shake, // the camera shakes (game-mode message 122)
    Number, // a number over the target in colour `value`
    ProcessState, // a timed process record on the user (`state`)
    ActorMsg, // actor message `id` with a value to `on`
    StepInterval, // the user's process record advances every `id` motion steps
    Special, // a step that computes something, named by `special`
};

// Where an aim sends the effect: a position, or an actor id carried in the vector.
enum class ESkillAim : std::uint8_t { Target, User, TargetId, UserId, Vector };

// Where a sound plays, as an offset from the listener: none, a fixed vector, or the distance
// on x and z between two of the actors.
enum class ESkillWaveAt : std::uint8_t {
    Listener,
    Fixed,
    TargetFromOwn,
    TargetFromUser,
    UserFromOwn,
    OwnFromUser,
    UserFromTarget,
};

// Where a registry effect is placed: at the origin (it follows its owner) or at an object.
enum class ESkillAt : std::uint8_t { Zero, User, Target, Ground };

// Which value a step shows or passes.
enum class ESkillValue : std::uint8_t { Fixed, Level, ClampedLevel };

// The steps that compute something.
enum class ESkillSpecial : std::uint8_t {
    LevelEffect, // the effect by the level's thresholds (rows 28, 334, ...)
    PcJobEffect, // a second effect when the target's job is a player character's
    DashStance, // the stance of row 61
    ServiceGate, // the row goes on only under service type 0
    Follower, // the follower of the user flies to the ground-skill object
    TargetNameLine, // the chat line with the target's name
    SwitchEffect, // row 411
    LevelAura, // row 425: the effect of the clamped level
    RestartAura, // row 426
    RingOfTen, // rows 720 and 2204: ten aimed effects around the user
    FacingMarks, // row 2036: the instant variables of the user
    FourPoints, // rows 2218 to 2221: four ownerless effects `id` near the target
    ShadowLink, // row 2287
    GroundSquare, // row 5007: nine effects in a square around the user
    TintedEffect, // row 5010
};

struct SSkillStep {
    ESkillOp op = ESkillOp::Shake;
    ESkillOn on = ESkillOn::None;
    std::int32_t id = 0;
    // The id while the effect-style flag is 1; 0 keeps `id`.
    std::int32_t flagId = 0;
    // The fixed value of a number's colour, a message or an actor-pair effect; the start delay
    // of a registry effect.
    std::int32_t value = 0;
    ESkillValue valueKind = ESkillValue::Fixed;
    ESkillAim aim = ESkillAim::Target;
    ESkillWaveAt waveAt = ESkillWaveAt::Listener;
    ESkillAt at = ESkillAt::Zero;
    ESkillSpecial special = ESkillSpecial::LevelEffect;
    bool restart = false; // first end the running effect of the id
    bool onlyNew = false; // only when no effect of the id runs
    bool ownOnly = false; // only when the object is the own character
    bool needsUser = false; // skipped (not stopping the row) when the user is missing
    bool targetsTarget = false; // a registry effect aimed at the target actor
    bool hasLevel = false; // a registry effect given the level of `valueKind` as its parameter
    std::array<float, 3> vector {};
    const char* wave = nullptr;
    std::array<std::int32_t, 7> state {};
};

// One row as written: up to kMaxSteps steps in order.
struct SSkillRow {
    static constexpr std::size_t kMaxSteps = 10;

    constexpr SSkillRow() = default;
    constexpr SSkillRow(std::initializer_list<SSkillStep> list)
    {
        for (const SSkillStep& step : list) {
            steps[count++] = step;
        }
    }
    std::span<const SSkillStep> Steps() const { return { steps.data(), count }; }

    std::size_t count = 0;
    std::array<SSkillStep, kMaxSteps> steps {};
};

// The fields that few steps read: the vector of an aim or a sound, the sound, the process state.
struct SSkillStepExtra {
    std::array<float, 3> vector {};
    const char* wave = nullptr;
    std::array<std::int32_t, 7> state {};
};

// A step as a row runs it: the fields of SSkillStep that most steps read, packed in 24 bytes,
// and the place of its extra fields when it has any. A crowded fight reads rows from all over
// the table; packed, a row's steps lie side by side in a cache line or two.
struct SSkillRunStep {
    static constexpr std::uint16_t kNoExtra = 0xFFFF;

    ESkillOp op = ESkillOp::Shake;
    ESkillOn on = ESkillOn::None;
    ESkillValue valueKind = ESkillValue::Fixed;
    ESkillAim aim = ESkillAim::Target;
    ESkillWaveAt waveAt = ESkillWaveAt::Listener;
    ESkillAt at = ESkillAt::Zero;
    ESkillSpecial special = ESkillSpecial::LevelEffect;
    bool restart : 1 = false;
    bool onlyNew : 1 = false;
    bool ownOnly : 1 = false;
    bool needsUser : 1 = false;
    bool targetsTarget : 1 = false;
    bool hasLevel : 1 = false;
    std::int32_t id = 0;
    std::int32_t flagId = 0;
    std::int32_t value = 0;
    std::uint16_t extra = kNoExtra;
};

// The extra fields of a step that has them (its `extra` is not kNoExtra).
const SSkillStepExtra& SkillStepExtra(const SSkillRunStep& step);

// The steps of a skill id's row; nothing for an id without one (the script's default then
// applies). Every row of the table, the eleven empty ones included, answers with a (possibly
// empty) list.
std::optional<std::span<const SSkillRunStep>> FindSkillRow(int skillId);

// The level a row uses: at least 1, and at most 10 for every skill but 9.
std::int32_t ClampedSkillLevel(int skillId, std::int32_t level);

// The values a row reads, fixed once per skill-use packet by its common steps. The actors are
// the world's and live for the packet's handling; any of them may be missing.
struct SSkillUseContext {
    int skillId = 0;
    std::int32_t level = 0; // as received
    std::int32_t clampedLevel = 1;
    std::uint32_t userId = 0;
    std::uint32_t targetId = 0;
    CGameActor* user = nullptr;
    CGameActor* target = nullptr;
    CGameActor* own = nullptr;
    CGameObject* ground = nullptr; // the ground-skill object the target id names
    CGameObject* lastEffect = nullptr; // what the step before started, for an aim
};
