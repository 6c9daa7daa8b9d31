/*
 * Checks how parent names turn into parent indexes, with -1 for a root. Each case is a list of
 * name and parent pairs passed through one helper, and the result holds one index per node in the
 * same order.
 */
#include "resource/nodeparents.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Parents(const std::vector<std::pair<std::string, std::string>>& nodes)
{
    std::vector<const std::string*> names, parentNames;
    // Binding by reference matters: the pointers must aim at the caller's strings, which outlive
    // the call.
    for (const auto& [name, parent] : nodes) {
        names.push_back(&name);
        parentNames.push_back(&parent);
    }
    return FindNodeParents(names, parentNames);
}

} // namespace

TEST(NodeParents, LinksByTheFirstNodeOfTheName)
{
    // Both b and c take index 0, not the second "a" at index 2.
    EXPECT_EQ(Parents({ { "a", "" }, { "b", "a" }, { "a", "" }, { "c", "a" }, { "d", "c" } }),
        (std::vector<int> { -1, 0, -1, 0, 3 }));
}

TEST(NodeParents, UnknownParentGivesARootAndOthersStillLink)
{
    EXPECT_EQ(Parents({ { "a", "missing" }, { "b", "a" }, { "c", "b" } }), (std::vector<int> { -1, 0, 1 }));
}

TEST(NodeParents, LoopsOfParentsBecomeRoots)
{
    struct SCase {
        const char* what;
        std::vector<std::pair<std::string, std::string>> nodes;
        std::vector<int> parents;
    };
    // Nodes on a loop become roots, but t only hangs below one and keeps index 1. Links go by
    // index, so the second "a" leads 2 to 1 to 0 and makes no loop.
    const SCase cases[] = {
        { "itself", { { "a", "a" }, { "b", "a" } }, { -1, 0 } },
        { "pair", { { "a", "b" }, { "b", "a" }, { "c", "b" } }, { -1, -1, 1 } },
        { "three below a tail", { { "t", "x" }, { "x", "y" }, { "y", "z" }, { "z", "x" } }, { 1, -1, -1, -1 } },
        { "duplicate name points back", { { "a", "" }, { "b", "a" }, { "a", "b" } }, { -1, 0, 1 } },
        { "two loops", { { "a", "b" }, { "b", "a" }, { "c", "c" }, { "d", "c" } }, { -1, -1, -1, 2 } },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Parents(c.nodes), c.parents) << c.what;
    }
}
