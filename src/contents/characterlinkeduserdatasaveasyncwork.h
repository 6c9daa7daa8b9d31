#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The save of the changed character-bound settings as a JSON document. Made by the
// "CharacterLinkedUserData_Save" pool; filled and posted on the main thread, executed once on
// a worker, completed on the main thread, where it lowers the manager's outstanding saves.
class CCharacterLinkedUserDataSaveAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "CharacterLinkedUserData_Save";

    CCharacterLinkedUserDataSaveAsyncWork();

    // The world name in the install's ANSI code page; `data` is the written document; the
    // token is secret and goes only into the form.
    void SetRequest(std::uint32_t accountId, std::uint32_t characterId, std::string worldName, std::string url,
        std::string authToken, std::string data);
    // Fields "AID", "GID", "AuthToken", "WorldName" and "data", in this order.
    bool Execute() override;
    void OnComplete() override;

private:
    std::uint32_t m_characterId = 0;
    std::string m_data;
};
