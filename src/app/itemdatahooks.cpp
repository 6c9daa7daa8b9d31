/*
 * Answers the client state's item questions from the item script and the item tables, mostly by
 * wrapping one look-up in a function. Only the functions are stored here; the loading happens when
 * the loadItemInfo and loadItemTables hooks are called.
 */
#include "app/itemdatahooks.h"

#include "gamedata/iteminfo.h"
#include "gamedata/iteminfomgr.h"
#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/texttablereader.h"
#include "nlib/leadingint.h"
#include "state/clientstatehooks.h"
#include "ui/text/itemidtoken.h"

#include <string>
#include <string_view>

namespace {

bool LoadItemInfo()
{
    CItemInfoMgr::CreateInstance();
    // A missing instance and a failed Init both come back as false; Init is not tried without an
    // instance.
    return g_ItemInfoMgr && g_ItemInfoMgr->Init();
}

void LoadItemTablesAndFreeBuffers()
{
    // Freeing comes last, so the buffers stay in place for the whole of the table load.
    LoadItemTables();
    FreeTableTextBuffers();
}

// An id the tables do not list takes the default record's picture, as its name does.
std::string ItemResourceName(std::string_view itemIdText, bool identified)
{
    const ITEM_DESC& item = GetItemTableEntry(ReadLeadingInt(itemIdText));
    // A record without the chosen picture name gives an empty string.
    return (identified ? item.m_identifiedResName : item.m_unidentifiedResName).value_or("");
}

} // namespace

void SetItemDataHooks(SClientStateHooks& hooks)
{
    hooks.loadItemInfo = &LoadItemInfo;
    hooks.destroyItemInfoMgr = &CItemInfoMgr::DestroyInstance;
    hooks.loadItemTables = &LoadItemTablesAndFreeBuffers;
    hooks.enchantColor = [](const SItemInfo& item) { return item.GetEnchantColor(); };
    hooks.itemFullName = [](const SItemInfo& item) { return item.GetFullName(); };
    hooks.itemViewClass = [](int itemId) { return GetItemTableEntry(itemId).m_viewClass; };
    hooks.itemResourceName = &ItemResourceName;
    hooks.playerNameByCharId
        = [](int charId) { return GetPlayerNameByCharId(static_cast<std::uint32_t>(charId)); };
    // The "^nItemID^" tokens of wrapped texts show the item's table name.
    SetItemBaseNameSource([](int itemId) {
        // A temporary item with nothing but its id set supplies the name, so the token shows no
        // detail of a particular item.
        SItemInfo item;
        item.SetItemId(itemId);
        return item.GetBaseName();
    });
}
