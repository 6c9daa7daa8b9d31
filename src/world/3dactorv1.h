#pragma once

#include "world/3dactor.h"
#include "world/3dnodev1.h"

#include <memory>

// A placed first-generation model: one root node, animated in whole frames on each clock
// tick, lifted so that the top of its box stands at its position.
class C3dActorV1 final : public C3dActor {
public:
    C3dActorV1();
    ~C3dActorV1() override;

    void Init(const C3dModelRes& model) override;
    void ComputeBounds() override;
    void Light(const float lightDir[3], const float diffuse[3], const float ambient[3],
        const C3dGround15* ground) override;
    // The root's frame; the matrix is rebuilt at the next drawing.
    void SetFrame(double time) override;
    // Once per clock tick: frame + speed x 100; type 1 holds the last frame, type 2 loops.
    void Animate() override;
    void Render(const CMatrix& viewMatrix, bool clip) override;
    C3dNode* FindNode(std::string_view name) override;
    // Stores speed / 3.
    void SetAnimSpeed(float speed) override { m_animSpeed = speed / 3.0f; }

    C3dNodeV1* Root() const { return m_root.get(); }
    std::int32_t Frame() const { return m_frame; }
    std::int32_t AnimLength() const { return m_animLength; }

private:
    std::unique_ptr<C3dNodeV1> m_root;
    std::int32_t m_frame = 0;
    std::int32_t m_animLength = 0;
    std::uint32_t m_lastTick = 0;
};
