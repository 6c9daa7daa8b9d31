#pragma once

#include "contents/asyncworkresult.h"
#include "contents/linkeduserdatamgr.h"
#include "windows/contentshooks.h"

#include <json/value.h>

#include <cstdint>
#include <string>

class CCharacterLinkedUserDataMgr;
extern CCharacterLinkedUserDataMgr* g_CharacterLinkedUserDataMgr;

// The settings that belong to one character (the chosen use levels of its own and its
// homunculus's skills), kept by a web service whose host the server kind chooses: loaded when
// the character enters the world and saved, changed lists only, when the player leaves it.
// The change flags are the client state's keyed values 7 (own skills) and 8 (homunculus
// skills). One instance from its start-up step to shut-down; it serves the escape menu as its
// ICharacterLinkedSave while it lives. Main thread only.
class CCharacterLinkedUserDataMgr final : public CLinkedUserDataMgr, public ICharacterLinkedSave {
public:
    static constexpr int kOwnSkillsChangedKey = 7;
    static constexpr int kHomunSkillsChangedKey = 8;

    // False when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();

    ~CCharacterLinkedUserDataMgr();

    // The login window: forgets the applied load and chooses both addresses by the server kind.
    void Reset();
    // Posts a load for the character; nothing when either id is 0.
    void Load(std::uint32_t accountId, std::uint32_t characterId, const std::string& worldName);
    // Posts the changed lists; nothing when not loaded, when the applied load was another
    // character's (its ids must not receive this character's levels) or when nothing changed.
    void Save() override;

    // A finished load: "Type" 1 applies the listed levels, "Type" 4 (nothing stored) takes the
    // levels of the local store and marks both lists changed; both make the manager loaded.
    // Any parsed reply records its ids.
    void OnLoadResult(const SAsyncWorkResult& result, std::uint32_t accountId, std::uint32_t characterId,
        const std::string& worldName, const std::string& reply);

    // The steps of a load reply's "data"; elements of the wrong type, own skill ids the
    // client state does not keep and homunculus ids outside 8000-8044 are skipped.
    void ApplyUseSkillInfo(const Json::Value& data);
    void ApplyHomunSkillInfo(const Json::Value& data);

private:
    CCharacterLinkedUserDataMgr() = default;

    std::uint32_t m_characterId = 0;
};
