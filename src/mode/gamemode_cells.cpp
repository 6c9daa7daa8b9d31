#include "mode/gamemode.h"

#include "resource/3dattr.h"
#include "world/gridcell.h"
#include "world/world.h"

void CGameMode::WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const
{
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    if (!attr || attr->GetCellSize() <= 0) {
        cellX = 0;
        cellY = 0;
        return;
    }
    const float cellSize = static_cast<float>(attr->GetCellSize());
    cellX = GridCell(attr->GetColumnCount(), x, cellSize);
    cellY = GridCell(attr->GetRowCount(), z, cellSize);
}
