#pragma once

#include "actor/renderobject.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CAbleToMakeEffect;

// The part of a scripted effect that the actors use: its id, its owner and its offset from
// the owner, and the force-render flag. The effect code derives its scripted effects from it.
// The owner lists the effect by object id and the effect keeps its owner's object id, so
// neither side can dangle: an effect that is destroyed while linked tells its owner
// (AMSG_EFFECT_DETACH), and an owner that leaves tells its effects (AMSG_EFFECTS_DETACH_ALL),
// which then forget it. Owned by the world's object list; main thread only.
class CQenEffectBase : public CRenderObject {
public:
    // The most scripted effects alive at once: a launch past it is refused. The busiest scenes
    // show a few hundred (a battlefield of spells keeps about 200), while statuses a server sets
    // on actor after actor would otherwise start effects until the memory and the frame time run
    // out.
    static constexpr std::size_t kMaxLive = 1024;

    CQenEffectBase() { ++s_liveCount; }
    ~CQenEffectBase() override;
    CQenEffectBase(const CQenEffectBase&) = delete;
    CQenEffectBase& operator=(const CQenEffectBase&) = delete;

    static std::size_t LiveCount() { return s_liveCount; }

    // Links the effect to its owner with an id and an offset; the effect code adds its own
    // start-up after calling this.
    virtual void InitEffect(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    // Takes AMSG_EFFECTS_DETACH_ALL (the owner left it); every other id is ignored here.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetEffectId() const { return m_effectId; }
    void SetForceRender(bool on) { m_forceRender = on; }
    bool IsForceRender() const { return m_forceRender; }
    // The owner's object id; 0 once it left.
    std::uint64_t OwnerId() const { return m_ownerId; }
    const std::array<float, 3>& Offset() const { return m_offset; }

private:
    int m_effectId = -1;
    std::uint64_t m_ownerId = 0;
    std::array<float, 3> m_offset {};
    bool m_forceRender = false;
    static inline std::size_t s_liveCount = 0;
};
