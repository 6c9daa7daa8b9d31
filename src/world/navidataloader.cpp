/*
 * Fills the navigation graph from script queries that are asked with rising row numbers until a
 * row comes back without its key text. Later rows name their map by text, so the maps must be in
 * the graph before objects, links and distances are read. Distance rows then join links and NPCs
 * already in the graph by looking up their ids. A row that names an unknown map is skipped and the
 * list goes on, while a failed list query ends only its own list.
 */
#include "world/navidataloader.h"

#include "appbase/errormsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "platform/msgbox.h"
#include "world/navigraph.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <memory>

namespace {

// Each of these row limits is the last row number asked for: with 9998 the loop runs from 1 to
// 9998.
constexpr int kMaxMapRows = 9998;
constexpr int kMaxObjectRows = 99998;
constexpr int kMaxExtraRows = 9998;
// An exclusive limit, unlike the row limits above: stepping by 3 from 1, the last row asked for is
// 999997.
constexpr int kDistanceRowLimit = 999999;
constexpr int kDistanceRowStep = 3;
constexpr int kMaxScrollRows = 199;

using OptText = std::optional<std::string>;

// A failed list query: one box with its text, then the next query.
void ShowQueryError(const char* text, int counter)
{
    ErrorMsg(FormatMsgText(text, std::span<const SMsgArg>({ SMsgArg(counter) })));
}

// True for a nil text and for the literal "NULL"; an empty text does not count as an end.
bool IsEnd(const OptText& text)
{
    return !text || *text == "NULL";
}

} // namespace

void NaviDataLoader::Load()
{
    // Starting from an empty graph keeps a second load from adding every entry twice. Whoever
    // holds pointers to graph entries must drop them before calling this.
    m_graph.Clear();
    LoadMaps();
    LoadObjects(false);
    LoadObjects(true);
    // Links must be in the graph before the three distance and scroll steps below, which drop each
    // pass whose target link is not found.
    LoadLinks();
    LoadNpcExtras();
    LoadLinkDistances();
    // The scrolls come before the NPC distances, whose passes may name a scroll.
    LoadScrolls();
    LoadNpcDistances();
    m_graph.UpdateHomeMap();
}

void NaviDataLoader::LoadMaps()
{
    for (int i = 1; i < kMaxMapRows + 1; ++i) {
        OptText name;
        OptText displayName;
        int type = 0;
        int width = 0;
        int height = 0;
        // In the format, the letters before ">" are the arguments passed and those after it the
        // results, s for a text and d for an integer. The pointers must follow in the same order
        // and number.
        if (!m_lua.Call("queryNavi_MapInfo", "d>ssddd", i, &name, &displayName, &type, &width, &height)) {
            ShowQueryError("Map 루아 읽기 실패 %d", i);
            return;
        }
        if (!name) {
            return;
        }
        // Taken before the add, so the index is the number of maps already present: 0 for the
        // first map, 1 for the second.
        const auto index = static_cast<std::int32_t>(m_graph.Maps().size());
        m_graph.AddMap(
            std::make_unique<NaviMapEntry>(index, type, std::move(*name), displayName.value_or(""), width, height));
    }
}

void NaviDataLoader::LoadObjects(bool monsters)
{
    // Both functions return the same row layout, so one loop serves NPCs and monsters; only the
    // function, the error text and the list added to differ.
    const char* const function = monsters ? "queryNavi_MobInfo" : "queryNavi_NpcInfo";
    for (int i = 1; i < kMaxObjectRows + 1; ++i) {
        OptText mapName;
        OptText name;
        OptText name2;
        int id = 0;
        int kind = 0;
        int value = 0;
        int x = 0;
        int y = 0;
        if (!m_lua.Call(function, "d>sdddssdd", i, &mapName, &id, &kind, &value, &name, &name2, &x, &y)) {
            ShowQueryError(monsters ? "몬스터 루아 읽기 실패 %d" : "Npc 루아 읽기 실패 %d", i);
            return;
        }
        if (!mapName) {
            return;
        }
        // An unknown map skips just this row, whereas a missing map name above ends the list.
        NaviMapEntry* map = m_graph.FindMap(*mapName);
        if (!map) {
            continue;
        }
        auto object
            = std::make_unique<CNavi_Object>(kind, value, name.value_or(""), name2.value_or(""), map, x, y);
        // The id is not a constructor argument and has to be set before the move below, which
        // leaves the pointer empty.
        object->SetId(id);
        if (monsters) {
            map->AddMonster(std::move(object));
        } else {
            map->AddNpc(std::move(object));
        }
    }
}

void NaviDataLoader::LoadLinks()
{
    for (int i = 1; i < kMaxObjectRows + 1; ++i) {
        OptText mapName;
        OptText name;
        OptText name2;
        OptText destName;
        int id = 0;
        int kind = 0;
        int value = 0;
        int x = 0;
        int y = 0;
        int destX = 0;
        int destY = 0;
        if (!m_lua.Call("queryNavi_LinkInfo", "d>sdddssddsdd", i, &mapName, &id, &kind, &value, &name, &name2, &x,
                &y, &destName, &destX, &destY)) {
            ShowQueryError("Link 루아 읽기 실패 %d", i);
            return;
        }
        if (!mapName) {
            return;
        }
        // A link is kept only when both of its ends are known maps. A row without a destination
        // name is dropped here and does not end the list.
        NaviMapEntry* map = m_graph.FindMap(*mapName);
        NaviMapEntry* destMap = destName ? m_graph.FindMap(*destName) : nullptr;
        if (!map || !destMap) {
            continue;
        }
        auto link = std::make_unique<CNavi_Link>(
            kind, value, name.value_or(""), name2.value_or(""), map, x, y, destMap, destX, destY);
        link->SetId(id);
        map->AddLink(std::move(link));
    }
}

void NaviDataLoader::LoadNpcExtras()
{
    int x = 0;
    int y = 0;
    // The query writes indexes 0 to 8, so kExtraCount must be at least 9.
    std::int32_t extras[CNavi_Object::kExtraCount] {};
    for (int i = 1; i < kMaxExtraRows + 1; ++i) {
        OptText mapName;
        if (!m_lua.Call("queryNavi_PickNpc", "d>sddddddddddd", i, &mapName, &x, &y, &extras[0], &extras[1],
                &extras[2], &extras[3], &extras[4], &extras[5], &extras[6], &extras[7], &extras[8])) {
            const std::string text
                = FormatMsgText("Failed to read Link lua %d", std::span<const SMsgArg>({ SMsgArg(i) }));
            plat::ShowMessageBox(text.substr(0, 259), "Error queryNavi_PickNpc ",
                { plat::MessageButtons::Ok, plat::MessageIcon::Error });
            return;
        }
        if (!mapName) {
            return;
        }
        // The NPC is found by its cell, not by an id, so the NPCs must be loaded first. A row that
        // matches none changes nothing.
        const NaviMapEntry* map = m_graph.FindMap(*mapName);
        if (CNavi_Object* npc = map ? map->FindNpcAt(x, y) : nullptr) {
            npc->SetExtras(extras);
        }
    }
}

void NaviDataLoader::LoadLinkDistances()
{
    // Map rows stand at 1, 4, 7 and so on. The inner queries take the same m, not a running count
    // of maps.
    for (int m = 1; m < kDistanceRowLimit; m += kDistanceRowStep) {
        OptText mapName;
        int count = 0;
        if (!m_lua.Call("queryNavi_Distance_Map", "d>sd", m, &mapName, &count)) {
            ShowQueryError("워프 길 정보 읽기 실패 %d", m);
            return;
        }
        if (!mapName) {
            return;
        }
        const NaviMapEntry* map = m_graph.FindMap(*mapName);
        for (int k = 1; map && k <= count; ++k) {
            int linkId = 0;
            // A failure here skips only link k and shows no box; the remaining links of the map
            // are still read.
            if (!m_lua.Call("queryNavi_Distance_Link", "dd>d", m, k, &linkId)) {
                continue;
            }
            CNavi_Link* link = map->FindLink(linkId, true);
            // There is no upper bound on p: the list ends at a failed call, a nil tag or "NULL".
            // An unknown link skips its passes without asking for them.
            for (int p = 1; link; ++p) {
                OptText tag;
                int targetId = 0;
                int distance = 0;
                if (!m_lua.Call("queryNavi_Distance_Pass", "ddd>sdd", m, k, p, &tag, &targetId, &distance)
                    || IsEnd(tag)) {
                    break;
                }
                // The tag decides which map the target id belongs to. For a link from map A to map
                // B, "P" with id 7 means link 7 on A, and "E" with id 7 means link 7 on B. Targets
                // not found and other tags are passed over, and reading goes on.
                if (*tag == "P") {
                    if (CNavi_Link* target = map->FindLink(targetId, true)) {
                        link->AddPass({ target, distance });
                    }
                } else if (*tag == "E") {
                    const NaviMapEntry* dest = link->GetDestMap();
                    if (CNavi_Link* target = dest ? dest->FindLink(targetId, true) : nullptr) {
                        link->AddExit({ target, distance });
                    }
                }
            }
        }
    }
}

void NaviDataLoader::LoadNpcDistances()
{
    for (int m = 1; m < kDistanceRowLimit; m += kDistanceRowStep) {
        OptText mapName;
        int count = 0;
        if (!m_lua.Call("queryNavi_NpcDistance_Map", "d>sd", m, &mapName, &count)) {
            ShowQueryError("Npc 워프 길 정보 읽기 실패 %d", m);
            return;
        }
        if (!mapName) {
            return;
        }
        const NaviMapEntry* map = m_graph.FindMap(*mapName);
        for (int k = 1; map && k <= count; ++k) {
            int npcId = 0;
            if (!m_lua.Call("queryNavi_NpcDistance_Link", "dd>d", m, k, &npcId)) {
                continue;
            }
            CNavi_Object* npc = map->FindNpc(npcId, true);
            // An NPC that is not on the map gets no pass queries, and the loop moves on to the
            // next k.
            for (int p = 1; npc; ++p) {
                OptText targetMapName;
                int targetId = 0;
                int distance = 0;
                // (0, 0) ends the list; a pass to a scroll names no map ("NULL"), so only a missing
                // text ends it besides.
                if (!m_lua.Call("queryNavi_NpcDistance_Pass", "ddd>sdd", m, k, p, &targetMapName, &targetId,
                        &distance)
                    || !targetMapName || (targetId == 0 && distance == 0)) {
                    break;
                }
                const NaviMapEntry* targetMap = m_graph.FindMap(*targetMapName);
                // A known map name makes the id a link on that map; otherwise the id is looked up
                // among the scrolls.
                CNavi_Link* target
                    = targetMap ? targetMap->FindLink(targetId, true) : m_graph.FindScroll(targetId, true);
                if (target) {
                    npc->AddPass({ target, distance });
                }
            }
        }
    }
}

void NaviDataLoader::LoadScrolls()
{
    for (int i = 1; i < kMaxScrollRows + 1; ++i) {
        OptText name;
        OptText destName;
        int id = 0;
        int value = 0;
        int destX = 0;
        int destY = 0;
        if (!m_lua.Call("queryNavi_Scroll", "d>sddsdd", i, &name, &id, &value, &destName, &destX, &destY)) {
            ShowQueryError("Scroll 정보 읽기 실패 %d", i);
            return;
        }
        // Both texts must be nil or "NULL" to end the list. If just one of them is, the row is
        // still tried and kept when its destination map is known.
        if (IsEnd(name) && IsEnd(destName)) {
            return;
        }
        NaviMapEntry* destMap = destName ? m_graph.FindMap(*destName) : nullptr;
        if (!destMap) {
            continue;
        }
        // A scroll starts from no map, so its own map is null and its cell (0, 0); only the
        // destination side is filled in.
        auto scroll = std::make_unique<CNavi_Link>(
            CNavi_Link::kScroll, value, name.value_or(""), "", nullptr, 0, 0, destMap, destX, destY);
        scroll->SetId(id);
        // The unique pointer is empty after the move, so the plain pointer is taken first. It
        // relies on the graph keeping the scroll alive.
        CNavi_Link* added = scroll.get();
        m_graph.AddScroll(std::move(scroll));
        added->ClearExits();
        for (int p = 1;; ++p) {
            int linkId = 0;
            int distance = 0;
            if (!m_lua.Call("queryNavi_Scroll_Pass", "dd>dd", i, p, &linkId, &distance)
                || (linkId == 0 && distance == 0)) {
                // Only a row with both numbers 0 ends the list; link id 0 with distance 5 would
                // still be looked up.
                break;
            }
            // Exits lead on from where the scroll lands, so the ids are searched on the
            // destination map.
            if (CNavi_Link* target = destMap->FindLink(linkId, true)) {
                added->AddExit({ target, distance });
            }
        }
    }
}
