#include "contents/emblemdatauploadasyncwork.h"

#include "contents/curlmgr.h"
#include "contents/curlposthander.h"
#include "contents/emblemdatamgr.h"
#include "platform/fs.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kUploadResultFile = "contents\\emblem\\cemblemdatauploadasyncwork";
constexpr std::size_t kUploadImageTypeChars = 3;

char UploadAsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

CEmblemDataUploadAsyncWork::CEmblemDataUploadAsyncWork()
    : NAsyncWork(kPoolName)
{
    m_result.file = kUploadResultFile;
}

void CEmblemDataUploadAsyncWork::SetRequest(std::string url, std::uint32_t accountId, std::string authToken,
    std::string worldName, std::uint32_t guildId, std::string imagePath)
{
    m_url = std::move(url);
    m_accountId = accountId;
    m_authToken = std::move(authToken);
    m_worldName = std::move(worldName);
    m_guildId = guildId;
    m_imagePath = std::move(imagePath);
    m_reply.clear();
    m_result.Reset();
    m_result.file = kUploadResultFile;
}

std::string CEmblemDataUploadAsyncWork::ImageType(const std::string& imagePath)
{
    std::string type = imagePath.substr(imagePath.size() - std::min(imagePath.size(), kUploadImageTypeChars));
    std::transform(type.begin(), type.end(), type.begin(), &UploadAsciiUpper);
    return type;
}

bool CEmblemDataUploadAsyncWork::Execute()
{
    const auto file = plat::ResolvePath(m_imagePath, plat::PathUse::Read);
    if (!file) {
        m_result.Set(__LINE__, "fail", false);
        return false;
    }
    CCURLPostHander post(m_url);
    post.AddField("AID", std::to_string(m_accountId), EFormPart::Contents);
    post.AddField("AuthToken", m_authToken, EFormPart::Contents);
    post.AddField("WorldName", CCURLMgr::AnsiToUtf8(m_worldName), EFormPart::Contents);
    post.AddField("GDID", std::to_string(m_guildId), EFormPart::Contents);
    post.AddField("ImgType", CCURLMgr::AnsiToUtf8(ImageType(m_imagePath)), EFormPart::Contents);
    post.AddField("Img", file->string(), EFormPart::File);
    if (post.Perform() != 0) {
        m_result.Set(__LINE__, "fail", false);
        return false;
    }
    // Kept as it arrived: only its integer members are read, from the UTF-8 document.
    m_reply = post.GetReply();
    m_result.Set(__LINE__, "good", true);
    return false;
}

void CEmblemDataUploadAsyncWork::OnComplete()
{
    if (g_EmblemDataMgr) {
        g_EmblemDataMgr->OnUploadResult(m_result, m_reply, m_guildId);
    }
}
