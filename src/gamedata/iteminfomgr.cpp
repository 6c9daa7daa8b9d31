/*
 * Collects item records from a Lua table script and hands them on to the item table. Init runs the
 * script, which calls the row functions below; they check their arguments, then write into the
 * record of the given id. Record creates a missing one, so no kind of row has to come first for an
 * id. Afterwards the lookups answer from m_records, and SetItemInfo merges the texts and counts
 * into an ItemTable.
 */
#include "gamedata/iteminfomgr.h"

#include "gamedata/tablescript.h"

CItemInfoMgr* g_ItemInfoMgr = nullptr;

namespace {

// The checks of AddItem, in the order they run; %d is the id (0 when it is no number).
constexpr SRowCheck kAddItemChecks[] = {
    { 7, true, "7th argment is must number" },
    { 6, true, "6th argment is must number [itemID:%d]" },
    { 5, false, "5th argment is must string [itemID:%d]" },
    { 4, false, "4th argment is must string [itemID:%d]" },
    { 3, false, "3th argment is must string [itemID:%d]" },
    { 2, false, "2nd argment is must string [itemID:%d]" },
    { 1, true, "1st argment is must number [itemID:%d]" },
};

int AddItem(lua_State* state)
{
    const SRowArgs args(state, 7);
    const int id = args.IsNumber(1) ? args.Int(1) : 0;
    if (const char* failure = FirstFailedCheck(args, kAddItemChecks)) {
        return RefuseRow(state, failure, id);
    }
    const std::string_view texts[] = { args.Text(2), args.Text(3), args.Text(4), args.Text(5) };
    const int slotCount = args.Int(6);
    const int viewClass = args.Int(7);
    CItemInfoMgr& manager = args.Owner<CItemInfoMgr>();
    return TakeRow(state, nullptr, [&] {
        // A second AddItem row for the same id replaces these six fields but keeps the description
        // lines, costume flag and effect number gathered so far.
        CItemInfoMgr::lcData& record = manager.Record(id);
        record.m_slotCount = slotCount;
        record.m_viewClass = viewClass;
        record.m_unidentifiedName = texts[0];
        record.m_unidentifiedResName = texts[1];
        record.m_identifiedName = texts[2];
        record.m_identifiedResName = texts[3];
    });
}

// The shared checks of the two-argument rows: an id and a value of the given kind.
const char* CheckIdAndValue(const SRowArgs& args, bool valueOk, const char* valueFailure)
{
    // The value is judged before the id, so a row with both wrong is reported for its 2nd
    // argument.
    if (!valueOk) {
        return valueFailure;
    }
    return args.IsNumber(1) ? nullptr : "1st argment is must number";
}

template <bool Identified> int AddItemDesc(lua_State* state)
{
    const SRowArgs args(state, 2);
    const char* failure = CheckIdAndValue(args, args.IsString(2), "2nd argment is must string");
    if (failure) {
        // Leaves before the arguments are read, because argument 2 need not be a string here.
        return TakeRow(state, failure, [] {});
    }
    const int id = args.Int(1);
    const std::string_view line = args.Text(2);
    CItemInfoMgr& manager = args.Owner<CItemInfoMgr>();
    return TakeRow(state, nullptr, [&] {
        // Lines are appended, so the order of the script's calls is the order of the description.
        CItemInfoMgr::lcData& record = manager.Record(id);
        (Identified ? record.m_identifiedDesc : record.m_unidentifiedDesc).emplace_back(line);
    });
}

int AddItemEffectInfo(lua_State* state)
{
    const SRowArgs args(state, 2);
    const char* failure = CheckIdAndValue(args, args.IsNumber(2), "2nd argment is must number");
    CItemInfoMgr& manager = args.Owner<CItemInfoMgr>();
    return TakeRow(state, failure, [&] { manager.Record(args.Int(1)).m_effect = args.Int(2); });
}

int AddItemIsCostume(lua_State* state)
{
    const SRowArgs args(state, 2);
    const char* failure = CheckIdAndValue(args, args.IsBoolean(2), "2nd argment is must boolean");
    CItemInfoMgr& manager = args.Owner<CItemInfoMgr>();
    return TakeRow(state, failure, [&] { manager.Record(args.Int(1)).m_costume = args.Bool(2) ? 1 : 0; });
}

constexpr SLuaFunction kItemInfoRows[] = {
    { "AddItem", &AddItem },
    { "AddItemUnidentifiedDesc", &AddItemDesc<false> },
    { "AddItemIdentifiedDesc", &AddItemDesc<true> },
    { "AddItemEffectInfo", &AddItemEffectInfo },
    { "AddItemIsCostume", &AddItemIsCostume },
};

} // namespace

bool CItemInfoMgr::Init()
{
    // m_records is not emptied first: running the script again on the same manager would append
    // its description lines a second time.
    const STableScript script { "System/iteminfo_true.lub", "CItemInfoMgr", kItemInfoRows,
        ETableScriptMessage::ErrorFound };
    return LoadTableScript(script, this);
}

int CItemInfoMgr::IsCostume(int itemId) const
{
    const auto found = m_records.find(itemId);
    return found != m_records.end() ? found->second.m_costume : 0;
}

int CItemInfoMgr::GetEffectInfo(int itemId) const
{
    const auto found = m_records.find(itemId);
    // A record without an effect row answers 0, so 0 and -1 tell "no effect given" from "id
    // unknown".
    return found != m_records.end() ? found->second.m_effect : -1;
}

void CItemInfoMgr::SetItemInfo(ItemTable& table) const
{
    for (const auto& [id, record] : m_records) {
        // Creates the entry when the table lacks the id. A record that got only description rows
        // has empty names, and these replace the entry's as texts set to "", not as unset ones.
        ITEM_DESC& entry = table[id];
        entry.m_identifiedName = record.m_identifiedName;
        entry.m_identifiedResName = record.m_identifiedResName;
        // Appending means that an entry with 2 lines and a record with 3 end up as 5, so a second
        // merge into the same table would repeat the script's lines.
        entry.m_identifiedDesc.insert(
            entry.m_identifiedDesc.end(), record.m_identifiedDesc.begin(), record.m_identifiedDesc.end());
        entry.m_unidentifiedName = record.m_unidentifiedName;
        entry.m_unidentifiedResName = record.m_unidentifiedResName;
        entry.m_unidentifiedDesc.insert(
            entry.m_unidentifiedDesc.end(), record.m_unidentifiedDesc.begin(), record.m_unidentifiedDesc.end());
        entry.m_slotCount = record.m_slotCount;
        entry.m_viewClass = record.m_viewClass;
    }
}
