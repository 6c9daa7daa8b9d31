#include "contents/emblemdatadownloadasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"
#include "contents/emblemdatamgr.h"

#include <utility>

namespace {

constexpr const char* kDownloadResultFile = "contents\\emblem\\cemblemdatadownloadasyncwork";

} // namespace

CEmblemDataDownloadAsyncWork::CEmblemDataDownloadAsyncWork()
    : NAsyncWork(kPoolName)
{
    m_result.file = kDownloadResultFile;
}

void CEmblemDataDownloadAsyncWork::SetRequest(std::string url, std::uint32_t accountId, std::string authToken,
    std::string worldName, std::uint32_t guildId, std::uint32_t version)
{
    m_url = std::move(url);
    m_accountId = accountId;
    m_authToken = std::move(authToken);
    m_worldName = std::move(worldName);
    m_guildId = guildId;
    m_version = version;
    m_reply.clear();
    m_status = 500;
    m_result.Reset();
    m_result.file = kDownloadResultFile;
}

bool CEmblemDataDownloadAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", std::to_string(m_accountId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", CCURLMgr::AnsiToUtf8(m_worldName), EFormPart::Contents);
    post.AddField("GDID", std::to_string(m_guildId), EFormPart::Contents);
    post.AddField("Version", std::to_string(m_version), EFormPart::Contents);
    if (post.Perform() != 0) {
        m_result.Set(__LINE__, "fail", false);
        return false;
    }
    m_status = static_cast<int>(post.GetResponseCode());
    m_reply = post.GetReply();
    m_result.Set(__LINE__, "good", true);
    return false;
}

void CEmblemDataDownloadAsyncWork::OnComplete()
{
    if (g_EmblemDataMgr) {
        g_EmblemDataMgr->OnDownloadResult(m_result, m_status, m_reply, m_guildId, m_version);
    }
}
