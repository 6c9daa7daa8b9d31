/*
 * Carries one character's changed settings to the web service: SetRequest stores the ids and the
 * finished JSON text, Execute posts them as a form on a worker, and OnComplete reports the end to
 * the manager.
 */
#include "contents/characterlinkeduserdatasaveasyncwork.h"

#include "contents/characterlinkeduserdatamgr.h"
#include "contents/curlposthander.h"

#include <utility>

CCharacterLinkedUserDataSaveAsyncWork::CCharacterLinkedUserDataSaveAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\characterlinkeduserdata\\ccharacterlinkeduserdatasaveasyncwork")
{
}

void CCharacterLinkedUserDataSaveAsyncWork::SetRequest(std::uint32_t accountId, std::uint32_t characterId,
    std::string worldName, std::string url, std::string authToken, std::string data)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_characterId = characterId;
    m_data = std::move(data);
}

bool CCharacterLinkedUserDataSaveAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("GID", std::to_string(m_characterId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    post.AddField("data", m_data, EFormPart::Contents);
    Transfer(post);
    return false;
}

void CCharacterLinkedUserDataSaveAsyncWork::OnComplete()
{
    // Reported without looking at m_result, because a failed save is no longer outstanding either.
    // The reply is not passed on.
    if (g_CharacterLinkedUserDataMgr) {
        g_CharacterLinkedUserDataMgr->OnSaveComplete();
    }
}
