/*
 * Carries one character's settings load from the main thread to a worker and back: SetRequest
 * stores the inputs, Execute posts them as a form, and OnComplete passes the outcome to the
 * manager with the ids and world it was requested for.
 */
#include "contents/characterlinkeduserdataloadasyncwork.h"

#include "contents/characterlinkeduserdatamgr.h"
#include "contents/curlposthander.h"

#include <utility>

CCharacterLinkedUserDataLoadAsyncWork::CCharacterLinkedUserDataLoadAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\characterlinkeduserdata\\ccharacterlinkeduserdataloadasyncwork")
{
}

void CCharacterLinkedUserDataLoadAsyncWork::SetRequest(std::uint32_t accountId, std::uint32_t characterId,
    std::string worldName, std::string url, std::string authToken)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_characterId = characterId;
}

bool CCharacterLinkedUserDataLoadAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("GID", std::to_string(m_characterId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    Transfer(post);
    return false;
}

void CCharacterLinkedUserDataLoadAsyncWork::OnComplete()
{
    // The global is null once the manager has been destroyed; a load that finishes after that
    // drops its reply.
    if (g_CharacterLinkedUserDataMgr) {
        g_CharacterLinkedUserDataMgr->OnLoadResult(m_result, m_accountId, m_characterId, m_worldName, m_reply);
    }
}
