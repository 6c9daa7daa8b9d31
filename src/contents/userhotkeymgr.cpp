/*
 * Keeps a snapshot of the player's hotkeys and reaches the real data through named calls into the
 * client state's Lua bridge. RebuildList and HasUserHotKeys share one walk over the tabs and their
 * slots, which a visitor can stop early. IsChanged combines the change count, the service mark and
 * that walk into one answer.
 */
#include "contents/userhotkeymgr.h"

#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/userkeysfile.h"

CUserHotkeyMgr* g_UserHotkeyMgr = nullptr;

namespace {

struct SHotKeyAnswer {
    int key1 = 0;
    int key2 = 0;
    std::string text;
    std::string description;
};

// One hotkey query of the scripts; nothing when the call fails or gives no description.
bool QueryHotKey(const char* function, int tab, int index, SHotKeyAnswer& answer)
{
    CLuaBridge* lua = g_clientState.m_luaBridge.get();
    // The tab is shifted for the scripts, so tab 0 asks for their tab 1, while the index goes
    // through unchanged.
    return lua
        && lua->Call(function, "dd>ddss", tab + 1, index, &answer.key1, &answer.key2, &answer.text, &answer.description)
        && !answer.description.empty();
}

// The scripts' file functions take the user keys file's native path; without one there is
// nothing they could write.
void CallWithUserKeysFile(const char* function)
{
    CLuaBridge* lua = g_clientState.m_luaBridge.get();
    const std::string path = UserKeysFilePath();
    if (lua && !path.empty()) {
        lua->Call(function, "s", path);
    }
}

} // namespace

bool CUserHotkeyMgr::CreateInstance()
{
    if (g_UserHotkeyMgr) {
        return false;
    }
    g_UserHotkeyMgr = new CUserHotkeyMgr();
    SetUserHotkeyChanges(g_UserHotkeyMgr);
    return true;
}

void CUserHotkeyMgr::DestroyInstance()
{
    if (g_UserHotkeyMgr) {
        // The receiver is withdrawn before the delete, so no change notice can reach a freed
        // manager.
        SetUserHotkeyChanges(nullptr);
    }
    delete g_UserHotkeyMgr;
    g_UserHotkeyMgr = nullptr;
}

void CUserHotkeyMgr::ClearUserHotKeys()
{
    CallWithUserKeysFile("ClearUserHotKeys");
}

void CUserHotkeyMgr::SaveUserHotKeys()
{
    CallWithUserKeysFile("SaveUserHotKeys");
}

bool CUserHotkeyMgr::ChangeUserHotKey(int tab, int hotkeyIndex, int key1, int key2, const std::string& description)
{
    CLuaBridge* lua = g_clientState.m_luaBridge.get();
    return lua && lua->Call("ChangeUserHotKey", "ddsdd", tab + 1, hotkeyIndex, description, key1, key2);
}

template <class Visit> bool CUserHotkeyMgr::ForEachHotKey(Visit visit)
{
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int size = g_clientState.GetOriginalHotKeyListSize(tab);
        for (int n = 0; n < size; ++n) {
            const int index = g_clientState.GetHotKeyIndex(tab, n);
            // A slot that yields -1 is passed over without asking the visitor.
            if (index != -1 && visit(tab, index)) {
                return true;
            }
        }
    }
    return false;
}

void CUserHotkeyMgr::RebuildList()
{
    m_records.clear();
    ForEachHotKey([this](int tab, int index) {
        SHotKeyAnswer user;
        if (QueryHotKey("GetUserHotKeyInfo", tab, index, user)) {
            m_records.push_back({ tab, index, user.key1, user.key2, std::move(user.description) });
        }
        // False keeps the walk going, so one hotkey without an answer doesn't end the list.
        return false;
    });
}

bool CUserHotkeyMgr::HasUserHotKeys()
{
    // The walk stops at the first hotkey that answers both queries; the second query is made only
    // when the first succeeds.
    return ForEachHotKey([](int tab, int index) {
        SHotKeyAnswer user;
        SHotKeyAnswer original;
        return QueryHotKey("GetUserHotKeyInfo", tab, index, user)
            && QueryHotKey("GetOriginalHotKeyInfo", tab, index, original);
    });
}

bool CUserHotkeyMgr::IsChanged()
{
    // A counted change decides at once, without the script calls of the walk below.
    if (m_changeCount > 0) {
        return true;
    }
    return !m_serviceHotkeys && HasUserHotKeys();
}

void CUserHotkeyMgr::Reset()
{
    m_records.clear();
    m_changeCount = 0;
    m_serviceHotkeys = false;
}
