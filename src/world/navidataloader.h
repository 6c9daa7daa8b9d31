#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CLuaBridge;
class NaviGraph;

// Reads the navigation graph from the query functions that the navigation scripts define,
// one query family after the other. Every failed call of a list query shows one box and ends
// that list; a failed pass call ends that pass list (a script without the pass function
// would otherwise be asked for ever). Nil texts where "NULL" ends a list end it as well.
class NaviDataLoader {
public:
    NaviDataLoader(CLuaBridge& lua, NaviGraph& graph)
        : m_lua(lua)
        , m_graph(graph)
    {
    }

    void Load();

private:
    void LoadMaps();
    // NPCs (monsters false) or monsters of the maps.
    void LoadObjects(bool monsters);
    void LoadLinks();
    void LoadNpcExtras();
    void LoadLinkDistances();
    void LoadNpcDistances();
    void LoadScrolls();

    CLuaBridge& m_lua;
    NaviGraph& m_graph;
};
