#pragma once

#include "actor/renderobject.h"

#include <cstdint>

struct SCorpseRequest;

// The corpse a dying sprite actor leaves: the last frame of its death action, lying flat and
// fading out over 255 frames. Ignores every message. Made by the game mode from the dying
// actor's request; owned by the world's object list; main thread only.
class CCorpse final : public CRenderObject {
public:
    static constexpr float kLifeFrames = 255.0f;

    explicit CCorpse(const SCorpseRequest& request);

    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
    bool OnProcess() override;
};
