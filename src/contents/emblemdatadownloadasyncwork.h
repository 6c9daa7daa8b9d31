#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The download of one guild's emblem at one version from the web service: a multipart form
// of the account, its token, the world, the guild and the version. Made by the
// "Emblem_Download" pool; filled and posted on the main thread, executed once on a worker,
// completed on the main thread, where it hands the reply to the emblem manager.
class CEmblemDataDownloadAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "Emblem_Download";

    CEmblemDataDownloadAsyncWork();

    // Texts in the install's ANSI code page; the token is secret and goes only into the form.
    void SetRequest(std::string url, std::uint32_t accountId, std::string authToken, std::string worldName,
        std::uint32_t guildId, std::uint32_t version);
    // Fields "AID", "AuthToken", "WorldName", "GDID" and "Version", in this order. The reply is
    // kept as the bytes that arrived, with the status of the completed exchange.
    bool Execute() override;
    void OnComplete() override;

private:
    std::uint32_t m_guildId = 0;
    std::uint32_t m_version = 0;
};
