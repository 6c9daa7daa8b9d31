#include "gamedata/privateairplanemgr.h"

#include "gamedata/tablescript.h"

#include <iterator>

CPrivateAirplaneMgr* g_PrivateAirplaneMgr = nullptr;

namespace {

// The map rows take the text on the top of the stack and add ".gat" to it.
template <void (CPrivateAirplaneMgr::*Add)(std::string_view)> int InsertMap(lua_State* state, const char* failure)
{
    const SRowArgs args(state, 1);
    CPrivateAirplaneMgr& manager = args.Owner<CPrivateAirplaneMgr>();
    return TakeRow(state, args.IsString(1) ? nullptr : failure,
        [&] { (manager.*Add)(std::string(args.Text(1)) + ".gat"); });
}

int InsertStartableMap(lua_State* state)
{
    return InsertMap<&CPrivateAirplaneMgr::AddStartableMap>(
        state, "[InsertStartableMap] argument 1st is must string");
}

int InsertEndableMap(lua_State* state)
{
    return InsertMap<&CPrivateAirplaneMgr::AddEndableMap>(state, "[InsertEndableMap] argument 1st is must string");
}

// The item id is the number below the text on the stack: 0 when it is none, also when the
// text is the only argument.
int InsertNeedItem(lua_State* state)
{
    const SRowArgs args(state, 2);
    CPrivateAirplaneMgr& manager = args.Owner<CPrivateAirplaneMgr>();
    return TakeRow(state, args.IsString(2) ? nullptr : "[InsertNeedItem] argument 1st is must string",
        [&] { manager.AddNeedItem(args.Int(1)); });
}

constexpr SLuaFunction kAirplaneRows[] = {
    { "InsertStartableMap", &InsertStartableMap },
    { "InsertEndableMap", &InsertEndableMap },
    { "InsertNeedItem", &InsertNeedItem },
};

} // namespace

bool CPrivateAirplaneMgr::Init()
{
    const STableScript script { "System\\PrivateAirplane_True.lub", "CPrivateAirplaneMgr", kAirplaneRows,
        ETableScriptMessage::ErrorColon };
    return LoadTableScript(script, this);
}

int CPrivateAirplaneMgr::GetNeedItem(int position) const
{
    if (position < 0 || position >= GetNeedItemCount()) {
        return 0;
    }
    return *std::next(m_needItems.begin(), position);
}
