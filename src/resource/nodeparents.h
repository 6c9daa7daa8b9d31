#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The parent of each node of a model, as an index into the same list, or -1 for a root. A
// node's parent is the first node in file order whose name equals its parent name; an empty
// parent name or one that names no node gives a root. A node that would be its own ancestor
// (it names itself, or it lies on a loop of parents) becomes a root as well, so that walking
// the tree from the roots always ends; nodes hanging below such a loop keep their parents.
// `names` and `parentNames` are of equal length.
std::vector<int> FindNodeParents(
    const std::vector<const std::string*>& names, const std::vector<const std::string*>& parentNames);

// Links a list of owned nodes by FindNodeParents: attach(child, parent) for every node that
// has a parent, in file order, so children lists keep file order.
template <class NodePtr, class NameOf, class ParentNameOf, class Attach>
void LinkNodeParents(const std::vector<NodePtr>& nodes, NameOf nameOf, ParentNameOf parentNameOf, Attach attach)
{
    std::vector<const std::string*> names, parentNames;
    names.reserve(nodes.size());
    parentNames.reserve(nodes.size());
    for (const NodePtr& node : nodes) {
        names.push_back(&nameOf(*node));
        parentNames.push_back(&parentNameOf(*node));
    }
    const std::vector<int> parents = FindNodeParents(names, parentNames);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (parents[i] >= 0) {
            attach(*nodes[i], *nodes[static_cast<std::size_t>(parents[i])]);
        }
    }
}
