#pragma once

#include "effect/effect.h"

#include <cstdint>
#include <vector>

class CParticle;

// Effect 1196: a lasting poison cloud of 162 quads in five groups that cycle on their own: a
// spinning ground circle and a ring of 100 puffs that restart every five seconds of the
// millisecond clock, 30 rising and 30 low puffs that restart when they have faded, and one
// lightning flash that restarts when its life is over. Every particle is made in Init and
// reused. Lives while its owner exists. Main thread only.
class CNewCloudKillEffect final : public CEffect {
public:
    ~CNewCloudKillEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The restart period of the circle and the outer puffs.
    static constexpr std::uint32_t kRestartMs = 5000;

    const std::vector<CParticle*>& Circle() const { return m_circle; }
    const std::vector<CParticle*>& OuterPuffs() const { return m_outerPuffs; }
    const std::vector<CParticle*>& RisingPuffs() const { return m_risingPuffs; }
    const std::vector<CParticle*>& Lightning() const { return m_lightning; }
    const std::vector<CParticle*>& LowPuffs() const { return m_lowPuffs; }

private:
    CParticle* AddQuad(std::vector<CParticle*>& group, const char* texture, int index);
    void UpdateCircle(bool restart);
    void UpdateOuterPuffs(bool restart, float pitch);
    void UpdateRisingPuffs(float pitch);
    void UpdateLightning(float pitch, float yaw);
    void UpdateLowPuffs(float pitch);

    std::vector<CParticle*> m_circle;
    std::vector<CParticle*> m_outerPuffs;
    std::vector<CParticle*> m_risingPuffs;
    std::vector<CParticle*> m_lightning;
    std::vector<CParticle*> m_lowPuffs;
    std::uint32_t m_circleStampMs = 0;
    std::uint32_t m_puffStampMs = 0;
};
