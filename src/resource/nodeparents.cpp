/*
 * Turns parent names into indices: a map from name to first index resolves each parent, then a
 * walk up from every node finds loops and cuts them. The result holds only -1 or valid indices.
 */
#include "resource/nodeparents.h"

#include <cassert>
#include <string_view>
#include <unordered_map>

std::vector<int> FindNodeParents(
    const std::vector<const std::string*>& names, const std::vector<const std::string*>& parentNames)
{
    assert(names.size() == parentNames.size());
    const int count = static_cast<int>(names.size());
    std::unordered_map<std::string_view, int> firstByName;
    for (int i = 0; i < count; ++i) {
        // emplace keeps an existing entry, so the first of several equal names wins. The keys are
        // views into the caller's strings.
        firstByName.emplace(*names[i], i);
    }
    std::vector<int> parents(names.size(), -1);
    for (int i = 0; i < count; ++i) {
        if (parentNames[i]->empty()) {
            continue;
        }
        const auto it = firstByName.find(*parentNames[i]);
        if (it != firstByName.end()) {
            parents[i] = it->second;
        }
    }

    // Walk up from every node once, colouring the path; meeting the path again closes a loop,
    // whose nodes are then cut loose. Each node is finished once, so this is linear.
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(names.size(), kUnseen);
    std::vector<int> path;
    for (int start = 0; start < count; ++start) {
        path.clear();
        int node = start;
        while (node >= 0 && state[node] == kUnseen) {
            state[node] = kOnPath;
            path.push_back(node);
            node = parents[node];
        }
        // With parents 0 to 1, 1 to 2 and 2 to 1, the walk from 0 meets 1 again; 1 and 2 become
        // roots and 0 keeps parent 1.
        if (node >= 0 && state[node] == kOnPath) {
            int loopNode = node;
            do {
                const int next = parents[loopNode];
                parents[loopNode] = -1;
                loopNode = next;
            } while (loopNode != node && loopNode >= 0);
        }
        // Marked only now, so kOnPath always means the current walk.
        for (const int visited : path) {
            state[visited] = kDone;
        }
    }
    return parents;
}
