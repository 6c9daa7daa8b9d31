#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The save of the changed account-bound settings as a JSON document. Made by the
// "AccountLinkedUserData_Save" pool; filled and posted on the main thread, executed once on a
// worker, completed on the main thread, where it lowers the manager's outstanding saves.
class CAccountLinkedUserDataSaveAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Save";

    CAccountLinkedUserDataSaveAsyncWork();

    // The world name in the install's ANSI code page; `data` is the written document (its
    // texts are UTF-8 already); the token is secret and goes only into the form.
    void SetRequest(std::uint32_t accountId, std::string worldName, std::string url, std::string authToken,
        std::string data);
    // Fields "AID", "AuthToken", "WorldName" and "data", in this order.
    bool Execute() override;
    void OnComplete() override;

private:
    std::string m_data;
};
