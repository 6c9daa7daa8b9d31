/*
 * Runs the navigation text search and arranges its hits so that one can be picked. Search stores
 * the request, RunSearch fills and sorts m_results, and GroupResults builds m_resultGroups from
 * it; choosing a group and an item then copies one result into m_current. Groups hold positions in
 * m_results, not copies, so they fit only the order the results had when grouped. Map and cell
 * results can also be written to bytes and found again by map name.
 */
#include "world/navigationmgr.h"

#include "gamedata/texttablereader.h"
#include "nlib/bytereader.h"
#include "nlib/bytewriter.h"
#include "world/navigationhooks.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"
#include "world/navirecords.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::int32_t kMaxSearchKind = 4;
constexpr std::int32_t kUnderMapPos = -1000;
constexpr std::int32_t kMaxCell = 500;

// An unset hook is skipped, because calling an empty std::function throws.
void CallHook(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

// Both coordinates at -1000 mark a monster that FindResultGroup files under its map, not with
// monsters of the same name.
bool IsUnderMap(const NaviDestination& result)
{
    return result.kind == NaviDestination::kMonster && result.x == kUnderMapPos && result.y == kUnderMapPos;
}

// A number made only of an optional sign and digits.
bool ReadWholeInt(std::string_view text, std::int32_t& value)
{
    // The sign is set aside only for the digit test, so "+1" passes and a lone "-" fails.
    const std::string_view digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    if (digits.empty() || !IsDigitText(digits)) {
        return false;
    }
    value = ReadLeadingInt(text);
    return true;
}

} // namespace

// Returns false only for a kind outside 0 to 4; a search that finds nothing still returns true.
bool CNavigationMgr::Search(std::string_view text, std::int32_t kind, std::uint8_t quiet)
{
    // As an unsigned number -1 becomes 4294967295, so one comparison also rejects negative kinds.
    if (static_cast<std::uint32_t>(kind) > kMaxSearchKind) {
        return false;
    }
    m_searchText = text;
    m_searchKind = kind;
    m_quiet = quiet != 0;
    RunSearch();
    if (!m_quiet) {
        const SNavigationHooks& hooks = NavigationHooks();
        if (hooks.isNaviWindowOpen && hooks.isNaviWindowOpen()) {
            CallHook(hooks.notifyNaviSearch);
            CallHook(hooks.markWorldMapRouteMaps);
        } else {
            MakeNaviWindow();
        }
        CallHook(hooks.bringNaviWindowToFront);
    }
    return true;
}

bool CNavigationMgr::RunSearch()
{
    m_showWindow = 0;
    // The graph is searched with kind 0 whatever m_searchKind holds; GroupResults applies the
    // chosen kind afterwards.
    if (!m_graph.SearchText(m_searchText, 0, m_results)) {
        return false;
    }
    // Sorting has to come before grouping, since groups store positions. The stable sort keeps
    // equal results in the order the graph gave them.
    std::stable_sort(m_results.begin(), m_results.end(), std::greater<NaviDestination>());
    GroupResults();
    // A group whose first result has exactly the searched text goes to the front by a swap: from
    // place 3 it trades with place 0, while groups 1 and 2 stay put.
    if (!m_searchText.empty() && m_resultGroups.size() >= 2) {
        const auto exact = std::find_if(m_resultGroups.begin(), m_resultGroups.end(), [&](const auto& group) {
            return !group.empty() && m_results[static_cast<std::size_t>(group.front())].text == m_searchText;
        });
        if (exact != m_resultGroups.end()) {
            std::iter_swap(exact, m_resultGroups.begin());
        }
    }
    return true;
}

void CNavigationMgr::RefreshSearch()
{
    if (m_graph.SearchText(m_searchText, m_searchKind, m_results)) {
        CallHook(NavigationHooks().refillNaviResultList);
    }
}

// The selection indexes point into the groups, so they are dropped together; -1 means nothing is
// selected.
void CNavigationMgr::ClearResultGroups()
{
    m_resultGroups.clear();
    m_selectedGroup = -1;
    m_selectedItem = -1;
}

// Works in two passes so that every map group exists before a monster looks for its map. With kind
// 0 and the results monster under map A, map A, NPC, the first pass makes {1} and the second gives
// {1, 0} and {2}. Any other kind keeps only results of that kind.
void CNavigationMgr::GroupResults()
{
    ClearResultGroups();
    const std::int32_t kind = m_searchKind;
    if (kind == 0 || kind == 1) {
        for (std::size_t i = 0; i < m_results.size(); ++i) {
            if (m_results[i].kind == NaviDestination::kMap) {
                m_resultGroups.push_back({ static_cast<std::int32_t>(i) });
            }
        }
    }
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        const NaviDestination& result = m_results[i];
        if (result.kind == NaviDestination::kMap || (kind != 0 && kind != result.kind)) {
            continue;
        }
        const std::int32_t group = FindResultGroup(i);
        if (group < 0) {
            m_resultGroups.push_back({ static_cast<std::int32_t>(i) });
        } else {
            m_resultGroups[static_cast<std::size_t>(group)].push_back(static_cast<std::int32_t>(i));
        }
    }
}

void CNavigationMgr::GroupEachResult()
{
    ClearResultGroups();
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        m_resultGroups.push_back({ static_cast<std::int32_t>(i) });
    }
}

// Returns the group the result should join, or -1 when it needs a group of its own, as cells and
// maps do. Only the first entry of each group is compared, so that entry stands for the whole
// group.
std::int32_t CNavigationMgr::FindResultGroup(std::size_t index) const
{
    if (index >= m_results.size()) {
        return -1;
    }
    const NaviDestination& result = m_results[index];
    if (result.kind == NaviDestination::kCell || result.kind == NaviDestination::kMap) {
        return -1;
    }
    for (std::size_t g = 0; g < m_resultGroups.size(); ++g) {
        const auto& group = m_resultGroups[g];
        if (group.empty() || group.front() < 0 || static_cast<std::size_t>(group.front()) >= m_results.size()) {
            return -1;
        }
        const NaviDestination& first = m_results[static_cast<std::size_t>(group.front())];
        // Such a monster can join only a group led by its own map; without one it gets its own
        // group, even if its name is already listed.
        if (IsUnderMap(result)) {
            if (first.kind != NaviDestination::kMap) {
                continue;
            }
            const NaviMapEntry* monsterMap = result.object ? result.object->GetMap() : nullptr;
            if (first.map && monsterMap && first.map->GetMapName() == monsterMap->GetMapName()) {
                return static_cast<std::int32_t>(g);
            }
        }
        if (first.kind != result.kind) {
            continue;
        }
        if (first.object && result.object && std::string_view(first.object->GetName()) == result.object->GetName()) {
            return static_cast<std::int32_t>(g);
        }
    }
    return -1;
}

bool CNavigationMgr::SelectSearchResult(std::size_t index)
{
    if (index >= m_results.size() || !m_results[index].HasEntry()) {
        return false;
    }
    m_current = m_results[index];
    LoadDestinationImage();
    return true;
}

void CNavigationMgr::SetSelectedResult(std::int32_t group, std::int32_t item)
{
    m_selectedGroup = group;
    m_selectedItem = item;
}

// Goes from group and item to a result: with group {4, 7} and item 1 selected, result 7 becomes
// current. An index out of range clears the current destination.
bool CNavigationMgr::SelectGroupedResult()
{
    if (m_selectedGroup >= 0 && static_cast<std::size_t>(m_selectedGroup) < m_resultGroups.size()) {
        const auto& group = m_resultGroups[static_cast<std::size_t>(m_selectedGroup)];
        if (m_selectedItem >= 0 && static_cast<std::size_t>(m_selectedItem) < group.size()) {
            const std::int32_t index = group[static_cast<std::size_t>(m_selectedItem)];
            if (index >= 0 && SelectSearchResult(static_cast<std::size_t>(index))) {
                return true;
            }
        }
    }
    ClearCurrent();
    return false;
}

// Takes a map name, an "x/y" cell and optional words. Each word is added with a space before it,
// so "my" and "shop" give " my shop".
bool CNavigationMgr::AddCellResult(const std::vector<std::string>& tokens)
{
    if (tokens.size() < 2) {
        return false;
    }
    NaviMapEntry* map = m_graph.FindMap(tokens[0]);
    const auto [x, y] = ParseCellText(tokens[1]);
    if (!map || (x == -1 && y == -1)) {
        return false;
    }
    NaviDestination result;
    result.kind = NaviDestination::kCell;
    result.map = map;
    result.x = x;
    result.y = y;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        result.text += " " + tokens[i];
    }
    m_results.push_back(std::move(result));
    return true;
}

// Reads "150/200" as 150 and 200. A missing slash, an empty side or a value outside 0 to 500 gives
// -1, -1, which no valid cell can equal.
std::pair<std::int32_t, std::int32_t> CNavigationMgr::ParseCellText(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) {
        return { -1, -1 };
    }
    const std::int32_t x = ReadLeadingInt(text.substr(0, slash));
    const std::int32_t y = ReadLeadingInt(text.substr(slash + 1));
    if (x < 0 || y < 0 || x > kMaxCell || y > kMaxCell) {
        return { -1, -1 };
    }
    return { x, y };
}

// Reads "1/0/1" as true, false, true. The outputs are written only after all three parts pass, so
// a failure leaves them as they were. A fourth part makes the third one invalid.
bool CNavigationMgr::ParseRouteOptions(std::string_view text, bool& a, bool& b, bool& c)
{
    const std::size_t first = text.find('/');
    // Without this test, npos + 1 would wrap to 0 and restart the search at the beginning.
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    const std::string_view parts[] = { text.substr(0, first), text.substr(first + 1, second - first - 1),
        text.substr(second + 1) };
    bool flags[3] {};
    for (std::size_t i = 0; i < 3; ++i) {
        std::int32_t value = -1;
        if (!ReadWholeInt(parts[i], value) || (value != 0 && value != 1)) {
            return false;
        }
        flags[i] = value == 1;
    }
    a = flags[0];
    b = flags[1];
    c = flags[2];
    return true;
}

std::vector<std::uint8_t> CNavigationMgr::WriteResultBlock() const
{
    std::vector<SNaviResultRecord> records;
    for (const NaviDestination& result : m_results) {
        // Only map and cell results can be found again by their map's name.
        if (result.map && (result.kind == NaviDestination::kCell || result.kind == NaviDestination::kMap)) {
            records.push_back({ result.kind, result.map->GetMapName(), result.x, result.y, result.text });
        }
    }
    return WriteNaviResultBlock(records);
}

// The block is decoded before m_results is cleared, so an unreadable one keeps the old results.
// Records whose map name is not in the graph are dropped.
bool CNavigationMgr::SetSearchResultsFromBytes(std::span<const std::uint8_t> block)
{
    std::optional<std::vector<SNaviResultRecord>> records = ReadNaviResultBlock(block);
    if (!records) {
        return false;
    }
    m_results.clear();
    for (SNaviResultRecord& record : *records) {
        NaviDestination result;
        result.kind = record.kind;
        result.x = record.x;
        result.y = record.y;
        result.text = std::move(record.text);
        result.map = m_graph.FindMap(record.mapName);
        if (result.map && (result.kind == NaviDestination::kCell || result.kind == NaviDestination::kMap)) {
            m_results.push_back(std::move(result));
        }
    }
    return true;
}
