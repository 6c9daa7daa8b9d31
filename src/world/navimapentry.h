#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CNavi_Link;
class CNavi_Object;
struct NaviDestination;

// One map of the navigation graph with the NPCs, monsters and links that it owns. Type 5001
// marks the field maps: only they keep the route search's mark.
class NaviMapEntry {
public:
    static constexpr std::int32_t kFieldMap = 5001;

    NaviMapEntry(std::int32_t index, std::int32_t type, std::string name, std::string displayName,
        std::int32_t width, std::int32_t height);
    ~NaviMapEntry();
    NaviMapEntry(const NaviMapEntry&) = delete;
    NaviMapEntry& operator=(const NaviMapEntry&) = delete;

    // Take ownership; false (nothing added) for null.
    bool AddNpc(std::unique_ptr<CNavi_Object> npc);
    bool AddMonster(std::unique_ptr<CNavi_Object> monster);
    bool AddLink(std::unique_ptr<CNavi_Link> link);

    // By id when byId, else by position; null when none.
    CNavi_Link* FindLink(std::int32_t n, bool byId) const;
    CNavi_Object* FindMonster(std::int32_t n, bool byId) const;
    CNavi_Object* FindNpc(std::int32_t n, bool byId) const;
    CNavi_Object* FindNpcAt(std::int32_t x, std::int32_t y) const;
    // By monster number (the low half of the value word).
    CNavi_Object* FindMonsterByValue(std::int32_t number) const;
    CNavi_Object* FindMonsterByName(std::string_view name) const;
    // The link of this map with the same cell, arrival cell, source and destination map names.
    CNavi_Link* FindLinkLike(const CNavi_Link& link) const;

    // The plain text search of this map: the map itself (with its monsters under it), and by
    // kind (0 all, 2 NPCs, 3 monsters) its monsters and NPCs whose names hold every word.
    void SearchText(std::int32_t kind, const std::vector<std::string>& words, std::vector<NaviDestination>& results);
    // Every entry of the kind: the map (unless an indoor map), its NPCs, its monsters.
    void CollectEntries(std::int32_t kind, std::vector<NaviDestination>& results);
    void CollectMonstersByLevel(std::int32_t low, std::int32_t high, std::vector<NaviDestination>& results);
    // Monsters whose database name equals the text.
    void CollectMonstersByDbName(std::string_view name, std::vector<NaviDestination>& results);

    std::int32_t GetIndex() const { return m_index; }
    const std::string& GetMapName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_displayName; }
    std::size_t GetMapNameLength() const { return m_name.size(); }
    std::int32_t GetType() const { return m_type; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    bool GetSearchMark() const { return m_searchMark; }
    // Kept only on field maps.
    void SetSearchMark(bool mark);
    std::size_t GetLinkCount() const { return m_links.size(); }
    const std::vector<std::unique_ptr<CNavi_Object>>& Npcs() const { return m_npcs; }
    const std::vector<std::unique_ptr<CNavi_Object>>& Monsters() const { return m_monsters; }
    const std::vector<std::unique_ptr<CNavi_Link>>& Links() const { return m_links; }

private:
    void SearchMap(const std::vector<std::string>& words, std::vector<NaviDestination>& results);
    void SearchMonsters(const std::vector<std::string>& words, std::vector<NaviDestination>& results);
    void SearchNpcs(const std::vector<std::string>& words, std::vector<NaviDestination>& results);
    NaviDestination MapResult();

    std::int32_t m_index = 0;
    std::int32_t m_type = 0;
    std::string m_name;
    std::string m_displayName;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_searchMark = false;
    std::vector<std::unique_ptr<CNavi_Object>> m_npcs;
    std::vector<std::unique_ptr<CNavi_Object>> m_monsters;
    std::vector<std::unique_ptr<CNavi_Link>> m_links;
};
