#pragma once

#include "contents/asyncworkrecycleobjectpoolmgr.h"
#include "contents/emblemdatadownloadasyncwork.h"
#include "contents/emblemdatauploadasyncwork.h"
#include "contents/twitterdatasendasyncwork.h"

#include <array>

// The client's nine kinds of web-service work, by pool name, in the order their pools are
// made. A row without a maker has no pool yet: its requests are refused until the feature
// that owns the work class fills the row.
inline constexpr std::array<SAsyncWorkPoolKind, 9> kClientWorkPools { {
    { "AccountLinkedUserData_Load", nullptr },
    { "AccountLinkedUserData_Save", nullptr },
    { "CharacterLinkedUserData_Load", nullptr },
    { "CharacterLinkedUserData_Save", nullptr },
    { CTwitterDataSendAsyncWork::kPoolName, &MakeAsyncWorkPool<CTwitterDataSendAsyncWork> },
    { CEmblemDataUploadAsyncWork::kPoolName, &MakeAsyncWorkPool<CEmblemDataUploadAsyncWork> },
    { CEmblemDataDownloadAsyncWork::kPoolName, &MakeAsyncWorkPool<CEmblemDataDownloadAsyncWork> },
    { "MerchantStoreInformation_Load", nullptr },
    { "MerchantStoreInformation_Save", nullptr },
} };
