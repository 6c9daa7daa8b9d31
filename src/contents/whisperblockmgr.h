#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class CWhisperBlockMgr;
extern CWhisperBlockMgr* g_WhisperBlockMgr;

// CWhisperBlockMgr keeps the names the player refuses whispers from: kept with the
// account-bound settings on the web service and sent to each map server on entry. Names are
// compared byte for byte and kept in byte order. Changes are counted only once the account's
// list was loaded (the loaded mark), so that loading itself never makes the list look changed.
// While it exists, the game mode and the windows reach it through the game mode's whisper
// hooks. Main thread only.
class CWhisperBlockMgr {
public:
    // Makes the manager and sets the whisper hooks to it; false when it exists already.
    static bool CreateInstance();
    // Clears the hooks and deletes the manager, if any.
    static void DestroyInstance();

    void AddName(std::string name);
    void RemoveName(std::string_view name);
    void Clear();
    bool IsBlocked(std::string_view name) const { return m_names.contains(name); }
    // Empties the list, clears the loaded mark and the change count (the login screen).
    void Reset();
    const std::set<std::string, std::less<>>& GetNames() const { return m_names; }

    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    // Counted adds, removes and clears since the last Reset, whether they changed the list.
    std::int64_t GetChangeCount() const { return m_changeCount; }

private:
    void CountChange();

    bool m_loaded = false;
    std::int64_t m_changeCount = 0;
    std::set<std::string, std::less<>> m_names;
};
