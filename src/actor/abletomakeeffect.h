#pragma once

#include "actor/renderobject.h"

#include <cstdint>
#include <vector>

// A render object that scripted effects can be launched on. It does not own its effects: it
// keeps their object ids, and tells each that its owner left when it is destroyed. Main
// thread only.
class CAbleToMakeEffect : public CRenderObject {
public:
    CAbleToMakeEffect() = default;
    ~CAbleToMakeEffect() override;

    bool IsInEffectList(std::uint64_t effectObjectId) const;

    std::int32_t m_effectValueA = -1;
    std::int32_t m_effectValueB = 0;
    std::int32_t m_loopEffect127 = 0;
    // The object ids of the scripted effects launched on this object.
    std::vector<std::uint64_t> m_effects;
    std::uint64_t m_heldEffectA = 0;
    std::uint64_t m_heldEffectB = 0;
};

// The object of an object id in the current world; null without a world or when it is gone.
CGameObject* FindWorldObject(std::uint64_t objectId);
