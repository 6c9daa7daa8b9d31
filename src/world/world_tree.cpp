/*
 * Builds the quadtree that sorts a map's models by place. The root box is laid out from the
 * ground's size and split down to the leaves, the models counted in m_modelsInTree are filed, and
 * each node then gets its cell ranges in the ground and the attribute map. Heights come last,
 * either from the boxes stored in the world file or computed from the leaves, which need the
 * models and cell ranges by then.
 */
#include "world/world.h"

#include "resource/3dattr.h"
#include "world/3dactor.h"
#include "world/3dground.h"

#include <cmath>

namespace {

std::int32_t AttrCell(float position, std::int32_t cellSize, std::int32_t count)
{
    // The map is centred on the origin, hence half the count. With cell size 5 and 400 cells,
    // position -12 gives floor(-2.4) = -3, so cell 197; truncation would give 198.
    const double cell = std::floor(double(position) / double(cellSize)) + double(count / 2);
    // Clamped to a range that leaves the later range arithmetic room; NaN gives 0.
    constexpr double kLimit = 1 << 24;
    // NaN is tested first because fmin would turn it into the upper limit.
    return std::isnan(cell) ? 0 : std::int32_t(std::fmax(-kLimit, std::fmin(kLimit, cell)));
}

} // namespace

void CWorld::BuildModelTree()
{
    m_root.DeleteChildren();
    m_root.models.clear();
    const std::int32_t width = m_ground ? m_ground->Width() : 0;
    const std::int32_t height = m_ground ? m_ground->Height() : 0;
    const float cellSize = m_ground ? m_ground->CellSize() : 0.0f;
    // 200 cells of size 10 span -1000 to 999.
    m_root.boxMin[0] = -(float(width) * cellSize) / 2;
    m_root.boxMax[0] = (float(width) * cellSize) / 2 - 1;
    m_root.boxMin[2] = -(float(height) * cellSize) / 2;
    m_root.boxMax[2] = (float(height) * cellSize) / 2 - 1;
    // Leaves the height range open, so the filing below sorts by x and z before real heights are
    // known.
    m_root.Subdivide(0);

    for (int i = 0; i < m_modelsInTree; ++i) {
        for (auto& child : m_root.children) {
            child->InsertModel(m_placed[std::size_t(i)].get(), 1);
        }
    }

    const C3dGround* ground = m_ground.get();
    m_root.ForEach([ground](SWorldTreeNode& node) {
        node.changed = 1;
        node.ground = ground;
        if (ground) {
            ground->WorldToCell(node.boxMin[0], node.boxMin[2], node.groundCells[0], node.groundCells[1]);
            ground->WorldToCell(node.boxMax[0], node.boxMax[2], node.groundCells[2], node.groundCells[3]);
        }
    });
    const C3dAttr* attr = m_attr;
    m_root.ForEach([attr](SWorldTreeNode& node) {
        node.changed = 1;
        node.attr = attr;
        if (attr) {
            const std::int32_t size = attr->GetCellSize();
            const std::int32_t columns = attr->GetColumnCount();
            const std::int32_t rows = attr->GetRowCount();
            node.attrCells[0] = AttrCell(node.boxMin[0], size, columns);
            node.attrCells[1] = AttrCell(node.boxMin[2], size, rows);
            node.attrCells[2] = AttrCell(node.boxMax[0], size, columns);
            node.attrCells[3] = AttrCell(node.boxMax[2], size, rows);
        }
    });

    // The stored boxes replace the computed ones only after filing. If they run out early, the
    // remaining nodes keep their open height range and their changed flag.
    if (!m_storedTree.empty()) {
        std::size_t next = 0;
        m_root.CopyBoxes(m_storedTree, next);
        return;
    }
    // The computation starts at the root's children, so the root's own flag is cleared here.
    m_root.changed = 0;
    for (auto& child : m_root.children) {
        if (child->changed) {
            child->ComputeHeightRange(1);
        }
    }
}
