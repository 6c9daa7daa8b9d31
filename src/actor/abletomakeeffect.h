#pragma once

#include "actor/renderobject.h"

#include <cstdint>
#include <vector>

class CQenEffectBase;

// A render object that scripted effects can be launched on. It does not own its effects: it
// keeps their object ids (the world owns them), and tells each that its owner left when it is
// destroyed. Held effects A and B are object ids too; an id that has left the list counts as
// none held and is never followed. Main thread only.
class CAbleToMakeEffect : public CRenderObject {
public:
    // How many launched effect ids the crash report shows, newest first.
    static constexpr std::size_t kLaunchHistorySize = 8;

    CAbleToMakeEffect() = default;
    ~CAbleToMakeEffect() override;

    // The effect messages: AMSG_EFFECT_DETACH, AMSG_EFFECTS_DETACH_ALL, the held effects
    // (84 to 87), AMSG_EFFECT_STOP, AMSG_EFFECT_QUERY and AMSG_EFFECT_FORWARD. Every other id
    // is ignored and answers 0; derived classes take theirs first and pass the rest here.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Launches a scripted effect on this object with an offset that turns by `angle` whole
    // degrees about the vertical axis; the world owns it and the object lists it last. Null
    // for an id outside 0..60000 (127 excepted, which also sets loopEffect127), for effect
    // 166 while effectGate is 0, while CQenEffectBase::kMaxLive scripted effects live, and when
    // no scripted effect can be made.
    CQenEffectBase* LaunchEffect(int effectId, float x = 0, float y = 0, float z = 0, float angle = 0);
    // Effect 911 (the ring-wave cast) on this object.
    CQenEffectBase* LaunchEffect911();
    // Whether a listed effect has that id.
    bool HasEffect(int effectId) const;
    bool IsInEffectList(std::uint64_t effectObjectId) const;

    std::int32_t m_effectValueA = -1;
    std::int32_t m_effectValueB = 0;
    std::int32_t m_loopEffect127 = 0;
    // The object ids of the scripted effects launched on this object, in launch order.
    std::vector<std::uint64_t> m_effects;
    std::uint64_t m_heldEffectA = 0;
    std::uint64_t m_heldEffectB = 0;

private:
    // The listed effect of an object id, or null (gone from the world or not listed).
    CQenEffectBase* ListedEffect(std::uint64_t objectId) const;
    // Tells a listed effect that it is left (AMSG_EFFECTS_DETACH_ALL) and drops it.
    void DetachEffect(std::uint64_t objectId);
    // The listed effects now, with entries whose effect is gone dropped from the list first.
    std::vector<std::uint64_t> LiveEffectSnapshot();
    // Messages 85 and 86: the held effect of `slot` with id a gets the value b.
    void HoldEffect(std::uint64_t& slot, int effectId, std::intptr_t value, bool replaceSameId);
};

// The object of an object id in the current world; null without a world or when it is gone.
CGameObject* FindWorldObject(std::uint64_t objectId);
// Entry i (0 the newest) of the launch history.
int LaunchHistoryEntry(std::size_t i);
