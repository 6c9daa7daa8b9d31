/*
 * Holds the request data and outcome shared by the web-service works. BeginRequest must come
 * before each Transfer, as it clears what the last one left.
 */
#include "contents/webserviceasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"

#include <utility>

CWebServiceAsyncWork::CWebServiceAsyncWork(const char* poolName, const char* resultFile)
    : NAsyncWork(poolName)
    , m_resultFile(resultFile)
{
    m_result.file = m_resultFile;
}

void CWebServiceAsyncWork::BeginRequest(
    std::string url, std::uint32_t accountId, std::string authToken, std::string worldName)
{
    m_url = std::move(url);
    m_accountId = accountId;
    m_authToken = std::move(authToken);
    m_worldName = std::move(worldName);
    m_reply.clear();
    // This status stands until an exchange completes, so a failed transfer still reads 500.
    m_status = 500;
    m_result.Reset();
    m_result.file = m_resultFile;
}

bool CWebServiceAsyncWork::Transfer(CCURLPostHander& post, const char* goodWord, std::source_location where)
{
    // The default argument is evaluated at the call, so the line recorded is the caller's, not one
    // in this function.
    const int line = static_cast<int>(where.line());
    if (post.Perform() != 0) {
        m_result.Set(line, "fail", false);
        return false;
    }
    m_status = static_cast<int>(post.GetResponseCode());
    m_reply = post.GetReply();
    m_result.Set(line, goodWord, true);
    return true;
}

std::string CWebServiceAsyncWork::WorldNameUtf8() const
{
    return CCURLMgr::AnsiToUtf8(m_worldName);
}
