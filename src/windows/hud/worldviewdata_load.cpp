/*
 * Fills the world list by asking the Lua scripts for one numbered row at a time, counting from 1,
 * until a row comes back without a name, a query fails or kMaxRows is reached. Each world row
 * names up to two further tables, which are read at once into the world just added. The map table
 * creates the groups through the world's AddMap, and the field table then renames and resizes
 * those groups, so the two must run in that order. The settings are read last and do not depend on
 * the lists having succeeded.
 */
#include "windows/hud/worldviewdata.h"

#include "appbase/errormsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"

#include <optional>

namespace {

using WorldViewText = std::optional<std::string>;

constexpr int kWorldViewUnknownPlaceMsg = 187;

constexpr const char* kWorldViewScripts[] = {
    "Lua Files\\worldviewdata\\worldviewdata_Language",
    "Lua Files\\worldviewdata\\worldviewdata_list",
    "Lua Files\\worldviewdata\\worldviewdata_table",
    "Lua Files\\worldviewdata\\worldviewdata_f",
    "Lua Files\\worldviewdata\\worldviewdata_Info",
};

void ShowWorldViewQueryError(const char* text, std::span<const SMsgArg> args)
{
    ErrorMsg(FormatMsgText(text, args));
}

// A column that is absent and one that is an empty string both mean that the world has no such
// table.
bool HasWorldViewText(const WorldViewText& text)
{
    return text && !text->empty();
}

// The map-info manager answers its default text for a map it has no name for; that text is
// message 187 once the manager is set up, and empty while the start-up tables (and with them
// the world-view scripts) load before it.
bool IsUnnamedWorldViewMap(const std::string& displayName, const std::string& unknownPlace)
{
    return displayName.empty() || displayName == unknownPlace;
}

} // namespace

// The old worlds go before the first script runs, so an early return leaves no world at all, while
// the settings keep the values they had.
void CWorldViewData::Load(CLuaBridge& lua)
{
    m_worlds.clear();
    m_currentWorld = 0;
    for (const char* script : kWorldViewScripts) {
        if (!lua.LoadFile(script, true, false)) {
            return;
        }
    }
    LoadWorldList(lua);
    LoadWorldViewSettings(lua, m_settings);
}

void CWorldViewData::LoadWorldList(CLuaBridge& lua)
{
    for (int n = 1; n <= kMaxRows; ++n) {
        WorldViewText name;
        WorldViewText mapTable;
        WorldViewText fieldTable;
        WorldViewText imageName;
        if (!lua.Call("queryWorld_List", "d>ssss", n, &name, &mapTable, &fieldTable, &imageName)) {
            ShowWorldViewQueryError("queryWorld_List // Line %d 읽기 실패", std::span<const SMsgArg>({ SMsgArg(n) }));
            return;
        }
        if (!name) {
            return;
        }
        // The world joins the list before its tables are read, so a failure in a table leaves it
        // there with the rows read so far.
        SWorldViewWorld& world = AddWorld(std::move(*name), imageName.value_or(""));
        if (HasWorldViewText(mapTable)) {
            LoadMapTable(lua, world, *mapTable, n);
        }
        if (HasWorldViewText(fieldTable)) {
            LoadFieldTable(lua, world, *fieldTable, n);
        }
    }
}

// `row` is the world's row in the world list and serves only the error box; `i` counts the rows of
// this table.
void CWorldViewData::LoadMapTable(CLuaBridge& lua, SWorldViewWorld& world, const std::string& table, int row)
{
    const std::string unknownPlace = GetMsgString(kWorldViewUnknownPlaceMsg);
    for (int i = 1; i <= kMaxRows; ++i) {
        int key = -1;
        WorldViewText mapName;
        auto map = std::make_unique<SWorldViewMap>();
        map->box = { -1, -1, -1, -1 };
        WorldViewText text;
        WorldViewText levelText;
        if (!lua.Call("querymaptable_load", "sd>dsddddss", table, i, &key, &mapName, &map->box.x1, &map->box.y1,
                &map->box.x2, &map->box.y2, &text, &levelText)) {
            ShowWorldViewQueryError("querymaptable_load // %s Line %d 읽기 실패",
                std::span<const SMsgArg>({ SMsgArg(table), SMsgArg(row) }));
            return;
        }
        // A missing name marks the end of the table, whereas an unnamed map below is merely
        // skipped and reading goes on.
        if (!mapName) {
            return;
        }
        if (IsUnnamedWorldViewMap(CClientState::GetMapDisplayName(*mapName), unknownPlace)) {
            continue;
        }
        map->mapName = std::move(*mapName);
        map->text = text.value_or("");
        map->levelText = levelText.value_or("");
        // The name and texts must be in place by now, because AddMap takes ownership and may name
        // a new group after the map.
        world.AddMap(key, std::move(map));
    }
}

void CWorldViewData::LoadFieldTable(CLuaBridge& lua, SWorldViewWorld& world, const std::string& table, int row)
{
    for (int i = 1; i <= kMaxRows; ++i) {
        int key = -1;
        SWorldViewBox box { -1, -1, -1, -1 };
        WorldViewText name;
        WorldViewText subName;
        if (!lua.Call("queryfieldtable_load", "sd>dddddss", table, i, &key, &box.x1, &box.y1, &box.x2, &box.y2, &name,
                &subName)) {
            ShowWorldViewQueryError("queryfieldtable_load // %s Line %d 읽기 실패",
                std::span<const SMsgArg>({ SMsgArg(table), SMsgArg(row) }));
            return;
        }
        if (!name) {
            return;
        }
        // A field row only changes a group that some map has already created; a row with an
        // unknown key is dropped. Its box replaces the one AddMap grew around the maps.
        if (SWorldViewGroup* group = world.FindGroup(key)) {
            group->subName = subName.value_or("");
            group->name = std::move(*name);
            group->box = box;
            group->extra = 0;
        }
    }
}
