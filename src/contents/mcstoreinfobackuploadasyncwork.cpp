/*
 * Asks the web service for a saved shop backup. SetRequest stores the identity, address and store
 * type, Execute posts them as form fields, and OnComplete passes the result and the raw reply to
 * the store backup, which does the parsing.
 */
#include "contents/mcstoreinfobackuploadasyncwork.h"

#include "contents/curlposthander.h"
#include "contents/mcstoreinfobackup.h"

#include <utility>

CMCStoreInfoBackupLoadAsyncWork::CMCStoreInfoBackupLoadAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\mcstorebackupdata\\cmcstoreinfobackuploadasyncwork")
{
}

void CMCStoreInfoBackupLoadAsyncWork::SetRequest(std::uint32_t accountId, std::uint32_t characterId,
    std::string worldName, std::string url, std::string authToken, int storeType)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_characterId = characterId;
    m_storeType = storeType;
}

bool CMCStoreInfoBackupLoadAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("GID", std::to_string(m_characterId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("Type", std::to_string(m_storeType), EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    Transfer(post);
    return false;
}

void CMCStoreInfoBackupLoadAsyncWork::OnComplete()
{
    // The backup may have been destroyed while the request was under way; the reply is then
    // dropped.
    if (g_MCStoreInfoBackup) {
        g_MCStoreInfoBackup->OnLoadResult(m_result, m_reply);
    }
}
