#pragma once

#include "actor/renderobject.h"

#include <cstdint>
#include <string>

// A sign board drawn as an animated sprite at its point of the world: action 0 played in a
// loop from the object's creation. Owned by the world's object list; main thread only.
class CIcon final : public CRenderObject {
public:
    CIcon();

    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
    // The frame: ticks of 24 ms since creation (across the clock's wrap) over the frame delay,
    // modulo the action's motion count (1 without an action resource). Never ends.
    bool OnProcess() override;
    // Draws the sprite's current frame at the world position.
    void Render(const CMatrix& viewMatrix) override;
    // The picking step hands its screen point on as the object's offset.
    void RegisterPickBox(const SScreenBox& box, float sx, float sy) override;

    // Loads base + ".spr" and base + ".act", the base being the name before its first ".",
    // and starts action 0 with the action's frame delay. Missing files leave no sprite.
    void SetSpriteName(const std::string& name);
};
