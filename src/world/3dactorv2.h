#pragma once

#include "world/3dactor.h"
#include "world/3dnodev2.h"

#include <memory>
#include <vector>

// A placed second-generation model: root nodes played at the model's frame rate by the
// milliseconds since its start tick; its matrix mirrors y.
class C3dActorV2 final : public C3dActor {
public:
    C3dActorV2();
    ~C3dActorV2() override;

    // Needs a C3dModelResV2 for the frame rate; another model plays nothing.
    void Init(const C3dModelRes& model) override;
    void UpdateMatrix() override;
    void ComputeBounds() override;
    void Light(const float lightDir[3], const float diffuse[3], const float ambient[3],
        const C3dGround15* ground) override;
    // time in milliseconds.
    void SetFrame(double time) override;
    // e = (now - start) x speed: type 1 holds the last millisecond, type 2 restarts. A frame
    // rate that is not a positive number or a length of 0 keeps the model at time 0.
    void Animate() override;
    void Render(const CMatrix& viewMatrix, bool clip) override;
    C3dNode* FindNode(std::string_view name) override;

    const std::vector<std::unique_ptr<C3dNodeV2>>& Roots() const { return m_roots; }
    float FrameRate() const { return m_frameRate; }
    double AnimLengthMs() const { return m_animLengthMs; }
    std::uint32_t StartTick() const { return m_startTick; }

private:
    std::vector<std::unique_ptr<C3dNodeV2>> m_roots;
    float m_frameRate = 0.0f;
    double m_animLengthMs = 0.0;
    std::uint32_t m_startTick;
};
