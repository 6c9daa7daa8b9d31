/*
 * Converts between world positions and map cells, and answers the cell questions that walking and
 * the mouse depend on. The conversions centre the map on the world origin and split a cell into
 * sixteenths, which the path search takes as its starting point. On top of them, the walking
 * helpers combine the attribute map's blocked cells, the cells recorded for actors and the path
 * finder to choose a destination. Two ray walks through the world tree finish the job: one finds
 * the cell under the cursor, the other tests what stands in the line of sight to the player.
 * Without an attribute map, cells count as blocked and conversions give zeros.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/gameactor.h"
#include "appbase/mouse.h"
#include "gamedata/luabridge.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "resource/raytriangle.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/3dactor.h"
#include "world/3dground.h"
#include "world/gridcell.h"
#include "world/pathfinder.h"
#include "world/pathinfo.h"
#include "world/rayquery.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldtreenode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

namespace {

// The world's attribute map when it has one with cells of a size; null otherwise.
const C3dAttr* CellGrid(const CWorld* world)
{
    const C3dAttr* attr = world ? world->Attr() : nullptr;
    // Requiring a positive size also keeps the conversions below from dividing by zero.
    return attr && attr->GetCellSize() > 0 ? attr : nullptr;
}

// The sixteenths of a cell (0..15) that a position lies into its cell along one axis.
std::int32_t SubCell(std::int32_t count, float position, float cellSize, std::int32_t cell)
{
    // With 200 columns of size 5, position 12 and cell 102 this is 100 + 2.4 - 102 = 0.4, which
    // gives sixteenth 6.
    const float inside = static_cast<float>(count / 2) + position / cellSize - static_cast<float>(cell);
    const float sixteenths = std::floor(inside * 16.0f);
    // A value that is not finite must not reach the integer cast below.
    if (!std::isfinite(sixteenths)) {
        return 0;
    }
    // The second fmod brings negative values into range: -1 becomes 15.
    return static_cast<std::int32_t>(std::fmod(std::fmod(sixteenths, 16.0f) + 16.0f, 16.0f));
}

} // namespace

void CGameMode::WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const
{
    const C3dAttr* attr = CellGrid(m_world.get());
    // The result 0, 0 is also a valid cell, so callers cannot tell a missing map from it.
    if (!attr) {
        cellX = 0;
        cellY = 0;
        return;
    }
    const float cellSize = static_cast<float>(attr->GetCellSize());
    cellX = GridCell(attr->GetColumnCount(), x, cellSize);
    cellY = GridCell(attr->GetRowCount(), z, cellSize);
}

void CGameMode::CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const
{
    // Eight sixteenths along both axes is the middle of the cell.
    CellToWorldSub(cellX, cellY, 8, 8, x, z);
}

void CGameMode::CellToWorldSub(
    std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const
{
    const C3dAttr* attr = CellGrid(m_world.get());
    if (!attr) {
        x = 0;
        z = 0;
        return;
    }
    const float size = static_cast<float>(attr->GetCellSize());
    const auto axis = [size](std::int32_t cell, std::int32_t count, std::int32_t sub) {
        // Cell 102 of 200 with size 5 starts at (102 - 100) * 5 = 10; sub 8 adds 2.5 and gives
        // 12.5.
        return (static_cast<float>(cell) - static_cast<float>(count) * 0.5f) * size + static_cast<float>(sub) * size / 16.0f;
    };
    x = axis(cellX, attr->GetColumnCount(), subX);
    z = axis(cellY, attr->GetRowCount(), subY);
}

void CGameMode::WorldToCellSub(
    float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX, std::int32_t& subY) const
{
    // The cell has to be known first, because SubCell measures from that cell's start.
    WorldToCell(x, z, cellX, cellY);
    const C3dAttr* attr = CellGrid(m_world.get());
    if (!attr) {
        subX = 0;
        subY = 0;
        return;
    }
    const float size = static_cast<float>(attr->GetCellSize());
    subX = SubCell(attr->GetColumnCount(), x, size, cellX);
    subY = SubCell(attr->GetRowCount(), z, size, cellY);
}

void CGameMode::SetInputTimers(std::uint32_t lastRequest, std::uint32_t lostSince)
{
    // Passing this value leaves the timer and its flag as they are, so a caller can set one of the
    // two alone.
    constexpr std::uint32_t kKeep = 0xFFFFFFFFu;
    // 0 means "none": no request yet (the next follow step asks at once), the actor is found.
    if (lastRequest != kKeep) {
        followLastRequest = lastRequest;
        followRequested = lastRequest != 0;
    }
    if (lostSince != kKeep) {
        followLostSince = lostSince;
        followLost = lostSince != 0;
    }
}

namespace {

// The order in which the neighbours of a blocked cell are tried; the reachable-cell search
// tries the cell itself first.
constexpr std::array<std::array<std::int32_t, 2>, 9> kCellAndNeighbours { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, -1 },
    { -1, 0 }, { -1, 1 }, { -1, -1 }, { 0, 1 }, { 0, -1 } } };
// Skips the leading { 0, 0 } entry, so both users of this view share the search order of the full
// table.
constexpr std::span<const std::array<std::int32_t, 2>> kNeighbours(kCellAndNeighbours.data() + 1, 8);
// The path search's trailing values: the speed the path is timed with and the mover kind.
constexpr std::int32_t kPathQuerySpeed = 150;
constexpr std::uint8_t kPathQueryMover = 13;
// Start value of the nearest-cell search and also its test for success: a hit at this distance or
// beyond is not taken.
constexpr float kNoCellDistance = 999999.0f;

// Moves one axis by at most one cell and stays put once it is level with the target.
std::int32_t StepToward(std::int32_t from, std::int32_t to)
{
    return from < to ? from + 1 : from > to ? from - 1 : from;
}

} // namespace

void CGameMode::GetPlayerCell(std::int32_t& cellX, std::int32_t& cellY) const
{
    const CGameObject* player = m_world ? m_world->Player() : nullptr;
    // Without a player object, the position kept in the client state stands in.
    if (!player) {
        cellX = g_clientState.m_posX;
        cellY = g_clientState.m_posY;
        return;
    }
    // Index 0 is x and index 2 is z; the height between them plays no part in the cell.
    const std::array<float, 3> position = player->Position();
    WorldToCell(position[0], position[2], cellX, cellY);
}

std::int32_t CGameMode::GetMapWidth() const
{
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    return attr ? attr->GetColumnCount() : 0;
}

std::int32_t CGameMode::GetMapHeight() const
{
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    return attr ? attr->GetRowCount() : 0;
}

bool CGameMode::IsCellBlocked(std::int32_t cellX, std::int32_t cellY) const
{
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    // No attribute map counts as blocked, so the searches below find no destination instead of an
    // unchecked one.
    return !attr || !attr->IsWalkable(cellX, cellY);
}

bool CGameMode::IsCellOccupied(std::int32_t cellX, std::int32_t cellY) const
{
    for (const auto& [id, cell] : actorCells) {
        if (cell.first != cellX || cell.second != cellY) {
            continue;
        }
        const auto* actor = m_world ? dynamic_cast<const CGameActor*>(m_world->GetGameActorByAID(id)) : nullptr;
        // A recorded cell whose actor can no longer be found still counts as occupied; only a
        // found actor with this option bit is passed over.
        if (!actor || !IsOptionBit1(static_cast<std::uint32_t>(actor->m_option))) {
            return true;
        }
    }
    return false;
}

bool CGameMode::IsInActorList(std::uint32_t id) const
{
    return std::ranges::find(reportedIds, id) != reportedIds.end();
}

// Answers only whether a path exists; the path itself is dropped on return. The start is given to
// a sixteenth of a cell, the goal as a whole cell.
bool CGameMode::FindPathToCell(std::int32_t fromX, std::int32_t fromY, std::int32_t fromSubX, std::int32_t fromSubY,
    std::int32_t toX, std::int32_t toY) const
{
    CPathInfo path;
    return g_PathFinder.FindPath(
        plat::Ms32(), fromX, fromY, fromSubX, fromSubY, toX, toY, kPathQuerySpeed, path, kPathQueryMover);
}

bool CGameMode::CanWalkTo(std::int32_t cellX, std::int32_t cellY) const
{
    const auto* player = m_world ? dynamic_cast<const CGameActor*>(m_world->Player()) : nullptr;
    if (!player || IsCellBlocked(cellX, cellY)) {
        return false;
    }
    // The cell the player already stands on is refused before any path is searched.
    if (player->m_cellX == cellX && player->m_cellY == cellY) {
        return false;
    }
    std::int32_t fromX = 0;
    std::int32_t fromY = 0;
    std::int32_t subX = 0;
    std::int32_t subY = 0;
    WorldToCellSub(player->m_pos[0], player->m_pos[2], fromX, fromY, subX, subY);
    return FindPathToCell(fromX, fromY, subX, subY, cellX, cellY) && !IsCellOccupied(cellX, cellY);
}

// cellX and cellY carry the clicked cell in and the chosen cell out; on false they keep the
// clicked cell.
bool CGameMode::FindReachableCellToward(std::int32_t& cellX, std::int32_t& cellY) const
{
    const CGameObject* player = m_world ? m_world->Player() : nullptr;
    if (!player) {
        return false;
    }
    const std::array<float, 3> position = player->Position();
    std::int32_t px = 0;
    std::int32_t py = 0;
    std::int32_t subX = 0;
    std::int32_t subY = 0;
    WorldToCellSub(position[0], position[2], px, py, subX, subY);
    const std::int32_t x = cellX;
    const std::int32_t y = cellY;
    const std::int32_t dx = px - x;
    const std::int32_t dy = py - y;
    // The points of the line from the clicked cell toward the player along its major axis,
    // the player's own row or column excluded.
    const bool alongRows = std::abs(dx) < std::abs(dy);
    // From clicked (10, 10) to player (14, 12) the walk runs along x through 10, 11, 12 and 13,
    // with y at 10, 10, 11 and 11, since the integer division cuts the fraction.
    const std::int32_t from = alongRows ? y : x;
    const std::int32_t to = alongRows ? py : px;
    const std::int32_t step = to > from ? 1 : -1;
    // A click on the player's own cell leaves nothing to walk and returns false. The loop only
    // runs when the major axis difference is not 0, so the divisions below are defined.
    for (std::int32_t at = from; at != to; at += step) {
        const std::int32_t lineX = alongRows ? x + (at - y) * dx / dy : at;
        const std::int32_t lineY = alongRows ? at : y + (at - x) * dy / dx;
        for (const auto& offset : kCellAndNeighbours) {
            const std::int32_t candX = lineX + offset[0];
            const std::int32_t candY = lineY + offset[1];
            if (IsCellBlocked(candX, candY) || IsCellOccupied(candX, candY)) {
                continue;
            }
            // The first free cell decides: if no path leads to it, the search ends instead of
            // moving on to the next candidate.
            if (!FindPathToCell(px, py, subX, subY, candX, candY)) {
                return false;
            }
            cellX = candX;
            cellY = candY;
            return true;
        }
    }
    return false;
}

// cellX and cellY carry the start cell in and the next cell out. Both axes may move at once, so a
// step can be diagonal.
void CGameMode::StepTowardFreeCell(
    std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const
{
    const std::int32_t fromX = cellX;
    const std::int32_t fromY = cellY;
    cellX = StepToward(fromX, targetX);
    cellY = StepToward(fromY, targetY);
    if (!IsCellBlocked(cellX, cellY)) {
        return;
    }
    // The neighbours tried here surround the start cell, not the blocked one ahead, so the result
    // stays within one step. When all eight are blocked, the outputs end on the last one tried,
    // (fromX, fromY - 1).
    for (const auto& offset : kNeighbours) {
        cellX = fromX + offset[0];
        cellY = fromY + offset[1];
        if (!IsCellBlocked(cellX, cellY)) {
            return;
        }
    }
}

void CGameMode::FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
    std::int32_t& cellX, std::int32_t& cellY) const
{
    const auto [x, z] = PointAtCellDistance(targetX, targetZ, originX, originZ, distance);
    std::int32_t baseX = 0;
    std::int32_t baseY = 0;
    WorldToCell(x, z, baseX, baseY);
    cellX = baseX;
    cellY = baseY;
    if (!IsCellBlocked(cellX, cellY)) {
        return;
    }
    // Here the neighbours surround the computed cell itself, so the result may lie one cell off
    // the wanted distance.
    for (const auto& offset : kNeighbours) {
        cellX = baseX + offset[0];
        cellY = baseY + offset[1];
        if (!IsCellBlocked(cellX, cellY)) {
            return;
        }
    }
}

int CGameMode::GetSkillAttackRange(int skillId, int level) const
{
    constexpr int kSkillWithFixedRange = 10000;
    constexpr int kFixedRange = 5;
    if (skillId == kSkillWithFixedRange) {
        return kFixedRange;
    }
    SSkillInfo record = g_clientState.GetSkillInfo(skillId);
    int levelArgument = level;
    // A record carrying another id means the skill was not found. The general record is tried
    // next, and its own level then replaces the caller's; if that misses too, the range is 1.
    if (record.m_skillId != skillId) {
        record = g_clientState.GetSkillInfoGeneral(skillId);
        if (record.m_skillId != skillId) {
            return 1;
        }
        levelArgument = record.m_level;
    }
    // These values hold when no script bridge is present: a record with m_range 9 then gives 1 + 9
    // - 0 = 10.
    int r1 = 1;
    int r2 = 0;
    if (g_clientState.m_luaBridge) {
        // Three integers go in and two come back, written through the pointers to r1 and r2.
        g_clientState.m_luaBridge->Call("GetSkillAttackRange", "ddd>dd", skillId, levelArgument, record.m_level, &r1, &r2);
    }
    return r1 + record.m_range - r2;
}

bool CGameMode::PickCellUnderCursor(std::int32_t& cellX, std::int32_t& cellY) const
{
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    if (!attr || !m_view || !g_Renderer) {
        return false;
    }
    SRay ray {};
    g_Renderer->ScreenToRay(g_mouse.GetX(), g_mouse.GetY(), m_view->Eye().data(), m_view->InverseViewMatrix(), ray);
    const float line[6] = { ray.origin[0], ray.origin[1], ray.origin[2], ray.direction[0], ray.direction[1],
        ray.direction[2] };
    SRayQuery query;
    // The tree query narrows the search to the leaves the ray meets, so only their cells are
    // tested one by one.
    query.Run(line, m_world->Root());
    float best = kNoCellDistance;
    for (const SWorldTreeNode* leaf : query.leaves) {
        // The leaves' cell rectangles reach one cell past the map's edge; the attribute map
        // answers 0 for cells outside it, which would always win, so only cells inside count.
        const std::int32_t x0 = std::max(leaf->attrCells[0], 0);
        const std::int32_t y0 = std::max(leaf->attrCells[1], 0);
        const std::int32_t x1 = std::min(leaf->attrCells[2], attr->GetColumnCount() - 1);
        const std::int32_t y1 = std::min(leaf->attrCells[3], attr->GetRowCount() - 1);
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const float distance = attr->IntersectRay(ray, x, y);
                // Strictly nearer wins, so a cell listed by two leaves changes nothing the second
                // time. The outputs are written only on a hit, and a false return leaves them
                // untouched.
                if (distance < best) {
                    best = distance;
                    cellX = x;
                    cellY = y;
                }
            }
        }
    }
    return best < kNoCellDistance;
}

void CGameMode::MarkOccludingModels()
{
    constexpr float kAnchorLift = 23.0f;
    const auto* player = m_world ? dynamic_cast<const CRenderObject*>(m_world->Player()) : nullptr;
    if (!player || !m_view || !g_Renderer) {
        return;
    }
    // The ray aims above the character's screen point: at a vertical scale of 1.5 the lift is
    // 34.5, cut to 34 pixels.
    const int anchorY = player->m_screenY - static_cast<int>(kAnchorLift * g_Renderer->GetScaleY());
    SRay ray {};
    g_Renderer->ScreenToRay(player->m_screenX, anchorY, m_view->Eye().data(), m_view->InverseViewMatrix(), ray);
    const float line[6] = { ray.origin[0], ray.origin[1], ray.origin[2], ray.direction[0], ray.direction[1],
        ray.direction[2] };
    SRayQuery query;
    query.Run(line, m_world->Root());
    C3dGround* ground = m_world->Ground();
    // Ground surfaces count only between the camera and the character.
    const std::array<float, 3>& eye = m_view->Eye();
    const float toPlayer[3] = { player->m_pos[0] - eye[0], player->m_pos[1] - eye[1], player->m_pos[2] - eye[2] };
    // The straight distance from the camera to the character; MarkRayHits gets it as its limit.
    const float reach = std::sqrt(toPlayer[0] * toPlayer[0] + toPlayer[1] * toPlayer[1] + toPlayer[2] * toPlayer[2]);
    for (SWorldTreeNode* leaf : query.leaves) {
        for (C3dActor* model : leaf->models) {
            // Models are handed the ray alone, without the reach that limits the ground test.
            model->RayTest(ray);
        }
        if (occlusionGroundTest == 0 || !ground) {
            continue;
        }
        // The rectangle includes its last row and column, hence the <= in both loops.
        for (std::int32_t y = leaf->groundCells[1]; y <= leaf->groundCells[3]; ++y) {
            for (std::int32_t x = leaf->groundCells[0]; x <= leaf->groundCells[2]; ++x) {
                ground->MarkRayHits(ray, x, y, reach);
            }
        }
    }
}
