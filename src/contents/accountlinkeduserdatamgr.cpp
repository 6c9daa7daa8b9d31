/*
 * Loads an account's blocked whisper names, emotion texts and hotkeys from the web service, hands
 * them to their owners and posts changes back. Reset reads the two addresses, Load queues a
 * request, OnLoadResult applies the reply, and Save does nothing until a reply was accepted. The
 * account, the world and the loaded mark are set together, so a save goes to the account and world
 * whose reply was accepted. The saved hotkeys are kept from one save to the next.
 */
#include "contents/accountlinkeduserdatamgr.h"

#include "contents/accountlinkeduserdataloadasyncwork.h"
#include "contents/accountlinkeduserdatasaveasyncwork.h"
#include "contents/asyncworkmgr.h"
#include "contents/scripturls.h"
#include "contents/webauthtoken.h"
#include "contents/webjson.h"
#include "contents/whisperblockmgr.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <optional>

CAccountLinkedUserDataMgr* g_AccountLinkedUserDataMgr = nullptr;

namespace {

// Both types complete a load. With type 2 no settings are applied, but saving is enabled, so an
// account with nothing stored can get its first settings.
constexpr int kAccountTypeSettings = 1;
constexpr int kAccountTypeNothingStored = 2;
constexpr int kAccountMissing = -1;
// Indexed by tab number for loading and saving alike (2 is "InterfaceTab"); another order would
// move stored hotkeys to other tabs.
constexpr std::array<const char*, CUserHotkeyMgr::kTabCount> kAccountTabNames
    = { "SkillBar_1Tab", "SkillBar_2Tab", "InterfaceTab", "EmotionTab" };

// One hotkey entry; nothing when it is neither an object nor null, or when a number is of
// the wrong type. Missing numbers read -1.
struct SHotkeyEntry {
    int tab = kAccountMissing;
    int index = kAccountMissing;
    int key1 = kAccountMissing;
    int key2 = kAccountMissing;
    std::string desc;
};

std::optional<SHotkeyEntry> ReadHotkeyEntry(const Json::Value& element, bool withTab)
{
    if (!element.isNull() && !element.isObject()) {
        return std::nullopt;
    }
    // One flag serves all the number reads and is tested once after them.
    bool wrongType = false;
    SHotkeyEntry entry;
    if (withTab) {
        entry.tab = JsonInt(element, "tab", kAccountMissing, wrongType);
    }
    entry.index = JsonInt(element, "index", kAccountMissing, wrongType);
    entry.key1 = JsonInt(element, "key1", kAccountMissing, wrongType);
    entry.key2 = JsonInt(element, "key2", kAccountMissing, wrongType);
    entry.desc = JsonText(element, "desc");
    if (wrongType) {
        return std::nullopt;
    }
    return entry;
}

// The elements of an array member; none for anything else.
const Json::Value& AccountElements(const Json::Value& data, const char* member)
{
    // Static, because a reference to it is returned. The object test in the next line comes first
    // because JsonCpp does not allow a member lookup on, say, a number or an array.
    static const Json::Value none(Json::arrayValue);
    const Json::Value& found = data.isObject() ? data[member] : Json::Value::nullSingleton();
    return found.isArray() ? found : none;
}

// An old list's tab: 0 stays, 1 and 2 moved to 2 and 3 when the second skill bar came.
int MapOldTab(int tab)
{
    // An old tab 1 thus lands in "InterfaceTab" and an old 2 in "EmotionTab". Other values pass
    // unchanged, even ones out of range, so the caller checks the result.
    switch (tab) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return tab;
    }
}

} // namespace

bool CAccountLinkedUserDataMgr::CreateInstance()
{
    // A second call keeps the existing instance and returns false.
    if (g_AccountLinkedUserDataMgr) {
        return false;
    }
    g_AccountLinkedUserDataMgr = new CAccountLinkedUserDataMgr;
    return true;
}

void CAccountLinkedUserDataMgr::DestroyInstance()
{
    delete g_AccountLinkedUserDataMgr;
    g_AccountLinkedUserDataMgr = nullptr;
}

void CAccountLinkedUserDataMgr::Reset()
{
    ForgetLoad();
    m_savedHotkeys.clear();
    if (g_WhisperBlockMgr) {
        g_WhisperBlockMgr->Reset();
    }
    g_clientState.m_loadedEmotionTexts.clear();
    if (g_UserHotkeyMgr) {
        g_UserHotkeyMgr->Reset();
    }
    // Emptied before the reading, so that no earlier address remains where the reading sets none.
    m_saveUrl.clear();
    m_loadUrl.clear();
    ReadScriptUrls("AccountLinkedUserDataUrl", "Save", m_saveUrl, "Load", m_loadUrl);
}

void CAccountLinkedUserDataMgr::Load(std::uint32_t accountId, const std::string& worldName)
{
    // Compares with the account whose reply was accepted, not with requests under way: two calls
    // before the first reply queue two requests.
    if ((accountId == m_accountId && worldName == m_worldName) || !g_AsyncWorkMgr) {
        return;
    }
    g_AsyncWorkMgr->Request<CAccountLinkedUserDataLoadAsyncWork>(
        CAccountLinkedUserDataLoadAsyncWork::kPoolName, accountId, worldName, m_loadUrl);
}

void CAccountLinkedUserDataMgr::OnLoadResult(
    const SAsyncWorkResult& result, std::uint32_t accountId, const std::string& worldName, const std::string& reply)
{
    // Only the first reply of a login is applied.
    if (m_accountId != 0) {
        return;
    }
    Json::Value parsed;
    const std::optional<int> type = ParseTypedReply(result.ok, reply, parsed);
    // A reply without a type differs from both values and also returns here, with the loaded mark
    // untouched.
    if (type != kAccountTypeSettings && type != kAccountTypeNothingStored) {
        return;
    }
    if (type == kAccountTypeSettings) {
        const Json::Value& data = parsed["data"];
        ApplyWhisperBlockList(data);
        ApplyEmotionHotkeys(data);
        ApplyUserHotkeys(data);
    }
    // Set after the stored names were added, and also when nothing was stored, so that later
    // additions count as changes.
    if (g_WhisperBlockMgr) {
        g_WhisperBlockMgr->SetLoaded(true);
    }
    m_accountId = accountId;
    m_worldName = worldName;
    m_loaded = true;
}

void CAccountLinkedUserDataMgr::ApplyWhisperBlockList(const Json::Value& data)
{
    if (!g_WhisperBlockMgr) {
        return;
    }
    // The loaded mark is still clear here, so these additions are not counted as changes.
    for (const Json::Value& name : AccountElements(data, "WhisperBlockList")) {
        if (name.isString()) {
            g_WhisperBlockMgr->AddName(JsonAsText(name));
        }
    }
}

void CAccountLinkedUserDataMgr::ApplyEmotionHotkeys(const Json::Value& data)
{
    auto& loaded = g_clientState.m_loadedEmotionTexts;
    // One empty text per shortcut. A skipped text stays empty here, while the shortcut's current
    // text is left alone.
    loaded.assign(g_clientState.m_emotionShortcutTexts.size(), std::string());
    const Json::Value& texts = AccountElements(data, "EmotionHotkey");
    // Texts beyond the ten are dropped; a text that is not one is skipped.
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(texts.size(), static_cast<Json::ArrayIndex>(loaded.size()));
    // Position is the shortcut's number: for ["a", 5, "c"], shortcuts 0 and 2 are set and 1 is not
    // touched.
    for (Json::ArrayIndex n = 0; n < count; ++n) {
        if (texts[n].isString()) {
            loaded[n] = JsonAsText(texts[n]);
            g_clientState.SetEmotionShortcutText(static_cast<int>(n), loaded[n]);
        }
    }
}

void CAccountLinkedUserDataMgr::ApplyUserHotkeys(const Json::Value& data)
{
    if (!g_UserHotkeyMgr) {
        return;
    }
    CUserHotkeyMgr& hotkeys = *g_UserHotkeyMgr;
    const Json::Value& old = AccountElements(data, "UserHotkey");
    if (!old.empty()) {
        // The old single list wins, and the next save writes the current form.
        hotkeys.SetServiceHotkeys(true);
        hotkeys.Bump();
        hotkeys.ClearUserHotKeys();
        for (const Json::Value& element : old) {
            const std::optional<SHotkeyEntry> entry = ReadHotkeyEntry(element, true);
            // The old form needs both numbers, as the tab is stored in the entry itself: tab 1
            // with index 4 becomes tab 2, index 4.
            if (!entry || entry->tab == kAccountMissing || entry->index == kAccountMissing) {
                continue;
            }
            const int tab = MapOldTab(entry->tab);
            if (tab >= 0 && tab < CUserHotkeyMgr::kTabCount) {
                hotkeys.ChangeUserHotKey(tab, entry->index, entry->key1, entry->key2, entry->desc);
            }
        }
        hotkeys.SaveUserHotKeys();
        return;
    }
    const Json::Value& current = data.isObject() ? data["UserHotkey_V2"] : Json::Value::nullSingleton();
    // With neither form stored, the hotkeys already in place stay, since the clearing comes only
    // below.
    if (!current.isObject() || current.empty()) {
        hotkeys.SetServiceHotkeys(false);
        return;
    }
    hotkeys.SetServiceHotkeys(true);
    // Cleared first, so that a slot the service does not list keeps no earlier hotkey.
    hotkeys.ClearUserHotKeys();
    for (int tab = 0; tab < CUserHotkeyMgr::kTabCount; ++tab) {
        // A tab missing from the reply reads as null, which ApplyHotkeyTab passes over, so that
        // tab stays cleared.
        ApplyHotkeyTab(current[kAccountTabNames[static_cast<std::size_t>(tab)]], tab);
    }
    hotkeys.SaveUserHotKeys();
}

void CAccountLinkedUserDataMgr::ApplyHotkeyTab(const Json::Value& entries, int tab)
{
    if (!g_UserHotkeyMgr || !entries.isArray()) {
        return;
    }
    for (const Json::Value& element : entries) {
        const std::optional<SHotkeyEntry> entry = ReadHotkeyEntry(element, false);
        // An entry without an index is applied only without a description, as the service
        // has always stored cleared slots.
        if (entry && (entry->index != kAccountMissing || entry->desc.empty())) {
            g_UserHotkeyMgr->ChangeUserHotKey(tab, entry->index, entry->key1, entry->key2, entry->desc);
        }
    }
}

void CAccountLinkedUserDataMgr::Save()
{
    // Saving before a load was accepted could replace the stored settings with whatever this
    // client happens to hold.
    if (!m_loaded) {
        return;
    }
    // Starts as null and becomes an object with the first member written, so the null test at the
    // end tells whether anything changed.
    Json::Value data;
    if (g_WhisperBlockMgr && g_WhisperBlockMgr->GetChangeCount() > 0) {
        Json::Value names; // null for an empty list
        for (const std::string& name : g_WhisperBlockMgr->GetNames()) {
            names.append(JsonTextValue(name));
        }
        data["WhisperBlockList"] = names;
    }
    if (g_clientState.EmotionHotkeysChanged()) {
        // All texts are sent, changed or not, because loading assigns them by position.
        Json::Value texts(Json::arrayValue);
        for (const std::string& text : g_clientState.m_emotionShortcutTexts) {
            texts.append(JsonTextValue(text));
        }
        data["EmotionHotkey"] = texts;
    }
    if (g_UserHotkeyMgr && g_UserHotkeyMgr->IsChanged()) {
        WriteUserHotkeys(data);
    }
    if (!data.isNull()) {
        PostSave<CAccountLinkedUserDataSaveAsyncWork>(data, m_accountId, m_worldName, m_saveUrl, WebAuthToken());
    }
}

// Save has checked that the hotkey manager exists before calling this.
void CAccountLinkedUserDataMgr::WriteUserHotkeys(Json::Value& data)
{
    CUserHotkeyMgr& hotkeys = *g_UserHotkeyMgr;
    hotkeys.RebuildList();
    for (const UserHotKeyRecord& record : hotkeys.GetRecords()) {
        // Tab and index together identify a slot: a newer record replaces the saved one, and
        // others are added. Since the local hotkeys are cleared below but each save sends the full
        // list, earlier records must be kept. If slots 3 and 4 of tab 0 were saved and only 3 is
        // in the records now, the new 3 and the earlier 4 are both sent.
        auto same = std::find_if(m_savedHotkeys.begin(), m_savedHotkeys.end(), [&record](const UserHotKeyRecord& saved) {
            return saved.tab == record.tab && saved.hotkeyIndex == record.hotkeyIndex;
        });
        if (same != m_savedHotkeys.end()) {
            *same = record;
        } else {
            m_savedHotkeys.push_back(record);
        }
    }
    std::array<Json::Value, CUserHotkeyMgr::kTabCount> tabs; // null for a tab without hotkeys
    for (const UserHotKeyRecord& record : m_savedHotkeys) {
        // The tab becomes an array index below, where a negative number would turn into a huge
        // one.
        if (record.tab < 0 || record.tab >= CUserHotkeyMgr::kTabCount) {
            continue;
        }
        Json::Value entry(Json::objectValue);
        entry["index"] = record.hotkeyIndex;
        entry["key1"] = record.key1;
        entry["key2"] = record.key2;
        entry["desc"] = JsonTextValue(record.description);
        // The first append turns the tab's null into an array.
        tabs[static_cast<std::size_t>(record.tab)].append(entry);
    }
    Json::Value byTab(Json::objectValue);
    for (std::size_t tab = 0; tab < tabs.size(); ++tab) {
        byTab[kAccountTabNames[tab]] = tabs[tab];
    }
    data["UserHotkey_V2"] = byTab;
    // A filled old list would win over the current form when loading; null reads as no elements,
    // so loading goes on to "UserHotkey_V2".
    data["UserHotkey"] = Json::Value();
    // The local hotkeys go, so that the next account on this machine does not inherit them.
    hotkeys.ClearUserHotKeys();
}
