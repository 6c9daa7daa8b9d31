/*
 * Plays one sprite animation whose files, speed, height and end come from a table row found by
 * effect id. Init copies the row into a pooled particle, Update places that particle at the
 * effect's position less the row's lift, and IsAlive applies the row's end rule. Render and
 * SkipHiddenFrame both move the animation on, so a step should call one of them, not both. An id
 * without a row or a stem still gets a particle, but one without resources, and IsAlive ends it.
 */
#include "effect/classes/spriteeffect.h"

#include "actor/actorhost.h"
#include "actor/gameactor.h"
#include "effect/classes/spriteparticle.h"
#include "effect/effectidrange.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "world/world.h"

#include <string>

namespace {

// The same number as the next constant but for another field: this one goes to the allocation as
// render flags, which a row then overwrites, while the next is set in m_flags, where the particle
// takes it as the order to tint from the action's clips.
constexpr std::int32_t kSpriteEffectFlags = 0x200;
constexpr std::uint32_t kLayerColourFlag = 0x200;
constexpr int kSpriteEffectLifeFrames = 100;

// How far above the effect's position the sprite floats.
enum class ELift {
    None,
    Ten,
    // The owner's mount offset plus 8 or 25; without an owner 8 or 25.
    MountEight,
    MountTwentyFive,
    // The owner's mount offset plus 8; without an owner the sprite stays where it is.
    MountEightOrStay,
};

// When the effect ends.
enum class EEnd {
    // Runs for the m_lifeTime that Init sets, 100 steps.
    AfterLifeTime,
    // The owner id is read as the id of an item on the ground, not of an actor.
    WithDroppedItem,
    WithOwner,
    // Fits only rows with play mode 1: a looping animation never sets the negative life that ends
    // it.
    WithAnimation,
};

struct SSpriteRow {
    SEffectIdRange ids;
    // Without extension; null for an id without a sprite.
    const char* stem;
    // Steps per animation frame; Init puts it in place of the default of 2.
    float frameDelay;
    // 0 loop, 1 play once.
    int playMode;
    // Added to the reciprocal depth of each vertex, so a larger value brings the sprite nearer to
    // the eye in the depth test.
    float depthBias;
    std::int32_t renderFlags;
    ELift lift;
    EEnd end;
};

// 이팩트 is the sprites' effect folder.
const SSpriteRow kSpriteRows[] = {
    { { 990, 990 }, "이팩트\\m_ef03", 4, 0, 0, 0x200, ELift::None, EEnd::AfterLifeTime },
    { { 1130, 1130 }, "이팩트\\bakuretsu_hadou\\bakuretsu_hadou", 8, 0, 0.0003f, 0x101, ELift::MountEight,
        EEnd::WithOwner },
    { { 1147, 1147 }, "이팩트\\EF_POPCORN\\EF_POPCORN", 8, 1, 0.0003f, 0x200, ELift::Ten, EEnd::WithAnimation },
    { { 1151, 1160 }, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_", 2, 0, 0.0003f, 0x200,
        ELift::MountTwentyFive, EEnd::WithOwner },
    { { 1184, 1184 }, nullptr, 2, 0, 0, 0x200, ELift::None, EEnd::WithAnimation },
    { { 1192, 1192 }, "이팩트\\random_opt_spr\\yellow", 4, 0, 0, 0x200, ELift::Ten, EEnd::WithDroppedItem },
    { { 1211, 1213 }, "이팩트\\subject_aura\\subject_aura", 8, 0, 0.0003f, 0x101, ELift::MountEightOrStay,
        EEnd::WithOwner },
    { { 1231, 1231 }, "이팩트\\book_of_dimension\\book_of_dimension", 4, 1, 0, 0x101, ELift::None,
        EEnd::WithAnimation },
    { { 1232, 1232 }, "이팩트\\book_of_creatingstar\\book_of_creatingstar", 4, 1, 0, 0x101, ELift::None,
        EEnd::WithAnimation },
    { { 1233, 1233 }, "이팩트\\curse_explosion\\curse_explosion", 4, 1, 0, 0x101, ELift::None, EEnd::WithAnimation },
    { { 1234, 1234 }, "이팩트\\soul_reaper\\soul_reaper", 4, 1, 0, 0x101, ELift::None, EEnd::WithAnimation },
    { { 1235, 1235 }, "이팩트\\soul_shadow\\soul_shadow", 4, 1, 0.0003f, 0x101, ELift::None, EEnd::WithAnimation },
    { { 1236, 1236 }, "이팩트\\soul_fairy\\soul_fairy", 4, 1, 0.0003f, 0x101, ELift::None, EEnd::WithAnimation },
    { { 1237, 1237 }, "이팩트\\soul_falcon\\soul_falcon", 4, 1, 0.0003f, 0x101, ELift::None, EEnd::WithAnimation },
    { { 1242, 1242 }, "이팩트\\soul_explosion\\soul_explosion", 4, 1, 0.0003f, 0x101, ELift::None,
        EEnd::WithAnimation },
    { { 1419, 1419 }, "이팩트\\c_amdarais_effect", 6, 0, 0.0001f, 1, ELift::None, EEnd::WithOwner },
    { { 1617, 1617 }, "이팩트\\black_bubble\\small\\blackbubble_small", 6, 0, 0.0001f, 1, ELift::None,
        EEnd::WithOwner },
    { { 1618, 1618 }, "이팩트\\black_bubble\\midium\\blackbubble_midium", 6, 0, 0.0001f, 1, ELift::None,
        EEnd::WithOwner },
    { { 1619, 1619 }, "이팩트\\black_bubble\\large\\blackbubble_large", 6, 0, 0.0001f, 1, ELift::None,
        EEnd::WithOwner },
};

// The element names of the immunity markers 1151-1160, in id order.
constexpr const char* kImmunityElements[] = { "NOTHING", "WATER", "GROUND", "FIRE", "WIND", "POISON", "SAINT",
    "DARKNESS", "TELEKINESIS", "UNDEAD" };

// Both ends of a range count, and the first matching row wins, so the ranges must not overlap. An
// unlisted id gives null, which every caller checks.
const SSpriteRow* FindSpriteRow(int effectId)
{
    for (const SSpriteRow& row : kSpriteRows) {
        if (effectId >= row.ids.first && effectId <= row.ids.last) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::string CSpriteEffect::SpriteFileStem(int effectId)
{
    const SSpriteRow* row = FindSpriteRow(effectId);
    if (!row || !row->stem) {
        return {};
    }
    std::string stem = row->stem;
    if (row->ids.first == 1151) {
        // The table holds only the common prefix for these ids. For 1154 the index is 1154 - 1151
        // = 3, which adds FIRE. The name list needs one entry for each id of the range, or this
        // reads past its end.
        stem += kImmunityElements[effectId - row->ids.first];
    }
    return stem;
}

CSpriteEffect::CSpriteEffect()
    : CEffect(-1)
{
}

CSpriteEffect::~CSpriteEffect()
{
    CSpriteEffect::Release();
}

// Without a free particle the list stays empty, so an effect that ends with its animation is over
// at its first life check.
void CSpriteEffect::Init()
{
    auto* particle = AllocParticle<CSpriteParticle>(m_pos, kSpriteEffectFlags);
    if (!particle) {
        return;
    }
    particle->m_effectId = m_effectId;
    particle->m_index = 1;
    particle->m_row = 0;
    particle->m_type = 1;
    particle->m_flags |= kLayerColourFlag;
    particle->m_frameDelay = 2;
    particle->m_alpha = 255;
    m_lifeTime = kSpriteEffectLifeFrames;
    if (const SSpriteRow* row = FindSpriteRow(m_effectId); row && row->stem) {
        const std::string stem = SpriteFileStem(m_effectId);
        particle->SetSprite(stem + ".spr");
        particle->SetAction(stem + ".act");
        particle->m_frameDelay = row->frameDelay;
        particle->m_playMode = row->playMode;
        particle->m_depthBias = row->depthBias;
        particle->m_renderFlags = row->renderFlags;
        if (row->ids.first == 1211) {
            // The three ids share one sprite pair and differ only in the action played: 1211 plays
            // action 2, 1212 action 0 and 1213 action 1.
            constexpr std::int32_t kSubjectActions[] = { 2, 0, 1 };
            particle->m_actionIndex = kSubjectActions[m_effectId - 1211];
        }
        if (m_effectId == 990) {
            particle->m_size = 1.5f;
        }
    }
    m_particles.push_back(particle);
}

void CSpriteEffect::Update()
{
    const SSpriteRow* row = FindSpriteRow(m_effectId);
    const ELift lift = row ? row->lift : ELift::None;
    // An actor that is not a CGameActor counts as no owner here, since only that class is asked
    // for a mount offset.
    const auto* owner = dynamic_cast<const CGameActor*>(GetActorById(m_ownerId));
    for (CSpriteParticle* particle : m_particles) {
        ++particle->m_age;
        float height = 0;
        switch (lift) {
        case ELift::None: break;
        case ELift::Ten: height = 10; break;
        case ELift::MountEight:
        case ELift::MountEightOrStay:
            if (!owner && lift == ELift::MountEightOrStay) {
                // Skips only the move: the age has already gone up, so the sprite is still drawn
                // and animated at its last place.
                continue;
            }
            // The sum is made a whole number before it is used: an offset of 12 gives a lift of
            // 20, so a y of 50 becomes 30.
            height = owner ? float(WholeDegrees(owner->GetMountHeightOffset() + 8.0f)) : 8.0f;
            break;
        case ELift::MountTwentyFive:
            height = owner ? float(WholeDegrees(owner->GetMountHeightOffset() + 25.0f)) : 25.0f;
            break;
        }
        // Heights grow downwards: a lift takes from y.
        particle->m_pos = { m_pos[0], m_pos[1] - height, m_pos[2] };
    }
}

void CSpriteEffect::Render()
{
    for (CSpriteParticle* particle : m_particles) {
        if (particle->m_age > 0) {
            particle->Render();
        }
    }
}

void CSpriteEffect::SkipHiddenFrame()
{
    for (CSpriteParticle* particle : m_particles) {
        // The same age test as in Render, so a hidden effect's animation starts on the same step
        // as a visible one's.
        if (particle->m_age > 0) {
            particle->AdvanceHidden();
        }
    }
}

void CSpriteEffect::Release()
{
    for (CSpriteParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}

bool CSpriteEffect::IsAlive()
{
    const SSpriteRow* row = FindSpriteRow(m_effectId);
    // An id without a sprite has nothing to play, so it ends at once.
    if (!row || !row->stem) {
        return false;
    }
    switch (row->end) {
    case EEnd::AfterLifeTime: return !IsLifeOver();
    case EEnd::WithDroppedItem: {
        const CWorld* world = HostWorld();
        // Ends once the world no longer finds the item, for instance after it was picked up. An
        // owner id of 0 or a missing world ends it too.
        return m_ownerId != 0 && world && world->GetItemByAID(std::uint32_t(m_ownerId));
    }
    case EEnd::WithOwner: return IsOwnerAlive();
    case EEnd::WithAnimation: break;
    }
    for (const CSpriteParticle* particle : m_particles) {
        // Life is in seconds at 60 steps each, and 0 means no set end. When a play-once animation
        // runs out it sets life to -1; -60 is not above any age from 0 up, so the effect ends.
        if (particle->m_life == 0 || particle->m_life * 60.0f > float(particle->m_age)) {
            return true;
        }
    }
    return false;
}
