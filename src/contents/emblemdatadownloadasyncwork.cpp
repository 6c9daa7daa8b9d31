/*
 * Carries one emblem download from the main thread to a worker and back: SetRequest stores the
 * inputs, Execute posts them as a form, and OnComplete gives the manager the outcome, the HTTP
 * status and the reply bytes.
 */
#include "contents/emblemdatadownloadasyncwork.h"

#include "contents/curlposthander.h"
#include "contents/emblemdatamgr.h"

#include <utility>

CEmblemDataDownloadAsyncWork::CEmblemDataDownloadAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\emblem\\cemblemdatadownloadasyncwork")
{
}

void CEmblemDataDownloadAsyncWork::SetRequest(std::string url, std::uint32_t accountId, std::string authToken,
    std::string worldName, std::uint32_t guildId, std::uint32_t version)
{
    BeginRequest(std::move(url), accountId, std::move(authToken), std::move(worldName));
    // Kept beyond the request itself: OnComplete returns both numbers with the reply, and the
    // manager writes them into every emblem packet it builds.
    m_guildId = guildId;
    m_version = version;
}

bool CEmblemDataDownloadAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", WorldNameUtf8(), EFormPart::Contents);
    post.AddField("GDID", std::to_string(m_guildId), EFormPart::Contents);
    post.AddField("Version", std::to_string(m_version), EFormPart::Contents);
    Transfer(post);
    return false;
}

void CEmblemDataDownloadAsyncWork::OnComplete()
{
    if (g_EmblemDataMgr) {
        g_EmblemDataMgr->OnDownloadResult(m_result, m_status, m_reply, m_guildId, m_version);
    }
}
