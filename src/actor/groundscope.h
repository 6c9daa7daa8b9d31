#pragma once

#include "actor/abletomakeeffect.h"

#include <cstdint>

// The rotating target circle of a ground-targeted cast, painted on a square of ground cells
// around the target cell until its end time. The cast's packet handler makes it and sends 22,
// 14, 115 and 117 in that order. Owned by the world's object list; main thread only.
class CGroundScope final : public CAbleToMakeEffect {
public:
    // 14 (centre cell x, y), 22 (owner id), 115 (end time, ms of the clock), 117 (skill id: the
    // square's size and spin); the rest go to CAbleToMakeEffect.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Alive until the clock passes the end time (wrap-safe).
    bool OnProcess() override;
    // Paints the cells, then turns once in a frame that runs logic steps.
    void Render(const CMatrix& viewMatrix) override;

    // The texture coordinates (u, v) of the four corners of grid cell (column n, row i), in
    // the ground's corner order (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    void CellTexCoords(int n, int i, float uvs[8]) const;

    std::uint32_t m_ownerId = 0;
    std::int32_t m_centerCellX = 0;
    std::int32_t m_centerCellY = 0;
    std::uint32_t m_endTime = 0;
    std::int32_t m_size = 1;
    float m_angle = 0;
    float m_spin = 0;
    std::int32_t m_skillId = -1;
};

// The area size in cells of a ground skill's target circle; 0 for a skill outside the table.
int GroundScopeAreaSize(int skillId);
