#pragma once

#include "contents/asyncworkresult.h"
#include "contents/linkeduserdatamgr.h"
#include "contents/userhotkeymgr.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class CAccountLinkedUserDataMgr;
extern CAccountLinkedUserDataMgr* g_AccountLinkedUserDataMgr;

// The settings that belong to the player's account on one world (the whisper block list, the
// ten emotion texts and the user hotkeys), kept by a web service: loaded once per login and
// applied to their managers, and saved, changed parts only, when the player leaves. Nothing is
// saved in a login whose load did not succeed, so local defaults never overwrite what the
// service holds. One instance from its start-up step to shut-down. Main thread only.
class CAccountLinkedUserDataMgr final : public CLinkedUserDataMgr {
public:
    // False when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();

    // The login window: forgets what was applied (and the hotkeys saved in this login),
    // resets the whisper and hotkey managers and the as-loaded emotion texts, and reads the
    // two addresses of the scripts' "AccountLinkedUserDataUrl" table (empty when unreadable).
    void Reset();
    // Posts a load, unless the settings of this account and world were applied already.
    void Load(std::uint32_t accountId, const std::string& worldName);
    // Posts the changed parts; nothing when not loaded or when nothing changed.
    void Save();

    // A finished load: "Type" 1 applies the whisper names, the emotion texts and the hotkeys
    // and makes the manager loaded; "Type" 2 makes it loaded only; anything else, or a reply
    // after one was applied in this login, changes nothing.
    void OnLoadResult(
        const SAsyncWorkResult& result, std::uint32_t accountId, const std::string& worldName, const std::string& reply);

    // The steps of a load reply's "data". Members or elements of the wrong type are skipped.
    void ApplyWhisperBlockList(const Json::Value& data);
    void ApplyEmotionHotkeys(const Json::Value& data);
    void ApplyUserHotkeys(const Json::Value& data);
    void ApplyHotkeyTab(const Json::Value& entries, int tab);
    // Puts the hotkeys into a save's "data" ("UserHotkey_V2" by tab, "UserHotkey" null) and
    // clears the local ones. The records of earlier saves of this login are kept and
    // overlaid by the current ones (by tab and index), so a second save after the clear does
    // not send an empty list.
    void WriteUserHotkeys(Json::Value& data);

private:
    CAccountLinkedUserDataMgr() = default;

    std::vector<UserHotKeyRecord> m_savedHotkeys;
};
