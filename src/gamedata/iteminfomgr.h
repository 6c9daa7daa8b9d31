#pragma once

#include "gamedata/itemtable.h"
#include "nlib/singleton.h"

#include <map>
#include <string>
#include <vector>

class CItemInfoMgr;
extern CItemInfoMgr* g_ItemInfoMgr;

// The item records of the item information script ("System/iteminfo_true.lub"): names,
// description lines, slot count, view class, costume flag and effect number per item id.
// Created and filled at start-up by the client state, which also destroys it; records are
// never removed while it lives. Main thread only.
class CItemInfoMgr : public NSingleton<CItemInfoMgr, g_ItemInfoMgr> {
public:
    struct lcData {
        std::string m_unidentifiedName;
        std::string m_unidentifiedResName;
        std::vector<std::string> m_unidentifiedDesc;
        std::string m_identifiedName;
        std::string m_identifiedResName;
        std::vector<std::string> m_identifiedDesc;
        int m_slotCount = 0;
        int m_viewClass = 0;
        int m_costume = 0; // 0 or 1
        int m_effect = 0;
    };

    CItemInfoMgr() = default;
    virtual ~CItemInfoMgr() = default;

    // Runs the script, which calls AddItem, AddItemUnidentifiedDesc, AddItemIdentifiedDesc,
    // AddItemEffectInfo and AddItemIsCostume once per row. False after a box captioned
    // "CItemInfoMgr"; the records delivered before the failure stay.
    bool Init();
    bool Load() { return Init(); }

    // The costume flag of the id (non-zero: a costume); 0 for an id without a record, which
    // is not made one: the ids come from servers, and every one would stay.
    int IsCostume(int itemId) const;
    // The effect number of the id, -1 when it has no record.
    int GetEffectInfo(int itemId) const;
    int GetDropEffect(int itemId) const { return GetEffectInfo(itemId); }

    // Copies every record into the item table, ascending by id: names replace the entry's,
    // description lines follow the lines it has, slot count and view class are set. Costume
    // flags and effect numbers stay here.
    void SetItemInfo(ItemTable& table) const;

    // The record of an id, created empty when absent; for the row functions.
    lcData& Record(int itemId) { return m_records[itemId]; }
    const std::map<int, lcData>& Records() const { return m_records; }

private:
    std::map<int, lcData> m_records;
};
