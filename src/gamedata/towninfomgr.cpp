/*
 * Keeps, for each map, the list of town marks that a script registers, and hands them out by map
 * name and index. The row function checks the script's arguments and passes them to the manager,
 * which adds the icon path that belongs to the mark's kind. Lookups return copies, so a caller
 * holds nothing that points into the lists.
 */
#include "gamedata/towninfomgr.h"

#include "gamedata/tablescript.h"

#include <array>

CTownInfoMgr* g_TownInfoMgr = nullptr;

namespace {

// The position of an entry is its kind, starting at 0, so reordering would change the icons of
// existing rows. If kKindCount outgrows the entries, the rest are empty names, which the row
// function refuses.
constexpr std::array<std::string_view, CTownInfoMgr::kKindCount> kKindIcons = {
    "유저인터페이스\\Information\\Store.bmp",
    "유저인터페이스\\Information\\Weaponshop.bmp",
    "유저인터페이스\\Information\\ArmorShops.bmp",
    "유저인터페이스\\Information\\Smithy.bmp",
    "유저인터페이스\\Information\\Guide.bmp",
    "유저인터페이스\\Information\\Inn.bmp",
    "유저인터페이스\\Information\\porter.bmp",
    "유저인터페이스\\Information\\style.bmp",
    "유저인터페이스\\Information\\warp.bmp",
    "유저인터페이스\\minimap\\Quest.bmp",
};

// Checked from the last argument to the first.
constexpr SRowCheck kChecks[] = {
    { 5, true, "5th argment is must number" },
    { 4, true, "4th argment is must number" },
    { 3, true, "3th argment is must number" },
    { 2, false, "2nd argment is must string" },
    { 1, false, "1st argment is must string" },
};

// A kind without an icon is refused: its empty image name would end the map's list for the
// minimap and hide every later mark of the map.
int AddTownInfo(lua_State* state)
{
    const SRowArgs args(state, 5);
    const char* failure = FirstFailedCheck(args, kChecks);
    if (!failure && CTownInfoMgr::IconOfKind(args.Int(5)).empty()) {
        failure = "5th argment is out of range";
    }
    CTownInfoMgr& manager = args.Owner<CTownInfoMgr>();
    return TakeRow(state, failure,
        [&] { manager.AddTownInfo(args.Text(1), args.Text(2), args.Int(3), args.Int(4), args.Int(5)); });
}

constexpr SLuaFunction kTownInfoRows[] = { { "AddTownInfo", &AddTownInfo } };

} // namespace

bool CTownInfoMgr::Init()
{
    const STableScript script { "System/Towninfo.lub", "CTownInfoMgr", kTownInfoRows, ETableScriptMessage::ErrorFound };
    return LoadTableScript(script, this);
}

std::string_view CTownInfoMgr::IconOfKind(std::int32_t kind)
{
    return kind >= 0 && kind < kKindCount ? kKindIcons[static_cast<std::size_t>(kind)] : std::string_view();
}

void CTownInfoMgr::AddTownInfo(
    std::string_view mapName, std::string_view name, std::int32_t x, std::int32_t y, std::int32_t kind)
{
    // Marks keep the order of the script's rows, which is the order the index counts in; a
    // repeated row is stored twice.
    m_marks[std::string(mapName)].push_back({ kind, std::string(name), x, y, std::string(IconOfKind(kind)) });
}

STownInfo CTownInfoMgr::GetTownInfo(std::string_view mapName, std::uint32_t index) const
{
    // Cuts the name at its first dot, so "town.rsw" looks up "town"; a name without a dot is used
    // whole. Stored names are not cut, so the script must give them without an extension.
    const std::string_view key = mapName.substr(0, mapName.find('.'));
    const auto found = m_marks.find(key);
    if (found == m_marks.end() || index >= found->second.size()) {
        return {};
    }
    return found->second[index];
}
