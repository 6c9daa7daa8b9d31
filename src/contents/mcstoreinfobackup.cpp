/*
 * Saves the own shop's title and item list to the web service as JSON and restores them into a
 * shop set-up window. Save builds the document from the client state and posts it; Load posts a
 * request whose reply comes back through OnLoadResult to ApplyData, which keeps the items in
 * m_items and tells the open set-up window. ApplyToMakeList then matches those items against what
 * the player holds now. Parsing gathers type errors in one shared flag, so a reply is checked
 * before the title or the items change.
 */
#include "contents/mcstoreinfobackup.h"

#include "contents/asyncworkmgr.h"
#include "contents/mcstoreinfobackuploadasyncwork.h"
#include "contents/mcstoreinfobackupsaveasyncwork.h"
#include "contents/webauthtoken.h"
#include "contents/webjson.h"
#include "contents/webservicebase.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/items/vendingrules.h"

#include <algorithm>

CMCStoreInfoBackup* g_MCStoreInfoBackup = nullptr;

namespace {

constexpr int kSaleListSavedMsg = 3685;
constexpr int kBuyingListSavedMsg = 3686;
constexpr std::uint32_t kSavedLineColor = 0x0000FFFF;
constexpr int kBackupShowChatMsg = 3;
constexpr int kBackupChatLineMsg = 1;

// A truth value: a boolean or an integer; missing reads false, anything else is a wrong type.
bool JsonTruth(const Json::Value& value, const char* member, bool& wrongType)
{
    if (!value.isObject() || !value.isMember(member)) {
        return false;
    }
    const Json::Value& found = value[member];
    if (found.isBool()) {
        return found.asBool();
    }
    if (found.isInt()) {
        return found.asInt() != 0;
    }
    wrongType = true;
    return false;
}

// An array member that may also be null or missing; anything else is a wrong type.
const Json::Value& JsonList(const Json::Value& value, const char* member, bool& wrongType)
{
    // The const lookup gives a shared null for a missing member and adds nothing. The result
    // refers into `value`, which must outlive it.
    const Json::Value& found = value.isObject() ? value[member] : Json::Value::nullSingleton();
    if (!found.isNull() && !found.isArray()) {
        wrongType = true;
    }
    return found;
}

Json::Value WriteItem(const SItemInfo& item)
{
    Json::Value entry(Json::objectValue);
    entry["ID"] = item.ItemIdNumber();
    entry["Count"] = item.m_count;
    entry["Identified"] = item.m_isIdentified != 0;
    entry["RefiningLevel"] = item.m_refineLevel;
    entry["Slot_1"] = item.m_cards[0];
    entry["Slot_2"] = item.m_cards[1];
    entry["Slot_3"] = item.m_cards[2];
    entry["Slot_4"] = item.m_cards[3];
    // The clamp bounds the loop below, so a bad count cannot read past the option array: 7 is
    // written as 5 and -1 as 0.
    const int optionCount = std::clamp(item.m_optionCount, 0, CMCStoreInfoBackup::kMaxOptions);
    entry["RandomOptionCount"] = optionCount;
    Json::Value options; // null without options
    for (int n = 0; n < optionCount; ++n) {
        const SItemOption& option = item.m_options[static_cast<std::size_t>(n)];
        Json::Value written(Json::objectValue);
        // The signed casts are undone by the unsigned ones in ReadItem: 40000 is written as -25536
        // and reads back as 40000.
        written["OptIndex"] = static_cast<std::int16_t>(option.m_id);
        written["Value"] = static_cast<std::int16_t>(option.m_value);
        written["Parm1"] = option.m_param;
        options.append(written);
    }
    entry["RandomOptionList"] = options;
    entry["Price"] = item.m_price;
    return entry;
}

// One saved item; a null element reads as an item without members.
SItemInfo ReadItem(const Json::Value& entry, bool& wrongType)
{
    SItemInfo item;
    item.Clear();
    item.SetItemId(JsonInt(entry, "ID", 0, wrongType));
    item.m_count = JsonInt(entry, "Count", 0, wrongType);
    item.m_isIdentified = JsonTruth(entry, "Identified", wrongType) ? 1 : 0;
    item.m_refineLevel = JsonInt(entry, "RefiningLevel", 0, wrongType);
    const char* const slots[] = { "Slot_1", "Slot_2", "Slot_3", "Slot_4" };
    for (std::size_t n = 0; n < item.m_cards.size(); ++n) {
        item.m_cards[n] = JsonInt(entry, slots[n], 0, wrongType);
    }
    const int declared = JsonInt(entry, "RandomOptionCount", 0, wrongType);
    int read = 0;
    for (const Json::Value& option : JsonList(entry, "RandomOptionList", wrongType)) {
        // Stops before a sixth option would be written past the array; further elements are
        // ignored, whatever their type.
        if (read == CMCStoreInfoBackup::kMaxOptions) {
            break;
        }
        if (!option.isNull() && !option.isObject()) {
            wrongType = true;
            break;
        }
        SItemOption& slot = item.m_options[static_cast<std::size_t>(read++)];
        slot.m_id = static_cast<std::uint16_t>(JsonInt(option, "OptIndex", 0, wrongType));
        slot.m_value = static_cast<std::uint16_t>(JsonInt(option, "Value", 0, wrongType));
        slot.m_param = static_cast<std::uint8_t>(JsonInt(option, "Parm1", 0, wrongType));
    }
    // The record never claims more options than it holds.
    item.m_optionCount = std::clamp(declared, 0, read);
    item.m_price = JsonInt(entry, "Price", 0, wrongType);
    return item;
}

} // namespace

bool CMCStoreInfoBackup::CreateInstance()
{
    if (g_MCStoreInfoBackup) {
        return false;
    }
    g_MCStoreInfoBackup = new CMCStoreInfoBackup;
    // Registers the instance as the windows' store backup; the destructor takes it back.
    SetStoreBackup(g_MCStoreInfoBackup);
    return true;
}

void CMCStoreInfoBackup::DestroyInstance()
{
    delete g_MCStoreInfoBackup;
    g_MCStoreInfoBackup = nullptr;
}

CMCStoreInfoBackup::~CMCStoreInfoBackup()
{
    // Unhooks only itself, so a different backup registered meanwhile stays in place.
    if (StoreBackup() == this) {
        SetStoreBackup(nullptr);
    }
}

void CMCStoreInfoBackup::Reset()
{
    g_rememberedShopTitle.clear();
    m_items.clear();
    ChooseWebServiceUrls(m_saveUrl, "/MerchantStore/save", m_loadUrl, "/MerchantStore/load");
}

void CMCStoreInfoBackup::Load(
    std::uint32_t accountId, std::uint32_t characterId, const std::string& worldName, int storeType)
{
    // Without both ids there is no character to load for, so no request is posted.
    if (accountId == 0 || characterId == 0 || !g_AsyncWorkMgr) {
        return;
    }
    g_AsyncWorkMgr->Request<CMCStoreInfoBackupLoadAsyncWork>(CMCStoreInfoBackupLoadAsyncWork::kPoolName, accountId,
        characterId, worldName, m_loadUrl, WebAuthToken(), storeType);
}

void CMCStoreInfoBackup::Save(int storeType)
{
    // Recorded even when no work can be posted. The completion does not read it but gets the type
    // its own work carried, so a later Save cannot change which line an earlier one shows.
    m_storeType = storeType;
    if (!g_AsyncWorkMgr) {
        return;
    }
    Json::Value document(Json::objectValue);
    // Indexing creates the "data" member as null, and WriteData turns it into an object in place.
    WriteData(document["data"]);
    g_AsyncWorkMgr->Request<CMCStoreInfoBackupSaveAsyncWork>(CMCStoreInfoBackupSaveAsyncWork::kPoolName,
        static_cast<std::uint32_t>(g_clientState.m_accountId), static_cast<std::uint32_t>(g_clientState.m_charId),
        g_clientState.m_worldName, m_saveUrl, WebAuthToken(), WriteWebDocument(document), storeType);
}

void CMCStoreInfoBackup::WriteData(Json::Value& data) const
{
    data = Json::Value(Json::objectValue);
    data["Title"] = JsonTextValue(g_rememberedShopTitle);
    // The first append turns the null into an array.
    Json::Value items; // null for an empty list
    for (const SItemInfo& item : g_clientState.m_myShopItemList) {
        items.append(WriteItem(item));
    }
    data["Item"] = items;
}

bool CMCStoreInfoBackup::ApplyData(const Json::Value& data)
{
    // Null data counts as an empty backup, not as an error: it clears the title and the items and
    // returns true.
    bool wrongType = !data.isNull() && !data.isObject();
    const Json::Value& title = data.isObject() ? data["Title"] : Json::Value::nullSingleton();
    wrongType |= !title.isNull() && !title.isString();
    const Json::Value& entries = JsonList(data, "Item", wrongType);
    // Items are collected in a local list, so that an error in a late entry leaves m_items as it
    // was.
    std::vector<SItemInfo> items;
    for (const Json::Value& entry : entries) {
        // A null element becomes an item with default values; an element that is neither null nor
        // an object is skipped without failing the load.
        if (entry.isNull() || entry.isObject()) {
            items.push_back(ReadItem(entry, wrongType));
        }
    }
    // Nothing has been changed up to here; past this check the title and the items are replaced
    // together.
    if (wrongType) {
        return false;
    }
    g_rememberedShopTitle = JsonText(data, "Title");
    m_items = std::move(items);
    // With neither a list nor a title there is nothing to show, so the window is not told. An
    // empty array is not null and still reaches it.
    if (entries.isNull() && g_rememberedShopTitle.empty()) {
        return true;
    }
    if (!g_WindowMgr) {
        return true;
    }
    // The first of the two windows that passes the cast gets the backup, and the other is not
    // tried.
    for (const int id : { CClientState::kShopMakeWnd, CClientState::kShopMakeWnd2 }) {
        if (auto* window = dynamic_cast<IShopMakeWindow*>(g_WindowMgr->GetWindow(id))) {
            window->ApplyBackup();
            break;
        }
    }
    return true;
}

std::vector<SItemInfo> CMCStoreInfoBackup::ApplyToMakeList(bool buying, int rowCount)
{
    auto item = m_items.begin();
    // Dropped items count as examined too. With a rowCount of 3 and saved items A, B, C, D where A
    // has no match, A is erased, B and C stay, and D is cut off below.
    for (int examined = 0; item != m_items.end() && examined < rowCount; ++examined) {
        auto [found, match] = g_clientState.FindMatchingMirrorItem(*item);
        if (found == 0) {
            // erase gives the iterator of the next item, so this path must not advance it again.
            item = m_items.erase(item);
            continue;
        }
        // A sale cannot offer more than the player holds: 10 saved with 4 held gives 4, and 3
        // saved with 8 held gives 3. A buying store keeps the matched entry's count.
        if (!buying) {
            match.m_count = std::min(match.m_count, item->m_count);
        }
        if (match.m_index != 0) {
            g_clientState.AddMyShopMakeItem(match, buying, 0);
            g_clientState.RemoveMirrorItem(match, buying ? 1 : 0, 0);
        }
        ++item;
    }
    // The set-up has no row for the rest: they would neither be shown nor sold.
    m_items.erase(item, m_items.end());
    // Returns a copy of the saved entries with their saved counts, not the lowered ones; m_items
    // keeps them until ClearItems, Reset or another load.
    return m_items;
}

void CMCStoreInfoBackup::ClearItems()
{
    m_items.clear();
}

void CMCStoreInfoBackup::OnLoadResult(const SAsyncWorkResult& result, const std::string& reply)
{
    Json::Value parsed;
    if (ParseTypedReply(result.ok, reply, parsed) == 1) {
        // A reply without "data" yields null here, which ApplyData takes as an empty backup.
        ApplyData(parsed["data"]);
    }
}

void CMCStoreInfoBackup::OnSaveComplete(const SAsyncWorkResult& result, const std::string& reply, int storeType)
{
    Json::Value parsed;
    if (ParseTypedReply(result.ok, reply, parsed) != 1 || !g_WindowMgr) {
        return;
    }
    g_WindowMgr->SendMsg(kBackupShowChatMsg, {}, 0, 0, 0);
    // Any other store type opens the chat window but has no line to show.
    if (storeType == 0 || storeType == 1) {
        g_WindowMgr->SendMsg(kBackupChatLineMsg, GetMsgString(storeType == 0 ? kSaleListSavedMsg : kBuyingListSavedMsg),
            kSavedLineColor, 0, 0);
    }
}
