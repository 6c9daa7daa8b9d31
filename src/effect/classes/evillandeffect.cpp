/*
 * Covers a square of ground with one pooled particle per cell. Init does the set-up once: it
 * fetches both textures and gives each cell its column, row and texture corners. Update then only
 * scrolls the cells, and Render places them from the effect's current position, so the patch
 * follows the effect. Release hands the cells back.
 */
#include "effect/classes/evillandeffect.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "actor/actorhost.h"
#include "effect/classes/multitexparticle.h"
#include "effect/effectlimits.h"
#include "effect/effectmemorymgr.h"

#include <algorithm>

namespace evilland {

constexpr const char* kGroundPicture = "effect\\EVILLAND\\demonground.tga";
constexpr const char* kMask = "effect\\EVILLAND\\demonground_alpha_translucent.tga";
constexpr float kScrollPerStep = 0.001f;

struct SCellSteps {
    float u = 0;
    float v = 0;
};

// The share of the texture's used picture one cell of the patch shows.
SCellSteps CellSteps(const CTexture* texture, int side)
{
    // Without a usable texture the steps stay 0, which avoids a division by zero and puts all
    // corners at (0, 0).
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        return {};
    }
    // Example: 192 used of 256 texels over 4 cells gives 0.1875 a cell, so the last cell ends at
    // 0.75, where the used part ends.
    return { float(texture->UsedWidth()) / float(texture->Width()) / float(side),
        float(texture->UsedHeight()) / float(texture->Height()) / float(side) };
}

void SetCellCorners(std::array<std::array<float, 2>, 4>& uv, SCellSteps steps, int column, int row)
{
    // Corners go left to right, then on to the next row: corner 3 of column 2, row 1 gets (3 * u,
    // 2 * v).
    for (std::size_t corner = 0; corner < 4; ++corner) {
        uv[corner] = { float(column + int(corner % 2)) * steps.u, float(row + int(corner / 2)) * steps.v };
    }
}

} // namespace evilland

CEvilLandEffect::~CEvilLandEffect()
{
    CEvilLandEffect::Release();
}

void CEvilLandEffect::Init()
{
    using namespace evilland;
    m_side = std::clamp(m_param, 0, kMaxEvilLandSide);
    if (m_side < 1) {
        return;
    }
    CTexture* ground = g_TexMgr.GetTexture(kGroundPicture, false, false);
    CTexture* mask = g_TexMgr.GetTexture(kMask, false, false);
    const SCellSteps groundSteps = CellSteps(ground, m_side);
    const SCellSteps maskSteps = CellSteps(mask, m_side);
    for (int i = 0; i < m_side; ++i) {
        for (int j = 0; j < m_side; ++j) {
            auto* cell = AllocParticle<CMultiTexParticle>(m_pos, -1);
            // A failed allocation leaves a hole; the other cells keep their places because each
            // carries its own column and row.
            if (!cell) {
                continue;
            }
            cell->m_effectId = m_effectId;
            cell->m_index = j;
            cell->m_row = i;
            cell->SetTextures(ground, mask);
            SetCellCorners(cell->m_uv0, groundSteps, j, i);
            SetCellCorners(cell->m_uv1, maskSteps, j, i);
            cell->SetVertexCount(4);
            m_cells.push_back(cell);
        }
    }
}

void CEvilLandEffect::Update()
{
    for (CMultiTexParticle* cell : m_cells) {
        cell->m_scroll[1] += evilland::kScrollPerStep;
    }
}

void CEvilLandEffect::Render()
{
    const IActorHost* host = ActorHost();
    if (!host || m_cells.empty()) {
        return;
    }
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    host->WorldToCell(m_pos[0], m_pos[2], cx, cy);
    for (CMultiTexParticle* cell : m_cells) {
        // For side 4 at cell 100 the first cell is 98, so the patch spans 98 to 101.
        cell->RenderOnCell(FirstCell(cx, m_side) + cell->m_index, FirstCell(cy, m_side) + cell->m_row);
    }
}

void CEvilLandEffect::Release()
{
    for (CMultiTexParticle* cell : m_cells) {
        FreeParticle(cell);
    }
    m_cells.clear();
}
