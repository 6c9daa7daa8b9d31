#pragma once

#include "windows/contentshooks.h"

#include <string>
#include <vector>

class CUserHotkeyMgr;
extern CUserHotkeyMgr* g_UserHotkeyMgr;

// One user hotkey as the hotkey scripts hold it. Tabs count from 0 here, from 1 in the
// scripts.
struct UserHotKeyRecord {
    int tab = 0;
    int hotkeyIndex = 0;
    int key1 = 0;
    int key2 = 0;
    std::string description; // never empty in the list
};

// CUserHotkeyMgr is the program's handle on the player's own hotkeys, which the hotkey
// scripts keep and write to the user keys file. It lists them for the account-bound save and
// decides whether that save must carry them: when the player changed them in this login, or
// when the service held none and the file has some. Main thread only (it calls the client
// state's Lua state).
class CUserHotkeyMgr final : public IUserHotkeyChanges {
public:
    static constexpr int kTabCount = 4;

    // Made by the client state's construction; false when it exists already. While it exists
    // it answers the hotkey window's change notices.
    static bool CreateInstance();
    static void DestroyInstance();

    // The script functions with the user keys file: drop every user hotkey (and the file's
    // settings), or write the current ones to the file.
    void ClearUserHotKeys();
    void SaveUserHotKeys();
    // Sets one user hotkey; whether the script call succeeded.
    bool ChangeUserHotKey(int tab, int hotkeyIndex, int key1, int key2, const std::string& description);
    // Reads the user hotkeys with a description, by tab and then the tab's slot order.
    void RebuildList();
    // True when some hotkey has a description both as the user set it and by default.
    bool HasUserHotKeys();
    // Whether the account-bound save must carry the hotkeys.
    bool IsChanged();
    // Empties the list and clears both marks; calls no script.
    void Reset();

    // The player confirmed changed hotkeys, or an old-style list was applied at login.
    void Bump() override { ++m_changeCount; }
    int GetChangeCount() const { return m_changeCount; }
    // Set when the account's service data held hotkeys.
    void SetServiceHotkeys(bool held) { m_serviceHotkeys = held; }
    bool HasServiceHotkeys() const { return m_serviceHotkeys; }
    const std::vector<UserHotKeyRecord>& GetRecords() const { return m_records; }

private:
    // Calls `visit(tab, index)` for each listed hotkey until it answers true; true then.
    template <class Visit> bool ForEachHotKey(Visit visit);

    int m_changeCount = 0;
    bool m_serviceHotkeys = false;
    std::vector<UserHotKeyRecord> m_records;
};
