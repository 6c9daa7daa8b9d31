/*
 * Posts a shop backup document that the store backup has already written. SetRequest takes the
 * finished text, Execute sends it with the identity fields, and OnComplete returns the outcome to
 * the store backup.
 */
#include "contents/mcstoreinfobackupsaveasyncwork.h"

#include "contents/curlposthander.h"
#include "contents/mcstoreinfobackup.h"

#include <utility>

CMCStoreInfoBackupSaveAsyncWork::CMCStoreInfoBackupSaveAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\mcstorebackupdata\\cmcstoreinfobackupsaveasyncwork")
{
}

void CMCStoreInfoBackupSaveAsyncWork::SetRequest(std::uint32_t accountId, std::uint32_t characterId,
    std::string worldName, std::string url, std::string authToken, std::string data, int storeType)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_characterId = characterId;
    m_data = std::move(data);
    m_storeType = storeType;
}

bool CMCStoreInfoBackupSaveAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("GID", std::to_string(m_characterId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    post.AddField("Type", std::to_string(m_storeType), EFormPart::Contents);
    // Sent without conversion, unlike the world name, because the document is already UTF-8 and a
    // second conversion would garble its texts.
    post.AddField("data", m_data, EFormPart::Contents);
    Transfer(post);
    return false;
}

void CMCStoreInfoBackupSaveAsyncWork::OnComplete()
{
    if (g_MCStoreInfoBackup) {
        // Passes this work's own store type, so the chat line matches the save that finished.
        g_MCStoreInfoBackup->OnSaveComplete(m_result, m_reply, m_storeType);
    }
}
