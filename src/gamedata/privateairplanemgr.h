#pragma once

#include "gamedata/loadedsingleton.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class CPrivateAirplaneMgr;
extern CPrivateAirplaneMgr* g_PrivateAirplaneMgr;

// The private airplane's routes from "System\PrivateAirplane_True.lub": the maps (file names
// ending in ".gat", compared byte for byte) where a flight may start or end, and the items a
// flight needs. Created, and loaded, by the client state's construction, which also destroys
// it; a failed load leaves no manager. Main thread only.
class CPrivateAirplaneMgr : public CLoadedSingleton<CPrivateAirplaneMgr, g_PrivateAirplaneMgr> {
public:
    CPrivateAirplaneMgr() = default;
    virtual ~CPrivateAirplaneMgr() = default;

    // Runs the script, which calls InsertStartableMap, InsertEndableMap and InsertNeedItem.
    // False after a box captioned "CPrivateAirplaneMgr"; entries added before stay.
    bool Init();
    // Runs the script again over what is held.
    bool Reload() { return Init(); }

    bool IsStartableMap(std::string_view mapName) const { return m_startableMaps.contains(mapName); }
    bool IsEndableMap(std::string_view mapName) const { return m_endableMaps.contains(mapName); }
    int GetNeedItemCount() const { return static_cast<int>(m_needItems.size()); }
    // The needed item at `position` in ascending order; 0 for a position outside the list.
    int GetNeedItem(int position) const;
    bool HasNeedItem(int itemId) const { return m_needItems.contains(itemId); }

    void AddStartableMap(std::string_view mapName) { m_startableMaps.emplace(mapName); }
    void AddEndableMap(std::string_view mapName) { m_endableMaps.emplace(mapName); }
    void AddNeedItem(int itemId) { m_needItems.insert(itemId); }

private:
    std::set<std::string, std::less<>> m_startableMaps;
    std::set<std::string, std::less<>> m_endableMaps;
    std::set<int> m_needItems;
};
