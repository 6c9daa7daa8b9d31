#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The load of the own shop's backup for one account, character, world and store type (0
// sale shop, 1 buying store). Made by the "MerchantStoreInformation_Load" pool; filled and
// posted on the main thread, executed once on a worker, completed on the main thread, where it
// hands the reply to the store backup.
class CMCStoreInfoBackupLoadAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "MerchantStoreInformation_Load";

    CMCStoreInfoBackupLoadAsyncWork();

    // Texts in the install's ANSI code page; the token is secret and goes only into the form.
    void SetRequest(std::uint32_t accountId, std::uint32_t characterId, std::string worldName, std::string url,
        std::string authToken, int storeType);
    // Fields "AID", "GID", "AuthToken", "Type" and "WorldName", in this order.
    bool Execute() override;
    void OnComplete() override;

private:
    std::uint32_t m_characterId = 0;
    int m_storeType = 0;
};
