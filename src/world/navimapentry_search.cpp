/*
 * Builds the destination results for one map, either by matching words or by collecting entries by
 * kind, level or database name. The methods only append, so results from several maps gather in
 * one list and the caller does any clearing. Each result points to the map or object it came from
 * without owning it, so it must not outlive the graph's data. For monsters the coordinates carry
 * level and attributes instead of a cell.
 */
#include "world/navimapentry.h"

#include "platform/codepage.h"
#include "world/navidestination.h"
#include "world/navilink.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxComparedChars = 100;
// Stands in for level and attributes on monsters listed only because their map matched.
constexpr std::int32_t kEntryUnderMapPos = -1000;
constexpr std::string_view kIndoorMark = "_in";
constexpr std::string_view kSearchableIndoorMap = "gl_in01";

bool MatchesEveryWord(std::string_view text, const std::vector<std::string>& words)
{
    const int codePage = plat::EffectiveCodePage(plat::kAnsiCodePage);
    // all_of is true for an empty list, so no words would match everything; NaviGraph::SearchText
    // returns before that can happen.
    return std::all_of(words.begin(), words.end(),
        [&](const std::string& word) { return plat::ContainsNoCase(text, word, codePage, kMaxComparedChars); });
}

NaviDestination ObjectResult(std::int32_t kind, CNavi_Object& object, std::int32_t x, std::int32_t y)
{
    NaviDestination result;
    result.kind = kind;
    result.object = &object;
    result.x = x;
    result.y = y;
    result.text = object.GetName();
    return result;
}

NaviDestination MonsterResult(CNavi_Object& monster)
{
    std::int32_t level = 0;
    std::int32_t attributes = 0;
    // A monster's position pair holds its level first and its attributes second.
    monster.GetPos(level, attributes);
    return ObjectResult(NaviDestination::kMonster, monster, level, attributes);
}

NaviDestination NpcResult(CNavi_Object& npc)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    npc.GetPos(x, y);
    return ObjectResult(NaviDestination::kNpc, npc, x, y);
}

} // namespace

NaviDestination NaviMapEntry::MapResult()
{
    NaviDestination result;
    result.kind = NaviDestination::kMap;
    result.map = this;
    result.text = m_name;
    return result;
}

void NaviMapEntry::SearchText(
    std::int32_t kind, const std::vector<std::string>& words, std::vector<NaviDestination>& results)
{
    // Runs whatever the kind, so a search for NPCs only can still return the map and its monsters.
    SearchMap(words, results);
    if (kind == 0 || kind == 3) {
        SearchMonsters(words, results);
    }
    if (kind == 0 || kind == 2) {
        SearchNpcs(words, results);
    }
}

void NaviMapEntry::SearchMap(const std::vector<std::string>& words, std::vector<NaviDestination>& results)
{
    // The mark counts anywhere in the name, so every map with "_in" in it is skipped except
    // gl_in01.
    if (m_name.find(kIndoorMark) != std::string::npos && m_name != kSearchableIndoorMap) {
        return;
    }
    // Both names are joined so that one word may match the map name and another the display name.
    if (!MatchesEveryWord(m_name + " " + m_displayName + " ", words)) {
        return;
    }
    results.push_back(MapResult());
    for (const auto& monster : m_monsters) {
        // With kind 0 or 3 the same monster can appear again from SearchMonsters, then with its
        // real level and attributes.
        results.push_back(ObjectResult(NaviDestination::kMonster, *monster, kEntryUnderMapPos, kEntryUnderMapPos));
    }
}

void NaviMapEntry::SearchMonsters(const std::vector<std::string>& words, std::vector<NaviDestination>& results)
{
    for (const auto& monster : m_monsters) {
        if (MatchesEveryWord(monster->GetName(), words)) {
            results.push_back(MonsterResult(*monster));
        }
    }
}

void NaviMapEntry::SearchNpcs(const std::vector<std::string>& words, std::vector<NaviDestination>& results)
{
    for (const auto& npc : m_npcs) {
        if (MatchesEveryWord(npc->GetName(), words)) {
            results.push_back(NpcResult(*npc));
        }
    }
}

void NaviMapEntry::CollectEntries(std::int32_t kind, std::vector<NaviDestination>& results)
{
    // Unlike in SearchMap, gl_in01 gets no exception here. Only the map's own row is left out; the
    // NPCs and monsters of an indoor map are still collected.
    if ((kind == 0 || kind == 1) && m_name.find(kIndoorMark) == std::string::npos) {
        results.push_back(MapResult());
    }
    if (kind == 0 || kind == 2) {
        for (const auto& npc : m_npcs) {
            results.push_back(NpcResult(*npc));
        }
    }
    if (kind == 0 || kind == 3) {
        for (const auto& monster : m_monsters) {
            results.push_back(MonsterResult(*monster));
        }
    }
}

void NaviMapEntry::CollectMonstersByLevel(
    std::int32_t low, std::int32_t high, std::vector<NaviDestination>& results)
{
    for (const auto& monster : m_monsters) {
        std::int32_t level = 0;
        std::int32_t attributes = 0;
        monster->GetPos(level, attributes);
        // Both bounds are included: 10 to 20 keeps levels 10 and 20.
        if (level >= low && level <= high) {
            results.push_back(MonsterResult(*monster));
        }
    }
}

void NaviMapEntry::CollectMonstersByDbName(std::string_view name, std::vector<NaviDestination>& results)
{
    for (const auto& monster : m_monsters) {
        // An exact comparison, case included, unlike the word search on display names.
        if (name == monster->GetName2()) {
            results.push_back(MonsterResult(*monster));
        }
    }
}
