#pragma once

#include "contents/accountlinkeduserdataloadasyncwork.h"
#include "contents/accountlinkeduserdatasaveasyncwork.h"
#include "contents/asyncworkrecycleobjectpoolmgr.h"
#include "contents/characterlinkeduserdataloadasyncwork.h"
#include "contents/characterlinkeduserdatasaveasyncwork.h"
#include "contents/emblemdatadownloadasyncwork.h"
#include "contents/emblemdatauploadasyncwork.h"
#include "contents/emblemfilewriteasyncwork.h"
#include "contents/mcstoreinfobackuploadasyncwork.h"
#include "contents/mcstoreinfobackupsaveasyncwork.h"
#include "contents/twitterdatasendasyncwork.h"

#include <array>

// The client's nine kinds of web-service work and the writing of the guild emblem files, by
// pool name, in the order their pools are made. A row without a maker has no pool yet: its
// requests are refused until the feature that owns the work class fills the row.
inline constexpr std::array<SAsyncWorkPoolKind, 10> kClientWorkPools { {
    { CAccountLinkedUserDataLoadAsyncWork::kPoolName, &MakeAsyncWorkPool<CAccountLinkedUserDataLoadAsyncWork> },
    { CAccountLinkedUserDataSaveAsyncWork::kPoolName, &MakeAsyncWorkPool<CAccountLinkedUserDataSaveAsyncWork> },
    { CCharacterLinkedUserDataLoadAsyncWork::kPoolName, &MakeAsyncWorkPool<CCharacterLinkedUserDataLoadAsyncWork> },
    { CCharacterLinkedUserDataSaveAsyncWork::kPoolName, &MakeAsyncWorkPool<CCharacterLinkedUserDataSaveAsyncWork> },
    { CTwitterDataSendAsyncWork::kPoolName, &MakeAsyncWorkPool<CTwitterDataSendAsyncWork> },
    { CEmblemDataUploadAsyncWork::kPoolName, &MakeAsyncWorkPool<CEmblemDataUploadAsyncWork> },
    { CEmblemDataDownloadAsyncWork::kPoolName, &MakeAsyncWorkPool<CEmblemDataDownloadAsyncWork> },
    { CMCStoreInfoBackupLoadAsyncWork::kPoolName, &MakeAsyncWorkPool<CMCStoreInfoBackupLoadAsyncWork> },
    { CMCStoreInfoBackupSaveAsyncWork::kPoolName, &MakeAsyncWorkPool<CMCStoreInfoBackupSaveAsyncWork> },
    { CEmblemFileWriteAsyncWork::kPoolName, &MakeAsyncWorkPool<CEmblemFileWriteAsyncWork> },
} };
