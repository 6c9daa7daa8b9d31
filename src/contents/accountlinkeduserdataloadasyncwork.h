#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// The load of the account-bound settings of one account on one world. Made by the
// "AccountLinkedUserData_Load" pool; filled and posted on the main thread, executed once on a
// worker, completed on the main thread, where it hands the reply to the account-bound manager.
class CAccountLinkedUserDataLoadAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Load";

    CAccountLinkedUserDataLoadAsyncWork();

    // The world name in the install's ANSI code page.
    void SetRequest(std::uint32_t accountId, std::string worldName, std::string url);
    // Fields "AID" and "WorldName", in this order.
    bool Execute() override;
    void OnComplete() override;
};
