#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The save of the own shop's title and list as a JSON document, for one account, character,
// world and store type. Made by the "MerchantStoreInformation_Save" pool; filled and posted on
// the main thread, executed once on a worker, completed on the main thread, where it hands the
// reply and its own store type to the store backup.
class CMCStoreInfoBackupSaveAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "MerchantStoreInformation_Save";

    CMCStoreInfoBackupSaveAsyncWork();

    // Texts in the install's ANSI code page; `data` is the written document (its texts are
    // UTF-8 already); the token is secret and goes only into the form.
    void SetRequest(std::uint32_t accountId, std::uint32_t characterId, std::string worldName, std::string url,
        std::string authToken, std::string data, int storeType);
    // Fields "AID", "GID", "AuthToken", "WorldName", "Type" and "data", in this order.
    bool Execute() override;
    void OnComplete() override;

private:
    std::uint32_t m_characterId = 0;
    std::string m_data;
    int m_storeType = 0;
};
