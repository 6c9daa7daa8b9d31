/*
 * Sends the changed account-bound settings to the web service as one form post. The main thread
 * stores the inputs with SetRequest, a worker builds and transfers the form in Execute from those
 * stored values, and OnComplete then reports to the manager.
 */
#include "contents/accountlinkeduserdatasaveasyncwork.h"

#include "contents/accountlinkeduserdatamgr.h"
#include "contents/curlposthander.h"

#include <utility>

CAccountLinkedUserDataSaveAsyncWork::CAccountLinkedUserDataSaveAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\accountlinkeduserdata\\caccountlinkeduserdatasaveasyncwork")
{
}

void CAccountLinkedUserDataSaveAsyncWork::SetRequest(
    std::uint32_t accountId, std::string worldName, std::string url, std::string authToken, std::string data)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    m_data = std::move(data);
}

bool CAccountLinkedUserDataSaveAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    post.AddField("data", m_data, EFormPart::Contents);
    Transfer(post);
    return false;
}

void CAccountLinkedUserDataSaveAsyncWork::OnComplete()
{
    // The manager may be destroyed before a posted save completes, hence the test. The outcome is
    // not consulted: a failed transfer is reported as complete too.
    if (g_AccountLinkedUserDataMgr) {
        g_AccountLinkedUserDataMgr->OnSaveComplete();
    }
}
