#include "effect/recipes/actorcopies.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/blurpc.h"
#include "actor/gameactor.h"
#include "actor/hallunpc.h"
#include "actor/hallupc.h"
#include "actor/hallupc2.h"
#include "actor/pc.h"
#include "effect/effectrandom.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "resource/floattoint.h"
#include "world/world.h"

#include <array>
#include <memory>
#include <optional>

namespace {

using SColor = std::array<int, 3>;

constexpr int kWindBackFrame = 9998;

// The colour the effect's position words carry, cut to whole numbers.
SColor EffectColor(const CQenEffect& effect)
{
    SColor color {};
    for (std::size_t i = 0; i < color.size(); ++i) {
        color[i] = TruncToInt32(effect.m_pos[i]).value_or(0);
    }
    return color;
}

// The locked tint of a character master; none for any other master.
std::optional<SColor> LockedTint(CAbleToMakeEffect* master)
{
    const CGameActor* actor = AsGameActor(master);
    if (!actor || !actor->m_tintLocked) {
        return std::nullopt;
    }
    const std::uint32_t color = actor->m_overrideColor;
    return SColor { int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF) };
}

// Half of tint plus colour word, each sum cut to a whole number and halved rounding down.
SColor Blend(const SColor& tint, const CQenEffect& effect)
{
    SColor blend {};
    for (std::size_t i = 0; i < blend.size(); ++i) {
        const int sum = TruncToInt32(float(tint[i]) + effect.m_pos[i]).value_or(0);
        blend[i] = sum >= 0 ? sum / 2 : (sum - 1) / 2;
    }
    return blend;
}

void Colour(CRenderObject& object, const SColor& color)
{
    object.SetColor(-1, color[0], color[1], color[2]);
}

void ColourMaster(CQenEffect& effect, const SColor& color)
{
    if (CAbleToMakeEffect* master = effect.Master()) {
        Colour(*master, color);
    }
}

void AddToWorld(std::unique_ptr<CGameActor> copy)
{
    if (CWorld* world = HostWorld()) {
        world->AddObject(std::move(copy));
    }
}

// A copy made with the blend colour, or one told to tint itself with the effect's colour.
void AddCopy(CQenEffect& effect, std::unique_ptr<CGameActor> copy, const std::optional<SColor>& blend)
{
    if (!copy) {
        return;
    }
    if (blend) {
        Colour(*copy, *blend);
    } else {
        const SColor color = EffectColor(effect);
        copy->SendMsg(&effect, 0, color[0], color[1], color[2], 0);
    }
    AddToWorld(std::move(copy));
}

CPc* PlayerMaster(CQenEffect& effect)
{
    return dynamic_cast<CPc*>(effect.Master());
}

// A player character's copy is a player-character copy, any other character's an NPC copy.
// With `byDisplayJob` a player character shown in a job that is no player's (a disguise) gets
// the NPC copy as well.
std::unique_ptr<CGameActor> HallucinationCopy(CQenEffect& effect, bool byDisplayJob)
{
    CGameActor* actor = AsGameActor(effect.Master());
    if (!actor) {
        return nullptr;
    }
    CPc* pc = PlayerMaster(effect);
    if (pc && (!byDisplayJob || CGameActor::IsPcJob(actor->GetDisplayJob()))) {
        return std::make_unique<CHalluPC>(*pc);
    }
    return std::make_unique<CHalluNPC>(*actor);
}

// The action states in which a master leaves no after-image.
bool IsStillAction(int action)
{
    switch (action) {
    case 0:
    case 6:
    case 10:
    case 11:
    case 13: return true;
    default: return false;
    }
}

// The start every routine shares: the master takes the blend colour when tinted (else the
// effect colour, when `colourUntinted`), and the frame winds back. The blend, when tinted.
std::optional<SColor> ColourAndWindBack(CQenEffect& effect, bool colourUntinted)
{
    std::optional<SColor> blend;
    if (const std::optional<SColor> tint = LockedTint(effect.Master())) {
        blend = Blend(*tint, effect);
        ColourMaster(effect, *blend);
    } else if (colourUntinted) {
        ColourMaster(effect, EffectColor(effect));
    }
    recipe::WindBack(effect, kWindBackFrame);
    return blend;
}

// Whether a copy is due: every `period`th frame, or every frame for an untinted effect of the
// duration that asks for that.
bool CopyDue(const CQenEffect& effect, int period, bool tinted, int everyFrameDuration)
{
    return effect.m_frameCount % period == 0 || (!tinted && effect.GetDuration() == everyFrameDuration);
}

} // namespace

namespace recipe {

void ProcessAfterImage(CQenEffect& effect)
{
    const std::optional<SColor> blend = ColourAndWindBack(effect, true);
    if (!blend) {
        if (effect.m_pos[0] == -1.0f) {
            ColourMaster(effect, EffectRand(14) != 0 ? SColor { 250, 200, 200 } : SColor { 250, 250, 250 });
            return;
        }
        if (effect.m_pos[0] == -2.0f) {
            ColourMaster(effect, { 250, 250, 200 });
            return;
        }
    }
    if (!CopyDue(effect, 5, blend.has_value(), 30)) {
        return;
    }
    CPc* pc = PlayerMaster(effect);
    if (!pc || (!blend && effect.GetDuration() != 30 && IsStillAction(pc->m_actionKind))) {
        return;
    }
    AddCopy(effect, std::make_unique<CBlurPC>(*pc), blend);
}

void ProcessHallucinationClone(CQenEffect& effect)
{
    const std::optional<SColor> blend = ColourAndWindBack(effect, true);
    if (effect.m_frameCount == 0) {
        AddCopy(effect, HallucinationCopy(effect, false), blend);
    }
}

void ProcessHallucinationTrail(CQenEffect& effect)
{
    const std::optional<SColor> blend = ColourAndWindBack(effect, false);
    if (!CopyDue(effect, 5, blend.has_value(), 30)) {
        return;
    }
    CPc* pc = PlayerMaster(effect);
    if (!pc) {
        return;
    }
    auto copy = std::make_unique<CHalluPC2>(*pc);
    if (blend) {
        Colour(*copy, *blend);
    }
    AddToWorld(std::move(copy));
}

void ProcessIllusionClones(CQenEffect& effect)
{
    const std::optional<SColor> blend = ColourAndWindBack(effect, true);
    if (CopyDue(effect, 20, blend.has_value(), 41)) {
        AddCopy(effect, HallucinationCopy(effect, true), blend);
    }
}

} // namespace recipe
