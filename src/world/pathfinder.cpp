/*
 * Searches a cell map for a walking path and turns the result into timed cells. SetAttr or
 * SelectMap chooses the map first; FindPath then resets the search, opens the start node and
 * expands the node with the smallest f until the goal is popped, the heap is empty or the nodes
 * run out. GetNode ties each cell to one node per search, Relax improves nodes and the heap, and
 * WritePath follows the parent links back from the goal. Nodes, slots, heap and goal are members
 * shared by these steps, so one finder runs one search at a time.
 */
#include "world/pathfinder.h"

#include "resource/3dattr.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

CPathFinder g_PathFinder;

namespace {

// One move to a neighbour; 14 against 10 approximates the diagonal's length of 1.414 cells.
struct SPathStep {
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t cost;
    std::int32_t direction;
};

// The neighbours in the order the search tries them.
constexpr std::array<SPathStep, 8> kPathSteps { {
    { +1, -1, 14, 5 },
    { +1, 0, 10, 6 },
    { +1, +1, 14, 7 },
    { 0, +1, 10, 0 },
    { -1, +1, 14, 1 },
    { -1, 0, 10, 2 },
    { -1, -1, 14, 3 },
    { 0, -1, 10, 4 },
} };

constexpr std::int32_t kBlockedType = 1;
constexpr std::int32_t kType5 = 5;

// A step time in whole ms, added to the clock as unsigned like every mover time.
std::uint32_t StepMilliseconds(double ms)
{
    // When the truncation gives no value, the sign of the time picks the nearest limit.
    const std::int32_t whole = TruncToInt32(static_cast<float>(ms)).value_or(ms > 0.0 ? INT32_MAX : INT32_MIN);
    return static_cast<std::uint32_t>(whole);
}

// A start coordinate in cell units: the sub-cell part alone at or before the map's first cell.
float StartPosition(std::int32_t cell, std::int32_t sub)
{
    const double part = sub / 16.0;
    // Cell 10 with sub 8 gives 10 - 0.5 + 0.5 = 10.0, so whole numbers are cell centres here; cell
    // 0 with sub 8 gives 0.5.
    return static_cast<float>(cell <= 0 ? part : cell - 0.5 + part);
}

} // namespace

CPathFinder::CPathFinder(bool unbounded)
    : m_unbounded(unbounded)
{
}

CPathFinder::~CPathFinder() = default;

bool CPathFinder::SelectMap(const std::string& name)
{
    auto found = m_attrCache.find(name);
    if (found == m_attrCache.end()) {
        auto attr = std::make_unique<C3dAttr>();
        C3dAttr* raw = attr.get();
        found = m_attrCache.emplace(name, std::move(attr)).first;
        raw->Load(name + ".gat");
    }
    m_attr = found->second.get();
    return true;
}

bool CPathFinder::IsWalkable(std::int32_t x, std::int32_t y) const
{
    return m_attr && m_attr->IsWalkable(x, y);
}

void CPathFinder::Reset()
{
    m_nodesUsed = 0;
    m_open.clear();
    // Fresh slots carry stamp 0, so 0 must not become a search's stamp: every untouched slot would
    // then pass for a taken one with a null node. On wrap-around the slots are cleared and
    // counting restarts at 1.
    if (++m_stamp == 0) {
        std::fill(m_cellSlots.begin(), m_cellSlots.end(), SCellSlot {});
        m_stamp = 1;
    }
}

std::int32_t CPathFinder::Estimate(std::int32_t x, std::int32_t y) const
{
    // Counts 10 for each column and row apart, so a goal one diagonal step away is estimated at 20
    // although the step costs 14. The sum is done in 64 bits and capped at half the range, leaving
    // room to add g.
    const std::int64_t cells = std::llabs(std::int64_t { x } - m_goalX) + std::llabs(std::int64_t { y } - m_goalY);
    return static_cast<std::int32_t>(std::min<std::int64_t>(10 * cells, INT32_MAX / 2));
}

bool CPathFinder::FindPath(std::uint32_t startTime, std::int32_t startX, std::int32_t startY, std::int32_t startSubX,
    std::int32_t startSubY, std::int32_t goalX, std::int32_t goalY, std::int32_t speed, CPathInfo& path,
    std::uint8_t moverKind)
{
    // Estimate reads the goal from these members, so they are set before any node gets its f.
    m_goalX = goalX;
    m_goalY = goalY;
    if (startX == goalX && startY == goalY) {
        return false;
    }
    path.ResetIndex();
    Reset();
    if (!m_attr) {
        return false;
    }
    if (m_unbounded) {
        // One node per cell and one for a start outside the map: 100 by 80 cells need 8001.
        // Growing later would move nodes that parents, slots and the heap point to.
        const std::size_t cells = static_cast<std::size_t>(m_attr->GetColumnCount())
                * static_cast<std::size_t>(m_attr->GetRowCount())
            + 1;
        if (m_nodes.size() < cells) {
            m_nodes.resize(cells);
        }
    }
    SPathNode* start = GetNode(startX, startY);
    if (!start) {
        return false;
    }
    start->state = SPathNode::kOpen;
    start->parent = nullptr;
    start->g = 0;
    start->f = Estimate(startX, startY);
    PushOpen(start);
    while (SPathNode* node = PopOpen()) {
        // The goal is tested when popped, not when first reached, so a cheaper way found while it
        // is queued still counts.
        if (node->x == goalX && node->y == goalY) {
            WritePath(*node, startTime, startX, startY, startSubX, startSubY, speed, path);
            return true;
        }
        for (const SPathStep& step : kPathSteps) {
            const std::int32_t nx = node->x + step.dx;
            const std::int32_t ny = node->y + step.dy;
            // CanStep goes first so that blocked cells use up no node; a false from Relax ends the
            // whole search.
            if (CanStep(node->x, node->y, nx, ny, moverKind) && !Relax(*node, step.cost, nx, ny, step.direction)) {
                return false;
            }
        }
        node->state = SPathNode::kClosed;
    }
    return false;
}

bool CPathFinder::CanStep(std::int32_t x, std::int32_t y, std::int32_t nx, std::int32_t ny, std::uint8_t moverKind) const
{
    if (!m_attr) {
        return false;
    }
    const CAttrCell* target = m_attr->GetCell(nx, ny);
    if (!target || target->type == kBlockedType || (target->type == kType5 && moverKind != kType5Mover)) {
        return false;
    }
    if (nx == x || ny == y) {
        return true;
    }
    // From (5, 5) to (6, 6) both (6, 5) and (5, 6) must be walkable, so a path does not cut
    // corners.
    return m_attr->IsWalkable(nx, y) && m_attr->IsWalkable(x, ny);
}

bool CPathFinder::Relax(SPathNode& parent, std::int32_t stepCost, std::int32_t nx, std::int32_t ny, std::int32_t direction)
{
    const std::int32_t cost = parent.g + stepCost;
    SPathNode* node = GetNode(nx, ny);
    if (!node) {
        return false;
    }
    // An equal cost keeps the earlier parent, so the order of kPathSteps can decide between equal
    // ways.
    if (node->state != SPathNode::kNew && node->g <= cost) {
        return true;
    }
    const std::int32_t previousState = node->state;
    node->parent = &parent;
    node->g = cost;
    node->f = cost + Estimate(nx, ny);
    node->direction = direction;
    if (previousState == SPathNode::kNew) {
        node->state = SPathNode::kOpen;
        PushOpen(node);
    } else if (previousState == SPathNode::kOpen) {
        // A node reopened after closing is not in the heap and has no place to rise from. For a
        // queued one, f can only have dropped, as the estimate of a cell is fixed, so moving up is
        // enough.
        if (node->openIndex != SPathNode::kNotQueued) {
            SiftUp(node->openIndex);
        }
    } else {
        // A closed node takes the better parent and is marked open, but is not expanded again.
        node->state = SPathNode::kOpen;
    }
    return true;
}

std::size_t CPathFinder::SlotIndex(std::int32_t x, std::int32_t y) const
{
    const std::size_t columns = m_attr ? static_cast<std::size_t>(m_attr->GetColumnCount()) : 0;
    const std::size_t rows = m_attr ? static_cast<std::size_t>(m_attr->GetRowCount()) : 0;
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= columns || static_cast<std::size_t>(y) >= rows) {
        return columns * rows;
    }
    return static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x);
}

SPathNode* CPathFinder::GetNode(std::int32_t x, std::int32_t y)
{
    const std::size_t slotIndex = SlotIndex(x, y);
    if (slotIndex >= m_cellSlots.size()) {
        // Growth comes before the slot reference is taken, since resizing may move the slots.
        m_cellSlots.resize(slotIndex + 1);
    }
    SCellSlot& slot = m_cellSlots[slotIndex];
    if (slot.stamp == m_stamp) {
        return slot.node;
    }
    SPathNode* node = nullptr;
    if (!m_unbounded) {
        if (m_nodesUsed >= m_pool.size()) {
            return nullptr;
        }
        node = &m_pool[m_nodesUsed];
    } else {
        if (m_nodesUsed >= m_nodes.size()) {
            return nullptr;
        }
        node = &m_nodes[m_nodesUsed];
    }
    // The node may hold values of an earlier search, so it is set back to defaults before use.
    ++m_nodesUsed;
    *node = SPathNode {};
    node->x = x;
    node->y = y;
    slot = { m_stamp, node };
    return node;
}

void CPathFinder::PushOpen(SPathNode* node)
{
    m_open.push_back(node);
    SiftUp(m_open.size() - 1);
}

void CPathFinder::PlaceOpen(SPathNode* node, std::size_t index)
{
    m_open[index] = node;
    node->openIndex = index;
}

void CPathFinder::SiftUp(std::size_t index)
{
    SPathNode* node = m_open[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        // The strict comparison leaves an entry below a parent of equal f.
        if (!(node->f < m_open[parent]->f)) {
            break;
        }
        PlaceOpen(m_open[parent], index);
        index = parent;
    }
    PlaceOpen(node, index);
}

SPathNode* CPathFinder::PopOpen()
{
    if (m_open.empty()) {
        return nullptr;
    }
    SPathNode* top = m_open.front();
    top->openIndex = SPathNode::kNotQueued;
    SPathNode* last = m_open.back();
    m_open.pop_back();
    if (m_open.empty()) {
        return top;
    }
    // Walk the hole from the top to a leaf, taking the right child unless the left one is
    // strictly smaller, then let the former last entry rise from there.
    std::size_t hole = 0;
    for (;;) {
        const std::size_t left = 2 * hole + 1;
        const std::size_t right = left + 1;
        if (left >= m_open.size()) {
            break;
        }
        const std::size_t child = right < m_open.size() && !(m_open[left]->f < m_open[right]->f) ? right : left;
        PlaceOpen(m_open[child], hole);
        hole = child;
    }
    // With f values 10, 20, 15, 30 the 10 leaves, 15 fills the top and 30 lands in its place,
    // giving 15, 20, 30. The last entry may be smaller than its new parent, hence the rise.
    PlaceOpen(last, hole);
    SiftUp(hole);
    return top;
}

void CPathFinder::WritePath(const SPathNode& goal, std::uint32_t startTime, std::int32_t startX, std::int32_t startY,
    std::int32_t startSubX, std::int32_t startSubY, std::int32_t speed, CPathInfo& path) const
{
    path.m_startX = StartPosition(startX, startSubX);
    path.m_startY = StartPosition(startY, startSubY);
    std::size_t count = 0;
    for (const SPathNode* node = &goal; node; node = node->parent) {
        ++count;
    }
    // FindPath turns away a start equal to the goal, so there are at least two cells and index 1
    // exists.
    path.m_cells.resize(count);
    std::size_t index = count;
    // Parents lead from goal to start, so the cells are filled from the back.
    for (const SPathNode* node = &goal; node; node = node->parent) {
        SPathCell& cell = path.m_cells[--index];
        cell.x = node->x;
        cell.y = node->y;
        cell.direction = node->direction;
    }
    // The start node was reached by no step; it faces the way of the first step.
    path.m_cells[0].direction = path.m_cells[1].direction;
    path.m_cells[0].time = startTime;
    // The first step is timed from the true position within the cell: at 150 ms per cell, going
    // from 9.5 to 11 on a level row takes 225 ms.
    const double firstDistance = std::hypot(path.m_cells[1].x - double { path.m_startX }, path.m_cells[1].y - double { path.m_startY });
    path.m_cells[1].time = startTime + StepMilliseconds(speed * firstDistance);
    const std::uint32_t straight = static_cast<std::uint32_t>(speed);
    // Truncated once per step: a speed of 150 gives 212 ms, so ten diagonals take 2120 ms.
    const std::uint32_t diagonal = StepMilliseconds(speed * 1.414);
    for (std::size_t i = 2; i < count; ++i) {
        path.m_cells[i].time = path.m_cells[i - 1].time + (path.m_cells[i].direction % 2 == 0 ? straight : diagonal);
    }
}
