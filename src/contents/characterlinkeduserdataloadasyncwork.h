#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The load of the character-bound settings (the chosen skill use levels) of one character.
// Made by the "CharacterLinkedUserData_Load" pool; filled and posted on the main thread,
// executed once on a worker, completed on the main thread, where it hands the reply to the
// character-bound manager.
class CCharacterLinkedUserDataLoadAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "CharacterLinkedUserData_Load";

    CCharacterLinkedUserDataLoadAsyncWork();

    // The world name in the install's ANSI code page; the token is secret and goes only into
    // the form.
    void SetRequest(std::uint32_t accountId, std::uint32_t characterId, std::string worldName, std::string url,
        std::string authToken);
    // Fields "AID", "GID", "AuthToken" and "WorldName", in this order.
    bool Execute() override;
    void OnComplete() override;

private:
    std::uint32_t m_characterId = 0;
};
