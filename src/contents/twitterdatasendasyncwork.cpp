#include "contents/twitterdatasendasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"
#include "contents/twitterdatamgr.h"
#include "platform/fs.h"

#include <utility>

CTwitterDataSendAsyncWork::CTwitterDataSendAsyncWork()
    : CWebServiceAsyncWork(kPoolName, "contents\\twitter\\ctwitterdatasendasyncwork")
{
}

void CTwitterDataSendAsyncWork::SetRequest(std::uint32_t accountId, std::string authToken, std::string uploadUrl,
    std::string text, std::string imagePath)
{
    BeginRequest(std::move(uploadUrl), accountId, std::move(authToken), {});
    m_text = std::move(text);
    m_imagePath = std::move(imagePath);
}

bool CTwitterDataSendAsyncWork::Execute()
{
    CCURLPostHander post(m_url);
    // The capture is named as the game names files (the screenshot folder under the install
    // folder's own name, "ForSnsscreen000.jpg"); the transfer reads it from the disk, where that
    // name resolves.
    const std::optional<std::filesystem::path> picture = plat::ResolvePath(m_imagePath, plat::PathUse::Read);
    post.AddField("image", picture ? picture->string() : CCURLMgr::AnsiToUtf8(m_imagePath), EFormPart::File);
    post.AddField("tweet", CCURLMgr::AnsiToUtf8(m_text), EFormPart::Contents);
    post.AddField("AID", AccountIdText(), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("submit", "submit", EFormPart::Contents);
    Transfer(post, "success");
    return false;
}

void CTwitterDataSendAsyncWork::OnComplete()
{
    if (g_TwitterDataMgr) {
        g_TwitterDataMgr->OnSendResult(m_result);
    }
}
