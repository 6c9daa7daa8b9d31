/*
 * Posts the account id and world name to the load address and passes the reply to the
 * account-bound manager. SetRequest must come before Execute, which builds the form from the
 * stored values.
 */
#include "contents/accountlinkeduserdataloadasyncwork.h"

#include "contents/accountlinkeduserdatamgr.h"
#include "contents/curlposthander.h"

#include <utility>

CAccountLinkedUserDataLoadAsyncWork::CAccountLinkedUserDataLoadAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\accountlinkeduserdata\\caccountlinkeduserdataloadasyncwork")
{
}

void CAccountLinkedUserDataLoadAsyncWork::SetRequest(std::uint32_t accountId, std::string worldName, std::string url)
{
    BeginRequest(std::move(url), accountId, {}, std::move(worldName));
}

bool CAccountLinkedUserDataLoadAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    Transfer(post);
    return false;
}

void CAccountLinkedUserDataLoadAsyncWork::OnComplete()
{
    // The manager may have been destroyed while the request was under way; the reply is then
    // dropped.
    if (g_AccountLinkedUserDataMgr) {
        g_AccountLinkedUserDataMgr->OnLoadResult(m_result, m_accountId, m_worldName, m_reply);
    }
}
