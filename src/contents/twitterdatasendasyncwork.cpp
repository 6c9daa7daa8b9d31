#include "contents/twitterdatasendasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"
#include "contents/twitterdatamgr.h"

#include <utility>

namespace {

constexpr const char* kResultFile = "contents\\twitter\\ctwitterdatasendasyncwork";

} // namespace

CTwitterDataSendAsyncWork::CTwitterDataSendAsyncWork()
    : NAsyncWork(kPoolName)
{
    m_result.file = kResultFile;
}

void CTwitterDataSendAsyncWork::SetRequest(std::uint32_t accountId, std::string authToken, std::string uploadUrl,
    std::string text, std::string imagePath)
{
    m_accountId = accountId;
    m_authToken = std::move(authToken);
    m_uploadUrl = std::move(uploadUrl);
    m_text = std::move(text);
    m_imagePath = std::move(imagePath);
    m_result.Reset();
    m_result.file = kResultFile;
}

bool CTwitterDataSendAsyncWork::Execute()
{
    CCURLPostHander post(m_uploadUrl);
    post.AddField("image", CCURLMgr::AnsiToUtf8(m_imagePath), EFormPart::File);
    post.AddField("tweet", CCURLMgr::AnsiToUtf8(m_text), EFormPart::Contents);
    post.AddField("AID", std::to_string(m_accountId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("submit", "submit", EFormPart::Contents);
    if (post.Perform() == 0) {
        m_result.Set(__LINE__, "success", true);
    } else {
        m_result.Set(__LINE__, "fail", false);
    }
    return false;
}

void CTwitterDataSendAsyncWork::OnComplete()
{
    if (g_TwitterDataMgr) {
        g_TwitterDataMgr->OnSendResult(m_result);
    }
}
