#pragma once

#include "world/pathinfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C3dAttr;

// One node of a path search: a cell, the node it was reached from, the cost from the start
// (g), g plus the estimate to the goal (f), its state, the direction of the step into it and
// its place in the open list (kNotQueued when it is not there).
struct SPathNode {
    enum : std::int32_t { kNew = 0, kOpen = 1, kClosed = 2 };
    static constexpr std::size_t kNotQueued = SIZE_MAX;

    std::int32_t x = 0;
    std::int32_t y = 0;
    SPathNode* parent = nullptr;
    std::int32_t g = 0;
    std::int32_t f = 0;
    std::int32_t state = kNew;
    std::int32_t direction = 0;
    std::size_t openIndex = kNotQueued;
};

// Finds walking paths on a cell attribute map by an A* search over the eight neighbours of a
// cell (straight steps cost 10, diagonal ones 14) and writes them into a CPathInfo with the
// time at which a mover reaches each cell. Directions (dx, dy): 0 (0, +1), 1 (-1, +1),
// 2 (-1, 0), 3 (-1, -1), 4 (0, -1), 5 (+1, -1), 6 (+1, 0), 7 (+1, +1); odd ones are diagonal.
// Type 1 cells block; type 5 cells block every mover but kind 12.
//
// The bounded finder (g_PathFinder, on the current map) takes at most kPoolSize nodes per
// search from a fixed pool and fails a search that needs more. The unbounded one (the
// navigation's) takes as many nodes as the map has cells and selects the maps of other maps
// by name from its own cache. Main thread only.
class CPathFinder {
public:
    static constexpr std::size_t kPoolSize = 149;
    // The mover kind that may walk onto type 5 cells.
    static constexpr std::uint8_t kType5Mover = 12;

    explicit CPathFinder(bool unbounded = false);
    ~CPathFinder();
    CPathFinder(const CPathFinder&) = delete;
    CPathFinder& operator=(const CPathFinder&) = delete;

    // Searches from the start cell to the goal cell and writes the path; start sub x and y are
    // sixteenths of a cell (8 is the centre), speed is ms per straight cell. Start equal to
    // goal: false at once, the path untouched. No path, no map, or no node left: false, the
    // path keeps its cells (its current index is reset).
    bool FindPath(std::uint32_t startTime, std::int32_t startX, std::int32_t startY, std::int32_t startSubX,
        std::int32_t startSubY, std::int32_t goalX, std::int32_t goalY, std::int32_t speed, CPathInfo& path,
        std::uint8_t moverKind);
    // The map to search on; not owned.
    void SetAttr(const C3dAttr* attr) { m_attr = attr; }
    const C3dAttr* Attr() const { return m_attr; }
    // Searches on the map of that name (without extension) from the cache; a name not cached
    // yet gets a map loaded from the name plus ".gat", kept whether the load worked or not (an
    // unreadable file leaves an empty map on which no step is allowed).
    bool SelectMap(const std::string& name);
    // Inside the map and of neither type 1 nor type 5.
    bool IsWalkable(std::int32_t x, std::int32_t y) const;
    // Forgets the nodes and the open list of the last search.
    void Reset();

    // Whether a mover of the kind may step from (x, y) to the neighbour (nx, ny): the target
    // is inside the map and not blocking, and for a diagonal step both side cells are inside
    // and of neither type 1 nor type 5, whatever the mover.
    bool CanStep(std::int32_t x, std::int32_t y, std::int32_t nx, std::int32_t ny, std::uint8_t moverKind) const;
    // Offers the neighbour (nx, ny) reached from the parent by the step; false only when no
    // node is left for it.
    bool Relax(SPathNode& parent, std::int32_t stepCost, std::int32_t nx, std::int32_t ny, std::int32_t direction);
    // The node of a cell in this search, taken fresh when the cell has none; null when none is
    // left.
    SPathNode* GetNode(std::int32_t x, std::int32_t y);

private:
    std::int32_t Estimate(std::int32_t x, std::int32_t y) const;
    void PushOpen(SPathNode* node);
    SPathNode* PopOpen();
    // Moves the entry at `index` up while its f is smaller than its parent's.
    void SiftUp(std::size_t index);
    void PlaceOpen(SPathNode* node, std::size_t index);
    // The slot of a cell: its index in the map, or the one slot past the map's cells for a
    // start outside the map (no other cell outside it is ever reached).
    std::size_t SlotIndex(std::int32_t x, std::int32_t y) const;
    void WritePath(const SPathNode& goal, std::uint32_t startTime, std::int32_t startX, std::int32_t startY,
        std::int32_t startSubX, std::int32_t startSubY, std::int32_t speed, CPathInfo& path) const;

    const C3dAttr* m_attr = nullptr;
    std::int32_t m_goalX = 0;
    std::int32_t m_goalY = 0;
    std::size_t m_nodesUsed = 0;
    std::array<SPathNode, kPoolSize> m_pool {};
    std::map<std::string, std::unique_ptr<C3dAttr>> m_attrCache;
    bool m_unbounded = false;
    // Grown to the map's cell count plus one before a search takes any node, never shrunk,
    // so node pointers stay valid for the whole search.
    std::vector<SPathNode> m_nodes;
    // The node of each cell in the current search. A slot belongs to the search whose stamp it
    // carries, so a new search forgets every node by taking the next stamp.
    struct SCellSlot {
        std::uint32_t stamp = 0;
        SPathNode* node = nullptr;
    };
    std::vector<SCellSlot> m_cellSlots;
    std::uint32_t m_stamp = 1;
    // A binary heap on f; each node keeps its index in it, so a cheaper way to a queued node
    // moves it up without looking for it.
    std::vector<SPathNode*> m_open;
};

// The bounded path finder of the current map; the game mode sets its map on every map entry.
extern CPathFinder g_PathFinder;
