/*
 * Keeps one global manager of refused names and publishes it to the game mode as a set of function
 * hooks. CreateInstance builds the manager before the hooks are pointed at it, and DestroyInstance
 * takes the hooks away before deleting it. Adding, removing and clearing names pass through
 * CountChange first, while Reset bypasses it and zeroes the count.
 */
#include "contents/whisperblockmgr.h"

#include "mode/game/gamemodehooks.h"

#include <utility>
#include <vector>

CWhisperBlockMgr* g_WhisperBlockMgr = nullptr;

namespace {

// The hooks are read, changed and written back so that the other owners' members stay.
void SetWhisperHooks(CWhisperBlockMgr* manager)
{
    SGameModeHooks hooks = GameModeHooks();
    if (!manager) {
        hooks.addWhisperBlock = nullptr;
        hooks.removeWhisperBlock = nullptr;
        hooks.isWhisperBlocked = nullptr;
        hooks.clearWhisperBlocks = nullptr;
        hooks.whisperBlockNames = nullptr;
        SetGameModeHooks(std::move(hooks));
        return;
    }
    // These lambdas hold the bare pointer, so they are valid only while the manager lives.
    hooks.addWhisperBlock = [manager](std::string_view name) { manager->AddName(std::string(name)); };
    hooks.removeWhisperBlock = [manager](std::string_view name) { manager->RemoveName(name); };
    hooks.isWhisperBlocked = [manager](std::string_view name) { return manager->IsBlocked(name); };
    hooks.clearWhisperBlocks = [manager] { manager->Clear(); };
    hooks.whisperBlockNames = [manager] {
        return std::vector<std::string>(manager->GetNames().begin(), manager->GetNames().end());
    };
    SetGameModeHooks(std::move(hooks));
}

} // namespace

bool CWhisperBlockMgr::CreateInstance()
{
    if (g_WhisperBlockMgr) {
        return false;
    }
    g_WhisperBlockMgr = new CWhisperBlockMgr();
    SetWhisperHooks(g_WhisperBlockMgr);
    return true;
}

void CWhisperBlockMgr::DestroyInstance()
{
    // The hooks must go first, or they would still point at the deleted manager.
    if (g_WhisperBlockMgr) {
        SetWhisperHooks(nullptr);
    }
    delete g_WhisperBlockMgr;
    g_WhisperBlockMgr = nullptr;
}

void CWhisperBlockMgr::CountChange()
{
    // After loading, adding the same name twice counts 2 although the set grows by one.
    if (m_loaded) {
        ++m_changeCount;
    }
}

void CWhisperBlockMgr::AddName(std::string name)
{
    CountChange();
    m_names.insert(std::move(name));
}

void CWhisperBlockMgr::RemoveName(std::string_view name)
{
    CountChange();
    // The transparent comparator lets find take the view without building a string.
    if (const auto found = m_names.find(name); found != m_names.end()) {
        m_names.erase(found);
    }
}

void CWhisperBlockMgr::Clear()
{
    CountChange();
    m_names.clear();
}

void CWhisperBlockMgr::Reset()
{
    m_names.clear();
    m_loaded = false;
    m_changeCount = 0;
}
