#pragma once

#include "world/navigraph.h"

class CLuaBridge;

// The client's one route guide (g_NavigationMgr, built before the process entry): it holds
// the navigation graph read from the navigation scripts. Main thread only.
class CNavigationMgr {
public:
    CNavigationMgr();
    ~CNavigationMgr();
    CNavigationMgr(const CNavigationMgr&) = delete;
    CNavigationMgr& operator=(const CNavigationMgr&) = delete;

    // Reads the whole graph through the scripts' query functions, after the client state has
    // run them. A query that fails shows its box and loading goes on with the next query;
    // rows naming unknown maps, links or NPCs are skipped. Always true.
    bool LoadNaviData(CLuaBridge& lua);

    NaviGraph& Graph() { return m_graph; }
    const NaviGraph& Graph() const { return m_graph; }

private:
    NaviGraph m_graph;
};

extern CNavigationMgr g_NavigationMgr;
