#pragma once

#include <cstdint>

class CGameActor;
class CMatrix;
class CPc;
class CRenderObject;

// What the short-lived copies of an actor (after-images, hallucinations, the summoned plant)
// share: their fade, their private messages 0 to 3 and the copying of a source's look.

// The default fade step: a whole alpha of 255 lasts 16 steps.
constexpr std::uint32_t kCopyFadeStep = 0x10000000;
constexpr std::int32_t kCopyTintAlpha = 180;

// The fade of a copy: the step is a multiple of 0x01000000 subtracted from the whole tint word,
// so only the alpha falls.
struct SCopyFade {
    float ignoredValue = 0;
    std::uint32_t fadeStep = kCopyFadeStep;

    // Messages 0 (tint with alpha 180 from the three values, or `fixedRed` and on when it is not
    // negative; the step halves unless `keepStep`), 1 (alpha and step from the two values), 2
    // (kept, no effect) and 3 (the motion holds). False for other ids.
    bool OnMessage(CRenderObject& copy, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
        int fixedRed = -1, int fixedGreen = -1, int fixedBlue = -1, bool keepStep = false);
    // One step of fading: false when less than a step of alpha is left.
    bool Fade(CRenderObject& copy) const;
};

// Copies the look and placement that every copy takes from its source; player copies set the
// riding value through SetRiding, the others copy it raw.
void CopyActorBase(CGameActor& copy, const CGameActor& source, bool playerCopy);
// The further look values a player character's body drawing reads.
void CopyPlayerLook(CPc& copy, const CPc& source);
// While the source (by object id) lives and shows half size, so does the copy.
void TakeOverShrink(CRenderObject& copy, std::uint64_t sourceId);
// Option bits 1, 2 or 6 hide a copy.
bool IsHiddenCopy(const CGameActor& copy);
// On maps of type 4 the copies of privileged accounts are not drawn, except the own one's.
bool IsPrivilegedCopyHiddenHere(const CGameActor& copy);
// The player-copy drawing: the shadow unless sitting or lying, then the layers with the
// variant, or the operator body; only the screen position without `visible`/`bodyVisible`.
void RenderPlayerCopy(CPc& copy, const CMatrix& viewMatrix, int variant);
